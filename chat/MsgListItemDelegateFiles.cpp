// Painting of file cards, pictures and the upload rows with their progress, and the upload
// progress callback.

#include "chat/MsgListItemDelegate.h"

#include "app/CommonUtilPaint.h"
#include "chat/MsgListView.h"
#include "chat/MsgRowStyle.h"
#include "chat/MsgUploadProgress.h"
#include "image/PixPool.h"

#include <QtCore/QCache>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPixmapCache>

namespace {

// A picture drawn clipped to a rectangle with round corners.
void DrawRoundedPicture(QPainter* painter, const QRect& rect, const QPixmap& picture, int radius)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(rect), radius, radius);
    painter->setClipPath(rounded, Qt::IntersectClip);
    painter->drawPixmap(rect.topLeft(), picture);
    painter->restore();
}

// Thumbnails scaled for their bubble, kept while the source picture stays the same.
QPixmap ScaledThumbnail(const QPixmap& source)
{
    const QString key = QStringLiteral("holvik-chatthumb:%1").arg(source.cacheKey());
    QPixmap scaled;
    if (QPixmapCache::find(key, &scaled))
        return scaled;
    scaled = MsgListItemDelegate::ScaleThumbnail(source);
    QPixmapCache::insert(key, scaled);
    return scaled;
}

}  // namespace

// The order matters: BeginBubble paints the photo, name and background first, the icon, texts and
// footer go on top, and EndBubble comes last so the time, count and selection tint are drawn over
// everything. The icon sits at the bubble's left margin, 10 pixels below the bubble's top.
void MsgListItemDelegate::PaintFileCard(QPainter* painter, const RowRef& row, bool selected) const
{
    const QRect bubble = BeginBubble(painter, row, true);
    const QPixmap icon = FileCardIcon(*row.msg);
    const QPoint iconAt(bubble.left() + row.margins.left(), bubble.top() + 10);
    DrawIcon(painter, icon, iconAt);
    DrawCardTexts(painter, row, QRect(iconAt, icon.size()), bubble);
    DrawBubbleFooter(painter, row, bubble);
    EndBubble(painter, row, bubble, true, selected);
}

// The title box starts 6 pixels right of the icon, at the bubble's top margin, with the size
// measured earlier. The file size goes 5 pixels below the title as actually drawn. If DrawText
// returns a null rectangle, a zero-width box at the title's place stands in, so the size line
// still has a top. For example, a title drawn down to y 40 puts the size box's top at 45.
void MsgListItemDelegate::DrawCardTexts(QPainter* painter, const RowRef& row, const QRect& icon, const QRect& bubble) const
{
    const QRect name(QPoint(icon.right() + 6, bubble.top() + row.margins.top()), row.geometry.titleBox);
    QRect drawn = CommonUtil::DrawText(painter, name, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, row.geometry.title, 9, true,
                                       MsgRowStyle::TitleColor(), false, true);
    if (drawn.isNull())
        drawn = QRect(name.topLeft(), QSize(0, name.height()));
    const QRect size(QPoint(drawn.left(), drawn.bottom() + 5), row.geometry.sizeBox);
    CommonUtil::DrawText(painter, size, Qt::AlignRight | Qt::AlignTop | Qt::TextDontClip, row.geometry.sizeText, 8, false,
                         MsgRowStyle::FileSizeColor());
}

// No background is painted: the rounded picture is the bubble itself. An invalid bubble means no
// thumbnail was measured, and then the row shows nothing, not even its time. File type 3 gets a
// play icon centred over the picture.
void MsgListItemDelegate::PaintPicture(QPainter* painter, const RowRef& row, bool selected) const
{
    const QRect bubble = BeginBubble(painter, row, false);
    if (!bubble.isValid())
        return;
    DrawRoundedPicture(painter, bubble, ScaledThumbnail(view_->GetPixmap(row.msg->file)), 4);
    if (row.msg->file.type == 3)
        CommonUtil::DrawVideoPlayIcon(painter, bubble, 0, 0);
    EndBubble(painter, row, bubble, true, selected);
}

// Kind -4 is drawn like a file card with the generic file icon. Kind -5 shows the preview of the
// local file as a rounded picture, or falls back to an own bubble with the icon at its top-left
// margins when there is no preview. Neither kind draws a time or a selection tint, but both always
// draw the progress bar.
void MsgListItemDelegate::PaintUpload(QPainter* painter, const RowRef& row) const
{
    // Nothing while the local file is missing (the measure found no bubble then).
    const QRect bubble = BubbleRect(row);
    if (!bubble.isValid())
        return;
    if (row.msg->type == -4) {
        DrawBubble(painter, ownBubbleImage_, bubble);
        const QPoint iconAt(bubble.left() + row.margins.left(), bubble.top() + 10);
        DrawIcon(painter, fileIcon_, iconAt);
        DrawCardTexts(painter, row, QRect(iconAt, fileIcon_.size()), bubble);
    } else {
        const QPixmap preview = PixPool::GetPreviewPixmap(row.msg->content);
        if (preview.isNull()) {
            DrawBubble(painter, ownBubbleImage_, bubble);
            DrawIcon(painter, fileIcon_, QPoint(bubble.left() + row.margins.left(), bubble.top() + row.margins.top()));
        } else {
            DrawRoundedPicture(painter, bubble, ScaledThumbnail(preview), 4);
        }
    }
    DrawProgress(painter, row, bubble);
}

// For a bubble with left 300 and bottom 200, the bar covers x 246 to 295 and y 188 to 190.
QRect MsgListItemDelegate::ProgressBarRect(const QRect& bubble)
{
    // 50 pixels wide and 3 high, left of the bubble near its bottom.
    return QRect(QPoint(bubble.left() - 54, bubble.bottom() - 12), QPoint(bubble.left() - 5, bubble.bottom() - 10));
}

// The same rectangle is used for painting and for the view's hit test. It is centred on the bar's
// middle row, with its right edge 5 pixels left of the bar. With a bar starting at x 246, the
// button's right column is 240.
QRect MsgListItemDelegate::CancelRect(const QRect& bubble) const
{
    const QRect bar = ProgressBarRect(bubble);
    QRect cancel(QPoint(0, 0), cancelImage_.size());
    cancel.moveCenter(QPoint(0, bar.center().y()));
    cancel.moveRight(bar.left() - 5);
    return cancel;
}

// The track and the cancel button are drawn even before any progress arrives. The filled part
// appears only once a matching upload reports a Percent of 0 or more. Integer division with the
// bar 50 wide: 0% fills 1 column, 50% fills 26 (50*50/100+1), and 100% gives 51, which is capped
// at 50.
void MsgListItemDelegate::DrawProgress(QPainter* painter, const RowRef& row, const QRect& bubble) const
{
    const QRect bar = ProgressBarRect(bubble);
    painter->fillRect(bar, MsgRowStyle::ProgressColor());
    painter->drawPixmap(CancelRect(bubble).topLeft(), cancelImage_);
    const MsgUploadProgress* upload = FindUpload(row.index);
    const int percent = upload ? upload->Percent() : -1;
    if (percent < 0)
        return;
    // Up to and including the column 50 x percent / 100 pixels right of the bar's left edge.
    const int width = qMin(bar.width() * percent / 100 + 1, bar.width());
    painter->fillRect(QRect(bar.left(), bar.top(), width, bar.height()), MsgRowStyle::ProgressDoneColor());
}

// This is a linear scan in which the first match wins. Uploads whose row is no longer valid are
// skipped, so an invalid index never matches one of them.
const MsgUploadProgress* MsgListItemDelegate::FindUpload(const QModelIndex& index) const
{
    for (const MsgUploadProgress* upload : uploads_) {
        if (upload->Row().isValid() && upload->Row() == index)
            return upload;
    }
    return nullptr;
}

// If the context is null or the row is gone, the call returns without touching cancel. Negative
// counts are clamped to 0 before being stored. Only the upload's own row rectangle in the viewport
// is repainted, not the whole list.
void MsgListItemDelegate::OnUploadProgress(void* context, QString name, qint64 sent, qint64 total, bool& cancel)
{
    Q_UNUSED(name)
    auto* upload = static_cast<MsgUploadProgress*>(context);
    if (!upload || !upload->Row().isValid())
        return;
    if (upload->canceled_) {
        cancel = true;
        return;
    }
    upload->sent_ = quint64(qMax<qint64>(0, sent));
    upload->total_ = quint64(qMax<qint64>(0, total));
    if (upload->sent_ == 0 && upload->total_ == 0)
        return;
    MsgListItemDelegate* delegate = upload->Delegate();
    if (delegate && delegate->view_)
        delegate->view_->viewport()->update(delegate->view_->visualRect(upload->Row()));
    cancel = upload->canceled_;
}
