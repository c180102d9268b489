/*
 * Uses the base delegate's protected constructor to set a text inset of 6 instead of 3.
 */
#include "widgets/QSkinComboComboItemDelegate.h"

QSkinComboComboItemDelegate::QSkinComboComboItemDelegate(QObject* parent)
    : QSkinComboItemDelegate(parent, 6)
{
}
