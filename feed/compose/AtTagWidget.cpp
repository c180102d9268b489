/*
 * Runs the mention picker. A typed keyword becomes one server search, either of the feed group's
 * members or, without a group, of the team's members. Only the answer to the keyword still pending
 * is applied: it fills the list with AtTagListItem rows, fits the popup to them, puts it at the
 * caret and shows it. sentText_ (asked, not yet answered) and searchText_ (shown now) together
 * decide whether a keyword is worth sending. When the list stops scrolling, its visible rows get
 * their profile pictures.
 */
#include "feed/compose/AtTagWidget.h"

#include "api/ApiCallTo.h"
#include "api/UserRecords.h"
#include "feed/compose/AtTagListItem.h"
#include "feed/compose/AtTagListItemDelegate.h"
#include "feed/compose/AtTagListWidget.h"
#include "feed/compose/ComposerStyle.h"
#include "image/PixPool.h"

AtTagWidget::AtTagWidget(QWidget* parent) : FeedTagPicker(parent)
{
    setObjectName(QStringLiteral("AtTagWidget"));
    tagList_ = new AtTagListWidget(this);
    SetUpList(tagList_);
    setWindowTitle(QString());
    connect(tagList_, &ScrollListWidget::sig_scrollStop, this, &AtTagWidget::OnTagListScrollStop);
}

// Adapts the picker interface: the unnamed int is not used by the mention search, and `limit`
// becomes the row count.
void AtTagWidget::SearchTags(quint64 team, quint64 feedGroup, const QString& text, quint64 base, int, int limit,
                             const QRect& rect)
{
    SearchTagUsers(team, feedGroup, text, base, limit, rect);
}

void AtTagWidget::SearchTagUsers(quint64 team, quint64 feedGroup, const QString& keyword, quint64 from, int count,
                                 const QRect& caret)
{
    // The team is stored before the early return, so the row delegate and the scroll-stop handler
    // see the current team even when no request follows.
    tagList_->teamId_ = team;
    // Nothing is sent for an empty or over-long keyword, or for one equal (ignoring case) to the
    // shown or pending keyword. For example, with "Ann" shown, typing "ann" sends nothing.
    if (keyword.isEmpty() || keyword.size() > TagSearchMaxLength ||
        keyword.compare(searchText_, Qt::CaseInsensitive) == 0 || keyword.compare(sentText_, Qt::CaseInsensitive) == 0)
        return;
    // Without a team, one hint row (an empty record, user 0) is shown and nothing is asked.
    // Clearing sentText_ makes any answer still under way be dropped.
    if (team == 0) {
        sentText_.clear();
        tagList_->clear();
        tagList_->addItem(new AtTagListItem());
        FitToRows(ComposerStyle::kMentionRowHeight);
        PlaceAtCaret(caret);
        show();
        return;
    }
    // The library puts the keyword into the path as one percent-encoded segment.
    bool issued = false;
    // A non-zero feed group picks the group's members; otherwise the team's members are searched.
    if (feedGroup != 0) {
        get_tag_users_Arg arg;
        arg.feedgroup = feedGroup;
        arg.limit = count;
        arg.base = from;
        arg.query = keyword;
        // The caret travels with the request and comes back in ret.arg.rect, so the answer places
        // the popup where the keyword was typed.
        arg.rect = caret;
        issued = ApiCallTo(&api_, &Holvikapi::get_tag_users, arg, this, &AtTagWidget::OnTagUsers);
    } else {
        get_tag_team_users_Arg arg;
        arg.team = team;
        arg.limit = count;
        arg.base = from;
        arg.query = keyword;
        arg.rect = caret;
        issued = ApiCallTo(&api_, &Holvikapi::get_tag_team_users, arg, this, &AtTagWidget::OnTagTeamUsers);
    }
    // sentText_ is set only when the call was issued, so a call that failed to start leaves the
    // same keyword free to be sent again.
    if (issued)
        sentText_ = keyword;
}

void AtTagWidget::OnTagUsers(const get_tag_users_Ret& ret)
{
    ApplyAnswer(ret.http_result, ret.arg.query, ret.users, ret.arg.rect);
}

void AtTagWidget::OnTagTeamUsers(const get_tag_team_users_Ret& ret)
{
    ApplyAnswer(ret.http_result, ret.arg.query, ret.users, ret.arg.rect);
}

void AtTagWidget::ApplyAnswer(int result, const QString& keyword, const QVector<tag_user_info>& users,
                              const QRect& caret)
{
    // Only the answer to the last text sent counts.
    if (sentText_.isEmpty() || keyword != sentText_)
        return;
    // Clearing the pending keyword first lets the same keyword be sent again after an error or an
    // empty answer.
    sentText_.clear();
    // On an error the list stays as it is, and clearing searchText_ allows the same keyword to be
    // asked again.
    if (result != 0) {
        searchText_.clear();
        return;
    }
    // An empty answer makes the picker give up through sig_FocusOut.
    if (users.isEmpty()) {
        searchText_.clear();
        emit sig_FocusOut();
        return;
    }
    tagList_->clear();
    for (const tag_user_info& user : users)
        tagList_->addItem(new AtTagListItem(user));
    // Recording the shown keyword makes a repeat of it send nothing.
    searchText_ = keyword;
    FitToRows(ComposerStyle::kMentionRowHeight);
    PlaceAtCaret(caret);
    show();
    raise();
    tagList_->StartScrollStopTimer();
}

void AtTagWidget::ForgetSearch()
{
    // Clearing both strings means the next keyword is always sent, even when it equals the last
    // one.
    searchText_.clear();
    sentText_.clear();
}

bool AtTagWidget::ReadChoice(QListWidgetItem* item, TagChoice& choice) const
{
    const auto* candidate = dynamic_cast<AtTagListItem*>(item);
    // The hint row carries user 0 and yields no choice. Joined users get kind 1 and the rest kind
    // 2.
    if (!candidate || candidate->Info().user == 0)
        return false;
    choice.kind = candidate->Info().joined ? 1 : 2;
    choice.text = candidate->Info().name;
    choice.id = candidate->Info().user;
    return true;
}

void AtTagWidget::SetListMode(int mode)
{
    tagList_->SetDelegateMode(mode);
}

bool AtTagWidget::IsCandidate(QListWidgetItem* item) const
{
    const auto* candidate = dynamic_cast<AtTagListItem*>(item);
    return candidate && candidate->Info().user != 0;
}

void AtTagWidget::OnTagListScrollStop(QModelIndex firstIndex, QModelIndex lastIndex)
{
    if (!firstIndex.isValid() || tagList_->teamId_ == 0)
        return;
    // An invalid last index means the scan runs to the end of the list.
    const int last = lastIndex.isValid() ? lastIndex.row() : tagList_->count() - 1;
    // The row count also bounds the loop, in case the list holds fewer rows than the indexes
    // cover.
    for (int row = firstIndex.row(); row <= last && row < tagList_->count(); ++row) {
        const auto* item = dynamic_cast<AtTagListItem*>(tagList_->item(row));
        // Hidden rows and the hint row (user 0) request no picture.
        if (item && !item->isHidden() && item->Info().user != 0)
            PixPool::GetInstance()->RequestProfileThumb(&api_, tagList_->teamId_, item->Info().user,
                                                        ComposerStyle::kProfileThumbSize, tagList_->viewport());
    }
}
