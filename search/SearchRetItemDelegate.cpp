/*
 * Paints one hit row from the layout that the subclass gives for the item at this row size, in a
 * fixed order: background, selection, picture, the subclass's parts, badge, then the bottom line.
 * Rows whose item yields no layout are left unpainted. Everything between save and restore is
 * drawn in row-local coordinates, matching layouts built from a rect at (0,0). The bottom line is
 * drawn afterwards in list coordinates.
 */
#include "search/SearchRetItemDelegate.h"

#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilPaint.h"
#include "search/SearchRowLayout.h"
#include "search/SearchRowPaint.h"
#include "search/SearchStyle.h"

#include <QtGui/QPainter>
#include <QtWidgets/QListWidgetItem>
#include <QtWidgets/QStyleOptionViewItem>

// Both pixmaps are loaded once here and then reused for every row this delegate paints.
SearchRetItemDelegate::SearchRetItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
    , profilePixmap_(CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/img_profile.png")))
    , teamLabelPixmap_(CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/team_label_gray.png")))
{
}

QSize SearchRetItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return SearchRowPaint::RowSize(option, index);
}

void SearchRetItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QListWidgetItem* item = SearchRowPaint::ItemAt(option, index);
    const QRect r = option.rect;
    // No item at the index, or a null from LayoutAt (an item of another list), means nothing is
    // painted for this row.
    const search_row_layout* layout = item ? LayoutAt(item, option.widget, r.size()) : nullptr;
    if (!layout)
        return;
    // The save and restore bracket the translate below, so that PaintBottomLine gets the
    // untranslated painter and the row's list rect r.
    painter->save();
    if (whiteBackground_)
        painter->fillRect(r, SearchStyle::PanelColor());
    SearchRowPaint::PaintSelection(painter, r, option.state & QStyle::State_Selected);
    // From here on, the layout's rects (picture, name, text, badge) are offsets from the row's
    // top-left corner.
    painter->translate(r.topLeft());
    CommonUtil::DrawCircularPixmap(painter, layout->picture, SearchRowPaint::Picture(layout->pictureKey, profilePixmap_));
    PaintParts(painter, option.widget, item, *layout);
    SearchRowPaint::PaintBadge(painter, option.widget, *layout, teamLabelPixmap_);
    painter->restore();
    SearchRowPaint::PaintBottomLine(painter, r);
}
