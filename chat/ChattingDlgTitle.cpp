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
    ui_.msgListView_->SetRoomName(name);
    ui_.titleWidget_->update();
}

void ChattingDlg::PaintTitleBar()
{
    titleStrip_.Paint(ui_.titleWidget_, room_(), ui_.searchButton_->geometry().left(), &api_);
}
