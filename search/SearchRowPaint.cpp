/*
 * Shared layout and paint steps of the hit-row delegates: the LayOut functions fill a
 * search_row_layout from the row's width and hit, the Paint functions draw only from that layout,
 * and ItemAt and RowSize screen out an inverted option rectangle or a missing list, index or item
 * before touching the list.
 */
#include "search/SearchRowPaint.h"

#include "app/CommonUtilEmoji.h"
#include "app/CommonUtilFormat.h"
#include "app/CommonUtilPaint.h"
#include "app/CommonUtilText.h"
#include "app/DpiUtil.h"
#include "app/FontHelper.h"
#include "image/PixPool.h"
#include "org/TeamPool.h"
#include "search/SearchRowLayout.h"
#include "search/SearchStyle.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QStyleOptionViewItem>

using DpiUtil::Scale;
using namespace SearchStyle;

namespace SearchRowPaint {

QListWidget* ListOf(const QStyleOptionViewItem& option)
{
    return qobject_cast<QListWidget*>(const_cast<QWidget*>(option.widget));
}

QListWidgetItem* ItemAt(const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // An inverted rectangle (right before left or bottom above top) gives no item, so nothing is
    // looked up.
    const QRect& r = option.rect;
    if (r.right() < r.left() || r.bottom() < r.top())
        return nullptr;
    QListWidget* list = ListOf(option);
    if (!list || !index.isValid() || index.row() < 0 || index.column() < 0 || !index.model())
        return nullptr;
    return list->item(index.row());
}

QSize RowSize(const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const QRect& r = option.rect;
    if (r.right() < r.left() || r.bottom() < r.top())
        return QSize(kInvalidRowSide, kInvalidRowSide);
    QListWidget* list = ListOf(option);
    if (!list || !index.isValid() || index.row() < 0 || index.column() < 0 || !index.model() ||
        !list->item(index.row()))
        return QSize(-1, -1);
    // The width is the viewport's, which excludes the list's scrollbar and frame, and the height
    // is kRowHeight scaled for the screen.
    return QSize(list->viewport()->width(), Scale(kRowHeight));
}

QFont ListFont(const QWidget* list, int pointSize, bool bold)
{
    return FontHelper(const_cast<QWidget*>(list)).SetPointSize(pointSize, true).SetBold(bold).Font();
}

void LayOutBadge(search_row_layout& layout, const QWidget* list, quint64 team, int left, int right, int top, int tall)
{
    // The corners are inclusive, so the width is right - left + 1: left 100 and right 700 leave
    // 601 pixels for the eliding.
    const QRect base(QPoint(left, top), QPoint(right, top + tall - 1));
    const QFont font = ListFont(list, 8, false);
    layout.teamName = CommonUtil::ElideTextWithFont(font, TeamPool::GetTeamName(team), Qt::ElideRight, base.width());
    // With no team name both rectangles stay null, and PaintBadge returns early.
    layout.teamTextRect = layout.teamName.isEmpty()
                              ? QRect()
                              : QFontMetrics(font).boundingRect(base, Qt::AlignLeft | Qt::AlignTop, layout.teamName);
    layout.badgeRect = layout.teamName.isEmpty() ? QRect() : CommonUtil::TextBadgeRect(layout.teamTextRect);
}

void LayOutTimeAndBadge(search_row_layout& layout, const QWidget* list, const QRect& timeArea, int pointSize,
                        bool bold, quint64 created, quint64 team, int rowRight)
{
    layout.timeArea = timeArea;
    const QFont font = ListFont(list, pointSize, bold);
    const QString shown = CommonUtil::ElideTextWithFont(font, CommonUtil::FormatRelativeTime(uint(created)),
                                                        Qt::ElideRight, timeArea.width());
    layout.timeRect = QFontMetrics(font).boundingRect(timeArea, Qt::AlignLeft | Qt::AlignTop, shown);
    // The badge's top is Scale(8) below the time's last line, e.g. 68 for a time ending at 60 on a
    // 96-dpi screen; its height is read from textRect, so the text's rectangle must be laid out
    // before this call.
    LayOutBadge(layout, list, team, layout.textRect.left() + Scale(5), rowRight - Scale(kRowIndent),
                layout.timeRect.bottom() + Scale(8), layout.textRect.height());
}

void PaintSelection(QPainter* painter, const QRect& row, bool selected)
{
    if (!selected)
        return;
    painter->fillRect(row, SelectedRowColor());
    painter->fillRect(QRect(row.left(), row.top(), kSelectionStrip, row.height()), SelectionStripColor());
}

QPixmap Picture(const QString& key, const QPixmap& fallback)
{
    // An empty key never reaches the pool, and a pool miss returns a null pixmap; both give the
    // fallback.
    const QPixmap cached = key.isEmpty() ? QPixmap() : PixPool::GetThumbPixmap(key, true);
    return cached.isNull() ? fallback : cached;
}

void PaintText(QPainter* painter, const QWidget* list, const QRect& rect, const QString& content, const QString& keyword)
{
    CommonUtil::DrawHighlightedText(painter, rect, content, keyword, ListFont(list, 9, false), TextColor(),
                                    HighlightColor(), kEmojiSide, false);
}

void PaintBadge(QPainter* painter, const QWidget* list, const search_row_layout& layout, const QPixmap& skin)
{
    if (layout.teamName.isEmpty())
        return;
    // Without a skin the team name is still drawn, just with no frame behind it.
    if (!skin.isNull())
        CommonUtil::DrawStretchedPixmap(painter, layout.badgeRect, skin, kBadgeCap, 1, kBadgeCap);
    CommonUtil::DrawTextWithFont(painter, layout.teamTextRect, Qt::AlignLeft | Qt::AlignTop, layout.teamName,
                                 ListFont(list, 8, false), BadgeTextColor());
}

void PaintBottomLine(QPainter* painter, const QRect& row)
{
    // save and restore keep the separator pen from carrying over into what the delegate paints
    // next.
    painter->save();
    painter->setPen(SeparatorColor());
    painter->drawLine(QPoint(row.left(), row.bottom()), QPoint(row.right(), row.bottom()));
    painter->restore();
}

}  // namespace SearchRowPaint
