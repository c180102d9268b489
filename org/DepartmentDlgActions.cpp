// The actions of DepartmentDlg on the selected colleagues: the context menu, chats, notes, mail,
// profiles and feed pages, telephone calls through the edition's hook, and dropped files.

#include "org/DepartmentDlg.h"

#include "app/EditionConfig.h"
#include "app/UserConfig.h"
#include "edition/CustomData.h"
#include "org/DepartmentTree.h"
#include "org/DepartmentTreeItem.h"
#include "org/DepartmentTreeRows.h"
#include "org/LocalFiles.h"
#include "org/OrgSession.h"
#include "org/TeamPool.h"
#include "platform/DesktopShell.h"
#include "widgets/MsgBox.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QUrlQuery>
#include <QtWidgets/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>

namespace {

// The limit on the compose URL's base plus the comma-joined plain addresses; beyond it, no
// recipients are put in the URL.
const int kMaxMailUrlLength = 2000;

// An address that can stand as one item of the comma-separated "toMail" list.
bool IsPlainMailAddress(const QString& address)
{
    static const QRegularExpression pattern(QStringLiteral("^[^\\s@,;%]+@[^\\s@,;%]+$"));
    return pattern.match(address).hasMatch();
}

}  // namespace

// The clicked row is found again from the global point, and the passed item is ignored; disabled
// rows open no menu. The entries depend both on the whole selection and on the clicked row's info.
void DepartmentDlg::OnDepartmentRButtonClick(QPoint globalPt, QTreeWidgetItem*)
{
    QTreeWidgetItem* item = depTree_->itemAt(depTree_->viewport()->mapFromGlobal(globalPt));
    if (!item || item->isDisabled())
        return;
    menu_->clear();
    // The "Call Phone" submenu is made anew at each opening.
    qDeleteAll(menu_->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly));
    const QList<QTreeWidgetItem*> selected = depTree_->selectedItems();
    const int n = selected.size();
    const DepartmentItemInfo& info = DepartmentTreeItem::InfoOf(item);
    const quint64 me = OrgSession::GetInstance()->GetMyUserIndex();
    // When the only selected row is the user's own kind-3 row, there is no chat, note, mail or
    // add-to-favourites entry, though the profile and feed entries still appear.
    const bool ownAlone = n == 1 && info.kind == 3 && info.id == me;
    const bool teamOrDepartment = info.kind == 1 || info.kind == 2;
    EditionConfig* edition = EditionConfig::GetInstance();
    const int type = edition->editionType_;

    const bool someone = n >= 1 && !ownAlone;
    bool chatting = someone;
    // With edition type 4, a single kind-1 or kind-2 row anywhere in the selection removes the
    // chat entry.
    if (type == 4) {
        for (QTreeWidgetItem* row : selected)
            chatting = chatting && DepartmentTreeItem::InfoOf(row).kind != 1 && DepartmentTreeItem::InfoOf(row).kind != 2;
    }
    bool note = someone && edition->noteEnabled_;
    // The note entry also needs one common team (a non-zero result) and at least one selected user
    // besides the user.
    if (note) {
        QVector<quint64> users;
        const quint64 team = depTree_->GetSelectedUsers(selected, users);
        users.removeOne(me);
        note = team != 0 && !users.isEmpty();
    }
    const bool mail = someone && type == 3;
    const bool single = n == 1;
    const bool favorites = DepartmentTreeRows::UserFavoritesOn();
    const bool inFavorites = InFavorites(item);
    // Favourites entries hinge on the clicked row being inside the favourites: add for rows
    // outside them, add-group and rename for a single row, memo only for kind 3, and delete for
    // any kind but 1.
    const bool addFavorites = favorites && n >= 1 && !inFavorites && !ownAlone;
    const bool addGroup = favorites && inFavorites && single && teamOrDepartment;
    const bool renameGroup = favorites && inFavorites && single && info.kind == 2;
    const bool memo = favorites && inFavorites && single && info.kind == 3;
    const bool remove = favorites && inFavorites && info.kind != 1;

    // The texts are reset first so that the head count from an earlier opening is not appended
    // twice.
    chattingAction_->setText(tr("Chatting"));
    noteAction_->setText(tr("Send a note"));
    mailAction_->setText(tr("Send a mail"));
    // A single team or department row adds the number of users under it to the three texts, for
    // example "Chatting (12 people)".
    if (single && teamOrDepartment) {
        QVector<quint64> users;
        depTree_->CollectUserIds(item, users);
        const QString people = tr(" (%0 people)").arg(users.size());
        for (QAction* action : {chattingAction_, noteAction_, mailAction_})
            action->setText(action->text() + people);
    }

    if (single && info.kind == 1 && info.teamId != 0)
        menu_->addAction(teamPageAction_);
    if (chatting)
        menu_->addAction(chattingAction_);
    if (note)
        menu_->addAction(noteAction_);
    if (mail)
        menu_->addAction(mailAction_);
    CustomData* hook = edition->GetCustomData();
    // The call submenu needs click-to-call, the edition hook, and one clicked kind-3 row of
    // another colleague. The own hotline, read for the first of the user's teams (0 when there are
    // none), must also be set.
    if (edition->clickToCall_ && hook && single && info.kind == 3 && info.id != me) {
        const QVector<quint64> myTeams = OrgSession::GetInstance()->GetMyTeamIndexes();
        const custom_user_info own = hook->GetUserInfo(myTeams.isEmpty() ? 0 : myTeams.first(), me);
        if (!own.hotline.isEmpty()) {
            const custom_user_info colleague = hook->GetUserInfo(info.teamId, info.id);
            // A number from either the hook or the row's own info is enough to show its entry.
            const bool hotline = !colleague.hotline.isEmpty() || !info.phone.isEmpty();
            const bool mobile = !colleague.mobile.isEmpty() || !info.mobile.isEmpty();
            if (hotline || mobile) {
                QMenu* phone = menu_->addMenu(tr("Call Phone"));
                if (hotline)
                    phone->addAction(hotlineAction_);
                if (mobile)
                    phone->addAction(mobileAction_);
            }
        }
    }
    if (single && info.kind == 3) {
        menu_->addAction(personalFeedAction_);
        menu_->addAction(profileAction_);
    }
    // remove is true whenever memo is, so the memo entry always comes after this separator.
    if (addFavorites || addGroup || renameGroup || remove) {
        menu_->addSeparator();
        if (addFavorites)
            menu_->addAction(addFavoritesAction_);
        if (addGroup)
            menu_->addAction(addGroupAction_);
        if (renameGroup)
            menu_->addAction(renameGroupAction_);
    }
    if (memo)
        menu_->addAction(memoAction_);
    if (remove)
        menu_->addAction(deleteAction_);
    // An empty menu is not shown; move and show open it at the click point without blocking.
    if (!menu_->actions().isEmpty()) {
        menu_->move(globalPt);
        menu_->show();
    }
}

bool DepartmentDlg::GetSelectedInviteUsers(quint64& team, QVector<quint64>& users)
{
    users.clear();
    // A zero team means the selection can't be invited together, and the user is told so.
    team = depTree_->GetSelectedUsers(depTree_->selectedItems(), users);
    if (team == 0) {
        MsgBox::Information(this, tr("Notify"), tr("Contains non-invite users."), QMessageBox::Ok);
        return false;
    }
    // Drops the own user once; if only the user was selected, the list is now empty.
    users.removeOne(OrgSession::GetInstance()->GetMyUserIndex());
    if (users.isEmpty()) {
        MsgBox::Information(this, tr("Notify"), tr("There is no user to invite."), QMessageBox::Ok);
        return false;
    }
    return true;
}

void DepartmentDlg::OpenChatting(quint64 team, quint64 user, const PendingMessage& message)
{
    QVector<quint64> users;
    // A non-zero team or user opens a chat with exactly that one user. Both zero uses the
    // selection, and a refused selection opens nothing.
    if (team != 0 || user != 0)
        users.append(user);
    else if (!GetSelectedInviteUsers(team, users))
        return;
    OrgSession::GetInstance()->StartChat(team, 0, QList<quint64>(users.cbegin(), users.cend()), message);
}

void DepartmentDlg::OnChattingSelectedUser()
{
    OpenChatting(0, 0, PendingMessage());
}

void DepartmentDlg::OnChattingSinlgeUser(qulonglong team, qulonglong user)
{
    // Both ids must be set; otherwise OpenChatting would fall back to the selection.
    if (team != 0 && user != 0)
        OpenChatting(team, user, PendingMessage());
}

void DepartmentDlg::OnItemDoubleClicked(QTreeWidgetItem* item, int)
{
    QTreeWidgetItem* row = SingleSelectedRow();
    // A chat opens only when the double-clicked row is the single selected row and of kind 3; with
    // several rows selected, nothing happens.
    if (row && row == item && DepartmentTreeItem::InfoOf(row).kind == 3)
        OnChattingSelectedUser();
}

void DepartmentDlg::OnItemDoubleClicked(QTreeWidgetItem* item)
{
    OnItemDoubleClicked(item, 0);
}

void DepartmentDlg::OnDropFile(QList<QUrl>& urls)
{
    const QList<QTreeWidgetItem*> selected = depTree_->selectedItems();
    // Only existing local files go on, and only they are asked about.
    const QList<QUrl> files = LocalFiles::ExistingFiles(urls);
    // With no selection or no existing local file, nothing is asked.
    if (selected.isEmpty() || files.isEmpty())
        return;
    const QMessageBox::StandardButton answer = MsgBox::QuestionWithTexts(
        this, tr("Notice"), tr("Are you sure you want to send the file to %0?").arg(selected.first()->text(0)),
        tr("yes"), tr("no"));
    // Anything but No or Cancel counts as yes; the files go to the selection's chat inside its
    // pending message.
    if (answer != QMessageBox::No && answer != QMessageBox::Cancel)
        OpenChatting(0, 0, PendingMessage(QString(), files, 0));
}

void DepartmentDlg::OnSelectedNote()
{
    quint64 team = 0;
    QVector<quint64> users;
    if (GetSelectedInviteUsers(team, users))
        OrgSession::GetInstance()->ShowNewNote(team, users);
}

void DepartmentDlg::OnSelectedMail()
{
    EditionConfig* edition = EditionConfig::GetInstance();
    quint64 team = 0;
    QVector<quint64> users;
    // Mail needs edition type 3 and a selection that can be invited.
    if (edition->editionType_ != 3 || !GetSelectedInviteUsers(team, users))
        return;
    QStringList addresses;
    QStringList encoded;
    for (const quint64 user : qAsConst(users)) {
        const user_info* stored = TeamPool::GetUser(team, user, 0);
        // Colleagues missing from TeamPool, or whose address the pattern refuses, are left out
        // without a message.
        if (!stored || !IsPlainMailAddress(stored->email))
            continue;
        addresses.append(stored->email);
        // Percent-encoded with the at-sign kept as it is.
        encoded.append(QString::fromLatin1(QUrl::toPercentEncoding(stored->email, "@")));
    }
    const QString base = edition->GetMailComposeUrl();
    QUrl url(base);
    // The raw addresses are measured: a 100-character base and 20 addresses of 99 characters
    // joined by 19 commas give 100 + 1999 = 2099 > 2000. The recipients are then dropped after the
    // notice.
    if (base.size() + addresses.join(QLatin1Char(',')).size() > kMaxMailUrlLength) {
        encoded.clear();
        MsgBox::InformationWithIcon(
            this, tr("Notify"),
            tr("Too many colleagues selected. Add your email address directly from the compose window."),
            QMessageBox::Ok, QMessageBox::NoButton, QPixmap());
    }
    // Without recipients, the base URL is opened unchanged.
    if (!encoded.isEmpty()) {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("toMail"), encoded.join(QLatin1Char(',')));
        url.setQuery(query);
    }
    // Only the edition's own https page is opened.
    if (url.scheme() == QLatin1String("https"))
        DesktopShell::GetInstance()->OpenUrl(url);
}

void DepartmentDlg::OnProfileAction()
{
    QTreeWidgetItem* row = SingleSelectedRow();
    if (row && DepartmentTreeItem::InfoOf(row).kind == 3)
        OrgSession::GetInstance()->ShowUserProfile(nullptr, DepartmentTreeItem::InfoOf(row).teamId, DepartmentTreeItem::InfoOf(row).id,
                                                   DepartmentTreeItem::InfoOf(row).organizationId);
}

void DepartmentDlg::OnPersonalFeedPageAction()
{
    QTreeWidgetItem* row = SingleSelectedRow();
    if (row && DepartmentTreeItem::InfoOf(row).kind == 3)
        OrgSession::GetInstance()->ShowPersonalFeed(DepartmentTreeItem::InfoOf(row).teamId, DepartmentTreeItem::InfoOf(row).id);
}

void DepartmentDlg::OnTeamPageAction()
{
    QTreeWidgetItem* row = SingleSelectedRow();
    if (row && DepartmentTreeItem::InfoOf(row).kind == 1 && DepartmentTreeItem::InfoOf(row).teamId != 0)
        OrgSession::GetInstance()->ShowTeamFeed(DepartmentTreeItem::InfoOf(row).teamId);
}

void DepartmentDlg::OnCallHotlineAction()
{
    CallPhone(true);
}

void DepartmentDlg::OnCallMobileAction()
{
    CallPhone(false);
}

void DepartmentDlg::CallPhone(bool hotline)
{
    EditionConfig* edition = EditionConfig::GetInstance();
    QTreeWidgetItem* row = SingleSelectedRow();
    const quint64 me = OrgSession::GetInstance()->GetMyUserIndex();
    // Checked again when the action fires, because its shortcut triggers whatever the selection
    // is; the own row never places a call.
    if (!edition->clickToCall_ || !row || DepartmentTreeItem::InfoOf(row).kind != 3 || DepartmentTreeItem::InfoOf(row).id == me)
        return;
    const DepartmentItemInfo& info = DepartmentTreeItem::InfoOf(row);
    const user_info* own = TeamPool::GetUser(info.teamId, me, 0);
    // The mobile lookup passes the row's organisation, while the hotline lookup passes 0.
    const user_info* colleague = TeamPool::GetUser(info.teamId, info.id, hotline ? 0 : info.organizationId);
    CustomData* hook = edition->GetCustomData();
    // Both accounts must be non-empty and the hook present; otherwise the call is dropped without
    // a message.
    if (!own || own->account.isEmpty() || !colleague || colleague->account.isEmpty() || !hook)
        return;
    if (hotline)
        hook->RequestCallHotline(info.teamId, me, info.id);
    else
        hook->RequestCallMobile(info.teamId, me, info.id);
}
