// The painters of a post card's parts.

#include "feed/list/FeedListItemDelegate.h"

#include "api/TeamRecords.h"
#include "api/UserRecords.h"
#include "app/CommonUtilFormat.h"
#include "app/CommonUtilMarkup.h"
#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilText.h"
#include "app/DpiUtil.h"
#include "feed/list/FeedListModel.h"
#include "feed/list/FeedStyle.h"
#include "image/PixPool.h"
#include "org/TeamPool.h"

#include <QtGui/QPainter>
#include <QtGui/QTextDocument>

using namespace FeedStyle;

// Draws the author's profile thumbnail in a circle; an empty key or a null pixmap from the pool
// falls back to profile_.
void FeedListItemDelegate::PaintPhoto(QPainter* painter, const QRect& rect, const QModelIndex& index) const
{
    const FeedRow* row = RowOf(index);
    if (!row)
        return;
    const QString key = PixPool::GetProfileThumbUrl(row->team, row->user, kProfileThumbSize);
    const QPixmap picture = key.isEmpty() ? QPixmap() : PixPool::GetThumbPixmap(key, true);
    CommonUtil::DrawCircularPixmap(painter, rect, picture.isNull() ? profile_ : picture);
}

// The wash is drawn after the text, so it lies over the name, and only when the row is hovered and
// the pointer is inside the name.
void FeedListItemDelegate::PaintName(QPainter* painter, const QRect& rect, const QModelIndex&, const QString& name,
                                     bool hover) const
{
    CommonUtil::DrawTextWithFont(painter, rect, kLeftTop, name, f10b_, NameColor());
    if (hover && UnderPointer(rect))
        Wash(painter, rect);
}

void FeedListItemDelegate::PaintDepartment(QPainter* painter, const QRect& rect, const QModelIndex&,
                                           const QString& text) const
{
    if (!text.isEmpty())
        CommonUtil::DrawTextWithFont(painter, rect, kLeftMiddle, text, f8_, SecondaryColor());
}

// The arrow is indented 5 px when the author has a department. It is centred vertically: with top
// 100, bottom 119 and a 9-px arrow, its top is 109 - 4 - 1 = 104. The group name starts 5 px right
// of the arrow, and only the text part is washed on hover.
void FeedListItemDelegate::PaintGroupName(QPainter* painter, const QRect& rect, const QModelIndex& index,
                                          bool hover) const
{
    const FeedRow* row = RowOf(index);
    if (!row || row->groupname.isEmpty() || !rect.isValid())
        return;
    const user_info* author = Author(*row);
    const bool noDepartment = !author || author->department.name.isEmpty();
    const QRect arrow(rect.left() + (noDepartment ? 0 : 5),
                      (rect.top() + rect.bottom()) / 2 - (arrow_.height() - 1) / 2 - 1, arrow_.width(), arrow_.height());
    painter->drawPixmap(arrow.topLeft(), arrow_);
    const QRect text(QPoint(arrow.right() + 5, rect.top()), QPoint(rect.right(), rect.bottom()));
    CommonUtil::DrawTextWithFont(painter, text, kLeftTop, row->groupname, f10b_, NameColor(), true);
    if (hover && UnderPointer(text))
        Wash(painter, text);
}

// A grey stretched badge goes behind the team name, which is elided to the rectangle's width.
// Hover is ignored.
void FeedListItemDelegate::PaintTeamLabel(QPainter* painter, const QRect& rect, const QModelIndex& index, bool) const
{
    const FeedRow* row = RowOf(index);
    const team_info* team = row ? TeamPool::GetTeam(row->team) : nullptr;
    if (!team || !rect.isValid())
        return;
    CommonUtil::DrawStretchedPixmap(painter, CommonUtil::TextBadgeRect(rect), labelGray_, 10, 1, 10);
    const QString shown = CommonUtil::ElideTextWithFont(f8_, team->name, Qt::ElideRight, rect.width());
    CommonUtil::DrawTextWithFont(painter, rect, kLeftTop, shown, f8_, SecondaryColor());
}

// row->created is converted to uint before it is formatted as relative time.
void FeedListItemDelegate::PaintTime(QPainter* painter, const QRect& rect, const QModelIndex& index) const
{
    if (const FeedRow* row = RowOf(index))
        CommonUtil::DrawTextWithFont(painter, rect, kLeftTop, CommonUtil::FormatRelativeTime(uint(row->created)), f8_,
                                     SecondaryColor());
}

// The document is painted at the body's top-left corner. Tag highlighting is checked only while
// the pointer is inside the body.
void FeedListItemDelegate::PaintBody(QPainter* painter, const QRect& rect, const QModelIndex& index) const
{
    const FeedRow* row = RowOf(index);
    if (!row || !row->document)
        return;
    painter->save();
    painter->translate(rect.topLeft());
    row->document->drawContents(painter);
    painter->restore();
    const QPoint pointer = HoverPos();
    if (!rect.contains(pointer))
        return;
    // Each tag's document-space rectangles are moved to view coordinates. The first tag under the
    // pointer is washed across all its pieces (for example, a mention wrapped onto two lines), and
    // the search stops there.
    for (const TagRange& range : row->tagRanges) {
        QVector<QRect> rects;
        CommonUtil::TextRangeRects(row->document, range.start, range.end, rects);
        for (QRect& part : rects)
            part.translate(rect.topLeft());
        if (CommonUtil::AnyRectContains(rects, pointer)) {
            for (const QRect& part : rects)
                Wash(painter, part);
            break;
        }
    }
}

void FeedListItemDelegate::PaintMore(QPainter* painter, const QRect& rect, const QModelIndex&) const
{
    CommonUtil::DrawTextWithFont(painter, rect, kLeftTop, tr("MoreView"), f9b_, CountColor());
    if (UnderPointer(rect))
        Wash(painter, rect);
}

// The key combines the thumbnail key, the pixmap's cacheKey and the cell size, so a new picture or
// a resized cell misses the cache. The local copy is returned rather than the cached pointer,
// which stays valid even if QCache drops the entry on insert.
QPixmap FeedListItemDelegate::Cropped(const QString& key, const QPixmap& picture, const QSize& size) const
{
    const QString cacheKey =
        QStringLiteral("%1|%2|%3x%4").arg(key).arg(picture.cacheKey()).arg(size.width()).arg(size.height());
    if (const QPixmap* kept = cropped_.object(cacheKey))
        return *kept;
    const QPixmap cell = CommonUtil::CropPixmapCenter(picture, size.width(), size.height());
    cropped_.insert(cacheKey, new QPixmap(cell));
    return cell;
}

// Only files of type 2 or 3 are shown, in square cells 4 px apart. A cell is drawn only if the
// next one also fits, so the last slot is left for "+ N". For example, with 80-px cells in a
// 332-px strip, cells start at 0, 84 and 168; the loop stops at 252, and that is where "+ N" is
// centred.
void FeedListItemDelegate::PaintImages(QPainter* painter, const QRect& rect, const QModelIndex& index) const
{
    const FeedRow* row = RowOf(index);
    if (!row || !rect.isValid())
        return;
    const int side = DpiUtil::Scale(kMediaCell);
    QRect cell(rect.topLeft(), QSize(side, side));
    int drawn = 0;
    for (const file_info& file : row->files) {
        if (file.type != 2 && file.type != 3)
            continue;
        const QRect next = cell.translated(side + 4, 0);
        if (!rect.contains(next))
            break;
        const QString key = PixPool::GetThumbUrl(file.thumbnail.host, file.thumbnail.path, 0, kMediaThumbSize);
        QPixmap picture;
        // An owner equal to quint64(-1) shows noImage_. Otherwise the pool is read only when it
        // already holds the thumbnail; a null result draws the loading picture in the cell.
        if (file.owner == quint64(-1))
            picture = noImage_;
        else if (PixPool::HasThumb(key))
            picture = PixPool::GetThumbPixmap(key, true);
        if (picture.isNull()) {
            painter->drawPixmap(cell.center().x() - loading_.width() / 2, cell.center().y() - loading_.height() / 2,
                                loading_);
        } else {
            painter->drawPixmap(cell, Cropped(key, picture, cell.size()));
            if (file.type == 3)
                CommonUtil::DrawVideoPlayIcon(painter, cell, -1, -1);
        }
        ++drawn;
        cell = next;
    }
    // mediacount less the cells drawn; the remainder is centred on the first undrawn cell.
    const int more = row->mediacount - drawn;
    if (more >= 1) {
        const QString text = QStringLiteral("+ %1").arg(more);
        QRect bounds = CommonUtil::TextBoundingRectWithFont(f9b_, rect, kLeftTop, text);
        bounds.moveCenter(cell.center());
        CommonUtil::DrawTextWithFont(painter, bounds, kCentred, text, f9b_, CountColor());
    }
}

// Draws the icon 10 px in, the label, and the bold count right after the label's measured
// rectangle. The rounded border comes last, filled with FilesHoverFill while the pointer is
// inside.
void FeedListItemDelegate::PaintFiles(QPainter* painter, const QRect& rect, const QModelIndex& index) const
{
    const FeedRow* row = RowOf(index);
    if (!row || !rect.isValid())
        return;
    const QRect icon(rect.left() + 10, (rect.top() + rect.bottom()) / 2 - (fileIcon_.height() - 1) / 2,
                     fileIcon_.width(), fileIcon_.height());
    painter->drawPixmap(icon.topLeft(), fileIcon_);
    const QRect box(QPoint(icon.right() + 10, rect.top()), QPoint(rect.right(), rect.bottom()));
    const QString label = tr("Total files :");
    CommonUtil::DrawTextWithFont(painter, box, kLeftMiddle, label, f9_, SecondaryColor());
    const QRect labelRect = CommonUtil::TextBoundingRectWithFont(f9_, box, kLeftMiddle, label);
    const QRect count(QPoint(labelRect.right(), rect.top()), QPoint(rect.right(), rect.bottom()));
    CommonUtil::DrawTextWithFont(painter, count, kLeftMiddle, QStringLiteral(" %1").arg(row->filecount), f9b_,
                                 CountColor());
    CommonUtil::DrawRoundedRect(painter, FilesBorderColor(), 1, 2, rect,
                                UnderPointer(rect) ? FilesHoverFill() : QColor(Qt::transparent));
}

void FeedListItemDelegate::PaintWatch(QPainter* painter, const QRect& rect, const QModelIndex& index) const
{
    if (const FeedRow* row = RowOf(index))
        painter->drawPixmap(rect.topLeft(), row->watch ? watched_ : unwatched_);
}

// The mark needs both row->push and a valid rectangle.
void FeedListItemDelegate::PaintPushMark(QPainter* painter, const QRect& rect, const QModelIndex& index) const
{
    const FeedRow* row = RowOf(index);
    if (row && row->push && rect.isValid())
        painter->drawPixmap(rect.topLeft(), pushMark_);
}

// Drawn 2 px above the rectangle, in 9-point text through CommonUtil::DrawText rather than with
// the member fonts.
void FeedListItemDelegate::PaintDelete(QPainter* painter, const QRect& rect, const QModelIndex&) const
{
    if (rect.isValid())
        CommonUtil::DrawText(painter, rect.translated(0, -2), kCentred, tr("Delete Post"), 9, false, DeleteColor());
}

// The icon is followed by the word 8 px to the right and then the bold count. The text box runs
// 100 px past the hit rectangle so the text is not cut. The wash is one pixel larger than the
// rectangle on each side.
void FeedListItemDelegate::PaintCounter(QPainter* painter, const QRect& rect, const QPixmap& icon,
                                        const QString& word, int count, bool hover) const
{
    painter->drawPixmap(rect.topLeft(), icon);
    const QRect box(QPoint(rect.left() + icon.width() + 8, rect.top()), QPoint(rect.right() + 100, rect.bottom()));
    CommonUtil::DrawTextWithFont(painter, box, kLeftMiddle, word, f9_, NameColor());
    const QRect wordRect = CommonUtil::TextBoundingRectWithFont(f9_, box, kLeftMiddle, word);
    const QRect countBox(QPoint(wordRect.right(), rect.top()), QPoint(box.right(), rect.bottom()));
    CommonUtil::DrawTextWithFont(painter, countBox, kLeftMiddle, QStringLiteral(" %1").arg(count), f9b_, CountColor());
    if (hover && UnderPointer(rect))
        Wash(painter, rect.adjusted(-1, -1, 1, 1));
}

// liked_ replaces like_ when the user has liked the post; the count is row->likecount.
void FeedListItemDelegate::PaintLike(QPainter* painter, const QRect& rect, const QModelIndex& index, bool hover) const
{
    if (const FeedRow* row = RowOf(index))
        PaintCounter(painter, rect, row->liked ? liked_ : like_, tr("like"), row->likecount, hover);
}

void FeedListItemDelegate::PaintReply(QPainter* painter, const QRect& rect, const QModelIndex& index, bool hover) const
{
    if (const FeedRow* row = RowOf(index))
        PaintCounter(painter, rect, reply_, tr("reply"), row->replycount, hover);
}

// Shows "#" and the post's feed number beside number_, with the same wash rule as the counters.
void FeedListItemDelegate::PaintNumber(QPainter* painter, const QRect& rect, const QModelIndex& index, bool hover) const
{
    const FeedRow* row = RowOf(index);
    if (!row || !rect.isValid())
        return;
    painter->drawPixmap(rect.topLeft(), number_);
    const QRect box(QPoint(rect.left() + number_.width() + 8, rect.top()), QPoint(rect.right() + 100, rect.bottom()));
    CommonUtil::DrawTextWithFont(painter, box, kLeftMiddle, QStringLiteral("#%1").arg(row->feed), f9_, NameColor());
    if (hover && UnderPointer(rect))
        Wash(painter, rect.adjusted(-1, -1, 1, 1));
}
