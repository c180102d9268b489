/*
 * Shows a frameless notice bar for one message along the bottom of its parent; a click emits
 * sig_Clicked. The parent is watched for resizes, and each resize moves and sizes the bar to
 * GetTargetRect. The first show does the same by feeding a synthetic resize through eventFilter.
 * SetMessage only stores the team and message, and paintEvent draws from them: a rounded
 * translucent panel, the sender's pooled picture, the sender's name and one elided line chosen by
 * LineText.
 */
#include "chat/TranslucentMsgNoticeDlg.h"

#include "app/CommonUtilEmoji.h"
#include "app/CommonUtilFolders.h"
#include "app/CommonUtilPaint.h"
#include "app/CommonUtilText.h"
#include "app/DpiUtil.h"
#include "app/FontHelper.h"
#include "image/PixPool.h"
#include "org/TeamPool.h"
#include "rooms/MsgListModel.h"
#include "widgets/KitStyle.h"

#include <QtGui/QBrush>
#include <QtGui/QPainter>
#include <QtGui/QPen>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>

namespace {

// The bar's height cap; GetTargetRect reads it back through maximumHeight().
const int kMaximumHeight = 40;
const int kProfileThumbSize = 80;

}  // namespace

// Watching the parent lets the bar follow every parent resize.
TranslucentMsgNoticeDlg::TranslucentMsgNoticeDlg(QWidget* parent)
    : QDialog(parent),
      defaultPixmap_(QStringLiteral(":/Holvik/image/img_profile.png")),
      arrowPixmap_(QStringLiteral(":/Holvik/image/icon_chat_down.png")),
      nameFont_(FontHelper(this).SetPointSize(8, true).Font()),
      textFont_(FontHelper(this).SetPointSize(9, true).Font())
{
    setWindowFlags(Qt::FramelessWindowHint);
    setMaximumHeight(kMaximumHeight);
    if (parent)
        parent->installEventFilter(this);
}

TranslucentMsgNoticeDlg::~TranslucentMsgNoticeDlg() = default;

// Nothing repaints here; the next paint uses the new values.
void TranslucentMsgNoticeDlg::SetMessage(quint64 teamId, const msg_info& message)
{
    teamId_ = teamId;
    message_ = message;
}

// For a 600 by 400 parent the target runs from (5, 355) to (594, 394), which is 590 by 40. With a
// 17-pixel scroll bar the right edge becomes 594 + 1 − 17 = 578. Without a parent the result is a
// null rectangle.
QRect TranslucentMsgNoticeDlg::GetTargetRect() const
{
    QWidget* parent = parentWidget();
    if (!parent)
        return QRect();
    const int width = parent->width();
    const int height = parent->height();
    QRect target(QPoint(5, height - maximumHeight() - 5), QPoint(width - 6, height - 6));
    // Four pixels left of a visible scroll bar.
    auto* scrollArea = qobject_cast<QAbstractScrollArea*>(parent);
    if (scrollArea && scrollArea->verticalScrollBar()->isVisible())
        target.setRight(target.right() + 1 - QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    return target;
}

// Consumes the resize after delivering it to the parent itself, so the parent does not get it
// twice. Other events pass through unchanged.
bool TranslucentMsgNoticeDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Resize)
        return false;
    // The parent completes its own resize first, so that its scroll bar state is current.
    watched->event(event);
    const QRect target = GetTargetRect();
    move(target.topLeft());
    resize(target.size());
    return true;
}

void TranslucentMsgNoticeDlg::mousePressEvent(QMouseEvent* event)
{
    QDialog::mousePressEvent(event);
    emit sig_Clicked();
}

void TranslucentMsgNoticeDlg::enterEvent(QEvent* event)
{
    QDialog::enterEvent(event);
    setCursor(Qt::PointingHandCursor);
}

void TranslucentMsgNoticeDlg::leaveEvent(QEvent* event)
{
    QDialog::leaveEvent(event);
    setCursor(Qt::ArrowCursor);
}

// On the first show the base handler is skipped and the bar places itself over the parent as if
// the parent had just resized. Later shows only run the base handler.
void TranslucentMsgNoticeDlg::showEvent(QShowEvent* event)
{
    if (!firstShow_) {
        QDialog::showEvent(event);
        return;
    }
    firstShow_ = false;
    if (QWidget* parent = parentWidget()) {
        QResizeEvent placed(parent->size(), parent->size());
        eventFilter(parent, &placed);
    }
}

// Each type value picks its own text source; any other value gives an empty line.
QString TranslucentMsgNoticeDlg::LineText() const
{
    switch (message_.type) {
    case 1:
        return message_.content;
    case 2:
        return QStringLiteral("[%1]").arg(CommonUtil::AttachmentSummary(message_.file, true));
    case 3:
        return MsgListModel::InviteMessageText(message_);
    case 4:
        return MsgListModel::QuitMessageText(message_);
    case 5:
        return MsgListModel::DeletedMessageText();
    default:
        return QString();
    }
}

// The panel is the notice colour at alpha 230 of 255 with 3-pixel corners. The arrow sits 26
// pixels in from the right, and the picture is a 30-pixel circle at x 10 centred on the bar. The
// name starts 7 pixels right of the picture, and the text line starts 3 pixels under the name and
// stops 30 pixels short of the right edge.
void TranslucentMsgNoticeDlg::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    const QRect area = rect();
    const int centerY = (area.top() + area.bottom()) / 2;
    QPainter painter(this);

    painter.save();
    painter.fillRect(area, Qt::transparent);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(QPen(KitStyle::NoticeFrame()));
    QColor panel = KitStyle::NoticePanel();
    panel.setAlpha(230);
    painter.setBrush(QBrush(panel));
    painter.drawRoundedRect(area, 3, 3, Qt::AbsoluteSize);
    painter.restore();

    painter.drawPixmap(area.right() - 26, centerY - arrowPixmap_.height() / 2, arrowPixmap_);

    const QRect pictureRect(10, centerY - 14, 30, 30);
    // Only a picture already in the pool: the notice fetches nothing.
    const QPixmap picture =
        PixPool::GetThumbPixmap(PixPool::GetProfileThumbUrl(teamId_, message_.user, kProfileThumbSize), true);
    // The default picture stands in whenever the pool has no thumbnail yet.
    CommonUtil::DrawCircularPixmap(&painter, pictureRect, picture.isNull() ? defaultPixmap_ : picture);

    const QString name = TeamPool::GetUserName(teamId_, message_.user);
    const QRect nameArea(QPoint(pictureRect.right() + 7, pictureRect.top() - 2),
                         QPoint(area.right() - 30, area.bottom()));
    QRect drawn = CommonUtil::DrawTextWithFont(&painter, nameArea, Qt::AlignLeft | Qt::AlignTop, name, nameFont_,
                                               KitStyle::FaintText(), false, true);
    if (drawn.isNull())  // no name: the line starts where the name would have
        drawn = QRect(nameArea.topLeft(), QSize(0, 0));

    // For a bar 590 wide with the name starting at x 46, the line is 589 − 30 − 46 + 1 = 514 wide;
    // its height is 20 scaled for the screen.
    const QRect lineRect(drawn.left(), drawn.bottom() + 3, area.right() - 30 - drawn.left() + 1, DpiUtil::Scale(20));
    // Elided to that width first, so the drawn line never runs under the arrow.
    const QString line =
        CommonUtil::ElideTextWithFont(textFont_, LineText(), Qt::ElideRight, lineRect.width());
    CommonUtil::DrawEmojiTextLine(&painter, lineRect, textFont_, KitStyle::Black(), line, 16, 16);
}
