// What the user does on the post detail page, and the live events of the shown post.

#include "feed/detail/FeedDetailView.h"

#include "api/ApiCallTo.h"
#include "api/FeedCallRecords.h"
#include "api/FeedGroupRecords.h"
#include "api/PermissionRecords.h"
#include "api/StorageRecords.h"
#include "app/BusyGuard.h"
#include "app/CommonUtilWindow.h"
#include "app/EditionConfig.h"
#include "app/UserConfig.h"
#include "backup/BackupFeedDlg.h"
#include "events/PushNotifier.h"
#include "feed/compose/AddNewFeedDlg.h"
#include "feed/detail/DetailReplyInput.h"
#include "feed/detail/DetailReplyList.h"
#include "feed/detail/FeedContentsBrowser.h"
#include "feed/detail/FeedFileList.h"
#include "feed/detail/FetchedReply.h"
#include "feed/list/FeedHost.h"
#include "feed/detail/FeedPeopleDetailView.h"
#include "feed/detail/ReplyModificationDlg.h"
#include "org/PostSummary.h"
#include "org/TeamPool.h"
#include "platform/DesktopShell.h"
#include "transfer/FileDownloadInfo.h"
#include "widgets/ChatLinkPolicy.h"
#include "widgets/MsgBox.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QDateTime>
#include <QtCore/QSet>
#include <QtCore/QTimer>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QToolTip>

#include <algorithm>

namespace {

// Returns 0 when no edition config exists, so every caller that compares the result with 3 then
// takes its non-3 branch.
int ActionsEditionType()
{
    const EditionConfig* edition = EditionConfig::GetInstance();
    return edition ? edition->editionType_ : 0;
}

}  // namespace

// Each call makes every connection again, and Qt would then run each slot once per connection, so
// a second call makes every click act twice.
void FeedDetailView::ConnectActions()
{
    connect(likeButton_, &QPushButton::clicked, this, &FeedDetailView::OnLikeButtonClicked);
    connect(watchButton_, &QPushButton::clicked, this, &FeedDetailView::OnWatchButtonClicked);
    connect(deleteButton_, &QPushButton::clicked, this, &FeedDetailView::OnDeleteButtonClicked);
    connect(modificationButton_, &QPushButton::clicked, this, &FeedDetailView::OnModificationButtonClicked);
    connect(numberButton_, &QPushButton::clicked, this, &FeedDetailView::OnFeedNumberClicked);
    connect(backupButton_, &QPushButton::clicked, this, &FeedDetailView::BackupPost);
    connect(likeDetailButton_, &QPushButton::clicked, this, &FeedDetailView::OnLikeNextButtonClicked);
    connect(this, &FeedDetailView::sig_LikeWidgetClicked, this, &FeedDetailView::OnLikeWidgetClicked);
    connect(this, &FeedDetailView::sig_UserIconClicked, this, &FeedDetailView::OnUserIconClicked);
    connect(this, &FeedDetailView::sig_FeedGroupNameClicked, this, &FeedDetailView::OnFeedGroupNameClicked);
    connect(this, &FeedDetailView::sig_ShowFeedReadUsers, this, &FeedDetailView::OnShowFeedReadUsers);
    connect(this, &FeedDetailView::sig_ShowFeedUnreadUsers, this, &FeedDetailView::OnShowFeedUnreadUsers);
    connect(this, &FeedDetailView::sig_ShowUserList, this, &FeedDetailView::OnShowUserList);
    connect(contentsBrowser_, &QTextBrowser::anchorClicked, this, &FeedDetailView::OnContentsAnchorClicked);
    connect(contentsBrowser_, &FeedContentsBrowser::sig_TagClicked, this, &FeedDetailView::OnTagClicked);
    connect(contentsBrowser_, &FeedContentsBrowser::sig_TagOver, this, &FeedDetailView::OnTagOver);
    connect(fileList_, &FeedFileList::sig_saveCloudFils, this, &FeedDetailView::OnSaveCloudFiles);
    connect(replyList_, &DetailReplyList::sig_DeleteButtonClicked, this, &FeedDetailView::OnReplyDeleteButtonClicked);
    connect(replyList_, &DetailReplyList::sig_ModificationButtonClicked, this,
            &FeedDetailView::OnReplyModificationButtonClicked);
    connect(replyList_, &DetailReplyList::sig_TagClicked, this, &FeedDetailView::OnTagClicked);
    connect(replyList_, &DetailReplyList::sig_saveCloudFils, this, &FeedDetailView::OnSaveCloudFiles);
    connect(replyList_, &DetailReplyList::sig_ShowLikeUsers, this, &FeedDetailView::OnShowLikeUsers);
    connect(replyList_, &DetailReplyList::sig_ReplyLikeChangeSelf, this, &FeedDetailView::OnReplyLikeChangeSelf);
    connect(replyList_, &DetailReplyList::sig_ReplyChangedSelf, this, &FeedDetailView::OnReplyChangedSelf);
}

// True only with a host that is still signed in; the question helpers check it again after each
// modal box, because signing out can happen while the box runs its own event loop.
bool FeedDetailView::SessionAlive() const
{
    return host_ && host_->IsSignedIn();
}

bool FeedDetailView::Ask(const QString& title, const QString& text, const QString& yes, const QString& no)
{
    // The guard notes whether the page was deleted while the modal box ran; it is read before
    // SessionAlive, which uses members of this page.
    const QPointer<FeedDetailView> alive(this);
    const QMessageBox::StandardButton answer = MsgBox::QuestionWithTexts(this, title, text, yes, no);
    return alive && answer == QMessageBox::Yes && SessionAlive();
}

void FeedDetailView::InformLater(const QString& title, const QString& text)
{
    // The zero timer shows the box on a later pass of the event loop, so the calling API callback
    // returns before a modal loop starts; because the timer is bound to this page, it is dropped
    // if the page goes first.
    QTimer::singleShot(0, this, [this, title, text] { MsgBox::Information(this, title, text, QMessageBox::Ok); });
}

void FeedDetailView::UpdateReplyButton()
{
    UpdateButtonLabels();
    // The more-replies button is shown only while the list still hides rows.
    moreReplyButton_->setVisible(replyList_->HasHiddenRows());
}

// ---- Leaving ----

bool FeedDetailView::ConfirmLeave()
{
    // Up to two questions are asked: first for open windows or busy input, then for unsent reply
    // text. With an open composer and a half-typed reply, both are asked. A No, or the page being
    // deleted during either one, returns false and leaves child windows open.
    const QPointer<FeedDetailView> alive(this);
    if (composer_ || replyDlg_ || replyInput_->IsToolWindowOpen() || replyList_->IsReplyInputBusy()) {
        const QMessageBox::StandardButton answer =
            MsgBox::QuestionWithTexts(this, tr("Notice"), tr("There is a work in progress. Do you want to continue?"),
                                      tr("Confirm"), tr("cancel"));
        if (!alive || answer != QMessageBox::Yes)
            return false;
    }
    if (replyInput_->HasUnsentContent() || replyList_->HasUnsentReply()) {
        const QMessageBox::StandardButton answer =
            MsgBox::QuestionWithTexts(this, tr("Notice"), tr("There is comments in progress. Do you want to continue?"),
                                      tr("Confirm"), tr("cancel"));
        if (!alive || answer != QMessageBox::Yes)
            return false;
    }
    CloseChildWindows();
    return true;
}

void FeedDetailView::OnPrevButtonClicked()
{
    // Clicks before the post is loaded are ignored; the guard is needed because ConfirmLeave can
    // run modal loops.
    if (!loaded_)
        return;
    const QPointer<FeedDetailView> alive(this);
    if (ConfirmLeave() && alive)
        GoBack();
}

// ---- Like ----

void FeedDetailView::OnLikeButtonClicked()
{
    // likeWait_ keeps a second request from being sent while one is pending. The current liked
    // flag chooses the request: a liked post is unliked, otherwise it is liked.
    if (likeWait_.IsStarted() || feed_.feed == 0 || !loaded_)
        return;
    likeWait_.Start();
    bool issued = false;
    if (feed_.liked) {
        delete_feed_like_Arg arg;
        arg.feed = feed_.feed;
        issued = ApiCallTo(&api_, &Holvikapi::delete_feed_like, arg, this, &FeedDetailView::OnFeedUnliked);
    } else {
        post_feed_like_Arg arg;
        arg.feed = feed_.feed;
        issued = ApiCallTo(&api_, &Holvikapi::post_feed_like, arg, this, &FeedDetailView::OnFeedLiked);
    }
    // If the request could not be issued, no answer will come to stop the wait, so it is stopped
    // here; otherwise every later click would return at the top.
    if (!issued)
        likeWait_.Stop();
}

void FeedDetailView::OnFeedLiked(const post_feed_like_Ret& ret)
{
    // The wait is stopped on every answer, failed or not, before the answer is checked.
    if (likeWait_.IsStarted())
        likeWait_.Stop();
    // An answer for another post is dropped, because the page may have switched posts while the
    // request was out.
    if (ret.http_result != 0 || ret.arg.feed != feed_.feed)
        return;
    // Without a host the index is 0, which AddLike ignores, so nothing is added.
    AddLike(host_ ? host_->GetMyUserIndex() : 0);
    emit sig_FeedDataChanged(feed_, false);
}

void FeedDetailView::OnFeedUnliked(const delete_feed_like_Ret& ret)
{
    if (likeWait_.IsStarted())
        likeWait_.Stop();
    // The error box comes before the post check, so a failed unlike is reported even if the page
    // has moved on to another post.
    if (ret.http_result != 0) {
        InformLater(tr("error"), tr("unknown error."));
        return;
    }
    if (ret.arg.feed != feed_.feed)
        return;
    RemoveLike(host_ ? host_->GetMyUserIndex() : 0);
    emit sig_FeedDataChanged(feed_, false);
}

void FeedDetailView::AddLike(quint64 user)
{
    // User 0 and users already in the list are ignored. If user 7 likes through the button and the
    // live event for 7 arrives afterwards, the loop finds 7 and likecount rises only once.
    if (user == 0)
        return;
    for (const people_info& like : feed_.likes) {
        if (like.user == user)
            return;
    }
    people_info like;
    like.user = user;
    like.created = quint64(QDateTime::currentSecsSinceEpoch());
    feed_.likes.append(like);
    ++feed_.likecount;
    // Only the signed-in user's own like turns the liked flag on; other users' likes only extend
    // the list and the count.
    if (host_ && user == host_->GetMyUserIndex())
        feed_.liked = true;
    likeButton_->SetSkinPixmap(feed_.liked ? likeOnPixmap_ : likeOffPixmap_, false);
    AdjustControl();
}

void FeedDetailView::RemoveLike(quint64 user)
{
    // Only the first entry for the user is removed. qMax keeps the count at 0 or above, so
    // removing from a count of 0 leaves 0.
    for (int i = 0; i < feed_.likes.size(); ++i) {
        if (feed_.likes.at(i).user != user)
            continue;
        feed_.likes.removeAt(i);
        feed_.likecount = qMax(0, feed_.likecount - 1);
        if (host_ && user == host_->GetMyUserIndex())
            feed_.liked = false;
        break;
    }
    // The pixmap and layout are refreshed even when the user was not found and nothing changed.
    likeButton_->SetSkinPixmap(feed_.liked ? likeOnPixmap_ : likeOffPixmap_, false);
    AdjustControl();
}

// ---- Watch ----

void FeedDetailView::OnWatchButtonClicked()
{
    // The busy flag is set before the question, so a second click while the box is open returns
    // here.
    if (watchBusy_ || feed_.feed == 0 || !loaded_)
        return;
    BusyGuard guard(&watchBusy_);
    watchBusy_ = true;
    // The target state is the opposite of the current one. The warning is asked only when turning
    // the watch off, and only while the first-watch setting is still on; a Yes turns that setting
    // off.
    const bool watch = !feed_.watch;
    UserConfig* config = UserConfig::GetInstance();
    if (!watch && config && config->FirstWatchSetting()) {
        if (!Ask(tr("Release Watch State"),
                 tr("If you turn off the watch state will delete all notifications in this article. Are you sure you "
                    "want to release?"),
                 tr("Yes, Don't show again"), tr("No")))
            return;
        // The config instance is fetched again after the modal question instead of reusing the
        // pointer taken before it.
        if (UserConfig* still = UserConfig::GetInstance())
            still->SetFirstWatchSetting(false);
    }
    SendWatch(watch);
}

void FeedDetailView::SendWatch(bool watch)
{
    // The result of ApiCallTo is not checked; the button changes only when an answer comes back.
    put_feed_watch_Arg arg;
    arg.feed = feed_.feed;
    arg.watch = watch;
    ApiCallTo(&api_, &Holvikapi::put_feed_watch, arg, this, &FeedDetailView::OnWatchChanged);
}

void FeedDetailView::OnWatchChanged(const put_feed_watch_Ret& ret)
{
    // Failures and answers for another post leave the state as it is.
    if (ret.http_result != 0 || ret.arg.feed != feed_.feed)
        return;
    // The new state is read from the request that was sent, not toggled again, so the state
    // matches what the server received.
    feed_.watch = ret.arg.watch;
    watchButton_->SetSkinPixmap(feed_.watch ? watchOnPixmap_ : watchOffPixmap_, true);
    watchButton_->update();
    emit sig_FeedDataChanged(feed_, false);
    emit sig_FeedWatchStateChange(feed_.feed);
}

// ---- Delete and modify the post, copy its number ----

void FeedDetailView::OnDeleteButtonClicked()
{
    if (feed_.feed == 0 || !loaded_)
        return;
    // The id is kept before the dialogs. If the page shows another post once they close, nothing
    // is deleted.
    const quint64 feed = feed_.feed;
    if (!Ask(tr("DeleteFeed"), tr("Are you sure you want to permanently delete posts?"), tr("Confirm"), tr("cancel")))
        return;
    const QPointer<FeedDetailView> alive(this);
    if (!ConfirmLeave() || !alive || !SessionAlive() || feed_.feed != feed)
        return;
    delete_feed_Arg arg;
    arg.feed = feed;
    ApiCallTo(&api_, &Holvikapi::delete_feed, arg, this, &FeedDetailView::OnFeedRemoved);
}

void FeedDetailView::OnFeedRemoved(const delete_feed_Ret& ret)
{
    // Answers for a post no longer shown are dropped, errors included.
    if (ret.arg.feed != feed_.feed)
        return;
    if (ret.http_result == 0) {
        if (host_)
            host_->SendAnalyticsEvent(QStringLiteral("02_Groupfeed"), QStringLiteral("0203_Posts_Delete"),
                                      QStringLiteral("020301_All"));
        emit sig_FeedDeleted(feed_);
        // Going back may close the page: after the callback has returned.
        QTimer::singleShot(0, this, &FeedDetailView::GoBack);
        return;
    }
    // A 403 gets its own text; every other failure gets the generic one.
    InformLater(tr("Error"), ret.http_result == 403 ? tr("You do not have permission.") : tr("unknown error."));
}

void FeedDetailView::OnModificationButtonClicked()
{
    if (feed_.feed == 0 || !loaded_)
        return;
    feedgroups_info group;
    // Editing needs the group's info from the host with the writable flag set; without a host this
    // refusal is shown as well.
    if (!host_ || !host_->GetFeedGroupInfo(feed_.feedgroup, &group) || !group.writable) {
        MsgBox::Information(this, tr("Notice"), tr("Select group is no have to a permission."), QMessageBox::Ok);
        return;
    }
    // Only one composer is kept: an open one is brought forward instead of making a second.
    if (composer_) {
        composer_->raise();
        composer_->activateWindow();
        return;
    }
    if (!Ask(tr("Modification Post"), tr("Are you sure you want to modify the post?"), tr("Confirm"), tr("cancel")))
        return;
    // WA_DeleteOnClose deletes the composer when it closes. While composer_ still holds it,
    // ConfirmLeave asks about the work in progress.
    auto* composer = new AddNewFeedDlg(this);
    composer->setWindowFlags(composer->windowFlags() | Qt::Dialog);
    composer->setAttribute(Qt::WA_DeleteOnClose);
    composer->SetModifyMode(true);
    // Only the post's own group is offered, and it is preselected.
    composer->SetFeedGroups({group}, group.feedgroup);
    composer->SetFeed(feed_);
    // Its analytics and a refused right's group-list reload go through this page's host; the saved
    // change reaches the feed tab, which fetches the post again for its pages and for this one.
    composer->SetHost(host_);
    composer_ = composer;
    emit sig_ComposerOpened(composer);
    composer->show();
}

AddNewFeedDlg* FeedDetailView::GetComposer() const
{
    return composer_.data();
}

void FeedDetailView::OnFeedNumberClicked()
{
    if (feed_.feed == 0)
        return;
    // For post 1234, the clipboard gets "#1234".
    QGuiApplication::clipboard()->setText(QStringLiteral("#%1").arg(feed_.feed));
    PushNotifier::GetInstance()->ShowTrayMessage(tr("Notice"), tr("Feed post number was copied."));
}

// ---- Replies ----

void FeedDetailView::OnReplyDeleteButtonClicked(qulonglong reply)
{
    // Only an edit window open on this same reply leads to the extra question; an edit window on
    // another reply stays open.
    if (replyDlg_ && replyDlg_->GetReplyIndex() == reply) {
        if (!Ask(tr("Notice"), tr("You already have a working window. Are you sure you want to cancel and go?"),
                 tr("Confirm"), tr("cancel")))
            return;
        // replyDlg_ is read again because the window may have closed while the question was open.
        if (replyDlg_)
            replyDlg_->CloseWithoutAsking();
    }
    // The reply is deleted only after a second question, even once the edit window has been
    // closed.
    if (!Ask(tr("Notice"), tr("Are you sure you want to permanently delete this comment?"), tr("Confirm"), tr("cancel")))
        return;
    delete_feed_reply_Arg arg;
    arg.reply = reply;
    ApiCallTo(&api_, &Holvikapi::delete_feed_reply, arg, this, &FeedDetailView::OnReplyRemoved);
}

void FeedDetailView::OnReplyRemoved(const delete_feed_reply_Ret& ret)
{
    // Success removes the row, refreshes the more button and reports the change; the answer is not
    // checked against the shown post.
    if (ret.http_result == 0) {
        replyList_->RemoveReply(ret.arg.reply);
        UpdateReplyButton();
        emit sig_FeedDataChanged(feed_, false);
        return;
    }
    InformLater(tr("Error"), ret.http_result == 403 ? tr("You do not have permission.") : tr("unknown error."));
}

void FeedDetailView::OnReplyModificationButtonClicked(reply_info& reply)
{
    // The row's record is read once, now: while the question below is open, the row may be
    // refilled or removed (a live event, a reload), and the reference with it.
    const reply_info edited = reply;
    // Any open edit window, on any reply, must be closed first, because only one is kept in
    // replyDlg_.
    if (replyDlg_) {
        if (!Ask(tr("Notice"), tr("You already have a working window. Are you sure you want to cancel and go?"),
                 tr("Confirm"), tr("cancel")))
            return;
        if (replyDlg_)
            replyDlg_->CloseWithoutAsking();
        // Nothing to edit when the dialog stayed or the reply went meanwhile.
        if (replyDlg_ || !replyList_->ReplyWidget(edited.reply))
            return;
    }
    // The dialog gets the copy taken above, not the row's reference.
    auto* dialog = new ReplyModificationDlg(feed_.team, feed_.feedgroup, feed_.groupname, feed_.feed, edited, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    replyDlg_ = dialog;
    // The page stays disabled while the dialog is open; OnDestroyedReplyModificationDlg enables it
    // again.
    baseWidget_->setEnabled(false);
    connect(dialog, &QObject::destroyed, this, &FeedDetailView::OnDestroyedReplyModificationDlg);
    // A saved change fetches the reply again from the server through OnEventAddReply instead of
    // using the dialog's own copy.
    connect(dialog, &ReplyModificationDlg::sig_FeedReplyChanged, this, &FeedDetailView::OnEventAddReply);
    dialog->show();
}

void FeedDetailView::OnDestroyedReplyModificationDlg(QObject* object)
{
    // Sent from ~QWidget, when the window is no ReplyModificationDlg any more: the guard is not
    // read here (QPointer::data() would cast the dying window). A new reply window is made only
    // once the open one is gone, so this is always the guarded one.
    Q_UNUSED(object);
    baseWidget_->setEnabled(true);
    replyDlg_.clear();
}

ReplyModificationDlg* FeedDetailView::GetReplyDlg() const
{
    return replyDlg_.data();
}

void FeedDetailView::OnReplyChangedSelf(reply_info reply, bool scroll)
{
    // After the reply is added, a scroll request marks the layout for recomputation and then asks
    // for the reply to be scrolled into view.
    replyList_->AddReply(reply);
    if (scroll) {
        baseWidget_->updateGeometry();
        emit sig_ScrollToReply(reply.reply);
    }
}

void FeedDetailView::OnReplyLikeChangeSelf(qulonglong reply, bool like)
{
    // Ignored before loading and without a host, since the change is recorded under the signed-in
    // user's index.
    if (!loaded_ || !host_)
        return;
    if (like)
        replyList_->AddReplyLike(reply, host_->GetMyUserIndex());
    else
        replyList_->RemoveReplyLike(reply, host_->GetMyUserIndex());
}

// ---- Live events ----

void FeedDetailView::EventNewLike(quint64 user)
{
    // The like and reply-like events below apply only once the post is loaded; EventDeleteReply
    // has no such check.
    if (loaded_)
        AddLike(user);
}

void FeedDetailView::EventCancelLike(quint64 user)
{
    if (loaded_)
        RemoveLike(user);
}

void FeedDetailView::EventNewLikeReply(quint64 reply, quint64 user)
{
    if (loaded_)
        replyList_->AddReplyLike(reply, user);
}

void FeedDetailView::EventCancelLikeReply(quint64 reply, quint64 user)
{
    if (loaded_)
        replyList_->RemoveReplyLike(reply, user);
}

void FeedDetailView::EventDeleteReply(quint64 reply)
{
    replyList_->RemoveReply(reply);
    UpdateReplyButton();
    AdjustControl();
    emit sig_FeedDataChanged(feed_, false);
}

void FeedDetailView::OnEventAddReply(qulonglong reply, bool scroll)
{
    // Reply 0, or a page not yet loaded, sends no request.
    if (!loaded_ || reply == 0)
        return;
    get_feed_reply_Arg arg;
    arg.reply = reply;
    // The scroll wish and the feed id travel in the request, so OnReplyFetched can act on them
    // when the answer comes.
    arg.scroll = scroll;
    arg.feed = feed_.feed;
    ApiCallTo(&api_, &Holvikapi::get_feed_reply, arg, this, &FeedDetailView::OnReplyFetched);
}

void FeedDetailView::EventNewReply(quint64 reply)
{
    // newReplies_ makes each reply id fetch only once, whether its live event or OnReplySent comes
    // first.
    if (!loaded_ || newReplies_.contains(reply))
        return;
    newReplies_.insert(reply);
    OnEventAddReply(reply, false);
}

void FeedDetailView::OnReplySent(qulonglong reply, bool scroll)
{
    // If OnReplySent(42, true) comes first, it records 42 and fetches it with scrolling, and the
    // later event for 42 returns at the check in EventNewReply.
    if (!newReplies_.contains(reply)) {
        newReplies_.insert(reply);
        OnEventAddReply(reply, scroll);
        return;
    }
    // Its event came first and fetched it.
    if (!scroll)
        return;
    // If the event came first, the reply is scrolled to now when its row exists. Otherwise the id
    // is remembered so OnReplyFetched scrolls when the row arrives. Only one such id is held, so a
    // newer one replaces an older one.
    if (replyList_->RowOfReply(reply) >= 0) {
        baseWidget_->updateGeometry();
        emit sig_ScrollToReply(reply);
    } else {
        scrollOnArrival_ = reply;
    }
}

void FeedDetailView::OnReplyFetched(const get_feed_reply_Ret& ret)
{
    // Failed answers and answers for another post add nothing.
    if (ret.http_result != 0 || ret.arg.feed != feed_.feed)
        return;
    reply_info reply;
    ApplyFetchedReply(ret, reply);
    replyList_->AddReply(reply);
    UpdateReplyButton();
    emit sig_FeedDataChanged(feed_, false);
    // The remembered id is cleared once its reply arrives, so later fetches do not scroll.
    if (ret.arg.scroll || (scrollOnArrival_ != 0 && reply.reply == scrollOnArrival_)) {
        scrollOnArrival_ = 0;
        baseWidget_->updateGeometry();
        emit sig_ScrollToReply(reply.reply);
    }
}

// ---- Cloud ----

void FeedDetailView::OnSaveCloudFiles(QVector<file_info>& files)
{
    // cloudWait_ allows only one save at a time; an empty list sends nothing.
    if (cloudWait_.IsStarted() || files.isEmpty())
        return;
    cloudWait_.Start();
    post_storage_files_Arg arg;
    arg.team = feed_.team;
    arg.files = files;
    const EditionConfig* edition = EditionConfig::GetInstance();
    // Two request shapes are built: the extended form lists file ids under group and post, and the
    // plain form sends the file records under the post.
    if (edition && edition->extendedStorage_) {
        storage_feed_source post;
        post.feed = feed_.feed;
        // Files of one reply name that reply; files of the post, or of several replies, 0.
        post.reply = files.first().reply;
        for (const file_info& file : files) {
            post.ids << file.id;
            if (file.reply != post.reply)
                post.reply = 0;
        }
        storage_group_source group;
        group.group = feed_.feedgroup;
        group.feeds = {post};
        arg.groups = {group};
    } else {
        arg.group = feed_.feedgroup;
        feeds_info post;
        post.feed = feed_.feed;
        post.files = files;
        arg.feeds = {post};
    }
    // When the request cannot be sent, the wait is stopped and the box is shown at once, since no
    // callback is running.
    if (!ApiCallTo(&api_, &Holvikapi::post_storage_files, arg, this, &FeedDetailView::OnCloudSaved)) {
        cloudWait_.Stop();
        MsgBox::Information(this, EditionConfig::GetProductName(),
                            tr("An error occurred while communicating with the server."), QMessageBox::Ok);
    }
}

void FeedDetailView::OnCloudSaved(const post_storage_files_Ret& ret)
{
    // The wait is stopped before any result code is checked.
    if (cloudWait_.IsStarted())
        cloudWait_.Stop();
    const int code = ret.http_result;
    // Code 6 ends the answer with no message.
    if (code == 6)
        return;
    const QString cloud = tr("my cloud");
    // The success box is deferred like InformLater, but with the icon form.
    if (code == 0) {
        const QString text = tr("It was saved to %0.").replace(QStringLiteral("%0"), cloud);
        QTimer::singleShot(0, this, [this, text] {
            MsgBox::InformationWithIcon(this, tr("Notice"), text, QMessageBox::Ok, QMessageBox::NoButton, QPixmap());
        });
        return;
    }
    // Codes 9 and 406 have their own texts; every other code gets the general failure text.
    QString text;
    if (code == 9)
        text = tr("You can not save due to insufficient %0 space.").replace(QStringLiteral("%0"), cloud);
    else if (code == 406)
        text = tr("The original file has expired and cannot be loaded.");
    else
        text = tr("It failed to save it to %0.").replace(QStringLiteral("%0"), cloud);
    InformLater(tr("Save to cloud"), text);
}

// ---- People windows ----

void FeedDetailView::ShowPeople(QPointer<FeedPeopleDetailView>& slot, const QList<people_info>& people,
                                const QString& title, bool showTime)
{
    // One window is kept per slot: the earlier one is closed before the new one is made. All of
    // them are separate top-level windows that still have this page as their parent.
    if (slot)
        slot->close();
    auto* view = new FeedPeopleDetailView(people, {}, feed_.team, this);
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->setWindowFlags(view->windowFlags() | Qt::Window);
    view->SetHost(host_);
    view->SetShowTime(showTime);
    view->ShowTabs(false);
    view->setWindowTitle(title);
    slot = view;
    view->show();
}

void FeedDetailView::OnLikeNextButtonClicked()
{
    OnShowLikeUsers(feed_.likes);
}

void FeedDetailView::OnShowLikeUsers(QList<people_info> likes)
{
    // Three likes make the title "Like peoples (3)".
    ShowPeople(likeUsersView_, likes, tr("Like peoples (%0)").replace(QStringLiteral("%0"), QString::number(likes.size())),
               false);
}

void FeedDetailView::OnShowFeedReadUsers()
{
    // Read times are shown only when the edition type is 3.
    ShowPeople(readersView_, feed_.reads,
               tr("Readed peoples (%0)").replace(QStringLiteral("%0"), QString::number(feed_.reads.size())),
               ActionsEditionType() == 3);
}

void FeedDetailView::OnShowFeedUnreadUsers()
{
    // The unread list needs the group members from the server; unreadWait_ blocks overlapping
    // requests, and group 0 sends none.
    if (unreadWait_.IsStarted() || feedGroup_.feedgroup == 0)
        return;
    unreadWait_.Start();
    get_feedgroup_users_Arg arg;
    arg.feedgroup = feedGroup_.feedgroup;
    arg.filter = 0;
    if (!ApiCallTo(&api_, &Holvikapi::get_feedgroup_users, arg, this, &FeedDetailView::OnGroupUsers))
        unreadWait_.Stop();
}

void FeedDetailView::OnGroupUsers(const get_feedgroup_users_Ret& ret)
{
    // The wait is stopped before the answer is checked, so a failure does not block later clicks.
    if (unreadWait_.IsStarted())
        unreadWait_.Stop();
    if (ret.http_result != 0 || ret.arg.feedgroup != feedGroup_.feedgroup)
        return;
    // The member count is refreshed from this answer before the unread list is built.
    feedGroup_.usercount = uint(ret.users.size());
    baseInfoWidget_->update();
    const QList<people_info> unread =
        UnreadPeople(feed_.team, host_ ? host_->GetMyUserIndex() : 0, feed_.user, feed_.reads, ret.users);
    ShowPeople(unreadView_, unread, tr("unread peoples (%0)").replace(QStringLiteral("%0"), QString::number(unread.size())),
               false);
}

QList<people_info> FeedDetailView::UnreadPeople(quint64 team, quint64 me, quint64 author, const QList<people_info>& reads,
                                                const QVector<feedgroup_user_info>& members)
{
    // Readers go into a set, so each member check costs one lookup.
    QSet<quint64> readers;
    readers.reserve(reads.size());
    for (const people_info& read : reads)
        readers.insert(read.user);
    // Each member is looked up once; the sort then compares names only.
    struct Row
    {
        const user_info* known;
        quint64 user;
    };
    QVector<Row> rows;
    rows.reserve(members.size());
    for (const feedgroup_user_info& member : members) {
        // The signed-in user, the author and every reader are left out.
        if (member.user == me || member.user == author || readers.contains(member.user))
            continue;
        rows.append({TeamPool::GetUser(team, member.user), member.user});
    }
    // Known users come first, sorted by name, then unknown users by id. Members Kim (known), 9 and
    // 4 (both unknown) come out as Kim, 4, 9.
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        if (a.known && b.known)
            return a.known->name < b.known->name;
        if (a.known || b.known)
            return a.known != nullptr;
        return a.user < b.user;
    });
    QList<people_info> unread;
    unread.reserve(rows.size());
    // Only the user id of each entry is filled in.
    for (const Row& row : rows) {
        people_info person;
        person.user = row.user;
        unread.append(person);
    }
    return unread;
}

void FeedDetailView::OnShowUserList()
{
    if (host_)
        host_->ShowFeedGroupUsers(feedGroup_);
}

FeedPeopleDetailView* FeedDetailView::GetLikeUsersView() const
{
    return likeUsersView_.data();
}

FeedPeopleDetailView* FeedDetailView::GetReadersView() const
{
    return readersView_.data();
}

FeedPeopleDetailView* FeedDetailView::GetUnreadView() const
{
    return unreadView_.data();
}

// ---- Profiles, pages, tags and links ----

void FeedDetailView::OnUserIconClicked()
{
    if (host_ && feed_.user != 0)
        host_->ShowUserProfile(feed_.team, feed_.user);
}

void FeedDetailView::OnFeedGroupNameClicked()
{
    if (host_ && feed_.feedgroup != 0)
        host_->ShowGroupFeed(feed_.team, feed_.feedgroup);
}

void FeedDetailView::OnLikeWidgetClicked(QPoint pt)
{
    // A null point, meaning exactly (0,0), or no host does nothing.
    if (pt.isNull() || !host_)
        return;
    for (int i = 0; i < likeRects_.size(); ++i) {
        if (!likeRects_.at(i).contains(pt))
            continue;
        // The rect at index i belongs to like i; the first rect that holds the point decides, and
        // a rect past the end of the like list opens nothing.
        if (i < feed_.likes.size())
            host_->ShowUserProfile(feed_.team, feed_.likes.at(i).user);
        return;
    }
}

void FeedDetailView::OnTagClicked(TagRange tag)
{
    if (!host_)
        return;
    // Kinds 1 and 2 open a profile; kind 3 opens another post, but never the post already shown
    // here.
    if (tag.kind == 1 || tag.kind == 2)
        host_->ShowUserProfile(feed_.team, tag.id);
    else if (tag.kind == 3 && tag.id != feed_.feed)
        host_->ShowFeedDetail(tag.id, 0, 0);
}

void FeedDetailView::OnContentsAnchorClicked(const QUrl& url)
{
    // Only http, https and mailto open, and only after the click that brought us here (the web
    // policy alone knows no mailto).
    if (url.scheme() == QLatin1String("mailto") && !url.path().isEmpty()) {
        // A mailto link with an empty path goes on to ChatLinkPolicy instead.
        DesktopShell::GetInstance()->OpenUrl(url);
        return;
    }
    ChatLinkPolicy::Open(url);
}

void FeedDetailView::OnTagOver(QPoint pt, TagRange tag)
{
    // Hovering anything other than a post tag with a nonzero id hides the tooltip.
    if (tag.kind != 3 || tag.id == 0) {
        QToolTip::hideText();
        return;
    }
    // While one summary request is pending, other hovers are ignored.
    if (summaryPending_)
        return;
    // The last kept summary is shown again without a request.
    if (summaryFeed_ == tag.id) {
        CommonUtil::ShowToolTip(contentsBrowser_->mapToGlobal(pt), summaryText_);
        return;
    }
    get_feed_summary_Arg arg;
    arg.feed = tag.id;
    arg.pos = pt;
    // The hover point travels in the request, so the tooltip opens where the pointer was when the
    // request was sent. A request that fails to send leaves the pending flag false, so the next
    // hover tries again.
    summaryPending_ = ApiCallTo(&api_, &Holvikapi::get_feed_summary, arg, this, &FeedDetailView::OnSummary);
}

void FeedDetailView::OnSummary(const get_feed_summary_Ret& ret)
{
    // The pending flag is cleared first, so an empty answer does not block later hovers.
    summaryPending_ = false;
    bool keep = false;
    const QString text = PostSummary::Text(ret, &keep, "FeedDetailView");
    if (text.isEmpty())
        return;
    // Only summaries that PostSummary marks to keep are cached; the others are shown once.
    if (keep) {
        summaryFeed_ = ret.arg.feed;
        summaryText_ = text;
    }
    CommonUtil::ShowToolTip(contentsBrowser_->mapToGlobal(ret.arg.pos), text);
}

// ---- Backup ----

void FeedDetailView::BackupPost()
{
    if (feed_.feed == 0)
        return;
    // Editions other than 3 open the dialog directly; edition 3 first asks the server for
    // permission.
    if (ActionsEditionType() != 3) {
        OpenBackupDialog();
        return;
    }
    get_internal_permission_check_Arg arg;
    if (!ApiCallTo(&api_, &Holvikapi::get_internal_permission_check, arg, this, &FeedDetailView::OnBackupPermission))
        MsgBox::Information(this, EditionConfig::GetProductName(),
                            tr("An error occurred while communicating with the server."), QMessageBox::Ok);
}

void FeedDetailView::OnBackupPermission(const get_internal_permission_check_Ret& ret)
{
    // The dialog opens after the callback returns, because opening it runs the modal folder
    // chooser.
    if (ret.http_result == 0) {
        QTimer::singleShot(0, this, &FeedDetailView::OpenBackupDialog);
        return;
    }
    InformLater(EditionConfig::GetProductName(), ret.http_result == 403
                                                     ? tr("You do not have permission.")
                                                     : tr("An error occurred while communicating with the server."));
}

void FeedDetailView::OpenBackupDialog()
{
    // An open backup window is restored or raised and then activated instead of making a second
    // one.
    if (backupDlg_) {
        if (backupDlg_->isMinimized())
            backupDlg_->showNormal();
        else
            backupDlg_->raise();
        backupDlg_->activateWindow();
        QApplication::alert(backupDlg_, 0);
        return;
    }
    QString folder;
    const QPointer<FeedDetailView> alive(this);
    // The folder chooser answers a request of one file (an empty request is refused).
    file_download_info request;
    request.files.append(file_info());
    const bool chosen = host_ && host_->SelectDownloadFolder(this, request, &folder);
    // The folder chooser is modal, so the page may be gone or have cleared its post by the time it
    // returns.
    if (!alive || !chosen || folder.isEmpty() || feed_.feed == 0)
        return;
    // A window of its own, not a panel of the page; the page closes it when it goes (CloseChildWindows).
    auto* dialog = new BackupFeedDlg(feed_.feed, folder, nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    backupDlg_ = dialog;
    dialog->show();
}

BackupFeedDlg* FeedDetailView::GetBackupDlg() const
{
    return backupDlg_.data();
}
