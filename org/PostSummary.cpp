/*
 * Turns one summary answer into tooltip text. Results 403 and 404 get fixed translated messages,
 * and other non-zero results an empty text. Success gives the post number, the author and
 * department looked up in TeamPool, and the summary.
 */
#include "org/PostSummary.h"

#include "api/FeedCallRecords.h"
#include "api/UserRecords.h"
#include "org/TeamPool.h"

#include <QtCore/QCoreApplication>

namespace PostSummary {

QString Text(const get_feed_summary_Ret& ret, bool* keep, const char* context)
{
    *keep = ret.http_result == 0 || ret.http_result == 404;
    if (ret.http_result == 403)
        return QCoreApplication::translate(context, "You do not have permission.");
    if (ret.http_result == 404)
        return QCoreApplication::translate(context, "the post was deleted.");
    if (ret.http_result != 0)
        return QString();
    QString name;
    QString department;
    // Organization 0 picks the author's only or primary entry. For feed 42 by an author in Sales
    // with a cut summary, the text is "#42 name(Sales) : text...".
    if (const user_info* author = TeamPool::GetUser(ret.team, ret.user, 0)) {
        name = author->name;
        department = author->department.name;
    }
    return QStringLiteral("#%1 %2%3 : %4%5")
        .arg(QString::number(ret.arg.feed), name, department.isEmpty() ? QString() : QStringLiteral("(%1)").arg(department),
             ret.content, ret.cut ? QStringLiteral("...") : QString());
}

}  // namespace PostSummary
