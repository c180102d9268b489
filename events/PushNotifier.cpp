/*
 * Turns announcements into popups and balloons and sends popup clicks on to the host window. Each
 * Show*Popup emits its announcement signal first, then picks the texts. While locked, only the
 * product name and a generic line show. Otherwise TeamPool supplies the team and sender, and the
 * body appears only when the matching UserConfig content setting is on. The Create* methods reject
 * missing ids and mark each popup for deletion on close. The per-instance state is the popup turn
 * flag and queue; the click busy flags and the host pointer are process-wide.
 */
#include "events/PushNotifier.h"

#include "app/BusyGuard.h"
#include "app/CommonUtilFolders.h"
#include "app/EditionConfig.h"
#include "app/NotificationSound.h"
#include "app/UserConfig.h"
#include "events/FeedNotifyDlg.h"
#include "events/MsgNotifyDlg.h"
#include "events/PushHost.h"
#include "org/OrgSession.h"
#include "org/TeamPool.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QTimer>

namespace {
// Its parent is the application object, so this becomes null once the notifier is destroyed, and
// the next GetInstance makes a new one.
QPointer<PushNotifier> g_notifier;
// Not owned; set by SetHost. Every opener and the balloon do nothing while it is null.
PushHost* g_host = nullptr;

// The analytics category and action sent when a push opens a feed or a chat room.
const char kCategory[] = "01_Notifications";
const char kPushStart[] = "0101_Push_Start";

// Marks the popup for deletion on close; null stays null.
template <class Dlg>
Dlg* DeleteOnClose(Dlg* dlg)
{
    if (dlg)
        dlg->setAttribute(Qt::WA_DeleteOnClose);
    return dlg;
}
}  // namespace

// Static, so a click on any popup blocks the same operation from any other popup until it returns.
bool PushNotifier::showMainWindowBusy_ = false;
bool PushNotifier::openFeedBusy_ = false;
bool PushNotifier::openFeedReplyBusy_ = false;
bool PushNotifier::openChatRoomBusy_ = false;
bool PushNotifier::openNoteBusy_ = false;

PushNotifier::PushNotifier()
    : QObject(QCoreApplication::instance())
{
}

PushNotifier* PushNotifier::GetInstance()
{
    if (!g_notifier)
        g_notifier = new PushNotifier;
    return g_notifier;
}

void PushNotifier::SetHost(PushHost* host)
{
    g_host = host;
}

PushHost* PushNotifier::GetHost()
{
    return g_host;
}

bool PushNotifier::IsAppLocked()
{
    return g_host && g_host->IsAppLocked();
}

// The signal goes out before any check, so it fires even when CreateFeedNotifyDlg refuses the ids.
void PushNotifier::ShowFeedPopup(const FeedNotifyInfo& info)
{
    emit sig_FeedAnnounced(info.feed);
    QString teamName;
    QString title;
    QStringList names;
    QString content = QObject::tr("There is new feed.");
    bool push = false;
    bool watch = false;
    // While locked, team, names and flags stay empty or false and the body stays generic, so
    // nothing of the post shows.
    if (IsAppLocked()) {
        title = EditionConfig::GetProductName();
    } else {
        teamName = TeamPool::GetTeamName(info.team);
        title = info.title;
        names = info.names;
        push = info.push;
        watch = info.watch;
        UserConfig* config = UserConfig::GetInstance();
        // Only the first line of the body is shown: a body with the lines Lunch and at noon shows
        // as Lunch.
        if (config && config->PushFeedContents())
            content = info.content.section(QLatin1Char('\n'), 0, 0);
    }
    if (FeedNotifyDlg* dlg = CreateFeedNotifyDlg(info.kind, info.team, info.feed_group, info.feed, info.reply,
                                                 info.sender, teamName, info.group_name, title, names, content,
                                                 push, watch))
        dlg->show();
}

void PushNotifier::ShowMessagePopup(const room_info& room)
{
    emit sig_MessageAnnounced(room.room, room.msg);
    QString teamName;
    QString senderName;
    QString text = QObject::tr("There is new message.");
    if (IsAppLocked()) {
        senderName = EditionConfig::GetProductName();
    } else {
        teamName = TeamPool::GetTeamName(room.team);
        senderName = TeamPool::GetUserName(room.team, room.user);
        UserConfig* config = UserConfig::GetInstance();
        if (config && config->PushChattingContents()) {
            // Type 2 shows a bracketed attachment summary; any other type shows the text on one
            // line, with each newline turned into a space.
            if (room.msgtype == 2)
                text = QObject::tr("[%0]").arg(CommonUtil::AttachmentSummary(room.file, false));
            else
                text = QString(room.content).replace(QLatin1Char('\n'), QLatin1Char(' '));
        }
    }
    // Plain copies for the lambda, which may run in a later turn, after room is gone.
    const quint64 team = room.team;
    const quint64 roomId = room.room;
    const quint64 sender = room.user;
    RunPopupStep([this, team, roomId, sender, teamName, senderName, text] {
        MsgNotifyDlg* dlg = CreateMsgNotifyDlg(team, roomId, sender, teamName, senderName, text);
        if (!dlg)
            return;
        dlg->show();
        UserConfig* config = UserConfig::GetInstance();
        if (config && config->MessageSoundOn())
            PlayNotificationSound(0);
    });
}

// Queues whenever a popup already took this turn or others still wait, so a new popup never
// overtakes queued ones.
void PushNotifier::RunPopupStep(std::function<void()> step)
{
    if (popupTurnTaken_ || !pendingPopups_.isEmpty()) {
        pendingPopups_.enqueue(std::move(step));
        return;
    }
    popupTurnTaken_ = true;
    step();
    // Example: three messages in one turn show the first now and the second and third on the next
    // two turns. A fourth turn then finds the queue empty and frees the turn.
    QTimer::singleShot(0, this, &PushNotifier::OnPopupTurn);
}

void PushNotifier::OnPopupTurn()
{
    if (pendingPopups_.isEmpty()) {
        popupTurnTaken_ = false;
        return;
    }
    const std::function<void()> step = pendingPopups_.dequeue();
    step();
    QTimer::singleShot(0, this, &PushNotifier::OnPopupTurn);
}

void PushNotifier::ShowNotePopup(const notes_info& note)
{
    emit sig_NoteAnnounced(note.note);
    // Every note text starts with the bracketed translated word Note, whether locked or not.
    QString text = QObject::tr("[%0] ").arg(QObject::tr("Note"));
    QString teamName;
    QString senderName;
    if (IsAppLocked()) {
        senderName = EditionConfig::GetProductName();
        text += QObject::tr("There is new note.");
    } else {
        // An unknown sender falls back to the pool's placeholder user. The team name comes from
        // the user, or from the team id when the user has none.
        user_info* user = TeamPool::GetUser(note.team, note.user, 0);
        if (!user)
            user = TeamPool::GetUnknownUser();
        senderName = user ? user->name : QString();
        teamName = user ? user->team_name : QString();
        if (teamName.isEmpty())
            teamName = TeamPool::GetTeamName(note.team);
        UserConfig* config = UserConfig::GetInstance();
        text += config && config->PushNoteContents() ? note.title : QObject::tr("There is new note.");
    }
    if (NotifyDlg* dlg = CreateNoteNotifyDlg(note.team, note.note, note.user, teamName, senderName, text))
        dlg->show();
}

FeedNotifyDlg* PushNotifier::CreateFeedNotifyDlg(int kind, quint64 team, quint64 feedGroup, quint64 feed,
                                                 quint64 reply, quint64 sender, const QString& teamName,
                                                 const QString& groupName, const QString& title,
                                                 const QStringList& names, const QString& content, bool push,
                                                 bool watch)
{
    // Every id the popup needs must be non-zero; reply is not checked.
    if (kind == 0 || team == 0 || feedGroup == 0 || feed == 0 || sender == 0)
        return nullptr;
    return DeleteOnClose(new FeedNotifyDlg(kind, team, feedGroup, feed, reply, sender, teamName, groupName, title,
                                           names, content, push, watch));
}

MsgNotifyDlg* PushNotifier::CreateMsgNotifyDlg(quint64 team, quint64 room, quint64 sender, const QString& teamName,
                                               const QString& senderName, const QString& text)
{
    if (team == 0 || room == 0 || sender == 0)
        return nullptr;
    return DeleteOnClose(new MsgNotifyDlg(team, room, sender, teamName, senderName, text));
}

NotifyDlg* PushNotifier::CreateNoteNotifyDlg(quint64 team, quint64 note, quint64 sender, const QString& teamName,
                                             const QString& senderName, const QString& text)
{
    // Only the note and sender ids are checked. The host builds the popup, so without a host there
    // is none; the result still gets the delete-on-close mark.
    if (note == 0 || sender == 0 || !g_host)
        return nullptr;
    return DeleteOnClose(g_host->CreateNoteNotifyDlg(team, note, sender, teamName, senderName, text));
}

void PushNotifier::ShowTrayMessage(const QString& title, const QString& text)
{
    emit sig_TrayMessage(title, text);
    if (g_host)
        g_host->ShowTrayMessage(title, text, QSystemTrayIcon::Information, 10000);
}

void PushNotifier::ShowMainWindow()
{
    emit sig_MainWindowAsked();
    // The signal fires before the busy check, so even a dropped call is reported.
    if (showMainWindowBusy_)
        return;
    // The flag is set as soon as the guard holds its address, so a call re-entering from inside
    // the host's ShowMainWindow returns at once.
    BusyGuard guard(&showMainWindowBusy_);
    showMainWindowBusy_ = true;
    // Needs a host, a signed-in session and an unlocked app. Unlike the openers, a locked app gets
    // no lock screen here.
    if (g_host && OrgSession::GetInstance()->IsSignedIn() && !g_host->IsAppLocked())
        g_host->ShowMainWindow(2);
}

void PushNotifier::OpenFeed(quint64 feed)
{
    if (openFeedBusy_)
        return;
    BusyGuard guard(&openFeedBusy_);
    openFeedBusy_ = true;
    OpenFeedDetail(feed, 0);
}

void PushNotifier::OpenFeedReply(quint64 feed, quint64 reply)
{
    if (openFeedReplyBusy_)
        return;
    BusyGuard guard(&openFeedReplyBusy_);
    openFeedReplyBusy_ = true;
    OpenFeedDetail(feed, reply);
}

// Shared by OpenFeed and OpenFeedReply, each of which holds its own busy flag around this call.
void PushNotifier::OpenFeedDetail(quint64 feed, quint64 reply)
{
    if (!g_host)
        return;
    if (g_host->IsAppLocked()) {
        g_host->ShowLockScreen();
        return;
    }
    g_host->ShowFeedDetail(feed, reply, false);
    // Sent only when the detail window was asked for, not after the lock screen.
    OrgSession::GetInstance()->SendAnalyticsEvent(QLatin1String(kCategory), QLatin1String(kPushStart),
                                                  QStringLiteral("010102_Push_Groupfeed"));
}

void PushNotifier::OpenChatRoom(quint64 room)
{
    if (openChatRoomBusy_ || !g_host)
        return;
    BusyGuard guard(&openChatRoomBusy_);
    openChatRoomBusy_ = true;
    if (g_host->IsAppLocked()) {
        g_host->ShowLockScreen();
        return;
    }
    g_host->OpenChatRoom(room, 0);
    OrgSession::GetInstance()->SendAnalyticsEvent(QLatin1String(kCategory), QLatin1String(kPushStart),
                                                  QStringLiteral("010101_Push_Conversations"));
}

void PushNotifier::OpenNote(quint64 note)
{
    if (openNoteBusy_ || !g_host)
        return;
    BusyGuard guard(&openNoteBusy_);
    openNoteBusy_ = true;
    // Unlike the feed and room openers, opening a note sends no analytics event.
    if (g_host->IsAppLocked())
        g_host->ShowLockScreen();
    else
        g_host->ShowNoteViewer(note);
}

