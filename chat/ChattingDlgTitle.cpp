// The chat window's title and its painted top strip: the avatar, the room's display name, a job
// line or a team label, and a status line that also tells when the partner is blocked or the
// user has left the room. Names and statuses are drawn as plain text.

#include "chat/ChattingDlg.h"

#include "api/UserRecords.h"
#include "app/CommonUtil.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "app/FontHelper.h"
#include "app/GlobalConfig.h"
#include "chat/MsgListView.h"
#include "image/PixPool.h"
#include "org/OrgSession.h"
#include "org/TeamPool.h"
#include "rooms/RoomNames.h"
#include "widgets/KitStyle.h"
#include "widgets/QSkinButton.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

namespace {

const int kAvatarSize = 40;
const int kProfileThumbSize = 80;

QString JoinTwo(const QString& first, const QString& second, const QString& format)
{
    if (!first.isEmpty() && !second.isEmpty())
        return format.arg(first, second);
    return first.isEmpty() ? second : first;
}

// A shortened text beside the name says something only with a letter of it left.
bool KeepsALetter(const QString& shown)
{
    return !shown.isEmpty() && shown != QString(QChar(0x2026)) && shown != QLatin1String("...");
}

}  // namespace

void ChattingDlg::UpdateTitle()
{
    const QString name = RoomNames::MakeRoomName(room_().team, room_().name, room_().users);
    const QString team = TeamPool::GetTeamName(room_().team);
    QString title = team.isEmpty() ? name : QStringLiteral("%1 [%2]").arg(name, team);
    GlobalConfig* global = GlobalConfig::GetInstance();
    if (global && global->IsDebugMode())
        title += QStringLiteral(" - %1").arg(room_().room);
    setWindowTitle(title);
    titleText_ = title;
    msgListView_->SetRoomName(name);
    titleWidget_->update();
}

const user_info* ChattingDlg::Partner() const
{
    if (room_().roomtype != 1 || room_().users.isEmpty())
        return nullptr;
    const user_info* user = TeamPool::GetUser(room_().team, room_().users.first());
    return user ? user : TeamPool::GetUnknownUser();
}

void ChattingDlg::PaintTitleBar()
{
    QPainter painter(titleWidget_);
    const QRect area = titleWidget_->rect();
    painter.fillRect(area, KitStyle::Brand());
    painter.setPen(KitStyle::BrandDeep());
    painter.drawLine(area.bottomLeft(), area.bottomRight());

    const bool inRoom = room_().state != 0;
    const user_info* partner = Partner();
    QPixmap avatar = room_().roomtype == 1 ? profilePixmap_ : groupPixmap_;
    QString status;
    QColor statusColor = KitStyle::BrandSoft();
    QString jobLine;
    QString teamName;
    if (partner) {
        const QString url = PixPool::GetProfileThumbUrl(room_().team, room_().users.first(), kProfileThumbSize);
        const QPixmap thumb = url.isEmpty() ? QPixmap() : PixPool::GetThumbPixmap(url, true);
        if (!thumb.isNull())
            avatar = thumb;
        else if (PixPool* pool = PixPool::GetInstance())
            pool->RequestProfileThumb(&api_, room_().team, room_().users.first(), kProfileThumbSize, titleWidget_);
    }
    if (inRoom && partner) {
        if (partner->status == QLatin1String("block")) {
            status = tr("chat room block.");
        } else {
            status = JoinTwo(partner->user_status, partner->message, QStringLiteral("%1 - %2"));
            statusColor = Qt::white;
        }
        EditionConfig* edition = EditionConfig::GetInstance();
        const bool collapse = edition && edition->mergeEqualJobTitle_ && partner->job_title == partner->position;
        jobLine = collapse ? partner->job_title
                           : JoinTwo(partner->job_title, partner->position, QStringLiteral("%1/%2"));
    } else if (inRoom) {
        status = tr("Total %0Count").arg(room_().users.size() + 1);
        teamName = TeamPool::GetTeamName(room_().team);
    } else {
        status = tr("chat room out.");
        teamName = TeamPool::GetTeamName(room_().team);
    }

    const int size = DpiUtil::Scale(kAvatarSize);
    avatarRect_ = QRect(DpiUtil::Scale(10), DpiUtil::Scale(10), size, size);
    CommonUtil::DrawCircularPixmap(&painter, avatarRect_, avatar);
    if (inRoom && partner)
        CommonUtil::DrawPresenceIcon(&painter, avatarRect_, TeamPool::GetUserState(room_().team, room_().users.first()));

    const int left = avatarRect_.right() + DpiUtil::Scale(10);
    const int right = searchButton_->geometry().left() - DpiUtil::Scale(10);
    const QString name = RoomNames::MakeRoomName(room_().team, room_().name, room_().users);
    const QFont nameFont = FontHelper(&painter).SetPointSize(10, true).SetBold(true).Font();
    const QFontMetrics nameMetrics(nameFont, titleWidget_);
    const QString shownName = nameMetrics.elidedText(name, Qt::ElideRight, qMax(0, right - left));
    const QFont statusFont = FontHelper(&painter).SetPointSize(9, true).Font();
    const QFontMetrics statusMetrics(statusFont, titleWidget_);
    const QString shownStatus = statusMetrics.elidedText(status, Qt::ElideRight, qMax(0, right - left));
    // Each line as tall as its text needs in the fonts that draw it; both lines stay in the strip.
    const int nameHeight = CommonUtil::TextLineHeight(nameFont, shownName, titleWidget_);
    const int statusHeight = CommonUtil::TextLineHeight(statusFont, shownStatus, titleWidget_);
    const int lineGap = DpiUtil::Scale(4);
    const int top = qMax(0, qMin(avatarRect_.top(), area.height() - (nameHeight - 1 + lineGap + statusHeight)));
    const QRect nameArea(left, top, qMax(0, right - left), nameHeight);
    painter.setFont(nameFont);
    painter.setPen(Qt::white);
    painter.drawText(nameArea, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shownName);
    const int nameRight = left + nameMetrics.horizontalAdvance(shownName);
    const int gap = DpiUtil::Scale(6);
    const int room = right - nameRight - gap;
    if (!jobLine.isEmpty() && room > DpiUtil::Scale(10)) {
        // Shortened in the font that paints it, on the strip (one part: the path form is the text's).
        const QFont jobFont = FontHelper(&painter).SetPointSize(8, true).Font();
        const QString shownJob = CommonUtil::ElideTextWithFont(jobFont, jobLine, Qt::ElideRight, room, titleWidget_);
        if (KeepsALetter(shownJob)) {
            painter.setFont(jobFont);
            painter.setPen(KitStyle::BrandSoft());
            painter.drawText(QRect(nameRight + gap, nameArea.top(), room, nameArea.height()),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownJob);
        }
    } else if (!teamName.isEmpty() && room > DpiUtil::Scale(10)) {
        const QFont teamFont = FontHelper(&painter).SetPointSize(8, true).Font();
        const QFontMetrics teamMetrics(teamFont, titleWidget_);
        const int textWidth = qMin(teamMetrics.horizontalAdvance(teamName) + 2, room - DpiUtil::Scale(20));
        const QString shownTeam = teamMetrics.elidedText(teamName, Qt::ElideRight, qMax(0, textWidth));
        // A label without a letter of its team in it says nothing: none then.
        if (KeepsALetter(shownTeam)) {
            const QRect textRect(nameRight + gap + DpiUtil::Scale(10), nameArea.top(), textWidth, nameArea.height());
            const QRect badge = CommonUtil::TextBadgeRect(textRect);
            const int end = DpiUtil::Scale(10);
            CommonUtil::DrawStretchedPixmap(&painter, badge, teamLabelPixmap_, end,
                                            qMax(1, teamLabelPixmap_.width() - 2 * end), end);
            painter.setFont(teamFont);
            painter.setPen(KitStyle::Brand());
            painter.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, shownTeam);
        }
    }

    const QRect statusArea(left, nameArea.bottom() + lineGap, qMax(0, right - left), statusHeight);
    QSize drawn;
    CommonUtil::DrawEmojiText(&painter, statusArea, statusFont, statusColor, shownStatus, statusArea.width(),
                              statusArea.height(), drawn, false);
}

void ChattingDlg::OnTitleMouse(QEvent* event)
{
    if (room_().roomtype != 1 || room_().users.size() != 1)
        return;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const bool onAvatar = avatarRect_.contains(mouse->pos());
    if (event->type() == QEvent::MouseMove) {
        titleWidget_->setCursor(onAvatar ? Qt::PointingHandCursor : Qt::ArrowCursor);
        return;
    }
    if (onAvatar && mouse->button() == Qt::LeftButton)
        OrgSession::GetInstance()->ShowUserProfile(this, room_().team, room_().users.first(), 0);
}
