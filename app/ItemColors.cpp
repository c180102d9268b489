/*
 * Defines the row colours declared in ItemColors.h from the palette functions; the style string
 * for Selection, 218,240,255, reads "rgb(218,240,255)".
 */
#include "app/ItemColors.h"

const QColor COLOR_LIST_ITEM_BG(ItemColors::White());
const QColor COLOR_LIST_ITEM_GRAY_BG(ItemColors::Grey240());
const QColor COLOR_LIST_ITEM_SELECTED_BG(ItemColors::Selection());
const QString STYLE_LIST_ITEM_SELECTED_BG(
    QStringLiteral("rgb(%1)").arg(ItemColors::RgbTriple(ItemColors::Selection())));
const QColor COLOR_TREE_ITEM_BG(ItemColors::White());
const QColor COLOR_TREE_ITEM_SELECTED_BG(ItemColors::Selection());
const QColor COLOR_TREE_ITEM_DROP_BG(ItemColors::DropTarget());
const QColor COLOR_TREE_ITEM_DROP_LINE(ItemColors::DropTarget());
