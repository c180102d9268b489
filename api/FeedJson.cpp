/*
 * Builds feeds_info, reply_info and people_info records from service JSON objects, reading every
 * value through JsonRead. A post's or reply's "files" array goes to FileJson::ReadArray with a
 * context file_info already holding the owner's feed group, feed and, for replies, reply id. Files
 * therefore start with those ids. The two reply readers reset the record first; ReadPost does not.
 * Encode produces the percent-encoded text used in paths and queries.
 */
#include "api/FeedJson.h"

#include "api/FileJson.h"
#include "api/JsonRead.h"

#include <QtCore/QJsonArray>
#include <QtCore/QUrl>

namespace FeedJson
{
void ReadPost(const QJsonObject& o, feeds_info& post, bool single)
{
    using namespace JsonRead;
    if (!single)
        post.feed = U64(o.value(QLatin1String("feed")));
    post.type = Int(o.value(QLatin1String("type")));
    post.user = U64(o.value(QLatin1String("user")));
    post.push = EqualsOne(o.value(QLatin1String("push")));
    post.len = Int(o.value(QLatin1String("len")));
    post.content = Text(o.value(QLatin1String("content")));
    // Must follow the reads of content and len, since the comparison needs both.
    post.cut = IsCut(post.content, post.len);
    post.removable = EqualsOne(o.value(QLatin1String("removable")));
    post.watch = EqualsOne(o.value(QLatin1String("watch")));
    post.liked = EqualsOne(o.value(QLatin1String("liked")));
    post.tagfeeds = Text(o.value(QLatin1String("tagfeeds")));
    post.tagusers = Text(o.value(QLatin1String("tagusers")));
    post.replycount = Int(o.value(QLatin1String("replycount")));
    if (single)
        post.readcount = Int(o.value(QLatin1String("readcount")));
    post.likecount = Int(o.value(QLatin1String("likecount")));
    post.filecount = Int(o.value(QLatin1String("filecount")));
    post.mediacount = Int(o.value(QLatin1String("mediacount")));
    post.feedgroup = U64(o.value(QLatin1String("feedgroup")));
    post.groupname = Text(o.value(QLatin1String("groupname")));
    post.team = U64(o.value(QLatin1String("team")));
    post.created = U64(o.value(QLatin1String("created")));
    // Built after feed and feedgroup are set, so each file copied from this context starts with
    // the post's ids.
    file_info context;
    context.feed = post.feed;
    context.feedgroup = post.feedgroup;
    post.files = FileJson::ReadArray(o.value(QLatin1String("files")), context, FileJson::kCommon);
}

// Shared by both reply readers so len, content and cut are always read together and in this order.
static void ReadReplyText(const QJsonObject& o, reply_info& reply)
{
    reply.len = JsonRead::Int(o.value(QLatin1String("len")));
    reply.content = JsonRead::Text(o.value(QLatin1String("content")));
    reply.cut = JsonRead::IsCut(reply.content, reply.len);
}

void ReadReply(const QJsonObject& o, reply_info& reply, quint64 feedgroup, quint64 feed)
{
    using namespace JsonRead;
    // Clearing first means keys absent from this object cannot leave values from an earlier reply
    // in a reused record.
    reply.Clear();
    reply.reply = U64(o.value(QLatin1String("reply")));
    reply.parent = U64(o.value(QLatin1String("parent")));
    reply.user = U64(o.value(QLatin1String("user")));
    ReadReplyText(o, reply);
    reply.removable = EqualsOne(o.value(QLatin1String("removable")));
    reply.contain = EqualsOne(o.value(QLatin1String("contain")));
    reply.liked = EqualsOne(o.value(QLatin1String("liked")));
    reply.likecount = Int(o.value(QLatin1String("likecount")));
    reply.tagfeeds = Text(o.value(QLatin1String("tagfeeds")));
    reply.tagusers = Text(o.value(QLatin1String("tagusers")));
    reply.created = U64(o.value(QLatin1String("created")));
    file_info context;
    context.feedgroup = feedgroup;
    context.feed = feed;
    // Uses the id read a few lines above, so every file of the reply is stamped with its own reply
    // id.
    context.reply = reply.reply;
    reply.files = FileJson::ReadArray(o.value(QLatin1String("files")), context, FileJson::kCommon);
}

void ReadListedReply(const QJsonObject& o, reply_info& reply)
{
    using namespace JsonRead;
    // A listed reply never reads parent, contain, liked, likecount or files. Those stay at the
    // cleared defaults.
    reply.Clear();
    reply.reply = U64(o.value(QLatin1String("reply")));
    reply.user = U64(o.value(QLatin1String("user")));
    ReadReplyText(o, reply);
    reply.removable = EqualsOne(o.value(QLatin1String("removable")));
    reply.tagfeeds = Text(o.value(QLatin1String("tagfeeds")));
    reply.tagusers = Text(o.value(QLatin1String("tagusers")));
    reply.created = U64(o.value(QLatin1String("created")));
}

// A value that is not an array yields an empty vector. Each element yields exactly one entry, in
// array order, even when it is not an object.
QVector<people_info> ReadPeople(const QJsonValue& array)
{
    QVector<people_info> people;
    const QJsonArray elements = array.toArray();
    people.reserve(elements.size());
    for (const QJsonValue& element : elements) {
        const QJsonObject o = element.toObject();
        people_info person;
        person.user = JsonRead::U64(o.value(QLatin1String("user")));
        person.created = JsonRead::U64(o.value(QLatin1String("created")));
        people.append(person);
    }
    return people;
}

QString Encode(const QString& text)
{
    // The text is encoded as UTF-8 with only A-Z, a-z, 0-9, '-', '.', '_' and '~' left as is. For
    // example, "a b/ö" becomes "a%20b%2F%C3%B6", which is pure ASCII, so fromLatin1 loses nothing.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}
}  // namespace FeedJson
