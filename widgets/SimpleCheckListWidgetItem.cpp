/*
 * Holds a row's text and id; each item is created without a view.
 */
#include "widgets/SimpleCheckListWidgetItem.h"

SimpleCheckListWidgetItem::SimpleCheckListWidgetItem(const QString& text, quint64 id)
    : QListWidgetItem(nullptr, QListWidgetItem::Type)
    , text_(text)
    , id_(id)
{
}
