#pragma once

// A window of its own with the whole text of one chat message, read-only: the full text of a
// message the service delivered cut, or (in debug mode) a message's extras. Mentions and post
// numbers read bold blue, web addresses are links, emoji are small pictures. Resting on a post
// number shows the post's summary as a tooltip (one summary kept, one request at a time); a click
// on it opens the post in the feed tab; a click on a link opens it under the chat link policy.
// The opener (MsgListView) makes it without parent and deleted on close, and closes it with
// itself. Other people's text is shown as plain text, in the body and in the tooltips alike.

#include "app/TagRange.h"

#include <QtCore/QPoint>
#include <QtCore/QString>
#include <QtCore/QUrl>
#include <QtWidgets/QDialog>

class ContentsBrowser;
class Holvikapi;
class QShowEvent;
class QVBoxLayout;
struct get_feed_summary_Ret;

class LongMsgView : public QDialog
{
    Q_OBJECT

public:
    explicit LongMsgView(QWidget* parent = nullptr);
    ~LongMsgView() override;

    // Called once, right after construction. created: seconds since 1970.
    void SetMessage(const QString& roomName, const QString& text, quint64 msgId, quint64 created);
    quint64 MessageId() const { return msgId_; }

public slots:
    void OnContentsAnchorClicked(const QUrl& link);
    void OnTagClicked(TagRange tag);
    void OnTagOver(QPoint pt, TagRange tag);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnFeedSummary(const get_feed_summary_Ret& ret);
    // Shows the text, escaped, at a point of this window.
    void ShowSummary(const QPoint& at, const QString& text);

    QVBoxLayout* verticalLayout_;
    ContentsBrowser* textEdit_;
    quint64 msgId_ = 0;
    bool shown_ = false;
    Holvikapi* api_;
    quint64 summaryFeed_ = 0;
    QString summaryText_;
    bool summaryPending_ = false;
};
