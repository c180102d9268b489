#pragma once

#include "widgets/QSkinComboItemDelegate.h"

// The popup rows of QSkinComboBox: as QSkinComboItemDelegate, the text 6 pixels from the left.
class QSkinComboComboItemDelegate : public QSkinComboItemDelegate
{
    Q_OBJECT

public:
    // The parent is the combo box whose rows are painted.
    explicit QSkinComboComboItemDelegate(QObject* parent = nullptr);
};
