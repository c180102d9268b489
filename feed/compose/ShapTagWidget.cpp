/*
 * Runs the post-tag picker's search. The typed text becomes a post number, and at most one request
 * is remembered as pending, in sent_ and sentNumber_. OnTagFeeds fills the list from a matching
 * answer, sizes it, places it at the caret and shows it. searchNumber_ records the number whose
 * list is on screen, so a number that is already shown or already pending is not asked again.
 */
#include "feed/compose/ShapTagWidget.h"

#include "api/ApiCallTo.h"
#include "api/FeedCallRecords.h"
#include "feed/compose/ShapTagListItem.h"
#include "feed/compose/ShapTagListItemDelegate.h"
#include "feed/compose/ShapTagListWidget.h"
#include "feed/compose/ComposerStyle.h"

ShapTagWidget::ShapTagWidget(QWidget* parent) : FeedTagPicker(parent)
{
    setObjectName(QStringLiteral("ShapTagWidget"));
    tagList_ = new ShapTagListWidget(this);
    SetUpList(tagList_);
    setWindowTitle(tr("ShapTagWidget"));
}

void ShapTagWidget::SearchTags(quint64 team, quint64, const QString& text, quint64 base, int, int limit,
                               const QRect& rect)
{
    SearchTagFeeds(team, text, base, limit, rect);
}

void ShapTagWidget::SearchTagFeeds(quint64 team, const QString& text, quint64 from, int count, const QRect& caret)
{
    // Stored before any early return, so the delegate paints hint rows whenever the team is 0,
    // even for text that is never searched.
    tagList_->teamId_ = team;
    if (text.isEmpty() || text.size() > TagSearchMaxLength)
        return;
    // Text that is not a number gives 0 from toULongLong; "12" gives 12.
    const quint64 number = text.toULongLong();
    // A number that is already listed, or already awaiting its answer, is not asked again.
    if (number == searchNumber_ || (sent_ && number == sentNumber_))
        return;
    // Without a team no request is made and one default item is shown as the hint row. Clearing
    // sent_ makes OnTagFeeds drop a late answer to a number asked earlier.
    if (team == 0) {
        sent_ = false;
        tagList_->clear();
        tagList_->addItem(new ShapTagListItem());
        FitToRows(ComposerStyle::kPostTagRowHeight);
        PlaceAtCaret(caret);
        show();
        return;
    }
    get_tag_feeds_Arg arg;
    arg.team = team;
    arg.limit = count;
    arg.base = from;
    arg.feed = number;
    arg.rect = caret;
    // The number is marked as pending only when the request was really sent; otherwise the same
    // number can be asked on the next keystroke.
    if (ApiCallTo(&api_, &Holvikapi::get_tag_feeds, arg, this, &ShapTagWidget::OnTagFeeds)) {
        sent_ = true;
        sentNumber_ = number;
    }
}

void ShapTagWidget::OnTagFeeds(const get_tag_feeds_Ret& ret)
{
    // Only the answer to the last number sent counts.
    if (!sent_ || ret.arg.feed != sentNumber_)
        return;
    sent_ = false;
    sentNumber_ = 0;
    // Clearing searchNumber_ lets the same number be asked again; the old list stays as it is.
    if (ret.http_result != 0) {
        searchNumber_ = 0;
        return;
    }
    if (ret.feeds.isEmpty()) {
        searchNumber_ = 0;
        emit sig_FocusOut();
        return;
    }
    tagList_->clear();
    for (const tag_feed_info& feed : ret.feeds)
        tagList_->addItem(new ShapTagListItem(feed));
    // Set only after a non-empty answer, so retyping this number keeps the list without a new
    // request.
    searchNumber_ = ret.arg.feed;
    FitToRows(ComposerStyle::kPostTagRowHeight);
    PlaceAtCaret(ret.arg.rect);
    show();
    raise();
}

void ShapTagWidget::ForgetSearch()
{
    searchNumber_ = 0;
    sent_ = false;
    sentNumber_ = 0;
}

bool ShapTagWidget::ReadChoice(QListWidgetItem* item, TagChoice& choice) const
{
    // Items of another type, and items whose feed is 0 such as the hint row, are never a choice.
    const auto* candidate = dynamic_cast<ShapTagListItem*>(item);
    if (!candidate || candidate->Info().feed == 0)
        return false;
    choice.kind = 3;
    // Feed 42 gives the text "#42" and the id 42.
    choice.text = QLatin1Char('#') + QString::number(candidate->Info().feed);
    choice.id = candidate->Info().feed;
    return true;
}

void ShapTagWidget::SetListMode(int mode)
{
    tagList_->Delegate()->mode_ = mode;
    // A repaint makes the visible rows switch mode at once; the items themselves are not rebuilt.
    tagList_->viewport()->update();
}

bool ShapTagWidget::IsCandidate(QListWidgetItem* item) const
{
    const auto* candidate = dynamic_cast<ShapTagListItem*>(item);
    return candidate && candidate->Info().feed != 0;
}
