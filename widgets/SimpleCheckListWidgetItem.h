#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>
#include <QtWidgets/QListWidgetItem>

// A row of a SimpleCheckListWidget: its text (painted by the list's delegate; the item's own
// display text stays empty) and the caller's id. The check state is the item's own.
class SimpleCheckListWidgetItem : public QListWidgetItem
{
public:
    SimpleCheckListWidgetItem(const QString& text, quint64 id);

    QString text_;
    quint64 id_ = 0;
};
