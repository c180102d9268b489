/*
 * Makes the reply records, host and list that the reply tests share. Reply and TopLevel build
 * reply_info values with defaults filled in. ReplyHost extends RecordingHost so that analytics
 * events, along with their custom values, land in the same calls list as the other host calls.
 * SetUpList gives a DetailReplyList its host, its post context and a fixed width. Rows and
 * ShownRows read the list back as space-separated reply ids, either every row or only the rows
 * that are not hidden.
 */
#pragma once

// What the reply tests share on top of FeedFixture and ServiceFixture: reply records, a host that
// also records the analytics events with their custom values, and a reply list laid out
// offscreen at a fixed width.

#include "tests/feed/list/FeedFixture.h"
#include "support/ServiceFixture.h"

#include "app/UserConfig.h"

#include "feed/detail/DetailReplyInput.h"
#include "feed/detail/DetailReplyItem.h"
#include "feed/detail/DetailReplyItemWidget.h"
#include "feed/detail/DetailReplyList.h"

namespace ReplyFixture {

using namespace FeedFixture;

inline reply_info Reply(quint64 id, quint64 parent = 0, quint64 user = kAnn, const QString& content = QString())
{
    reply_info reply;
    reply.reply = id;
    // A parent of 0 makes the reply its own parent, so Reply(7) has parent 7. Empty content
    // becomes "reply 7", and len follows the content.
    reply.parent = parent ? parent : id;
    reply.user = user;
    reply.content = content.isEmpty() ? QStringLiteral("reply %1").arg(id) : content;
    reply.len = reply.content.size();
    reply.created = kCreated;
    return reply;
}

inline QVector<reply_info> TopLevel(quint64 from, quint64 to)
{
    QVector<reply_info> replies;
    // The range is inclusive, so TopLevel(1, 3) gives replies 1, 2 and 3, and from greater than to
    // gives none.
    for (quint64 id = from; id <= to; ++id)
        replies << Reply(id);
    return replies;
}

class ReplyHost : public RecordingHost
{
public:
    void SendAnalyticsEventWith(const QString& category, const QString& action, const QString& label,
                                const QVariantMap& custom) override
    {
        QStringList values;
        // QVariantMap iterates in key order, so the custom values always appear sorted, for
        // example {a=1,b=2}.
        for (auto it = custom.begin(); it != custom.end(); ++it)
            values << it.key() + QLatin1Char('=') + it.value().toString();
        calls << QStringLiteral("SendAnalyticsEvent:%1,%2,%3{%4}").arg(category, action, label, values.join(QLatin1Char(',')));
    }
    // Lets a test choose the answer to CanUseDocumentStore, which is false unless the test sets
    // documentStore.
    bool CanUseDocumentStore() const override { return documentStore; }
    bool documentStore = false;
};

// The reply ids of the rows, in order.
inline QString Rows(const DetailReplyList& list)
{
    QStringList rows;
    for (int row = 0; row < list.count(); ++row) {
        auto* item = static_cast<DetailReplyItem*>(list.item(row));
        rows << QString::number(item->Reply().reply);
    }
    return rows.join(QLatin1Char(' '));
}

// The ids of the shown rows.
inline QString ShownRows(const DetailReplyList& list)
{
    QStringList rows;
    for (int row = 0; row < list.count(); ++row) {
        if (!list.isRowHidden(row))
            rows << QString::number(static_cast<DetailReplyItem*>(list.item(row))->Reply().reply);
    }
    return rows.join(QLatin1Char(' '));
}

inline void SetUpList(DetailReplyList& list, FeedHost* host, int width = 500)
{
    list.setFrameShape(QFrame::NoFrame);
    list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list.setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    list.SetHost(host);
    list.SetPostContext(kTeam, 70, QStringLiteral("Design"), 826);
    list.setFixedHeight(0);
    // The width is set by both resize and the minimum width, so every row is laid out at the given
    // width.
    list.resize(width, 0);
    list.setMinimumWidth(width);
    list.show();
}

}  // namespace ReplyFixture
