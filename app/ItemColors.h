#pragma once

// The colours of list rows, tree rows, combo-box items and menu entries, shared by every
// painter of them. Defined once (ItemColors.cpp); read-only after static initialisation.

#include <QtCore/QString>
#include <QtGui/QColor>

extern const QColor COLOR_LIST_ITEM_BG;
extern const QColor COLOR_LIST_ITEM_GRAY_BG;
extern const QColor COLOR_LIST_ITEM_SELECTED_BG;
// The selected-row background as a style-sheet colour value.
extern const QString STYLE_LIST_ITEM_SELECTED_BG;
extern const QColor COLOR_TREE_ITEM_BG;
extern const QColor COLOR_TREE_ITEM_SELECTED_BG;
extern const QColor COLOR_TREE_ITEM_DROP_BG;
extern const QColor COLOR_TREE_ITEM_DROP_LINE;
