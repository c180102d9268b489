#pragma once

// Paints the rows of the post-tag picker. Placeholder: the composer's own painting replaces it.

#include <QtWidgets/QStyledItemDelegate>

class ShapTagListItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit ShapTagListItemDelegate(QObject* parent = nullptr);

    int listMode_ = 1;  // row painting option; the note composer sets 0
};
