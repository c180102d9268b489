#include "start/KitRegistration.h"

#include "image/EmojiPickWidget.h"
#include "image/PixPool.h"
#include "login/AgreementDlg.h"
#include "org/TeamPool.h"
#include "rooms/MsgListModel.h"
#include "widgets/KitServices.h"

void RegisterKitServices()
{
    KitServices& services = KitServices::Get();
    services.userName = [](quint64 team, quint64 user) { return TeamPool::GetUserName(team, user); };
    services.cachedProfileThumb = [](quint64 team, quint64 user, int size) {
        return PixPool::GetThumbPixmap(PixPool::GetProfileThumbUrl(team, user, size), true);
    };
    services.cachedFileThumb = [](const QString& host, const QString& path, int size) {
        return PixPool::GetThumbPixmap(PixPool::GetThumbUrl(host, path, 0, size), true);
    };
    // The notice writes invitations, leaves and deleted messages as the chat rows do.
    services.inviteMessageText = [](const msg_info& message) { return MsgListModel::InviteMessageText(message); };
    services.quitMessageText = [](const msg_info& message) { return MsgListModel::QuitMessageText(message); };
    services.deletedMessageText = [] { return MsgListModel::DeletedMessageText(); };
    services.askAgreement = [](QWidget* parent) {
        AgreementDlg dialog(parent);
        return dialog.exec() != 0;
    };
    services.createEmojiPicker = []() -> EmojiPicker* { return new EmojiPickWidget(nullptr); };
}
