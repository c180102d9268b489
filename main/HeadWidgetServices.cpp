// The top bar's services to other windows: rights, names and pictures, file and folder choice,
// the windows it opens on request, and the forwarders to the feed tab.

#include "main/HeadWidget.h"

#include "api/MessageRecords.h"
#include "api/TeamRecords.h"
#include "app/CommonUtilFolders.h"
#include "app/CommonUtilPixmap.h"
#include "app/EditionConfig.h"
#include "app/UserConfig.h"
#include "feed/groups/FeedGroupOrderingDlg.h"
#include "feed/tab/MainFeedWidget.h"
#include "image/PixPool.h"
#include "login/AgreementDlg.h"
#include "main/AppSession.h"
#include "main/ChangeViewWidget.h"
#include "main/HeadFileChooser.h"
#include "main/MainWindow.h"
#include "note/NewNoteWidget.h"
#include "note/NoteBoxDlg.h"
#include "note/NoteWidget.h"
#include "org/DepartmentDlg.h"
#include "org/TeamPool.h"
#include "profile/UserExtra.h"
#include "rooms/RoomNames.h"
#include "rooms/RoomStore.h"
#include "search/SearchWidget.h"
#include "storage/StorageFileView.h"
#include "widgets/MsgBox.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtWidgets/QMessageBox>

namespace {

// The largest image a user may pick (100 MiB).
constexpr qint64 kImageFileLimit = 104857600;

// The rooms of the signed-in account.
RoomStore* Rooms()
{
    return AppSession::GetInstance()->GetRoomStore();
}

// Shows a window that exists normal, raised and activated.
void BringUp(QWidget* window)
{
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
}

}  // namespace

// ---- the signed-in user

bool HeadWidget::CanInviteMembers(quint64 team) const
{
    // Inviting needs an invite URL in the edition config; without one nobody may invite, whatever
    // the team's own setting says.
    EditionConfig* edition = EditionConfig::GetInstance();
    if (edition->GetInviteUrl().isEmpty())
        return false;
    const team_info* info = TeamPool::GetTeam(team);
    // An unknown team is refused, and so is team 1 when the edition type is 4.
    if (!info || (edition->editionType_ == 4 && team == 1))
        return false;
    // The team's invite_user field decides: "all" lets anyone invite, "admin" lets only that
    // team's admins, and any other value refuses.
    return info->invite_user == QLatin1String("all")
           || (info->invite_user == QLatin1String("admin") && IsTeamAdmin(team));
}

// Edition types other than 3 always get the fixed device name "pc". Type 3 uses the company code
// from the user's extra profile, or an empty string when that profile may not view notices.
QString HeadWidget::GetNoticeDevice()
{
    if (EditionConfig::GetInstance()->editionType_ != 3)
        return QStringLiteral("pc");
    const user_extra extra = *GetInstance()->GetMyUserExtra();
    return extra.can_view_notice ? extra.company_code : QString();
}

// ---- names and pictures

QString HeadWidget::MakeUserDisplayName(const user_info* user)
{
    // The colleague view is reached through main window, change view and department dialog. If any
    // link is missing, or the user is null, the name is empty.
    const MainWindow* window = MainWindow::FindInstance();
    const ChangeViewWidget* views = window ? window->GetChangeViewWidget() : nullptr;
    const DepartmentDlg* colleagues = views ? views->GetDepartmentDlg() : nullptr;
    if (!user || !colleagues)
        return QString();
    // Edition type 3 uses only the first and last levels of the path. For example, name Ann, path
    // [Sales, East, Unit] and job "Lead" give "Ann[Sales Unit Lead]", and a one-level path [Sales]
    // gives "Ann[Sales Lead]".
    const QStringList path = colleagues->GetDepartmentPath(user->team, user->department.index);
    // One multi-argument arg(): a name holding "%1" stays as it is.
    if (EditionConfig::GetInstance()->editionType_ == 3) {
        const QString job = user->GetJobTitleAndPosition();
        if (path.isEmpty())
            return QStringLiteral("%1[%2]").arg(user->name, job);
        if (path.size() == 1)
            return QStringLiteral("%1[%2 %3]").arg(user->name, path.first(), job);
        return QStringLiteral("%1[%2 %3 %4]").arg(user->name, path.first(), path.last(), job);
    }
    // Other editions show only the deepest department, so path [Sales, East] gives "Ann[East]". An
    // empty path gives the bare name.
    return path.isEmpty() ? user->name : QStringLiteral("%1[%2]").arg(user->name, path.last());
}

QString HeadWidget::GetRoomName(quint64 room)
{
    // Only rooms listed in the store get a name; an unknown id gives an empty string.
    const room_info* listed = Rooms()->FindListed(room);
    return listed ? RoomNames::MakeRoomName(listed->team, listed->name, listed->users) : QString();
}

QPixmap HeadWidget::GetRoomPixmap(quint64 room, int size, QWidget* requester)
{
    // Both placeholder pictures are loaded on the first call and shared by every later call.
    static const QPixmap person = CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/img_profile.png"));
    static const QPixmap group = CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/img_profile_gruop.png"));
    const room_info* listed = Rooms()->FindListed(room);
    if (!listed)
        return QPixmap();
    QPixmap picture;
    // A real picture is tried only for room type 1 with exactly one user. It comes from the cached
    // profile thumbnail of that user at the requested size.
    if (listed->roomtype == 1 && listed->users.size() == 1)
        picture = PixPool::GetThumbPixmap(PixPool::GetProfileThumbUrl(listed->team, listed->users.first(), size), true);
    if (!picture.isNull())
        return picture;
    // On a miss, the first user's thumbnail is requested with the requester passed along, also for
    // group rooms, and a placeholder is returned meanwhile. Type 2 gets the group placeholder;
    // every other type gets the person one.
    if (requester && !listed->users.isEmpty())
        PixPool::GetInstance()->RequestProfileThumb(api_, listed->team, listed->users.first(), size, requester);
    return listed->roomtype == 2 ? group : person;
}

QPixmap HeadWidget::GetFeedGroupCoverPixmap(quint64 feedGroup, int size, QWidget* requester)
{
    static const QPixmap cover = CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/cover_01.png"));
    // An unknown feed group, or a missing feed tab, gives a null pixmap rather than the default
    // cover.
    const feedgroups_info* group = FindFeedGroup(feedGroup);
    if (!group)
        return QPixmap();
    // One URL, built from the group's thumbnail host and path at the given size, serves both the
    // cache lookup and the download request, so the two use the same key.
    const QString url = PixPool::GetThumbUrl(group->thumbnail.host, group->thumbnail.path, 0, size);
    const QPixmap picture = PixPool::GetThumbPixmap(url, true);
    if (!picture.isNull())
        return picture;
    if (requester)
        PixPool::GetInstance()->RequestThumbFile(api_, url, requester);
    return cover;
}

QString HeadWidget::GetFeedGroupName(quint64 feedGroup) const
{
    const feedgroups_info* group = FindFeedGroup(feedGroup);
    return group ? group->groupname : QString();
}

feedgroups_info* HeadWidget::FindFeedGroup(quint64 feedGroup) const
{
    // Feed groups are held by the feed tab; while it is gone every lookup returns null.
    return feedTab_ ? feedTab_->FindFeedGroup(feedGroup) : nullptr;
}

// ---- files and folders

bool HeadWidget::SelectImageFile(QWidget* parent, QString* path)
{
    // Edition type 3 shows the agreement dialog first; any result other than 1 stops before the
    // file chooser opens.
    if (EditionConfig::GetInstance()->editionType_ == 3) {
        AgreementDlg agreement(parent);
        if (agreement.exec() != 1)
            return false;
    }
    UserConfig* config = UserConfig::GetInstance();
    // The chooser starts in the last opened directory, else in the Pictures folder; with no
    // UserConfig it goes straight to Pictures.
    QString start = config ? config->LastOpenDirPath() : QString();
    if (start.isEmpty())
        start = CommonUtil::GetPicturesFolder();
    QString folder;
    const QString file = HeadFileChooser::GetInstance()->ChooseFile(
        parent, tr("Select Image Files"), start, tr("Image Files (*.png *.jpg *.bmp *.gif *.tif)"), &folder);
    if (file.isEmpty())
        return false;
    // The chooser's folder is stored as an absolute path before the size checks, so a rejected
    // file still moves the next start folder.
    if (config)
        config->SetLastOpenDirPath(QDir(folder).absolutePath());
    // QFileInfo reports 0 for a file it can't find, so that case also lands in the zero-size
    // error. Exactly 104857600 bytes still passes; one byte more is refused.
    const qint64 size = QFileInfo(file).size();
    if (size == 0) {
        MsgBox::Information(parent, tr("Error"), tr("The file size is zero. Please try again."));
        return false;
    }
    if (size > kImageFileLimit) {
        MsgBox::Information(parent, tr("Error"), tr("Please select below the 100MB file."));
        return false;
    }
    *path = file;
    return true;
}

bool HeadWidget::SelectDownloadFolder(QWidget* parent, file_download_info request, QString* folder)
{
    // An empty request gets no folder and shows no message.
    if (request.files.isEmpty())
        return false;
    // Files that are to be opened skip the user's choice and go to the common file folder, whose
    // parent directory is made first.
    if (request.open) {
        *folder = CommonUtil::GetFileFolder();
        CommonUtil::MakeParentDirectory(*folder);
        return true;
    }
    UserConfig* config = UserConfig::GetInstance();
    if (!config)
        return false;
    // A fixed target is used when routing is off and a target is set. If it is no longer a
    // directory, a notice is shown and the call fails without falling back to the chooser.
    const QString target = config->DownPathTarget();
    if (!config->DownPathRouting() && !target.isEmpty()) {
        if (QFileInfo(target).isDir()) {
            *folder = target;
            return true;
        }
        MsgBox::Information(parent, tr("Notice"), tr("Invalid Path."));
        return false;
    }
    // Otherwise the user picks a folder, starting from the last opened one, else from Downloads.
    QString start = config->LastOpenDirPath();
    if (start.isEmpty())
        start = CommonUtil::GetDownloadsFolder();
    const QString chosen = HeadFileChooser::GetInstance()->ChooseFolder(parent, tr("Select Directory"), start);
    if (chosen.isEmpty())
        return false;
    // Writability is checked before anything is stored, so an unwritable pick changes no settings.
    if (!CommonUtil::IsDirWritable(chosen)) {
        QMessageBox::warning(parent, QString(), tr("The folder does not have write permissions."), QMessageBox::Ok);
        return false;
    }
    *folder = chosen;
    config->SetLastOpenDirPath(chosen);
    // The offer is made only once, because the flag is cleared before asking; answering no or
    // closing the box also ends it. Yes turns routing off and stores the folder, so later calls
    // take the fixed-target branch above.
    if (config->FirstFileDownload()) {
        config->SetFirstFileDownload(false);
        const QMessageBox::StandardButton answer = MsgBox::QuestionWithTexts(
            parent, tr("Notice"),
            tr("Would you like to use the path to your current storage when you download?\n"
               "(It can be changed in the preferences)"),
            tr("yes"), tr("no"));
        if (answer == QMessageBox::Yes) {
            config->SetDownPathRouting(false);
            config->SetDownPathTarget(chosen);
        }
    }
    return true;
}

// ---- windows

void HeadWidget::ShowNewNote(quint64 team, const QVector<quint64>& recipients, int mode, const note_info* source)
{
    // The composer has no parent and deletes itself on close; no pointer to it is kept here.
    auto* composer = new NewNoteWidget(nullptr);
    composer->setAttribute(Qt::WA_DeleteOnClose);
    // Every composer goes without asking when the feed tab closes (log-out).
    HeadWidget* head = GetInstance();
    // With no head instance or no feed tab, the composer opens without the sig_close link and is
    // not closed by it.
    if (head && head->feedTab_)
        connect(head->feedTab_.data(), &MainFeedWidget::sig_close, composer, &NewNoteWidget::forceClose);
    composer->SetTeam(team);
    composer->AddRecipients(recipients);
    composer->SetNote(source, mode);
    composer->show();
}

void HeadWidget::ShowNewNote(quint64 team, const QVector<quint64>& users)
{
    QStringList ids;
    for (const quint64 user : users)
        ids.append(QString::number(user));
    // Opens a blank composer: mode 0, no source note, and the given users as recipients.
    ShowNewNote(team, users, 0, nullptr);
}

void HeadWidget::ShowNoteViewer(quint64 note)
{
    // A viewer needs the feed tab, for its close signal, and a nonzero note id.
    if (!feedTab_ || note == 0)
        return;
    // There is one viewer per note: asking again for an open note brings that window forward
    // instead of loading the note again.
    NoteWidget* viewer = noteViewers_.value(note);
    if (!viewer) {
        viewer = NewNoteViewer(note);
        viewer->ShowNote(note);
        viewer->show();
    }
    BringUp(viewer);
}

NoteWidget* HeadWidget::NewNoteViewer(quint64 note)
{
    auto* viewer = new NoteWidget(nullptr);
    // The caller must have checked feedTab_, since its close signal is connected here without a
    // check.
    connect(feedTab_.data(), &MainFeedWidget::sig_close, viewer, &QWidget::close);
    // WA_DeleteOnClose destroys the viewer when it closes, and this removes its entry, so closed
    // viewers drop out of noteViewers_.
    connect(viewer, &QObject::destroyed, this, [this, note] { noteViewers_.remove(note); });
    if (noteBox_)
        connect(viewer, &NoteWidget::sig_NoteDeleted, noteBox_.data(), &NoteBoxDlg::OnEventRemoveNote);
    noteViewers_.insert(note, viewer);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    return viewer;
}

void HeadWidget::ShowNoteBoxDlg(bool active)
{
    if (!noteBox_) {
        noteBox_ = new NoteBoxDlg;
        noteBox_->setAttribute(Qt::WA_DeleteOnClose);
        if (feedTab_)
            connect(feedTab_.data(), &MainFeedWidget::sig_close, noteBox_.data(), &QWidget::close);
        // A new box asked for without activation starts minimized and is not raised. An inactive
        // call on an existing box does nothing.
        if (!active) {
            noteBox_->showMinimized();
            return;
        }
        noteBox_->show();
    }
    if (active)
        BringUp(noteBox_);
}

NoteBoxDlg* HeadWidget::GetNoteBoxDlg() const
{
    return noteBox_;
}

void HeadWidget::ShowSharedFiles(quint64 team, quint64 feedGroup, quint64 room, const QString& text)
{
    if (!feedTab_)
        return;
    // One shared files window is reused. Each call points it at the given team, feed group, room
    // and text, then brings it forward.
    if (!storageView_) {
        storageView_ = new StorageFileView(nullptr);
        storageView_->setAttribute(Qt::WA_DeleteOnClose);
        connect(feedTab_.data(), &MainFeedWidget::sig_close, storageView_.data(), &QWidget::close);
    }
    storageView_->show();
    storageView_->SetCurrentSource(team, feedGroup, room, text);
    BringUp(storageView_);
    // Every call sends a SharedFiles screen event with the team under key cd1.
    MainWindow::GetInstance()->GAnalyticsSendScreen(QStringLiteral("SharedFiles"),
                                                    {{QStringLiteral("cd1"), QVariant(team)}});
}

void HeadWidget::ShowSearchWidget(char kind, const QString& text, quint64 team)
{
    if (!feedTab_)
        return;
    // An existing search window is only shown and raised; this call's kind, text and team are
    // ignored.
    if (searchWidget_) {
        if (searchWidget_->isHidden())
            searchWidget_->show();
        BringUp(searchWidget_);
        return;
    }
    QVector<feedgroups_info> groups;
    quint64 pageTeam = 0;
    feedTab_->GetFeedGroupList(groups, &pageTeam, nullptr);
    searchWidget_ = new SearchWidget(nullptr);
    searchWidget_->setAttribute(Qt::WA_DeleteOnClose);
    // The filter uses the given team, or with 0 the team of the feed tab's current page.
    searchWidget_->SetTeamFilter(groups, team != 0 ? team : pageTeam);
    if (!text.isEmpty())
        searchWidget_->SetSearchText(text);
    // Kind 1 opens tab 0; any other kind opens tab 1.
    searchWidget_->SelectTab(kind == 1 ? 0 : 1);
    searchWidget_->show();
}

void HeadWidget::CloseSearchWidget()
{
    if (searchWidget_)
        searchWidget_->close();
}

void HeadWidget::ShowGroupOrderingWidget()
{
    if (!feedTab_)
        return;
    // An open ordering dialog is raised as it is, not refilled with the current favourites.
    if (orderingDlg_) {
        orderingDlg_->raise();
        orderingDlg_->activateWindow();
        return;
    }
    QVector<feedgroups_info> favourites;
    // With no favourite list, a notice is shown instead of the dialog.
    if (!feedTab_->GetFavoriteGroups(favourites)) {
        MsgBox::Information(this, EditionConfig::GetProductName(), tr("There is no Favorite List."));
        return;
    }
    orderingDlg_ = new FeedGroupOrderingDlg(this);
    orderingDlg_->setAttribute(Qt::WA_DeleteOnClose);
    orderingDlg_->SetFeedGroups(favourites);
    // Saving the order reloads the feed tab's starred list.
    connect(orderingDlg_, &FeedGroupOrderingDlg::sig_OrderSaved, this, &HeadWidget::ReloadStarredFeedGroups);
    orderingDlg_->show();
}

void HeadWidget::OpenChatRoom(quint64 room, quint64 message)
{
    // The room store opens the room with a pending message of empty text that carries only the
    // message id.
    Rooms()->RequestOpen(room, PendingMessage(QString(), {}, message));
}

// ---- forwarders to the feed tab

void HeadWidget::DetailGoBack()
{
    // Each forwarder below does nothing while the feed tab is gone, and the ones that return bool
    // give false.
    if (feedTab_)
        feedTab_->DetailGoBack();
}

bool HeadWidget::CloseTagPopup()
{
    return feedTab_ && feedTab_->CloseTagPopup();
}

void HeadWidget::SetDetailGroupName(quint64 feedGroup, const QString& name)
{
    if (feedTab_)
        feedTab_->SetDetailGroupName(feedGroup, name);
}

void HeadWidget::SetNewsFeedGroupName(quint64 feedGroup, const QString& name)
{
    if (feedTab_)
        feedTab_->SetNewsFeedGroupName(feedGroup, name);
}

void HeadWidget::SetPersonalFeedGroupName(quint64 feedGroup, const QString& name)
{
    if (feedTab_)
        feedTab_->SetPersonalFeedGroupName(feedGroup, name);
}

void HeadWidget::SetTeamFeedGroupName(quint64 feedGroup, const QString& name)
{
    if (feedTab_)
        feedTab_->SetTeamFeedGroupName(feedGroup, name);
}

void HeadWidget::UpdateFeedGroupInfo(feedgroups_info info)
{
    if (feedTab_)
        feedTab_->UpdateFeedGroupInfo(info);
}

void HeadWidget::UpdateFeedGroupAlert(feedgroups_info& info)
{
    // Alert changes go to the tab's group-changed handler, not to UpdateFeedGroupInfo.
    if (feedTab_)
        feedTab_->OnGroupChanged(info);
}

bool HeadWidget::SelectDownloadFolder(QWidget* parent, QString* folder)
{
    // The storage windows ask whatever their selection holds (the download dialog gets the files):
    // a request of one file, not opened.
    file_download_info request;
    request.files.append(file_info());
    return SelectDownloadFolder(parent, request, folder);
}

bool HeadWidget::GetFeedGroupInfo(quint64 feedGroup, feedgroups_info* info) const
{
    return feedTab_ && feedTab_->GetFeedGroupInfo(feedGroup, info);
}

void HeadWidget::GetFeedGroupList(QVector<feedgroups_info>& groups, quint64* team, quint64* feedGroup) const
{
    if (feedTab_)
        feedTab_->GetFeedGroupList(groups, team, feedGroup);
}

void HeadWidget::SetGroupListSide(bool left)
{
    // Left maps to side 0, right to side 1.
    if (feedTab_)
        feedTab_->SetGroupListSide(left ? 0 : 1);
}

void HeadWidget::RemoveFeed(const Feed* feed)
{
    if (feedTab_)
        feedTab_->OnFeedDeleted(feed);
}

void HeadWidget::DropFeedGroup(quint64 feedGroup)
{
    if (feedTab_)
        feedTab_->OnFeedGroupQuit(feedGroup);
}

void HeadWidget::ReloadFeeds()
{
    if (feedTab_)
        feedTab_->ReloadFeeds();
}

void HeadWidget::RestartScrollTimers()
{
    if (feedTab_)
        feedTab_->RestartScrollTimers();
}

void HeadWidget::ReloadStarredFeedGroups()
{
    if (feedTab_)
        feedTab_->OnReloadFavoriteList();
}

void HeadWidget::ReloadFeedGroupList()
{
    if (feedTab_)
        feedTab_->OnReloadFeedGroupList(0, 0);
}

void HeadWidget::ReloadFixedFeedGroups()
{
    if (feedTab_)
        feedTab_->OnReloadFreezeList();
}

void HeadWidget::RemoveFeedGroup(quint64 feedGroup)
{
    if (feedTab_)
        feedTab_->RemoveFeedGroup(feedGroup);
}

void HeadWidget::RemoveTeam(quint64 team)
{
    if (feedTab_)
        feedTab_->RemoveTeam(team);
}

void HeadWidget::RemoveTeamFeeds(quint64 team)
{
    if (feedTab_)
        feedTab_->RemoveTeamFeeds(team);
}

void HeadWidget::UpdateGroupList()
{
    if (feedTab_)
        feedTab_->UpdateGroupList();
}

void HeadWidget::RefreshUserProfiles()
{
    if (feedTab_)
        feedTab_->RefreshUserProfiles();
}

void HeadWidget::EnterDetailViewPage(quint64 feedGroup)
{
    // Entering passes the feed group as the third argument; leaving passes kBackFromDetail with
    // both ids 0.
    if (feedTab_)
        feedTab_->SetCurrentPage(MainFeedWidget::kDetailPage, 0, feedGroup);
}

void HeadWidget::LeaveDetailViewPage()
{
    if (feedTab_)
        feedTab_->SetCurrentPage(MainFeedWidget::kBackFromDetail, 0, 0);
}

void HeadWidget::ToggleFavoriteGroup(quint64 feedGroup)
{
    if (feedTab_)
        feedTab_->ToggleFavoriteGroup(feedGroup);
}

void HeadWidget::SetNewFeedCount(quint64 feedGroup, int count)
{
    if (feedTab_)
        feedTab_->SetNewFeedCount(feedGroup, count);
}

void HeadWidget::ShowCreateFeedGroupDlg(quint64 team)
{
    if (feedTab_)
        feedTab_->ShowCreateFeedGroupDlg(team);
}

void HeadWidget::RequestFeedGroupInfo(quint64 feedGroup)
{
    if (feedTab_)
        feedTab_->RequestFeedGroupInfo(feedGroup);
}

void HeadWidget::ReloadFeedRow(quint64 feed, bool reloadDetail)
{
    if (feedTab_)
        feedTab_->ReloadFeedRow(feed, reloadDetail);
}

void HeadWidget::ReloadGroupInfo()
{
    if (feedTab_)
        feedTab_->ReloadGroupInfo();
}

void HeadWidget::ShowNewsFeed()
{
    if (feedTab_)
        feedTab_->ShowNewsFeed();
}

void HeadWidget::ShowFeedDetail(quint64 feed, quint64 reply, int flag)
{
    // Any nonzero flag counts as true.
    if (feedTab_)
        feedTab_->ShowFeedDetail(feed, reply, flag != 0);
}

void HeadWidget::ShowGroupFeed(quint64 team, quint64 feedGroup)
{
    if (feedTab_)
        feedTab_->ShowGroupFeed(team, feedGroup);
}

void HeadWidget::ShowPersonalFeed(quint64 team, quint64 user)
{
    if (feedTab_)
        feedTab_->ShowPersonalFeed(team, user);
}

void HeadWidget::ShowTeamFeed(quint64 team)
{
    if (feedTab_)
        feedTab_->ShowTeamFeed(team);
}

void HeadWidget::ShowUserProfile(QWidget* parent, quint64 team, quint64 user, quint64 organization)
{
    if (feedTab_)
        feedTab_->ShowUserProfile(parent, team, user, organization);
}

void HeadWidget::ShowProfileEdit()
{
    if (feedTab_)
        feedTab_->ShowProfileEdit();
}

void HeadWidget::ArmNewsFeedTeamFallback()
{
    if (feedTab_)
        feedTab_->ArmNewsFeedTeamFallback();
}
