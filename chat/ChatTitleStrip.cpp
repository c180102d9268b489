// The chat window's painted top strip. Names and statuses are drawn as plain text; the texts
// belong to the chat window's catalogue context.

#include "chat/ChatTitleStrip.h"

#include "api/Holvikapi.h"
#include "api/MessageRecords.h"
#include "api/UserRecords.h"
#include "app/CommonUtil.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "app/FontHelper.h"
#include "edition/CustomData.h"
#include "edition/CustomUserInfo.h"
#include "image/PixPool.h"
#include "org/TeamPool.h"
#include "rooms/RoomNames.h"
#include "widgets/KitStyle.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QWidget>

namespace {

// These sizes are in unscaled pixels; the thumbnail is requested at twice the drawn avatar size.
const int kTitleAvatarSize = 40;
const int kTitleThumbSize = 80;

// With "Dev" and "Lead" and the format "%1/%2", this gives "Dev/Lead"; when one of them is empty
// it gives the other, and when both are empty it gives an empty string.
QString JoinTwo(const QString& first, const QString& second, const QString& format)
{
    if (!first.isEmpty() && !second.isEmpty())
        return format.arg(first, second);
    return first.isEmpty() ? second : first;
}

// A shortened text beside the name says something only with a letter of it left.
bool KeepsALetter(const QString& shown)
{
    // A text cut down to nothing but an ellipsis, either the single U+2026 character or three
    // dots, counts as empty.
    return !shown.isEmpty() && shown != QString(QChar(0x2026)) && shown != QLatin1String("...");
}

}  // namespace

ChatTitleStrip::ChatTitleStrip()
    : profilePixmap_(QStringLiteral(":/Holvik/image/img_profile.png")),
      groupPixmap_(QStringLiteral(":/Holvik/image/img_profile_gruop.png")),
      teamLabelPixmap_(QStringLiteral(":/Holvik/image/team_label_white.png"))
{
}

const user_info* ChatTitleStrip::Partner(const room_info& room)
{
    // Only a roomtype 1 room with at least one member has a partner: its first member.
    if (room.roomtype != 1 || room.users.isEmpty())
        return nullptr;
    const user_info* user = TeamPool::GetUser(room.team, room.users.first());
    // The placeholder keeps the result non-null for every one-to-one room that has a member.
    return user ? user : TeamPool::GetUnknownUser();
}

QString ChatTitleStrip::JobLine(const user_info& user)
{
    EditionConfig* edition = EditionConfig::GetInstance();
    // Equal values merge only when the edition asks for it; for example, "Manager" and "Manager"
    // give "Manager" instead of "Manager/Manager".
    if (edition && edition->mergeEqualJobTitle_ && user.job_title == user.position)
        return user.job_title;
    return JoinTwo(user.job_title, user.position, QStringLiteral("%1/%2"));
}

QString ChatTitleStrip::StatusText(quint64 team, quint64 id, const user_info& user)
{
    EditionConfig* edition = EditionConfig::GetInstance();
    CustomData* hook = edition ? edition->GetCustomData() : nullptr;
    // When custom data exists, its absence text is used even if it is empty, and the user's own
    // status is ignored.
    return hook ? hook->GetUserInfo(team, id).absence : user.user_status;
}

void ChatTitleStrip::Paint(QWidget* strip, const room_info& room, int right, Holvikapi* api)
{
    QPainter painter(strip);
    const QRect area = strip->rect();
    painter.fillRect(area, KitStyle::Brand());
    painter.setPen(KitStyle::BrandDeep());
    painter.drawLine(area.bottomLeft(), area.bottomRight());

    const bool inRoom = room.state != 0;
    const user_info* partner = Partner(room);
    // The default picture follows the room type; a partner's cached thumbnail replaces it.
    QPixmap avatar = room.roomtype == 1 ? profilePixmap_ : groupPixmap_;
    QString status;
    QColor statusColor = KitStyle::BrandSoft();
    QString jobLine;
    QString teamName;
    if (partner) {
        const QString url = PixPool::GetProfileThumbUrl(room.team, room.users.first(), kTitleThumbSize);
        // An empty URL gives a null pixmap, which takes the request path below.
        const QPixmap thumb = url.isEmpty() ? QPixmap() : PixPool::GetThumbPixmap(url, true);
        if (!thumb.isNull())
            avatar = thumb;
        else if (PixPool* pool = PixPool::GetInstance())
            pool->RequestProfileThumb(api, room.team, room.users.first(), kTitleThumbSize, strip);
    }
    if (inRoom && partner) {
        if (partner->status == QLatin1String("block")) {
            status = QCoreApplication::translate("ChattingDlg", "chat room block.");
        } else {
            status = JoinTwo(StatusText(room.team, room.users.first(), *partner), partner->message, QStringLiteral("%1 - %2"));
            statusColor = KitStyle::White();
        }
        jobLine = JobLine(*partner);
    } else if (inRoom) {
        // The count shows one more than the listed users; for example, 3 listed users show 4.
        status = QCoreApplication::translate("ChattingDlg", "Total %0Count").arg(room.users.size() + 1);
        teamName = TeamPool::GetTeamName(room.team);
    } else {
        status = QCoreApplication::translate("ChattingDlg", "chat room out.");
        teamName = TeamPool::GetTeamName(room.team);
    }

    const int size = DpiUtil::Scale(kTitleAvatarSize);
    // The rectangle is stored so that IsAvatarClick tests against where the last paint put the
    // avatar.
    avatarRect_ = QRect(DpiUtil::Scale(10), DpiUtil::Scale(10), size, size);
    CommonUtil::DrawCircularPixmap(&painter, avatarRect_, avatar);
    if (inRoom && partner)
        CommonUtil::DrawPresenceIcon(&painter, avatarRect_, TeamPool::GetUserState(room.team, room.users.first()));

    const int left = avatarRect_.right() + DpiUtil::Scale(10);
    right -= DpiUtil::Scale(10);
    const QString name = RoomNames::MakeRoomName(room.team, room.name, room.users);
    const QFont nameFont = FontHelper(&painter).SetPointSize(10, true).SetBold(true).Font();
    const QFontMetrics nameMetrics(nameFont, strip);
    // qMax keeps the width at zero or more when right falls left of left.
    const QString shownName = nameMetrics.elidedText(name, Qt::ElideRight, qMax(0, right - left));
    const QFont statusFont = FontHelper(&painter).SetPointSize(9, true).Font();
    const QFontMetrics statusMetrics(statusFont, strip);
    const QString shownStatus = statusMetrics.elidedText(status, Qt::ElideRight, qMax(0, right - left));
    // Each line as tall as its text needs in the fonts that draw it; both lines stay in the strip.
    const int nameHeight = CommonUtil::TextLineHeight(nameFont, shownName, strip);
    const int statusHeight = CommonUtil::TextLineHeight(statusFont, shownStatus, strip);
    const int lineGap = DpiUtil::Scale(4);
    // The lines start level with the avatar unless the name, the gap and the status would overflow
    // the strip; then they move up, but never above 0. Unscaled example: height 50, name 18, gap
    // 4, status 16 gives 50 - (17 + 4 + 16) = 13, so top = min(10, 13) = 10. The -1 matches
    // nameArea.bottom(), which is top + height - 1.
    const int top = qMax(0, qMin(avatarRect_.top(), area.height() - (nameHeight - 1 + lineGap + statusHeight)));
    const QRect nameArea(left, top, qMax(0, right - left), nameHeight);
    painter.setFont(nameFont);
    painter.setPen(KitStyle::White());
    painter.drawText(nameArea, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shownName);
    // The end is measured on the shortened name, so the extra text starts right after what was
    // actually drawn.
    const int nameRight = left + nameMetrics.horizontalAdvance(shownName);
    const int gap = DpiUtil::Scale(6);
    const int space = right - nameRight - gap;
    // A job line exists only for a partner in the room, and a team name only for group or left
    // rooms; either one needs more than 10 scaled pixels of space.
    if (!jobLine.isEmpty() && space > DpiUtil::Scale(10)) {
        // Shortened in the font that paints it, on the strip (one part: the path form is the text's).
        const QFont jobFont = FontHelper(&painter).SetPointSize(8, true).Font();
        const QString shownJob = CommonUtil::ElideTextWithFont(jobFont, jobLine, Qt::ElideRight, space, strip);
        if (KeepsALetter(shownJob)) {
            painter.setFont(jobFont);
            painter.setPen(KitStyle::BrandSoft());
            painter.drawText(QRect(nameRight + gap, nameArea.top(), space, nameArea.height()),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownJob);
        }
    } else if (!teamName.isEmpty() && space > DpiUtil::Scale(10)) {
        const QFont teamFont = FontHelper(&painter).SetPointSize(8, true).Font();
        const QFontMetrics teamMetrics(teamFont, strip);
        // The text is its own width plus 2, capped at the space less 20 scaled pixels, which
        // covers the 10-pixel offset and the badge around the text.
        const int textWidth = qMin(teamMetrics.horizontalAdvance(teamName) + 2, space - DpiUtil::Scale(20));
        const QString shownTeam = teamMetrics.elidedText(teamName, Qt::ElideRight, qMax(0, textWidth));
        // A label without a letter of its team in it says nothing: none then.
        if (KeepsALetter(shownTeam)) {
            const QRect textRect(nameRight + gap + DpiUtil::Scale(10), nameArea.top(), textWidth, nameArea.height());
            const QRect badge = CommonUtil::TextBadgeRect(textRect);
            const int end = DpiUtil::Scale(10);
            // The label picture keeps its 10-pixel ends unstretched and stretches the middle; the
            // middle source width is at least 1, even for a narrow picture.
            CommonUtil::DrawStretchedPixmap(&painter, badge, teamLabelPixmap_, end,
                                            qMax(1, teamLabelPixmap_.width() - 2 * end), end);
            painter.setFont(teamFont);
            painter.setPen(KitStyle::Brand());
            painter.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, shownTeam);
        }
    }

    // The status line starts lineGap below the name's last pixel row.
    const QRect statusArea(left, nameArea.bottom() + lineGap, qMax(0, right - left), statusHeight);
    QSize drawn;
    CommonUtil::DrawEmojiText(&painter, statusArea, statusFont, statusColor, shownStatus, statusArea.width(),
                              statusArea.height(), drawn, false);
}

bool ChatTitleStrip::IsAvatarClick(QWidget* strip, const room_info& room, QEvent* event) const
{
    // Only a one-to-one room with exactly one member reacts to the mouse; in any other room the
    // cursor is left untouched.
    if (room.roomtype != 1 || room.users.size() != 1)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const bool onAvatar = avatarRect_.contains(mouse->pos());
    // A move only updates the cursor and never counts as a click.
    if (event->type() == QEvent::MouseMove) {
        strip->setCursor(onAvatar ? Qt::PointingHandCursor : Qt::ArrowCursor);
        return false;
    }
    return event->type() == QEvent::MouseButtonPress && onAvatar && mouse->button() == Qt::LeftButton;
}
