#pragma once

// Paints the rows of the mention picker. Placeholder: the composer's own painting replaces it.

#include <QtWidgets/QStyledItemDelegate>

class AtTagListItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit AtTagListItemDelegate(QObject* parent = nullptr);

    int listMode_ = 1;  // row painting option; the note composer sets 0
};
