// The painted author line of a reply row, its thumbnail square and its hit areas.

#include "feed/detail/DetailReplyItemWidget.h"

#include "api/UserRecords.h"
#include "app/CommonUtilFormat.h"
#include "app/CommonUtilPaint.h"
#include "app/CommonUtilText.h"
#include "app/DpiUtil.h"
#include "feed/detail/DetailReplyItem.h"
#include "feed/detail/DetailReplyStyle.h"
#include "image/PixPool.h"
#include "org/TeamPool.h"

#include <QtGui/QCursor>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

namespace {
// Looks the author up in the team's user pool and falls back to the pool's unknown user; if
// neither lookup gives a record, the name is an empty string.
QString AuthorName(quint64 team, quint64 user)
{
    const user_info* info = TeamPool::GetUser(team, user, 0);
    if (!info)
        info = TeamPool::GetUnknownUser();
    return info ? info->name : QString();
}

// Every left-anchored area of the row starts here, so an indented reply moves its photo, name and
// deleted notice right by the same scaled indent.
int Left(const QRect& r, bool subReply)
{
    return r.left() + (subReply ? DpiUtil::Scale(DetailReplyStyle::kSubReplyIndent) : 0);
}
}  // namespace

// A deleted reply gets an empty rectangle, which contains no point, so the list's hit test never
// matches it; the other offsets are scaled from the row's top-left.
QRect DetailReplyItemWidget::PhotoRect(const QRect& r) const
{
    using namespace DetailReplyStyle;
    if (IsDeletedReply())
        return QRect();
    return QRect(Left(r, IsSubReply()) + DpiUtil::Scale(kPhotoLeft), r.top() + DpiUtil::Scale(kPhotoTop),
                 DpiUtil::Scale(kPhotoSize), DpiUtil::Scale(kPhotoSize));
}

QRect DetailReplyItemWidget::NameRect(const QRect& r) const
{
    using namespace DetailReplyStyle;
    if (IsDeletedReply())
        return QRect();
    const QRect photo = PhotoRect(r);
    // QRect::right() is inclusive, so the +1 puts the name just past the photo's last pixel.
    const QPoint origin(photo.right() + 1 + kNameGapX, photo.top() + kNameGapY);
    // The bounding rectangle of the shortened name in nameFont_ is what PaintAuthorLine draws
    // into, so the clickable area matches the painted text exactly.
    const QRect text = QFontMetrics(nameFont_).boundingRect(QRect(origin, QSize(r.width(), r.height())),
                                                           Qt::AlignLeft | Qt::AlignTop, ShownName(r));
    return text;
}

QString DetailReplyItemWidget::ShownName(const QRect& r) const
{
    using namespace DetailReplyStyle;
    // A long name is shortened with "…" so that it ends before the time at the right.
    const QRect photo = PhotoRect(r);
    // Any room left is measured from where the right-aligned time text starts. For example, a
    // TimeRect ending at x 399 with a time 60 wide starts at 340; with a scaled gap of 8 and a
    // name starting at 60, the name may be 272 wide.
    const int left = photo.right() + 1 + kNameGapX;
    const QString time = CommonUtil::FormatRelativeTime(uint(reply_.created));
    // The time is measured in font(), the same font PaintAuthorLine uses to draw it, so the
    // measured start matches the painted one.
    const int timeLeft = TimeRect(r).right() + 1 - QFontMetrics(font()).horizontalAdvance(time);
    // qMax clamps to zero when the time reaches past the name's start, which elides the name to
    // nothing rather than passing a negative width.
    const int room = qMax(0, timeLeft - DpiUtil::Scale(kNameTimeGap) - left);
    return CommonUtil::ElideTextWithFont(nameFont_, AuthorName(team_, reply_.user), Qt::ElideRight, room);
}

QRect DetailReplyItemWidget::TimeRect(const QRect& r) const
{
    using namespace DetailReplyStyle;
    // Spans the whole row width with only a top and right inset; the time is drawn right-aligned
    // in it, so its right edge is where the time text ends.
    return r.adjusted(0, DpiUtil::Scale(kTimeTop), -DpiUtil::Scale(kTimeRightGap), 0);
}

QRect DetailReplyItemWidget::DeleteRect(const QRect& r) const
{
    using namespace DetailReplyStyle;
    // The mark exists only for a removable reply that is not deleted.
    if (IsDeletedReply() || !reply_.removable)
        return QRect();
    const int size = DpiUtil::Scale(kMarkSize);
    // The -size + 1 keeps the mark's right edge kDeleteRightGap scaled pixels inside the row's
    // inclusive right edge.
    return QRect(r.right() - DpiUtil::Scale(kDeleteRightGap) - size + 1, r.top() + DpiUtil::Scale(kMarkTop), size, size);
}

QRect DetailReplyItemWidget::ModifyRect(const QRect& r) const
{
    using namespace DetailReplyStyle;
    // With replies disabled the rectangle is empty, so the modify mark is neither painted nor
    // clickable.
    if (IsDeletedReply() || replyDisabled_)
        return QRect();
    const int size = DpiUtil::Scale(kMarkSize);
    return QRect(r.right() - DpiUtil::Scale(kModifyRightGap) - size + 1, r.top() + DpiUtil::Scale(kMarkTop), size, size);
}

bool DetailReplyItemWidget::IsHoverArea(const QPoint& pos, const QRect& r) const
{
    return NameRect(r).contains(pos) || (reply_.removable && DeleteRect(r).contains(pos)) ||
           (IsOwnReply() && ModifyRect(r).contains(pos));
}

void DetailReplyItemWidget::paintEvent(QPaintEvent*)
{
    using namespace DetailReplyStyle;
    // Painting needs the row's place in the list to decide its separator lines, so a row not yet
    // in a list paints nothing.
    if (!item_)
        return;
    QListWidget* list = item_->listWidget();
    if (!list || list->count() == 0)
        return;
    const int row = list->row(item_);
    if (row < 0)
        return;
    const QRect r = RowRect();
    QPainter painter(this);
    painter.fillRect(r, RowBackground());
    if (flashAlpha_ > 0)
        painter.fillRect(r, FlashColor(flashAlpha_));
    painter.setPen(RowLine());
    // A top-level reply draws its top line when it is the first row or the row above is shown; a
    // sub-reply never does.
    if (!IsSubReply() && (row == 0 || !list->isRowHidden(row - 1)))
        painter.drawLine(r.topLeft(), r.topRight());
    if (row == list->count() - 1)
        painter.drawLine(r.bottomLeft(), r.bottomRight());
    if (IsSubReply())
        painter.drawPixmap(r.left() + DpiUtil::Scale(SubReplyMarkPos().x()), r.top() + DpiUtil::Scale(SubReplyMarkPos().y()),
                           subReplyMark_);
    // A deleted reply shows only the centred notice after the background and lines; no author line
    // or thumbnail.
    if (IsDeletedReply()) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setFont(font());
        const QRect area(QPoint(Left(r, IsSubReply()) + DpiUtil::Scale(kDeletedTextLeft), r.top()), r.bottomRight());
        painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, tr("This comment has been deleted."));
        return;
    }
    PaintAuthorLine(painter, r);
    if (imageBaseWidget_->isVisible())
        PaintThumbnail(painter);
}

void DetailReplyItemWidget::PaintAuthorLine(QPainter& painter, const QRect& r)
{
    using namespace DetailReplyStyle;
    QPixmap photo = PixPool::GetThumbPixmap(PixPool::GetProfileThumbUrl(team_, reply_.user, kProfileThumbSize), true);
    // Until the pool has the profile picture, the default photo is shown.
    if (photo.isNull())
        photo = photoPixmap_;
    CommonUtil::DrawCircularPixmap(&painter, PhotoRect(r), photo);
    painter.setPen(NameColor());
    painter.setFont(nameFont_);
    painter.drawText(NameRect(r), Qt::AlignLeft | Qt::AlignTop, ShownName(r));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    painter.drawText(TimeRect(r), Qt::AlignRight | Qt::AlignTop, CommonUtil::FormatRelativeTime(uint(reply_.created)));
    if (reply_.removable)
        painter.drawPixmap(DeleteRect(r), deleteMark_);
    if (IsOwnReply() && !ModifyRect(r).isEmpty())
        painter.drawPixmap(ModifyRect(r), modifyMark_);
    // The cursor is mapped into widget coordinates, and only the single area under it is shaded;
    // empty areas contain no point and are skipped.
    const QPoint mouse = mapFromGlobal(QCursor::pos());
    if (isEnabled() && IsHoverArea(mouse, r)) {
        for (const QRect& area : {NameRect(r), DeleteRect(r), ModifyRect(r)}) {
            if (area.contains(mouse))
                painter.fillRect(area, HoverFill());
        }
    }
}

void DetailReplyItemWidget::PaintThumbnail(QPainter& painter)
{
    using namespace DetailReplyStyle;
    const QRect base = imageBaseWidget_->geometry();
    // The square's side is the image button's height, anchored at its top-left.
    const QRect square(base.topLeft(), QSize(base.height(), base.height()));
    painter.fillRect(square, ThumbBackground());
    const file_info* shown = nullptr;
    // The first file that has an id and complete thumbnail data is the one shown.
    for (const file_info& file : reply_.files) {
        if (!file.id.isEmpty() && !file.thumbnail.host.isEmpty() && !file.thumbnail.path.isEmpty() &&
            file.thumbnail.width != 0 && file.thumbnail.height != 0) {
            shown = &file;
            break;
        }
    }
    // No file or an all-ones owner shows the no-image picture; otherwise the cached thumbnail from
    // SetThumbnail is used, and if it has not arrived yet only the background is painted.
    QPixmap picture = (!shown || shown->owner == kAllOnesId) ? noImagePixmap_ : thumbnails_.value(shown->id);
    if (picture.isNull())
        return;
    // Pictures are only scaled down; a smaller one keeps its own size and is centred in the
    // square.
    if (picture.width() > square.width() || picture.height() > square.height())
        picture = picture.scaled(square.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const QRect target(QPoint(square.center().x() - picture.width() / 2 + 1, square.center().y() - picture.height() / 2 + 1),
                       picture.size());
    painter.drawPixmap(target, picture);
    if (shown && shown->type == 3)
        CommonUtil::DrawVideoPlayIcon(&painter, square, 0, 0);
}
