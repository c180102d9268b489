/*
 * Shows a new chat message as a popup that stays on top. The constructor stores the message's
 * fields, loads the pixmaps, sets up the shared popup form, and makes the X button close the
 * popup. showEvent requests the sender's photo. paintEvent draws the photo with a chat badge, the
 * sender's name, one elided bold line of the message and the team label. A left click opens the
 * room once and closes the popup.
 */
#include "events/MsgNotifyDlg.h"

#include "app/CommonUtilEmoji.h"
#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilText.h"
#include "app/DpiUtil.h"
#include "app/FontHelper.h"
#include "events/PushNotifier.h"
#include "widgets/KitStyle.h"
#include "widgets/QSkinButton.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

using DpiUtil::Scale;

MsgNotifyDlg::MsgNotifyDlg(quint64 team, quint64 room, quint64 user, const QString& teamName,
                           const QString& senderName, const QString& text)
    : NotifyDlg(nullptr),
      team_(team),
      room_(room),
      user_(user),
      teamName_(teamName),
      senderName_(senderName),
      text_(text),
      profilePixmap_(CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/img_profile.png"))),
      lockPixmap_(CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/img_profile_lock.png"))),
      closePixmap_(CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/btn_close.png"))),
      backgroundPixmap_(CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/bg_alarm_popup_chat.png"))),
      teamLabelPixmap_(CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/team_label_gray.png"))),
      chatIconPixmap_(CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/icon_alarm_popup_chat.png")))
{
    SetupPopupForm(QStringLiteral("MsgNotifyDlg"), backgroundPixmap_, closePixmap_);
    connect(xButton_, &QAbstractButton::clicked, this, &QWidget::close);
    // The stay-on-top flag is added to the flags the form setup already set.
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
}

MsgNotifyDlg::~MsgNotifyDlg() = default;

void MsgNotifyDlg::showEvent(QShowEvent* event)
{
    RequestPhotoOnce(team_, user_);
    NotifyDlg::showEvent(event);
}

void MsgNotifyDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect r = rect();
    PaintFrame(&painter, backgroundPixmap_);

    const QRect photo(r.left() + Scale(15), r.top() + Scale(15), Scale(60), Scale(60));
    PaintPhoto(&painter, photo, team_, user_, profilePixmap_, lockPixmap_);
    painter.save();
    // The chat badge is aligned to the photo's top-right corner.
    painter.drawPixmap(photo.right() - chatIconPixmap_.width(), photo.top(), chatIconPixmap_);
    painter.restore();

    const bool locked = PushNotifier::IsAppLocked();
    const QRect first(Scale(100), Scale(locked ? 20 : 10), Scale(247), Scale(80));
    // The bounds of the drawn name decide where the message line goes: 8 px below its bottom.
    const QRect bounds = CommonUtil::DrawText(&painter, first, Qt::AlignLeft | Qt::AlignTop, senderName_, 9, false,
                                              KitStyle::DarkText(), true, true);

    const QRect line(first.left(), bounds.bottom() + Scale(8), first.width(), Scale(20));
    const QFont font = FontHelper(&painter).SetPointSize(9, true).SetBold(true).Font();
    // The message is cut to a single line that fits the column width, with an ellipsis on the
    // right.
    const QString text = CommonUtil::ElideTextWithFont(font, text_, Qt::ElideRight, line.width());
    CommonUtil::DrawEmojiTextLine(&painter, line, font, KitStyle::Black(), text, 16, 16);

    if (!teamName_.isEmpty()) {
        // The label runs from 5 px right of the column's left and 12 px below the message line to
        // the column's bottom-right.
        const QRect label(QPoint(first.left() + Scale(5), line.bottom() + Scale(12)), first.bottomRight());
        PaintTeamLabel(&painter, label, teamName_, teamLabelPixmap_);
    }
}

void MsgNotifyDlg::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    // clicked_ stops a second press from opening the room again before the close takes effect.
    if (event->button() != Qt::LeftButton || clicked_)
        return;
    clicked_ = true;
    PushNotifier::GetInstance()->OpenChatRoom(room_);
    close();
}
