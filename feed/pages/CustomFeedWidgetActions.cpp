// What a click on a part of a row does: open the post, a profile or a feed group, follow a tag or a
// link, like, watch or delete the post, copy its number.

#include "feed/pages/CustomFeedWidget.h"

#include "api/ApiCallTo.h"
#include "api/FeedCallRecords.h"
#include "api/Holvikapi.h"
#include "app/UserConfig.h"
#include "events/PushNotifier.h"
#include "feed/list/FeedHost.h"
#include "feed/list/FeedListItemDelegate.h"
#include "feed/list/FeedListModel.h"
#include "feed/list/FeedListView.h"
#include "widgets/ChatLinkPolicy.h"
#include "widgets/MsgBox.h"

#include <QtCore/QScopedValueRollback>
#include <QtCore/QTimer>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

// Gives null for an invalid index, or when the list has no model yet. With anyRow false, rows
// whose feed number is 0 also give null, so actions that need a post skip those rows, while
// opening a post or copying its number accept any row.
FeedRow* CustomFeedWidget::ActionRow(const QModelIndex& index, bool anyRow) const
{
    if (!index.isValid() || !feedList_->model())
        return nullptr;
    FeedRow* row = Model()->GetRow(index);
    if (!row || (!anyRow && row->feed == 0))
        return nullptr;
    return row;
}

void CustomFeedWidget::OnFeedClicked(QModelIndex index, bool scrollBottom)
{
    if (inFeedClick_)
        return;
    // inFeedClick_ stays true until the guard restores it on return, so a click delivered while
    // the host is still handling the previous one is dropped.
    QScopedValueRollback<bool> guard(inFeedClick_, true);
    const FeedRow* row = ActionRow(index, true);
    // scrollBottom becomes the third argument, 1 or 0; the second argument is always 0 here.
    if (row && host_)
        host_->ShowFeedDetail(row->feed, 0, scrollBottom ? 1 : 0);
}

void CustomFeedWidget::OnUserProfileImgClickedOnFeedList(QModelIndex index)
{
    const FeedRow* row = ActionRow(index, false);
    if (row && host_)
        host_->ShowUserProfile(row->team, row->user);
}

void CustomFeedWidget::OnFeedTagClicked(qulonglong team, TagRange tag)
{
    if (!host_)
        return;
    // Tag kinds 1 and 2 open the profile of tag.id in the given team, and kind 3 opens post
    // tag.id; any other kind does nothing.
    if (tag.kind == 1 || tag.kind == 2)
        host_->ShowUserProfile(team, tag.id);
    else if (tag.kind == 3)
        host_->ShowFeedDetail(tag.id, 0, 0);
}

void CustomFeedWidget::OnWebLinkClicked(QString url)
{
    if (!url.isEmpty())
        ChatLinkPolicy::Open(url);
}

void CustomFeedWidget::OnFeedLikeIconClicked(QModelIndex index)
{
    // IsBusy covers a like already on its way (kLikeBusy) as well as a loading first page, so only
    // one like request runs at a time; inLikeClick_ guards re-entry during the click itself.
    if (inLikeClick_ || IsBusy())
        return;
    QScopedValueRollback<bool> guard(inLikeClick_, true);
    const FeedRow* row = ActionRow(index, false);
    if (!row)
        return;
    // Busy is set before sending so a second click waits for the answer. If ApiCallTo reports
    // nothing was sent, no callback will clear it, hence the reset below.
    SetBusy(kLikeBusy, true);
    bool issued = false;
    // The row's current liked flag picks the call: a liked post sends delete_feed_like, any other
    // sends post_feed_like. The row itself is left untouched here.
    if (row->liked) {
        delete_feed_like_Arg arg;
        arg.feed = row->feed;
        issued = ApiCallTo(api_.get(), &Holvikapi::delete_feed_like, arg, this, &CustomFeedWidget::OnFeedUnliked);
    } else {
        post_feed_like_Arg arg;
        arg.feed = row->feed;
        issued = ApiCallTo(api_.get(), &Holvikapi::post_feed_like, arg, this, &CustomFeedWidget::OnFeedLiked);
    }
    if (!issued)
        SetBusy(kLikeBusy, false);
}

void CustomFeedWidget::OnFeedLiked(const post_feed_like_Ret& ret)
{
    OnLikeAnswer(ret.http_result, ret.arg.feed);
}

void CustomFeedWidget::OnFeedUnliked(const delete_feed_like_Ret& ret)
{
    OnLikeAnswer(ret.http_result, ret.arg.feed);
}

// The row changes when the service's like event arrives or the tab fetches the post again.
void CustomFeedWidget::OnLikeAnswer(int result, quint64 feed)
{
    // Cleared for every result, so a failed like unblocks the page too; only result 0 asks the tab
    // to reload the post.
    SetBusy(kLikeBusy, false);
    if (result == 0)
        emit sig_ReloadFeedRow(feed, true);
}

void CustomFeedWidget::OnFeedWatchIconClicked(QModelIndex index)
{
    if (inWatchClick_)
        return;
    QScopedValueRollback<bool> guard(inWatchClick_, true);
    const FeedRow* row = ActionRow(index, false);
    if (!row)
        return;
    // Number and new state are taken before the question, because the row may be freed while the
    // modal box runs.
    const quint64 feed = row->feed;
    const bool watch = !row->watch;
    // The question is asked only when turning watch off and the user setting still asks for it;
    // self detects the page being destroyed during the box.
    if (!watch && UserConfig::GetInstance()->FirstWatchSetting()) {
        const QPointer<CustomFeedWidget> self(this);
        const QMessageBox::StandardButton answer = MsgBox::QuestionWithTexts(
            this, tr("Release Watch State"),
            tr("If you turn off the watch state will delete all notifications in this article. Are you sure you "
               "want to release?"),
            tr("Yes, Don't show again"), tr("No"));
        // Anything but Yes, including closing the box, abandons the change; Yes also stops the
        // question from being asked again.
        if (!self || answer != QMessageBox::Yes)
            return;
        UserConfig::GetInstance()->SetFirstWatchSetting(false);
    }
    SendWatch(feed, watch);
}

// After a question the page may be closing, the session over or the post gone from the list.
void CustomFeedWidget::SendWatch(quint64 feed, bool watch)
{
    if (!host_ || !host_->IsSignedIn() || !Model()->FindFeed(feed))
        return;
    put_feed_watch_Arg arg;
    arg.feed = feed;
    arg.watch = watch;
    ApiCallTo(api_.get(), &Holvikapi::put_feed_watch, arg, this, &CustomFeedWidget::OnWatchChanged);
}

void CustomFeedWidget::OnWatchChanged(const put_feed_watch_Ret& ret)
{
    // A failed answer is dropped silently. On success every page reloads the post, and the host
    // learns the watch state changed.
    if (ret.http_result != 0)
        return;
    emit sig_ReloadFeedRow(ret.arg.feed, true);
    if (host_)
        host_->OnFeedWatchStateChange(ret.arg.feed);
}

void CustomFeedWidget::OnFeedDeleteIconClicked(QModelIndex index)
{
    const FeedRow* row = ActionRow(index, false);
    if (!row || !feedList_->Delegate()->IsDeleteOffered())
        return;
    // Copied before the modal question for the same reason as in the watch click; the checks after
    // it repeat those of SendWatch.
    const quint64 feed = row->feed;
    const QPointer<CustomFeedWidget> self(this);
    const QMessageBox::StandardButton answer =
        MsgBox::QuestionWithTexts(this, tr("DeleteFeed"), tr("Are you sure you want to permanently delete posts?"),
                                  tr("Confirm"), tr("cancel"));
    if (!self || answer != QMessageBox::Yes)
        return;
    if (!host_ || !host_->IsSignedIn() || !Model()->FindFeed(feed))
        return;
    delete_feed_Arg arg;
    arg.feed = feed;
    ApiCallTo(api_.get(), &Holvikapi::delete_feed, arg, this, &CustomFeedWidget::OnFeedRemoved);
}

void CustomFeedWidget::OnFeedRemoved(const delete_feed_Ret& ret)
{
    if (ret.http_result == 0) {
        // A copy: the tab's pages free this row while they drop the post.
        if (const FeedRow* row = Model()->FindFeed(ret.arg.feed))
            emit sig_FeedDeleted(static_cast<const Feed&>(*row));
        return;
    }
    // 403 gets the permission text; any other non-zero code gets the generic one.
    const QString text = ret.http_result == 403 ? tr("You do not have permission.") : tr("unknown error.");
    // With this as context, the box is shown only after the callback has returned, and never if
    // the page is destroyed first.
    QTimer::singleShot(0, this, [this, text] {
        MsgBox::Information(this, tr("Error"), text, QMessageBox::Ok, QMessageBox::NoButton);
    });
}

void CustomFeedWidget::OnFeedNumberClicked(QModelIndex index)
{
    const FeedRow* row = ActionRow(index, true);
    if (!row)
        return;
    // For post 1234 the clipboard gets "#1234".
    QGuiApplication::clipboard()->setText(QStringLiteral("#%1").arg(row->feed));
    PushNotifier::GetInstance()->ShowTrayMessage(tr("Notice"), tr("Feed post number was copied."));
}

void CustomFeedWidget::OnFeedGroupNameClicked(QModelIndex index)
{
    // Needs a post row; opens the page of that row's team and feed group.
    const FeedRow* row = ActionRow(index, false);
    if (row && host_)
        host_->ShowGroupFeed(row->team, row->feedgroup);
}
