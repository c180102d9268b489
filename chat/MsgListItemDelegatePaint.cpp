// Painting of the message rows: the dispatch by kind, text bubbles, link cards, deleted
// messages, messages being sent or failed, system lines, notices and the loading row, and the
// pieces every bubble shares (background, text, photo, name, time and unread count, tint).

#include "chat/MsgListItemDelegate.h"

#include "app/CommonUtilFormat.h"
#include "app/CommonUtilMarkup.h"
#include "app/CommonUtilPaint.h"
#include "app/CommonUtilText.h"
#include "app/DpiUtil.h"
#include "app/ResourceTextDocument.h"
#include "chat/MsgListView.h"
#include "chat/MsgRowStyle.h"
#include "chat/MsgTextBlock.h"
#include "rooms/MsgListModel.h"
#include "widgets/KitStyle.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtWidgets/QApplication>

// Nothing is painted without a painter, a valid index, a widget in the option and a valid
// rectangle. The option rectangle is passed through DpiUtil::MapRect for the view before the row
// is resolved, so the row painters work in the same coordinates as the hit-area methods.
void MsgListItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!painter || !index.isValid() || !option.widget || !option.rect.isValid())
        return;
    RowRef row;
    if (!ResolveRow(index, DpiUtil::MapRect(view_, option.rect).toRect(), row))
        return;
    const bool selected = view_->selectionModel() && view_->selectionModel()->isSelected(index);
    // The save and restore around the dispatch keep the font and any state set by a row painter
    // from carrying over to the next row.
    painter->save();
    // Texts are drawn in the font they were measured in.
    painter->setFont(QApplication::font());
    switch (row.msg->type) {
    case 1:
        if (IsLinkCard(*row.msg))
            PaintLinkCard(painter, row, selected);
        else
            PaintTextRow(painter, row, selected);
        break;
    // Only file types 1, 2 and 3 are drawn; a kind-2 row with any other file type stays blank.
    case 2:
        if (row.msg->file.type == 1)
            PaintFileCard(painter, row, selected);
        else if (row.msg->file.type == 2 || row.msg->file.type == 3)
            PaintPicture(painter, row, selected);
        break;
    case 3:
    case 4:
        PaintSystemLine(painter, row, selected);
        break;
    case 5:
        PaintDeletedRow(painter, row, selected);
        break;
    case -1:
    case -2:
        PaintNotice(painter, row, selected);
        break;
    // Kind -3 paints nothing itself; the widget the view set on the row is moved over it instead.
    case -3:
        PlaceIndexWidget(row);
        break;
    case -4:
    case -5:
        PaintUpload(painter, row);
        break;
    case -6:
    case -7:
    case -8:
        PaintPendingRow(painter, row);
        break;
    case -9:
        PaintPill(painter, row, selected);
        break;
    case -10:
        PaintLoadingRow(painter, row);
        break;
    default:
        break;
    }
    painter->restore();
}

// The footer appears only for a cut text. Bot buttons appear only when their measured height is
// positive, which rules out the (-1, -1) size of a message without buttons.
void MsgListItemDelegate::PaintTextRow(QPainter* painter, const RowRef& row, bool selected) const
{
    const QRect bubble = BeginBubble(painter, row, true);
    DrawMessageText(painter, row, TextRect(row, bubble));
    if (row.msg->cut)
        DrawBubbleFooter(painter, row, bubble);
    if (row.geometry.buttons.height() > 0)
        DrawBotButtons(painter, row, ButtonsRect(row, bubble));
    EndBubble(painter, row, bubble, true, selected);
}

// The title's box was bounded when the row was measured, so the text drawn here fits the bubble
// that was measured for it.
void MsgListItemDelegate::PaintLinkCard(QPainter* painter, const RowRef& row, bool selected) const
{
    const QRect bubble = BeginBubble(painter, row, true);
    const QPoint iconAt(bubble.left() + row.margins.left(), bubble.top() + 10);
    DrawIcon(painter, fileIcon_, iconAt);
    const QRect icon(iconAt, fileIcon_.size());
    const QRect title(QPoint(icon.right() + 6, bubble.top() + row.margins.top()), row.geometry.titleBox);
    // The title is drawn as plain text and never highlighted.
    CommonUtil::DrawText(painter, title, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, row.geometry.title, 9, true,
                         MsgRowStyle::TitleColor());
    DrawLinkFooter(painter, row, bubble);
    if (row.geometry.buttons.height() > 0)
        DrawBotButtons(painter, row, ButtonsRect(row, bubble));
    EndBubble(painter, row, bubble, true, selected);
}

// The notice mark is centred vertically on the text, with its right edge 10 pixels left of it.
// withCount is false, so a deleted message shows its time but never an unread count.
void MsgListItemDelegate::PaintDeletedRow(QPainter* painter, const RowRef& row, bool selected) const
{
    const QRect bubble = BeginBubble(painter, row, true);
    const QRect text = TextRect(row, bubble);
    DrawMessageText(painter, row, text);
    QRect notice(QPoint(0, 0), noticeImage_.size());
    notice.moveCenter(QPoint(0, text.center().y()));
    notice.moveRight(text.left() - 10);
    painter->drawPixmap(notice.topLeft(), noticeImage_);
    EndBubble(painter, row, bubble, false, selected);
}

// Rows being sent or failed always use the own bubble image and skip EndBubble, so they get no
// time and no selection tint. Kind -6 shows the sending mark; kinds -7 and -8 show the error mark.
// The mark is left out when its rectangle is invalid.
void MsgListItemDelegate::PaintPendingRow(QPainter* painter, const RowRef& row) const
{
    const QRect bubble = BubbleRect(row);
    DrawBubble(painter, ownBubbleImage_, bubble);
    DrawMessageText(painter, row, TextRect(row, bubble));
    if (row.msg->cut)
        DrawBubbleFooter(painter, row, bubble);
    const QRect mark = StatusMarkRect(row);
    if (mark.isValid())
        painter->drawPixmap(mark.topLeft(), row.msg->type == -6 ? sendingImage_ : errorImage_);
}

// Kind 3 is inset 75 pixels on each side, while kind 4 uses the full row. The block is fetched for
// exactly this width so it wraps as it did when measured. Only the text's bounding box is tinted,
// not the whole row.
void MsgListItemDelegate::PaintSystemLine(QPainter* painter, const RowRef& row, bool selected) const
{
    const QRect area = row.msg->type == 3 ? row.rect.adjusted(75, 0, -75, 0) : row.rect;
    const MsgTextBlock* block = SystemBlock(*row.msg, row.systemText, area.width());
    block->Draw(painter, area, MsgRowStyle::SystemLineColor(), view_->viewport()->rect());
    if (selected)
        Tint(painter, block->BoundingRect(area));
}

// The text sits 10 pixels in from each side and 15 pixels down. For kind -1 only, divider lines
// run at the text's vertical centre, from 5 pixels inside the row's edges to 5 pixels short of the
// text. For a row spanning 0 to 599 with text at 250 to 349, the lines cover 5 to 245 and 354 to
// 594.
void MsgListItemDelegate::PaintNotice(QPainter* painter, const RowRef& row, bool selected) const
{
    const QRect area = row.rect.adjusted(10, 15, -10, 0);
    const QRect drawn = CommonUtil::DrawText(painter, area, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWrapAnywhere,
                                             row.msg->content, 8, true, MsgRowStyle::SystemLineColor(), false, true);
    if (selected)
        Tint(painter, drawn);
    if (row.msg->type != -1 || drawn.isNull())
        return;
    const int y = drawn.center().y();
    painter->save();
    painter->setPen(QPen(MsgRowStyle::DividerLineColor(), 1));
    painter->drawLine(row.rect.left() + 5, y, drawn.left() - 5, y);
    painter->drawLine(drawn.right() + 5, y, row.rect.right() - 5, y);
    painter->restore();
}

// The box is measured with the same point size and flags the text is drawn with, so the pill
// always wraps the text, with 10 pixels of padding at the sides and 6 above and below. The pill is
// filled before the text so the text sits on top. The tint covers the whole pill.
void MsgListItemDelegate::PaintPill(QPainter* painter, const RowRef& row, bool selected) const
{
    const QRect area = row.rect.adjusted(10, 15, -10, 0);
    const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWrapAnywhere;
    const QRect box = TextBox(8, false, area, flags, row.msg->content);
    const QRect pill = box.adjusted(-10, -6, 10, 6);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(MsgRowStyle::PillColor());
    painter->drawRoundedRect(pill, 15, 15);
    painter->restore();
    CommonUtil::DrawText(painter, box, flags, row.msg->content, 8, false, KitStyle::White());
    if (selected)
        Tint(painter, pill);
}

// The white fill hides whatever was behind the row. The image is centred and moved 3 pixels down:
// in a row whose centre is at y 100, a 20-pixel image starts at y 93.
void MsgListItemDelegate::PaintLoadingRow(QPainter* painter, const RowRef& row) const
{
    painter->fillRect(row.rect, KitStyle::White());
    const QPoint middle = row.rect.center();
    painter->drawPixmap(middle.x() - loadingImage_.width() / 2, middle.y() - loadingImage_.height() / 2 + 3,
                        loadingImage_);
}

// This runs on every paint, so the widget follows the row through scrolling and width changes. A
// row without a widget is left alone.
void MsgListItemDelegate::PlaceIndexWidget(const RowRef& row) const
{
    QWidget* widget = view_->indexWidget(row.index);
    if (!widget)
        return;
    widget->move(row.rect.topLeft());
    widget->resize(row.rect.size());
}

QRect MsgListItemDelegate::BeginBubble(QPainter* painter, const RowRef& row, bool background) const
{
    if (!row.own) {
        DrawProfilePhoto(painter, row);
        DrawSenderName(painter, row);
    }
    const QRect bubble = BubbleRect(row);
    if (background)
        DrawBubble(painter, row.own ? ownBubbleImage_ : otherBubbleImage_, bubble);
    return bubble;
}

void MsgListItemDelegate::EndBubble(QPainter* painter, const RowRef& row, const QRect& bubble, bool withCount,
                                    bool selected) const
{
    DrawTimeAndCount(painter, row, bubble, withCount);
    if (selected)
        Tint(painter, bubble);
}

// A rectangle or image smaller than two corners in either direction is drawn as the whole image
// stretched. Smoothing is turned off so each stretched one-pixel slice stays an exact copy. If the
// corners were 15 pixels wide, a 100-pixel bubble would get 70 middle columns. A width of exactly
// two corners leaves no middle, and those three pieces are skipped.
void MsgListItemDelegate::DrawBubble(QPainter* painter, const QPixmap& image, const QRect& rect) const
{
    if (image.isNull() || !rect.isValid())
        return;
    const int cw = MsgRowStyle::kBubbleCornerWidth;
    const int ch = MsgRowStyle::kBubbleCornerHeight;
    const int w = rect.width();
    const int h = rect.height();
    const int iw = image.width();
    const int ih = image.height();
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (w < 2 * cw || h < 2 * ch || iw < 2 * cw || ih < 2 * ch) {
        painter->drawPixmap(rect, image);
        painter->restore();
        return;
    }
    // The corner pieces, the image's row 14 stretched down the sides, and in between the last
    // column of the left pieces stretched across. A slice of one pixel drawn stretched without
    // smoothing is that slice copied into every row or column.
    const int x = rect.left();
    const int y = rect.top();
    const int middle = w - 2 * cw;
    const int side = h - 2 * ch;
    const int right = x + w - cw;
    const int bottom = y + h - ch;
    painter->drawPixmap(QRect(x, y, cw, ch), image, QRect(0, 0, cw, ch));
    painter->drawPixmap(QRect(x, y + ch, cw, side), image, QRect(0, ch, cw, 1));
    painter->drawPixmap(QRect(x, bottom, cw, ch), image, QRect(0, ih - ch, cw, ch));
    if (middle > 0) {
        painter->drawPixmap(QRect(x + cw, y, middle, ch), image, QRect(cw - 1, 0, 1, ch));
        painter->drawPixmap(QRect(x + cw, y + ch, middle, side), image, QRect(cw - 1, ch, 1, 1));
        painter->drawPixmap(QRect(x + cw, bottom, middle, ch), image, QRect(cw - 1, ih - ch, 1, ch));
    }
    painter->drawPixmap(QRect(right, y, cw, ch), image, QRect(iw - cw, 0, cw, ch));
    painter->drawPixmap(QRect(right, y + ch, cw, side), image, QRect(iw - cw, ch, cw, 1));
    painter->drawPixmap(QRect(right, bottom, cw, ch), image, QRect(iw - cw, ih - ch, cw, ch));
    painter->restore();
}

// The kept document is drawn unless this row holds the view's text selection.
void MsgListItemDelegate::DrawMessageText(QPainter* painter, const RowRef& row, const QRect& textRect) const
{
    if (!textRect.isValid())
        return;
    const QTextDocument* document = Document(*row.msg)->document.get();
    // The row holding the view's text selection is built afresh: selection first, then the
    // search highlight over it.
    ResourceTextDocument selectedCopy;
    const int selStart = view_->TextSelectionStart();
    const int selEnd = view_->TextSelectionEnd();
    const bool hasSelection = view_->TextSelectionIndex().isValid() && view_->TextSelectionIndex() == row.index &&
                              selStart >= 0 && selEnd >= 0;
    // The copy gets its font scaled the same way as the kept documents, so it lays out
    // identically. The two ends are ordered and clamped to the document's last position, so a
    // selection from 12 back to 4 covers 4 to 12. The highlight is merged after the selection so
    // search matches keep their look inside it.
    if (hasSelection) {
        CommonUtil::ScaleDocumentFont(&selectedCopy);
        QVector<TagRange> ranges;
        BuildMessageDocument(&selectedCopy, *row.msg, DocumentWidth(), ranges);
        QTextCursor cursor(&selectedCopy);
        const int last = selectedCopy.characterCount() - 1;
        cursor.setPosition(qBound(0, qMin(selStart, selEnd), last));
        cursor.setPosition(qBound(0, qMax(selStart, selEnd), last), QTextCursor::KeepAnchor);
        QTextCharFormat selection;
        selection.setBackground(MsgRowStyle::SelectedTextBackground());
        selection.setForeground(KitStyle::White());
        cursor.mergeCharFormat(selection);
        ApplyHighlight(&selectedCopy);
        document = &selectedCopy;
    }
    // Moving the origin to the text rectangle puts the document's top-left there. The viewport,
    // shifted into document coordinates, is the area passed for drawing.
    painter->save();
    painter->translate(textRect.topLeft());
    // Unclipped to the text rectangle; lines outside the viewport are skipped.
    const_cast<QTextDocument*>(document)->drawContents(
        painter, QRectF(view_->viewport()->rect()).translated(-textRect.topLeft()));
    painter->restore();
}

// The model's decoration role supplies the photo. When it is null the default photo is drawn, and
// either way the picture is cropped to a circle in PhotoRect.
void MsgListItemDelegate::DrawProfilePhoto(QPainter* painter, const RowRef& row) const
{
    const QPixmap photo = row.index.data(Qt::DecorationRole).value<QPixmap>();
    CommonUtil::DrawCircularPixmap(painter, PhotoRect(row), photo.isNull() ? defaultPhoto_ : photo);
}

void MsgListItemDelegate::DrawSenderName(QPainter* painter, const RowRef& row) const
{
    // Not clipped to the measured box: a glyph may reach a pixel beyond it on some screens.
    CommonUtil::DrawText(painter, NameRect(row), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                         row.sender, 9, true, MsgRowStyle::NameColor());
}

// For own rows the time is right-aligned in the space from the row's left edge to 5 pixels left of
// the bubble. For other rows it is left-aligned from 5 pixels right of the bubble to the row's
// right edge. Bottom alignment within the span moved up by 6 puts the time's bottom 6 pixels above
// the bubble's.
void MsgListItemDelegate::DrawTimeAndCount(QPainter* painter, const RowRef& row, const QRect& bubble,
                                           bool withCount) const
{
    const QString time = CommonUtil::FormatAmPmTime(uint(row.msg->created));
    // The bubble's vertical span moved up by 6, beside the bubble.
    const QRect area = row.own ? QRect(QPoint(row.rect.left(), bubble.top() - 6), QPoint(bubble.left() - 5, bubble.bottom() - 6))
                               : QRect(QPoint(bubble.right() + 5, bubble.top() - 6), QPoint(row.rect.right(), bubble.bottom() - 6));
    const int timeFlags = (row.own ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignBottom;
    const QRect drawn = CommonUtil::DrawText(painter, area, timeFlags, time, 7, false, MsgRowStyle::TimeColor(),
                                             false, true);
    // The count is shown only when asked for and when the model's read-count role holds a value.
    // It goes in a box the size of the drawn time, 5 pixels further from the bubble. For an own
    // time drawn at x 240 to 279, the count box ends at 235.
    if (!withCount)
        return;
    const QVariant unread = row.index.data(MsgListModel::kReadCountRole);
    if (!unread.isValid())
        return;
    const QString count = QString::number(unread.toUInt());
    QRect place(drawn.topLeft(), drawn.size());
    if (row.own)
        place.moveRight(drawn.left() - 5);
    else
        place.moveLeft(drawn.right() + 5);
    const int countFlags = row.own ? Qt::AlignRight | Qt::AlignBottom : Qt::AlignLeft | Qt::AlignTop;
    CommonUtil::DrawText(painter, place, countFlags, count, 7, true, MsgRowStyle::CountColor());
}

// The icon is clipped to its own rectangle with 2-pixel round corners. Saving and restoring the
// painter keeps the clip and antialiasing from affecting what is drawn next.
void MsgListItemDelegate::DrawIcon(QPainter* painter, const QPixmap& icon, const QPoint& at) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(at, icon.size()), 2, 2);
    painter->setClipPath(rounded, Qt::IntersectClip);
    painter->drawPixmap(at, icon);
    painter->restore();
}

// An invalid rectangle, such as an unmeasured picture bubble, is not tinted.
void MsgListItemDelegate::Tint(QPainter* painter, const QRect& rect)
{
    if (rect.isValid())
        painter->fillRect(rect, MsgRowStyle::SelectionTint());
}
