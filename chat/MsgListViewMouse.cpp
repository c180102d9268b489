// The mouse on the message list: presses, drags that select text inside one message, double-clicks
// on words, hover cursors, and the clicks on the parts of a row.

#include "chat/MsgListView.h"

#include "api/MessageRecords.h"
#include "app/CommonUtilMarkup.h"
#include "chat/MsgListItemDelegate.h"
#include "org/OrgSession.h"
#include "rooms/MsgListModel.h"
#include "widgets/MsgBox.h"

#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QMouseEvent>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolTip>

namespace {

// Press and release closer than this (Manhattan) make a click.
const int kClickSlack = 10;

// Types 1 and 5 count as text rows everywhere below: a drag selects their text, and hover and
// click look in them for cut footers, link cards, links, tags and bot buttons.
bool IsTextMessage(int type)
{
    return type == 1 || type == 5;
}

// Rows whose text a drag may not select, but whose own area a drag may stay in.
bool IsOtherDraggableKind(int type)
{
    // For these kinds a drag selects no text: it changes nothing while it stays in the pressed
    // bubble and clears any text selection once it leaves.
    return type == 2 || type == 3 || type == 4 || type == -9 || type == -2 || type == -1;
}

// True only for type 2 rows whose file has this type; HandleFileClick gives kind 1 its deletion
// notice and footer buttons.
bool IsFileKind(const msg_info& msg, int kind)
{
    return msg.type == 2 && msg.file.type == kind;
}

}  // namespace

// Only other people's rows make the photo and name clickable, both for the hover cursor and for
// the click that opens a profile.
bool MsgListView::IsOtherUsersRow(const msg_info& msg) const
{
    return msg.user != OrgSession::GetInstance()->GetMyUserIndex();
}

// ---- Text under a point ----

const QTextDocument* MsgListView::TextDocumentAt(const QPoint& point, QPoint& inText,
                                                 QVector<TagRange>* ranges) const
{
    // A document comes back only for a row whose msg field is nonzero and a point inside its text
    // rectangle; `inText` is then relative to that rectangle's top-left and stays untouched on a
    // null return.
    const QModelIndex index = indexAt(point);
    const msg_info* msg = MessageAt(index);
    if (!msg || msg->msg == 0)
        return nullptr;
    const QRect textRect = delegate_->GetTextRect(index, QRect());
    if (!textRect.isValid() || !textRect.contains(point))
        return nullptr;
    inText = point - textRect.topLeft();
    return delegate_->GetMessageDocument(index, ranges);
}

QString MsgListView::GetHrefAt(const QPoint& point) const
{
    QPoint inText;
    const QTextDocument* document = TextDocumentAt(point, inText, nullptr);
    QString href;
    // Reads the document's layout only.
    if (document && CommonUtil::HrefAtPoint(const_cast<QTextDocument*>(document), inText, href))
        return href;
    return QString();
}

int MsgListView::TagIndexAt(const QPoint& point, TagRange* tag) const
{
    QPoint inText;
    QVector<TagRange> ranges;
    const QTextDocument* document = TextDocumentAt(point, inText, &ranges);
    if (!document)
        return -1;
    // ExactHit gives -1 when the point is on no character, so gaps around the text hit no tag. The
    // first range holding the position wins, with both ends counted.
    const int position = document->documentLayout()->hitTest(inText, Qt::ExactHit);
    if (position == -1)
        return -1;
    for (int i = 0; i < ranges.size(); ++i) {
        if (ranges[i].start <= position && position <= ranges[i].end) {
            if (tag)
                *tag = ranges[i];
            return i;
        }
    }
    return -1;
}

bool MsgListView::IsTagAt(const QPoint& point) const
{
    return TagIndexAt(point, nullptr) >= 0;
}

TagRange MsgListView::GetTagAt(const QPoint& point) const
{
    TagRange tag;
    // With no tag under the point a default-built TagRange comes back; HandleTextClick asks
    // IsTagAt before calling this.
    TagIndexAt(point, &tag);
    return tag;
}

// ---- Press, move, double-click, release ----

void MsgListView::mousePressEvent(QMouseEvent* e)
{
    // The base handler runs for every button; only a left press resets both selections and records
    // where the press began.
    QListView::mousePressEvent(e);
    if (e->button() != Qt::LeftButton)
        return;
    selectionModel()->clear();
    ClearTextSelection();
    viewport()->update();
    pressPos_ = e->pos();
    // The scroll value at the press lets DragTextSelection move the press point along with the
    // rows if the list scrolls during the drag.
    pressScrollValue_ = verticalScrollBar()->value();
    const QModelIndex index = indexAt(pressPos_);
    const msg_info* msg = MessageAt(index);
    if (!msg || msg->type == -3 || msg->type == -10)
        return;
    pressIndex_ = index;
    pressInBubble_ = delegate_->GetBubbleRect(index).contains(pressPos_);
}

void MsgListView::mouseMoveEvent(QMouseEvent* e)
{
    QListView::mouseMoveEvent(e);
    const QModelIndex index = indexAt(e->pos());
    const msg_info* msg = MessageAt(index);
    if (!msg)
        return;
    if (e->buttons() & Qt::LeftButton)
        DragTextSelection(index, e->pos());
    else
        UpdateHoverCursor(index, *msg, e->pos());
}

void MsgListView::DragTextSelection(const QModelIndex& index, const QPoint& pos)
{
    const msg_info* msg = MessageAt(index);
    const bool textKind = IsTextMessage(msg->type);
    if (!textKind && !IsOtherDraggableKind(msg->type))
        return;
    // The press point follows the rows when the list scrolled during the drag.
    const int value = verticalScrollBar()->value();
    if (value != pressScrollValue_) {
        // Example: pressed at y 300 with the scroll bar at 100; after scrolling to 140 the press
        // point becomes y 260, still over the same text.
        pressPos_.ry() += pressScrollValue_ - value;
        pressScrollValue_ = value;
    }
    const QRect rowRect = visualRect(index);
    // Text is selected only while the drag began in this row's bubble, the shifted press point
    // still lies in the row, and the pointer is inside the bubble.
    const bool inPressedBubble = pressInBubble_ && pressIndex_ == index && rowRect.contains(pressPos_) &&
                                 delegate_->GetBubbleRect(index).contains(pos);
    if (inPressedBubble && !textKind)
        return;
    // Leaving the pressed bubble, moving over another row or dragging on a link card drops the
    // text selection and repaints the row.
    if (!inPressedBubble || MsgListItemDelegate::IsLinkCard(*msg)) {
        ClearTextSelection();
        viewport()->update(rowRect);
        return;
    }
    selectionModel()->clear();
    // Press and pointer are ordered by y, then x, so `from` is the earlier position: dragging from
    // (50, 200) up to (80, 120) makes (80, 120) the earlier point.
    const bool pressFirst = pressPos_.y() < pos.y() || (pressPos_.y() == pos.y() && pressPos_.x() <= pos.x());
    const QPoint earlier = pressFirst ? pressPos_ : pos;
    const QPoint later = pressFirst ? pos : pressPos_;
    const QRect textRect = delegate_->GetTextRect(index, QRect());
    const QTextDocument* document = delegate_->GetMessageDocument(index);
    // FuzzyHit maps points off the glyphs to the nearest position, so dragging past a line's end
    // still selects up to it; -1 from either end clears the selection.
    const int from = document ? document->documentLayout()->hitTest(earlier - textRect.topLeft(), Qt::FuzzyHit) : -1;
    const int to = document ? document->documentLayout()->hitTest(later - textRect.topLeft(), Qt::FuzzyHit) : -1;
    if (from == -1 || to == -1) {
        ClearTextSelection();
    } else {
        textSelIndex_ = index;
        textSelStart_ = from;
        textSelEnd_ = to;
    }
    // repaint draws the row at once rather than at the next pass of the event loop.
    viewport()->repaint(rowRect);
}

void MsgListView::UpdateHoverCursor(const QModelIndex& index, const msg_info& msg, const QPoint& pos)
{
    // Another user's photo or name wins first, as in HandleClick; inside a text bubble the footer,
    // link card or link wins over a tag, and a tag over bot buttons.
    if (IsOtherUsersRow(msg) &&
        (delegate_->GetPhotoRect(index).contains(pos) || delegate_->GetNameRect(index).contains(pos))) {
        setCursor(Qt::PointingHandCursor);
        return;
    }
    const QRect bubble = delegate_->GetBubbleRect(index);
    if (IsTextMessage(msg.type)) {
        if (!bubble.contains(pos)) {
            setCursor(Qt::ArrowCursor);
        } else if ((msg.cut && delegate_->GetFooterRect(index, bubble).contains(pos)) ||
                   MsgListItemDelegate::IsLinkCard(msg) || !GetHrefAt(pos).isEmpty()) {
            setCursor(Qt::PointingHandCursor);
        } else if (IsTagAt(pos)) {
            // Over a tag the row is repainted and the tag's tooltip shown; the tooltip is hidden
            // again when the pointer reaches plain text.
            viewport()->update(visualRect(index));
            ShowTagToolTip(pos);
            setCursor(Qt::PointingHandCursor);
        } else {
            QToolTip::hideText();
            const QRect area = delegate_->GetButtonsRect(index, bubble);
            const extra_button_info button =
                area.contains(pos) ? delegate_->BotButtonAt(index, pos, area) : extra_button_info();
            // A point with no bot button gives the text I-beam. A "text" button outside a chat
            // window gets the forbidden cursor, and every other button the pointing hand.
            if (button.button_text.isEmpty() && button.type.isEmpty())
                setCursor(Qt::IBeamCursor);
            else if (InChatWindow() || button.type != QLatin1String("text"))
                setCursor(Qt::PointingHandCursor);
            else
                setCursor(Qt::ForbiddenCursor);
        }
        return;
    }
    // Non-text kinds change the cursor only over their active part; kinds not named here keep
    // whatever cursor was last set.
    if (msg.type == 2)
        setCursor(bubble.contains(pos) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    else if (msg.type == -8 || msg.type == -7)
        setCursor(delegate_->GetStatusMarkRect(index).contains(pos) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    else if (msg.type == -5 || msg.type == -4)
        setCursor(delegate_->GetUploadCancelRect(index).contains(pos) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// Every left double-click clears both selections first; only type 1 rows then get the word under
// the pointer selected.
void MsgListView::mouseDoubleClickEvent(QMouseEvent* e)
{
    QListView::mouseDoubleClickEvent(e);
    if (e->button() != Qt::LeftButton)
        return;
    selectionModel()->clear();
    ClearTextSelection();
    const QModelIndex index = indexAt(e->pos());
    const msg_info* msg = MessageAt(index);
    if (!msg || msg->type != 1)
        return;
    QPoint inText;
    const QTextDocument* document = TextDocumentAt(e->pos(), inText, nullptr);
    // ExactHit gives -1 off the characters, so a double-click in a gap only clears the selection.
    const int position = document ? document->documentLayout()->hitTest(inText, Qt::ExactHit) : -1;
    if (position >= 0) {
        // The cursor only reads the document.
        QTextCursor cursor(const_cast<QTextDocument*>(document));
        cursor.setPosition(position);
        cursor.select(QTextCursor::WordUnderCursor);
        if (cursor.hasSelection()) {
            textSelIndex_ = index;
            textSelStart_ = cursor.selectionStart();
            textSelEnd_ = cursor.selectionEnd();
        }
    }
    // The whole viewport is repainted because the selection just cleared may have been in another
    // row.
    viewport()->repaint();
}

void MsgListView::mouseReleaseEvent(QMouseEvent* e)
{
    QListView::mouseReleaseEvent(e);
    // Set while HandleClick runs; a release that arrives during it, for example through a message
    // box's own event loop, is dropped.
    if (releaseBusy_)
        return;
    if (e->button() == Qt::RightButton) {
        ShowContextMenu(e->pos(), e->globalPos());
        return;
    }
    if (e->button() != Qt::LeftButton)
        return;
    // Example: press at (100, 100) and release at (104, 105) is 9 apart and clicks; release at
    // (106, 105) is 11 apart and only ends a drag.
    if ((e->pos() - pressPos_).manhattanLength() < kClickSlack) {
        selectionModel()->clear();
        ClearTextSelection();
        pressInBubble_ = false;
        releaseBusy_ = true;
        // If the click's handler destroyed the view, the QPointer is null and no member is touched
        // afterwards.
        const QPointer<MsgListView> alive(this);
        HandleClick(pressPos_);
        // A message box opened by the click may have outlived the list.
        if (!alive)
            return;
        releaseBusy_ = false;
    }
    pressPos_ = QPoint(0, 0);
}

// ---- Clicks ----

void MsgListView::HandleClick(const QPoint& point)
{
    // Dispatches on the row's type; a point off every message, or a view without a delegate,
    // ignores the click.
    const QModelIndex index = indexAt(point);
    const msg_info* msg = MessageAt(index);
    if (!msg || !delegate_)
        return;
    if (IsOtherUsersRow(*msg) &&
        (delegate_->GetPhotoRect(index).contains(point) || delegate_->GetNameRect(index).contains(point))) {
        OrgSession::GetInstance()->ShowUserProfile(this, msg->team, msg->user, 0);
        return;
    }
    if (IsTextMessage(msg->type)) {
        HandleTextClick(index, *msg, point);
    } else if (msg->type == 2) {
        HandleFileClick(index, *msg, point);
    } else if (msg->type == -8 || msg->type == -7) {
        if (delegate_->GetStatusMarkRect(index).contains(point))
            emit sig_SendFailMsgClicked(index);
    } else if (msg->type == -5 || msg->type == -4) {
        if (delegate_->GetUploadCancelRect(index).contains(point))
            emit sig_FileUploadCancel(index);
    }
}

// The first hit wins, in this order: the cut footer opens the long message, then a link card, a
// link, a tag. A tag with id 0 ends the click; otherwise the bot-button area is tried last.
void MsgListView::HandleTextClick(const QModelIndex& index, const msg_info& msg, const QPoint& point)
{
    const QRect bubble = delegate_->GetBubbleRect(index);
    if (msg.cut && delegate_->GetFooterRect(index, bubble).contains(point)) {
        OpenLongMessage(index);
        return;
    }
    if (MsgListItemDelegate::IsLinkCard(msg) && bubble.contains(point)) {
        HandleLinkCard(point, bubble);
        return;
    }
    const QString href = GetHrefAt(point);
    if (!href.isEmpty()) {
        OpenUrl(href);
        return;
    }
    if (IsTagAt(point)) {
        const TagRange tag = GetTagAt(point);
        if (tag.id == 0)
            return;
        OpenTag(tag);
    }
    const QRect area = delegate_->GetButtonsRect(index, bubble);
    if (!area.contains(point))
        return;
    const extra_button_info button = delegate_->BotButtonAt(index, point, area);
    if (!button.button_text.isEmpty())
        HandleBotButton(button);
}

// Clicks outside the bubble do nothing. Files not of kind 1 open on any bubble click; for kind 1
// the footer's left half saves to the computer, its right half to the cloud, and the rest opens
// the file.
void MsgListView::HandleFileClick(const QModelIndex& index, const msg_info& msg, const QPoint& point)
{
    const QRect bubble = delegate_->GetBubbleRect(index);
    if (!bubble.contains(point))
        return;
    if (!IsFileKind(msg, 1)) {
        OpenFile(index);
        return;
    }
    // An owner id of kAllOnesId gets only this notice, with no open or save.
    if (msg.file.owner == kAllOnesId) {
        MsgBox::InformationWithIcon(this, tr("Notice"), tr("The original file is deleted or unavailable."),
                                    QMessageBox::Ok, QMessageBox::NoButton, QPixmap());
        return;
    }
    const QRect footer = delegate_->GetFooterRect(index, bubble);
    if (!footer.contains(point)) {
        OpenFile(index);
        return;
    }
    // A file id of "AA" gives footer clicks no action.
    if (msg.file.id == QLatin1String("AA"))
        return;
    QRect left;
    QRect right;
    MsgListItemDelegate::SplitFooter(footer, left, right);
    if (left.contains(point))
        SaveToPc(index);
    else if (right.contains(point))
        SaveToCloud(index);
}
