/*
 * Holds the post id, plus the feed group and team that a test sets, and loads nothing. Every call
 * from the feed tab, each live event and each scroll request is logged as a text entry.
 */
#include "feed/FeedDetailView.h"

#include <QtWidgets/QLineEdit>

FeedDetailView::FeedDetailView(quint64 feed, QWidget* parent) : QWidget(parent), feed_(feed)
{
    setObjectName(QStringLiteral("FeedDetailView"));
    setAutoFillBackground(true);
    searchEdit_ = new QLineEdit(this);
    searchEdit_->setObjectName(QStringLiteral("searchEdit_"));
    // The search edit is created hidden, and ShowSearch and CloseSearch only record; they never
    // show or hide it.
    searchEdit_->hide();
}

void FeedDetailView::SetShownPost(quint64 feedGroup, quint64 team)
{
    feedGroup_ = feedGroup;
    team_ = team;
}

void FeedDetailView::ReloadFeed(bool clear)
{
    recorder_.Record(QStringLiteral("ReloadFeed:%1,%2").arg(feed_).arg(int(clear)));
}

bool FeedDetailView::ConfirmLeave()
{
    recorder_.Record(QStringLiteral("ConfirmLeave"));
    // Returns what SetLeaveAnswer scripted, which is true unless changed, so callers can be tested
    // with both answers.
    return leaveAnswer_;
}

void FeedDetailView::ShowSearch()
{
    recorder_.Record(QStringLiteral("ShowSearch"));
}

void FeedDetailView::CloseSearch()
{
    recorder_.Record(QStringLiteral("CloseSearch"));
}

bool FeedDetailView::CloseTagPopup()
{
    recorder_.Record(QStringLiteral("CloseTagPopup"));
    // Always reports that no tag popup was open to close.
    return false;
}

void FeedDetailView::SetGroupName(const QString& name)
{
    recorder_.Record(QStringLiteral("SetGroupName:") + name);
}

void FeedDetailView::OnPrevButtonClicked()
{
    recorder_.Record(QStringLiteral("OnPrevButtonClicked"));
}

void FeedDetailView::OnEventAddReply(quint64 reply, bool scroll)
{
    recorder_.Record(QStringLiteral("OnEventAddReply:%1,%2").arg(reply).arg(int(scroll)));
}

void FeedDetailView::EventDeleteReply(quint64 reply)
{
    recorder_.Record(QStringLiteral("EventDeleteReply:%1").arg(reply));
}

void FeedDetailView::EventNewLike(quint64 user)
{
    // The like events record only the user id; the reply variants put the reply id first.
    recorder_.Record(QStringLiteral("EventNewLike:%1").arg(user));
}

void FeedDetailView::EventCancelLike(quint64 user)
{
    recorder_.Record(QStringLiteral("EventCancelLike:%1").arg(user));
}

void FeedDetailView::EventNewLikeReply(quint64 reply, quint64 user)
{
    recorder_.Record(QStringLiteral("EventNewLikeReply:%1,%2").arg(reply).arg(user));
}

void FeedDetailView::EventCancelLikeReply(quint64 reply, quint64 user)
{
    recorder_.Record(QStringLiteral("EventCancelLikeReply:%1,%2").arg(reply).arg(user));
}

void FeedDetailView::OnScrollToWidget(QWidget* widget)
{
    // A null widget is recorded with an empty name, as "OnScrollToWidget:".
    recorder_.Record(QStringLiteral("OnScrollToWidget:%1").arg(widget ? widget->objectName() : QString()));
}
