// Posts, replies and likes of the edge server, answered from the data set's "posts" and
// "replies". A post: {"feed", "feedgroup", "team", "user", "type", "content", "len", "created",
// "push", "tagfeeds", "tagusers", "likes", "reads", "watchers", "files"}; likes and reads hold user
// ids or {"user", "created"}; "files" holds ids of the "files" section. A reply: {"reply", "feed",
// "parent", "user", "content", "len", "created", "likes", "tagfeeds", "tagusers", "files"}.

#include "localservice/RouteHelpers.h"
#include "localservice/Routes.h"

#include <algorithm>

using namespace RouteHelpers;

namespace
{
// Keys of the data set's arrays: "posts" holds the posts and "replies" holds the replies of every
// post together, each reply naming its post in "feed".
const QString kPosts = QStringLiteral("posts");
const QString kReplies = QStringLiteral("replies");

// The service's JSON gives flags as 0 or 1, not as booleans. The post JSON and the counters (media
// files, matching replies) add these values up.
int Flag(bool on)
{
    return on ? 1 : 0;
}

// Likes and reads as {"user", "created"} objects.
QJsonArray People(const QJsonValue& list)
{
    // Stored entries are either bare ids or objects. A bare id such as 42 becomes {"user": 42,
    // "created": 0}, so readers always see the object form, and objects are kept exactly as
    // stored.
    QJsonArray people;
    for (const QJsonValue& value : list.toArray()) {
        if (value.isObject())
            people.append(value);
        else
            people.append(QJsonObject{{QStringLiteral("user"), value}, {QStringLiteral("created"), 0}});
    }
    return people;
}

QJsonArray Without(const QJsonValue& list, quint64 user)
{
    // Works on the normalised form from People, so the list it returns holds only objects, even
    // where the stored list held bare ids. That is how a like change rewrites old bare-id lists.
    QJsonArray kept;
    for (const QJsonValue& value : People(list)) {
        if (Id(value.toObject().value(QStringLiteral("user"))) != user)
            kept.append(value);
    }
    return kept;
}

QString GroupName(ServiceState& state, const QJsonValue& feedgroup)
{
    // An unknown group, or a group with no "name", gives an empty string, so the post JSON always
    // carries "groupname".
    return state.Find(QStringLiteral("feedgroups"), feedgroup, QStringLiteral("feedgroup"))
        .value(QStringLiteral("name"))
        .toString();
}

QJsonObject ReplyJson(ServiceState& state, const QJsonObject& reply, quint64 me, const QString& keyword)
{
    // "removable" is 1 only for the reply's author. "likecount" counts the stored likes whatever
    // their form. "files" is expanded from ids to file objects, and ids missing from "files" are
    // dropped.
    QJsonObject o{{QStringLiteral("reply"), reply.value(QStringLiteral("reply"))},
                  {QStringLiteral("parent"), reply.value(QStringLiteral("parent"))},
                  {QStringLiteral("user"), reply.value(QStringLiteral("user"))},
                  {QStringLiteral("len"), reply.value(QStringLiteral("len"))},
                  {QStringLiteral("content"), reply.value(QStringLiteral("content"))},
                  {QStringLiteral("removable"), Flag(Id(reply.value(QStringLiteral("user"))) == me)},
                  {QStringLiteral("liked"), Flag(Contains(reply.value(QStringLiteral("likes")), me))},
                  {QStringLiteral("likecount"), reply.value(QStringLiteral("likes")).toArray().size()},
                  {QStringLiteral("tagfeeds"), reply.value(QStringLiteral("tagfeeds")).toString()},
                  {QStringLiteral("tagusers"), reply.value(QStringLiteral("tagusers")).toString()},
                  {QStringLiteral("created"), reply.value(QStringLiteral("created"))},
                  {QStringLiteral("files"), FileObjects(state, reply.value(QStringLiteral("files")))}};
    // Only a keyword search adds "contain". For example, keyword "Hi" on the content "oh hi there"
    // gives 1, because the match ignores case.
    if (!keyword.isEmpty())
        o.insert(QStringLiteral("contain"),
                 Flag(reply.value(QStringLiteral("content")).toString().contains(keyword, Qt::CaseInsensitive)));
    return o;
}

QJsonObject PostJson(ServiceState& state, const QJsonObject& post, quint64 me)
{
    // The file objects are built once and serve three things: "files", "filecount" and the media
    // count.
    const QJsonArray files = FileObjects(state, post.value(QStringLiteral("files")));
    // Counts the files whose type is "image" or "video". For example, an image, a pdf and a video
    // give 2.
    int media = 0;
    for (const QJsonValue& file : files) {
        const QString type = file.toObject().value(QStringLiteral("type")).toString();
        media += Flag(type == QLatin1String("image") || type == QLatin1String("video"));
    }
    // "replycount" is found by scanning every reply of the post. "watch" and "liked" are relative
    // to the caller (`me`), so the same post answers differently for each user.
    return QJsonObject{
        {QStringLiteral("feed"), post.value(QStringLiteral("feed"))},
        {QStringLiteral("type"), post.value(QStringLiteral("type"))},
        {QStringLiteral("user"), post.value(QStringLiteral("user"))},
        {QStringLiteral("push"), Flag(post.value(QStringLiteral("push")).toBool())},
        {QStringLiteral("len"), post.value(QStringLiteral("len"))},
        {QStringLiteral("content"), post.value(QStringLiteral("content"))},
        {QStringLiteral("removable"), Flag(Id(post.value(QStringLiteral("user"))) == me)},
        {QStringLiteral("watch"), Flag(Contains(post.value(QStringLiteral("watchers")), me))},
        {QStringLiteral("liked"), Flag(Contains(post.value(QStringLiteral("likes")), me))},
        {QStringLiteral("tagfeeds"), post.value(QStringLiteral("tagfeeds")).toString()},
        {QStringLiteral("tagusers"), post.value(QStringLiteral("tagusers")).toString()},
        {QStringLiteral("replycount"),
         state.FindAll(kReplies, QStringLiteral("feed"), post.value(QStringLiteral("feed"))).size()},
        {QStringLiteral("likecount"), post.value(QStringLiteral("likes")).toArray().size()},
        {QStringLiteral("filecount"), files.size()},
        {QStringLiteral("mediacount"), media},
        {QStringLiteral("feedgroup"), post.value(QStringLiteral("feedgroup"))},
        {QStringLiteral("groupname"), GroupName(state, post.value(QStringLiteral("feedgroup")))},
        {QStringLiteral("team"), post.value(QStringLiteral("team"))},
        {QStringLiteral("created"), post.value(QStringLiteral("created"))},
        {QStringLiteral("files"), files}};
}

// A page of a list ordered by `key`: direction 0 the newest, 1 older than the anchor, 2 newer;
// the page is always newest first.
QJsonArray Page(QJsonArray items, const QString& key, int limit, int direction, quint64 anchor)
{
    // Drops the items on the anchor's wrong side before sorting. Any direction other than 1 or 2
    // keeps everything, just as 0 does.
    QVector<QJsonObject> sorted;
    for (const QJsonValue& item : items) {
        const quint64 id = Id(item.toObject().value(key));
        if ((direction == 1 && id >= anchor) || (direction == 2 && id <= anchor))
            continue;
        sorted.append(item.toObject());
    }
    // Sorts by id, largest first, and reads ids through Id so that ids above 2^53 still compare
    // exactly.
    std::sort(sorted.begin(), sorted.end(),
              [&key](const QJsonObject& a, const QJsonObject& b) { return Id(a.value(key)) > Id(b.value(key)); });
    // Newer pages need the items closest to the anchor, and these sit at the end of the
    // newest-first list. For example, ids 5..10 with anchor 4 and limit 2 sort as 10,9,8,7,6,5,
    // and mid(4) keeps 6,5. Direction 1 with anchor 8 and limit 2 keeps 7,6. A limit of 0 or less
    // means no cap.
    if (direction == 2 && limit > 0 && sorted.size() > limit)
        sorted = sorted.mid(sorted.size() - limit);  // the ones right after the anchor
    else if (limit > 0 && sorted.size() > limit)
        sorted.resize(limit);
    QJsonArray page;
    for (const QJsonObject& item : qAsConst(sorted))
        page.append(item);
    return page;
}

// Applies a change to one element of an array; false when there is none with that id.
bool Change(ServiceState& state, const QString& arrayKey, const QString& field, quint64 id,
            const std::function<void(QJsonObject&)>& change)
{
    // Runs inside one Update, so finding the element and writing it back happen under the state's
    // own locking.
    bool found = false;
    state.Update([&](QJsonObject& data) {
        QJsonArray items = data.value(arrayKey).toArray();
        for (int i = 0; i < items.size(); ++i) {
            QJsonObject item = items.at(i).toObject();
            // Ids are compared through Id, so a stored number and a digit string of the same value
            // match.
            if (Id(item.value(field)) != id)
                continue;
            change(item);
            // QJsonArray hands out copies, so the changed object must be put back, and the array
            // must be put back into the data as well.
            items.replace(i, item);
            found = true;
            // Only the first element with that id is changed.
            break;
        }
        // The array is written back even when nothing matched. For an unknown key this stores an
        // empty array.
        data.insert(arrayKey, items);
    });
    return found;
}

void SetText(QJsonObject& item, const QJsonObject& body)
{
    // A missing "content" gives an empty string and "len" 0.
    const QString content = body.value(QStringLiteral("content")).toString();
    item.insert(QStringLiteral("content"), content);
    // "len" is measured in code points, not UTF-16 units. For example, "a😀" gives 2, though its
    // QString size is 3.
    item.insert(QStringLiteral("len"), CodePoints(content));
    // Tag lists arrive as JSON arrays and are stored as "|"-joined digit text. For example, [12,
    // 34] becomes "12|34".
    item.insert(QStringLiteral("tagusers"), IdText(body.value(QStringLiteral("tagusers"))));
    item.insert(QStringLiteral("tagfeeds"), IdText(body.value(QStringLiteral("tagfeeds"))));
}

// The "feed" payload of a post's server event; "inform" and "watch" are the receiver's own.
QJsonObject FeedEvent(const QJsonObject& post, quint64 reply, quint64 user, bool inform, bool watch)
{
    // `reply` is 0 for events about the post itself. `user` is the person who acted, not the
    // receiver.
    return QJsonObject{{QStringLiteral("team"), post.value(QStringLiteral("team"))},
                       {QStringLiteral("feedgroup"), post.value(QStringLiteral("feedgroup"))},
                       {QStringLiteral("feed"), post.value(QStringLiteral("feed"))},
                       {QStringLiteral("reply"), qint64(reply)},
                       {QStringLiteral("user"), qint64(user)},
                       {QStringLiteral("push"), Flag(post.value(QStringLiteral("push")).toBool())},
                       {QStringLiteral("inform"), Flag(inform)},
                       {QStringLiteral("watch"), Flag(watch)}};
}

QList<quint64> GroupMembers(ServiceState& state, const QJsonValue& feedgroup)
{
    // Missing groups or members give an empty list. Members may be stored as ids or as objects
    // with a "user".
    return Users(state.Find(QStringLiteral("feedgroups"), feedgroup, QStringLiteral("feedgroup")).value(QStringLiteral("users")));
}

// A reply reaches the group and the post's author; the author and the earlier repliers are
// informed, the post's watchers see it as watched.
void FanOutReply(ServiceState& state, const QJsonObject& post, quint64 reply, quint64 me)
{
    // The author is added both to the receivers and to the people who are informed, so the author
    // hears about a reply even when not a group member.
    const quint64 author = Id(post.value(QStringLiteral("user")));
    // Reads the replies that are stored at this point. The POST route fans out before it appends
    // the new reply, so this list holds only the earlier repliers.
    QList<quint64> talking = Users(state.FindAll(kReplies, QStringLiteral("feed"), post.value(QStringLiteral("feed"))));
    talking.append(author);
    // FanOut adds the replier as the actor and sends each account only once. The payload is worked
    // out per receiver: the replier never counts as informed, even on their own post.
    FanOut(state, QStringLiteral("feed.reply"), GroupMembers(state, post.value(QStringLiteral("feedgroup"))) << author, me,
           [&](quint64 user) {
               return FeedEvent(post, reply, me, user != me && talking.contains(user),
                                Contains(post.value(QStringLiteral("watchers")), user));
           });
}

// A post's change reaches the group's members (and the actor's other sessions).
void FanOutToGroup(ServiceState& state, const char* type, const QJsonObject& post, quint64 reply, quint64 me)
{
    // Unlike a reply, this does not add the post's author beyond the group's members. "inform" is
    // always 0 here.
    FanOut(state, QLatin1String(type), GroupMembers(state, post.value(QStringLiteral("feedgroup"))), me,
           [&](quint64 user) {
               return FeedEvent(post, reply, me, false, Contains(post.value(QStringLiteral("watchers")), user));
           });
}

// A mention reaches the mentioned people only (never the writer).
// The longest post body the service takes, in code points.
constexpr int kMaxPostCodePoints = 65536;

// A group whose write right is for administrators (settings "write" 1) takes posts from them only.
bool MayWrite(const QJsonObject& group, quint64 user)
{
    // A missing setting reads as 2, so any user may write to a group without settings.
    if (group.value(QStringLiteral("settings")).toObject().value(QStringLiteral("write")).toInt(2) == 2)
        return true;
    // A group without an "admins" list falls back to its owner alone.
    const QJsonArray admins = group.contains(QLatin1String("admins")) ? group.value(QLatin1String("admins")).toArray()
                                                                       : QJsonArray{group.value(QLatin1String("owner"))};
    for (const QJsonValue& admin : admins) {
        if (Id(admin) == user)
            return true;
    }
    return false;
}

void FanOutTags(ServiceState& state, const char* type, const QJsonObject& post, const QJsonValue& tagged,
                quint64 reply, quint64 me)
{
    // A writer who tags themselves is removed here. Passing actor 0 keeps FanOut from adding the
    // writer back, so only the tagged people hear of it.
    QList<quint64> users = Users(tagged);
    users.removeAll(me);
    FanOut(state, QLatin1String(type), users, 0, [&](quint64 user) {
        // Each tagged person is always informed, and "watch" reflects their own watching of the
        // post.
        return FeedEvent(post, reply, me, true, Contains(post.value(QStringLiteral("watchers")), user));
    });
}

// Every member but the writer has one more new post in the group and is told the count.
void FanOutNewPostCounts(ServiceState& state, const QJsonObject& group, quint64 me)
{
    // The counts are raised in the stored group, not in the copy passed in, so concurrent posts
    // each add one. For example, a member at 3 moves to 4.
    const quint64 id = Id(group.value(QStringLiteral("feedgroup")));
    QJsonObject counts;
    Change(state, QStringLiteral("feedgroups"), QStringLiteral("feedgroup"), id, [&](QJsonObject& stored) {
        // `counts` keeps the updated map for the events below. If the group is no longer stored,
        // the lambda never runs and `counts` stays empty.
        counts = stored.value(QStringLiteral("newfeeds")).toObject();
        for (const quint64 user : Users(stored.value(QStringLiteral("users")))) {
            if (user != me)
                counts.insert(QString::number(user), counts.value(QString::number(user)).toInt() + 1);
        }
        stored.insert(QStringLiteral("newfeeds"), counts);
    });
    // The receivers are taken from the group as the caller read it, while the counts come from the
    // stored group.
    for (const quint64 user : Users(group.value(QStringLiteral("users")))) {
        if (user == me)
            continue;
        // Goes straight to PushEventToUser rather than FanOut, so the writer is not told, and each
        // member gets their own count.
        state.PushEventToUser(user, QJsonObject{{QStringLiteral("type"), QStringLiteral("feedgroup.newfeed")},
                                                {QStringLiteral("feedgroup"),
                                                 QJsonObject{{QStringLiteral("team"), group.value(QStringLiteral("team"))},
                                                             {QStringLiteral("feedgroup"), qint64(id)},
                                                             {QStringLiteral("newfeed"), counts.value(QString::number(user))}}}});
    }
}

// A like reaches the author of what was liked.
void FanOutLike(ServiceState& state, const char* type, const QJsonObject& post, const QJsonObject& item,
                quint64 reply, quint64 me)
{
    // The author is whoever wrote the liked item, which is the post or a reply.
    const quint64 author = Id(item.value(QStringLiteral("user")));
    FanOut(state, QLatin1String(type), {author}, me, [&](quint64 user) {
        // Only the author is informed, and not when they like their own item. The actor's other
        // sessions get the event uninformed.
        return FeedEvent(post, reply, me, user == author && user != me, false);
    });
}

Response LikeChange(ServiceState& state, const QString& arrayKey, const QString& field, quint64 id, quint64 me,
                    bool like)
{
    // Removing the caller first makes liking idempotent: a second like replaces the first with a
    // fresh time, so nobody is counted twice.
    const bool found = Change(state, arrayKey, field, id, [&](QJsonObject& item) {
        QJsonArray likes = Without(item.value(QStringLiteral("likes")), me);
        if (like)
            likes.append(QJsonObject{{QStringLiteral("user"), QString::number(me).toLongLong()},
                                     {QStringLiteral("created"), Now()}});
        item.insert(QStringLiteral("likes"), likes);
    });
    if (!found)
        return Response::Error(404, "not_found");
    // A like answers 201 with an empty object and an unlike answers 204. An unlike by someone who
    // had not liked still answers 204 while the item exists. The like routes tell success apart by
    // these statuses.
    return like ? Response::Json(QJsonObject(), 201) : Response::Empty(204);
}

Response LikeList(const QJsonObject& item, quint64 me, int limit, int offset)
{
    // "cnt" and "liked" cover the whole list, and only "users" is paged.
    const QJsonArray people = People(item.value(QStringLiteral("likes")));
    QJsonArray page;
    // `offset` skips the entries in their stored order, and a limit of 0 or less returns the rest.
    // For example, 5 likes with limit 2 and offset 3 give the last two.
    for (int i = offset; i < people.size() && (limit <= 0 || page.size() < limit); ++i)
        page.append(people.at(i));
    return Response::Json(QJsonObject{{QStringLiteral("cnt"), people.size()},
                                      {QStringLiteral("liked"), Flag(Contains(people, me))},
                                      {QStringLiteral("users"), page}});
}

// The paths' captures are read in order: for a page, these are the limit, the direction (0, 1 or
// 2, as in Page) and the anchor id.
void RegisterPostRoutes(LocalService& service)
{
    // A page of posts: the news feed lists the posts of the caller's feed groups, "team" and
    // "group" narrow it (a group the caller is not in is refused), "user" lists one author's posts.
    // "filecount" caps the files listed with each post.
    EdgeRoute(service, "GET", "/feeds/([0-9]+)/(-?[0-9]+)/([0-9]+)", [](const Request& r, ServiceState& state, quint64 me) {
        // A group that does not exist has no members, so asking for it answers 403 as well.
        if (r.HasQuery(QStringLiteral("group")) &&
            !GroupMembers(state, QString(r.Query(QStringLiteral("group"))).toLongLong()).contains(me))
            return Response::Error(403, "not_member");
        QJsonArray posts;
        for (const QJsonValue& value : state.Array(kPosts)) {
            const QJsonObject post = value.toObject();
            // A "user" query lists that author's posts in any group. Without it, a post is kept
            // only when the caller belongs to its group.
            bool keep = r.HasQuery(QStringLiteral("user")) ||
                        GroupMembers(state, post.value(QStringLiteral("feedgroup"))).contains(me);
            // Each given filter must match exactly. The query name "group" is compared with the
            // post's "feedgroup" field, while "team" and "user" use fields of the same name.
            for (const char* filter : {"team", "group", "user"}) {
                const QString key = QLatin1String(filter) == QLatin1String("group") ? QStringLiteral("feedgroup")
                                                                                     : QLatin1String(filter);
                if (r.HasQuery(QLatin1String(filter)) &&
                    Id(post.value(key)) != r.Query(QLatin1String(filter)).toULongLong())
                    keep = false;
            }
            if (keep)
                posts.append(post);
        }
        // A missing or 0 "filecount" leaves every file. For example, 2 trims a post's four files
        // to its first two, while "filecount" in the answer still says 4.
        const int fileCount = r.Query(QStringLiteral("filecount")).toInt();
        QJsonArray page;
        const QJsonArray chosen = Page(posts, QStringLiteral("feed"), r.captures.at(0).toInt(),
                                       r.captures.at(1).toInt(), Capture(r, 2));
        for (const QJsonValue& post : chosen) {
            QJsonObject o = PostJson(state, post.toObject(), me);
            QJsonArray files = o.value(QStringLiteral("files")).toArray();
            while (fileCount > 0 && files.size() > fileCount)
                files.removeLast();
            o.insert(QStringLiteral("files"), files);
            page.append(o);
        }
        return Response::Json(QJsonObject{{QStringLiteral("feeds"), page}});
    });
    // The optional second segment is a search word that marks each reply with "contain".
    EdgeRoute(service, "GET", "/feed/([0-9]+)(?:/([^/]+))?", [](const Request& r, ServiceState& state, quint64 me) {
        // The id comes from the path as digits and is looked up as a 64-bit number.
        const QJsonObject post = state.Find(kPosts, QString(r.captures.at(0)).toLongLong(), QStringLiteral("feed"));
        if (post.isEmpty())
            return Response::Error(404, "not_found");
        const QString keyword = r.captures.value(1);
        QJsonObject o = PostJson(state, post, me);
        // The path already names the post, so the single-post answer leaves out its id.
        o.remove(QStringLiteral("feed"));
        // The answer is built before the caller is added as a reader. A first opening therefore
        // shows the reads without the caller, and the next opening shows them included.
        o.insert(QStringLiteral("readcount"), post.value(QStringLiteral("reads")).toArray().size());
        QJsonArray replies;
        for (const QJsonValue& reply : state.FindAll(kReplies, QStringLiteral("feed"), post.value(QStringLiteral("feed"))))
            replies.append(ReplyJson(state, reply.toObject(), me, keyword));
        o.insert(QStringLiteral("replies"), replies);
        o.insert(QStringLiteral("likes"), People(post.value(QStringLiteral("likes"))));
        o.insert(QStringLiteral("reads"), People(post.value(QStringLiteral("reads"))));
        // Opening another's post makes the caller a reader (after the answer, as the service counts it).
        if (Id(post.value(QStringLiteral("user"))) != me && !Contains(People(post.value(QStringLiteral("reads"))), me))
            Change(state, kPosts, QStringLiteral("feed"), Id(post.value(QStringLiteral("feed"))), [&](QJsonObject& item) {
                QJsonArray reads = item.value(QStringLiteral("reads")).toArray();
                reads.append(QJsonObject{{QStringLiteral("user"), qint64(me)}, {QStringLiteral("created"), Now()}});
                item.insert(QStringLiteral("reads"), reads);
            });
        return Response::Json(o);
    });
    EdgeRoute(service, "POST", "/feed/([0-9]+)/(-?[0-9]+)", [](const Request& r, ServiceState& state, quint64 me) {
        // The first capture is the feed group, the second the post's type.
        const QJsonObject group =
            state.Find(QStringLiteral("feedgroups"), QString(r.captures.at(0)).toLongLong(), QStringLiteral("feedgroup"));
        if (group.isEmpty())
            return Response::Error(404, "not_found");
        const QJsonObject body = r.JsonBody();
        const QString content = body.value(QStringLiteral("content")).toString();
        // Content that is only whitespace is refused before any right is checked.
        if (content.trimmed().isEmpty())
            return Response::Error(400, "invalid_content");
        if (!MayWrite(group, me))
            return Response::Error(403, "forbidden");
        // The length is counted in code points, the same way as "len", so 65536 emoji pass even
        // though their QString is twice as long.
        if (content.toUcs4().size() > kMaxPostCodePoints)
            return Response::Error(413, "content_too_long");
        // NextId gives the post's id. Post ids and reply ids are both drawn from it.
        const quint64 id = state.NextId();
        QJsonObject post{{QStringLiteral("feed"), qint64(id)},
                         {QStringLiteral("feedgroup"), group.value(QStringLiteral("feedgroup"))},
                         {QStringLiteral("team"), group.value(QStringLiteral("team"))},
                         {QStringLiteral("user"), qint64(me)},
                         {QStringLiteral("type"), r.captures.at(1).toInt()},
                         {QStringLiteral("created"), Now()},
                         {QStringLiteral("push"), body.value(QStringLiteral("push")).toInt() == 1},
                         {QStringLiteral("files"), body.value(QStringLiteral("ids")).toArray()}};
        SetText(post, body);
        state.Append(kPosts, post);
        // The group's members and the writer's other sessions hear of the new post. Tagged people
        // get a separate, informed event, and members also get their new-post counts.
        FanOut(state, QStringLiteral("feed.feed"), Users(group.value(QStringLiteral("users"))), me,
               FeedEvent(post, 0, me, false, false));
        FanOutTags(state, "feed.tagfeed", post, body.value(QStringLiteral("tagusers")), 0, me);
        FanOutNewPostCounts(state, group, me);
        return Response::Json(QJsonObject{{QStringLiteral("feed"), qint64(id)}});
    });
    EdgeRoute(service, "PUT", "/feed/([0-9]+)/(-?[0-9]+)", [](const Request& r, ServiceState& state, quint64 me) {
        // The first capture is the post's id and the second its new type.
        const QJsonObject body = r.JsonBody();
        // Only the author changes a post.
        const QJsonObject existing = state.Find(kPosts, qint64(Capture(r, 0)), QStringLiteral("feed"));
        // A post that does not exist passes this check and then answers 404, because Change finds
        // nothing.
        if (!existing.isEmpty() && Id(existing.value(QStringLiteral("user"))) != me)
            return Response::Error(403, "forbidden");
        if (body.value(QStringLiteral("content")).toString().toUcs4().size() > kMaxPostCodePoints)
            return Response::Error(413, "content_too_long");
        // Content, tags, type and files are all replaced. Anything missing from the body becomes
        // empty.
        const bool found = Change(state, kPosts, QStringLiteral("feed"), Capture(r, 0), [&](QJsonObject& post) {
            SetText(post, body);
            post.insert(QStringLiteral("type"), r.captures.at(1).toInt());
            post.insert(QStringLiteral("files"), body.value(QStringLiteral("ids")).toArray());
        });
        if (found)
            FanOutToGroup(state, "feed.changefeed", state.Find(kPosts, qint64(Capture(r, 0)), QStringLiteral("feed")), 0, me);
        return found ? Response::Empty(204) : Response::Error(404, "not_found");
    });
    // Only the author deletes a post.
    EdgeRoute(service, "DELETE", "/feed/([0-9]+)", [](const Request& r, ServiceState& state, quint64 me) {
        // Only the post's author passes. Group administrators cannot delete posts, though they can
        // delete replies.
        const qint64 id = QString(r.captures.at(0)).toLongLong();
        const QJsonObject post = state.Find(kPosts, id, QStringLiteral("feed"));
        if (post.isEmpty())
            return Response::Error(404, "not_found");
        if (Id(post.value(QStringLiteral("user"))) != me)
            return Response::Error(403, "permission_denied");
        state.Remove(kPosts, id, QStringLiteral("feed"));
        // Remove takes one reply of the feed per call, so the loop runs until no reply of that
        // post is left.
        while (state.Remove(kReplies, id, QStringLiteral("feed"))) {
        }
        // The fan-out uses the post as it was read before removal, since it is no longer stored.
        FanOutToGroup(state, "feed.removefeed", post, 0, me);
        return Response::Empty(204);
    });
    // The second capture is 1 to watch and 0 to stop.
    EdgeRoute(service, "PUT", "/feed/watch/([0-9]+)/([01])", [](const Request& r, ServiceState& state, quint64 me) {
        const bool found = Change(state, kPosts, QStringLiteral("feed"), Capture(r, 0), [&](QJsonObject& post) {
            // The caller is removed and then added again only when watching. This leaves no
            // duplicates and stores a plain id.
            QJsonArray watchers;
            for (const QJsonValue& user : post.value(QStringLiteral("watchers")).toArray()) {
                if (Id(user) != me)
                    watchers.append(user);
            }
            if (r.captures.at(1) == QLatin1String("1"))
                watchers.append(qint64(me));
            post.insert(QStringLiteral("watchers"), watchers);
        });
        // With no other receivers, FanOut reaches only the caller's own sessions, so their other
        // devices learn the new watch flag.
        if (found)
            FanOut(state, QStringLiteral("feed.watch"), {}, me,
                   FeedEvent(state.Find(kPosts, qint64(Capture(r, 0)), QStringLiteral("feed")), 0, me, false,
                             r.captures.at(1) == QLatin1String("1")));
        return found ? Response::Empty(204) : Response::Error(404, "not_found");
    });
}

void RegisterReplyRoutes(LocalService& service)
{
    // Captures, in order: the post's id, the limit, the direction and the anchor reply id, as in
    // Page.
    EdgeRoute(service, "GET", "/feed/replies/([0-9]+)/(-?[0-9]+)/(-?[0-9]+)/([0-9]+)",
              [](const Request& r, ServiceState& state, quint64 me) {
                  const QJsonArray all = state.FindAll(kReplies, QStringLiteral("feed"), QString(r.captures.at(0)).toLongLong());
                  QJsonArray page;
                  for (const QJsonValue& reply : Page(all, QStringLiteral("reply"), r.captures.at(1).toInt(),
                                                      r.captures.at(2).toInt(), Capture(r, 3)))
                      page.append(ReplyJson(state, reply.toObject(), me, QString()));
                  return Response::Json(QJsonObject{{QStringLiteral("replies"), page}});
              });
    EdgeRoute(service, "GET", "/feed/replies/count/([0-9]+)(?:/([0-9]+))?",
              [](const Request& r, ServiceState& state, quint64) {
                  int count = 0;
                  // With no "parent" query, every reply of the post is counted.
                  const quint64 parent = r.Query(QStringLiteral("parent")).toULongLong();
                  for (const QJsonValue& value : state.FindAll(kReplies, QStringLiteral("feed"), QString(r.captures.at(0)).toLongLong())) {
                      // A top-level reply is its own parent, not one of its answers.
                      const QJsonObject reply = value.toObject();
                      // For example, top-level reply 7 (parent 7) and its answer 9 (parent 7):
                      // parent 7 counts 1 and no parent counts 2.
                      count += Flag(parent == 0 || (Id(reply.value(QStringLiteral("parent"))) == parent &&
                                                    Id(reply.value(QStringLiteral("reply"))) != parent));
                  }
                  return Response::Json(QJsonObject{{QStringLiteral("cnt"), count}});
              });
    EdgeRoute(service, "GET", "/feed/reply/([0-9]+)", [](const Request& r, ServiceState& state, quint64 me) {
        const QJsonObject reply = state.Find(kReplies, QString(r.captures.at(0)).toLongLong(), QStringLiteral("reply"));
        if (reply.isEmpty())
            return Response::Error(404, "not_found");
        QJsonObject o = ReplyJson(state, reply, me, QString());
        // Only the single-reply answer adds "filecount".
        o.insert(QStringLiteral("filecount"), o.value(QStringLiteral("files")).toArray().size());
        return Response::Json(o);
    });
    // Captures: the post's id first, then the reply's.
    EdgeRoute(service, "GET", "/feed/reply/summary/([0-9]+)/([0-9]+)", [](const Request& r, ServiceState& state, quint64 me) {
        const QJsonObject reply = state.Find(kReplies, QString(r.captures.at(1)).toLongLong(), QStringLiteral("reply"));
        const QJsonObject post = state.Find(kPosts, QString(r.captures.at(0)).toLongLong(), QStringLiteral("feed"));
        if (reply.isEmpty() || post.isEmpty())
            return Response::Error(404, "not_found");
        const QJsonObject group = state.Find(QStringLiteral("feedgroups"), post.value(QStringLiteral("feedgroup")),
                                             QStringLiteral("feedgroup"));
        // A top-level reply is its own parent, so "replyuser" is then the reply's own author.
        const QJsonObject parent = state.Find(kReplies, reply.value(QStringLiteral("parent")), QStringLiteral("reply"));
        return Response::Json(QJsonObject{
            {QStringLiteral("user"), reply.value(QStringLiteral("user"))},
            {QStringLiteral("len"), reply.value(QStringLiteral("len"))},
            {QStringLiteral("content"), reply.value(QStringLiteral("content"))},
            {QStringLiteral("joined"), Flag(Contains(group.value(QStringLiteral("users")), me))},
            {QStringLiteral("parent"), reply.value(QStringLiteral("parent"))},
            {QStringLiteral("replyuser"), parent.value(QStringLiteral("user"))},
            {QStringLiteral("feeduser"), post.value(QStringLiteral("user"))},
            {QStringLiteral("feedgroup"), post.value(QStringLiteral("feedgroup"))},
            {QStringLiteral("groupname"), group.value(QStringLiteral("name"))},
            {QStringLiteral("team"), post.value(QStringLiteral("team"))},
            {QStringLiteral("created"), reply.value(QStringLiteral("created"))}});
    });
    EdgeRoute(service, "POST", "/feed/reply/([0-9]+)", [](const Request& r, ServiceState& state, quint64 me) {
        const qint64 feed = QString(r.captures.at(0)).toLongLong();
        const QJsonObject post = state.Find(kPosts, feed, QStringLiteral("feed"));
        if (post.isEmpty())
            return Response::Error(404, "not_found");
        const QJsonObject body = r.JsonBody();
        const qint64 id = qint64(state.NextId());
        // A reply to the post itself is its own parent.
        const qint64 asked = r.Query(QStringLiteral("parent")).toLongLong();
        const qint64 parent = asked != 0 ? asked : id;
        QJsonObject reply{{QStringLiteral("reply"), id},
                          {QStringLiteral("feed"), feed},
                          {QStringLiteral("parent"), parent},
                          {QStringLiteral("user"), qint64(me)},
                          {QStringLiteral("created"), Now()}};
        SetText(reply, body);
        // A reply holds at most one file, taken from the body's "id" text. An empty text leaves
        // "files" empty.
        const QString file = body.value(QStringLiteral("id")).toString();
        reply.insert(QStringLiteral("files"), file.isEmpty() ? QJsonArray() : QJsonArray{file});
        // The fan-out runs before the reply is stored, so FanOutReply's list of repliers holds
        // only the earlier ones.
        FanOutReply(state, post, quint64(id), me);
        FanOutTags(state, "feed.tagreply", post, body.value(QStringLiteral("tagusers")), quint64(id), me);
        state.Append(kReplies, reply);
        return Response::Json(QJsonObject{{QStringLiteral("reply"), id}, {QStringLiteral("parent"), parent}});
    });
    EdgeRoute(service, "PUT", "/feed/reply/([0-9]+)", [](const Request& r, ServiceState& state, quint64) {
        const QJsonObject body = r.JsonBody();
        // The text and the single file are replaced just as on creation. The reply's parent and
        // author stay as they were.
        const bool found = Change(state, kReplies, QStringLiteral("reply"), Capture(r, 0), [&](QJsonObject& reply) {
            SetText(reply, body);
            const QString file = body.value(QStringLiteral("id")).toString();
            reply.insert(QStringLiteral("files"), file.isEmpty() ? QJsonArray() : QJsonArray{file});
        });
        return found ? Response::Empty(204) : Response::Error(404, "not_found");
    });
    EdgeRoute(service, "DELETE", "/feed/reply/([0-9]+)", [](const Request& r, ServiceState& state, quint64 me) {
        const qint64 id = QString(r.captures.at(0)).toLongLong();
        const QJsonObject reply = state.Find(kReplies, id, QStringLiteral("reply"));
        if (reply.isEmpty())
            return Response::Error(404, "not_found");
        // Its author deletes a reply, and so do the administrators of the post's feed group.
        const QJsonObject post = state.Find(kPosts, reply.value(QStringLiteral("feed")), QStringLiteral("feed"));
        const QJsonObject group =
            state.Find(QStringLiteral("feedgroups"), post.value(QStringLiteral("feedgroup")), QStringLiteral("feedgroup"));
        const QJsonValue admins = group.contains(QStringLiteral("admins")) ? group.value(QStringLiteral("admins"))
                                                                           : QJsonArray{group.value(QStringLiteral("owner"))};
        if (Id(reply.value(QStringLiteral("user"))) != me && !Contains(admins, me))
            return Response::Error(403, "permission_denied");
        state.Remove(kReplies, id, QStringLiteral("reply"));
        // The post is looked up by the reply's "feed", and the reply's id goes in the event's
        // "reply".
        FanOutToGroup(state, "feed.removereply", state.Find(kPosts, reply.value(QStringLiteral("feed")), QStringLiteral("feed")),
                      quint64(id), me);
        return Response::Empty(204);
    });
}

void RegisterLikeRoutes(LocalService& service)
{
    // Captures: the post's id, then the page's limit and offset for LikeList.
    EdgeRoute(service, "GET", "/feed/likes/([0-9]+)/(-?[0-9]+)/([0-9]+)", [](const Request& r, ServiceState& state, quint64 me) {
        const QJsonObject post = state.Find(kPosts, QString(r.captures.at(0)).toLongLong(), QStringLiteral("feed"));
        if (post.isEmpty())
            return Response::Error(404, "not_found");
        return LikeList(post, me, r.captures.at(1).toInt(), r.captures.at(2).toInt());
    });
    EdgeRoute(service, "GET", "/feed/reply/likes/([0-9]+)/(-?[0-9]+)/([0-9]+)",
              [](const Request& r, ServiceState& state, quint64 me) {
                  const QJsonObject reply = state.Find(kReplies, QString(r.captures.at(0)).toLongLong(), QStringLiteral("reply"));
                  if (reply.isEmpty())
                      return Response::Error(404, "not_found");
                  return LikeList(reply, me, r.captures.at(1).toInt(), r.captures.at(2).toInt());
              });
    EdgeRoute(service, "POST", "/feed/like/([0-9]+)", [](const Request& r, ServiceState& state, quint64 me) {
        // The post is read after the change, so the event is built from the post as it now stands.
        Response response = LikeChange(state, kPosts, QStringLiteral("feed"), Capture(r, 0), me, true);
        const QJsonObject post = state.Find(kPosts, qint64(Capture(r, 0)), QStringLiteral("feed"));
        // Only a like that was actually stored reaches the author. A missing post answers 404 with
        // no event.
        if (response.status == 201)
            FanOutLike(state, "feed.like", post, post, 0, me);
        return response;
    });
    EdgeRoute(service, "DELETE", "/feed/like/([0-9]+)", [](const Request& r, ServiceState& state, quint64 me) {
        Response response = LikeChange(state, kPosts, QStringLiteral("feed"), Capture(r, 0), me, false);
        const QJsonObject post = state.Find(kPosts, qint64(Capture(r, 0)), QStringLiteral("feed"));
        if (response.status == 204)
            FanOutLike(state, "feed.removelike", post, post, 0, me);
        return response;
    });
    EdgeRoute(service, "POST", "/feed/reply/like/([0-9]+)", [](const Request& r, ServiceState& state, quint64 me) {
        // The reply event carries its post's group and team, and the reply's id in "reply".
        Response response = LikeChange(state, kReplies, QStringLiteral("reply"), Capture(r, 0), me, true);
        const QJsonObject reply = state.Find(kReplies, qint64(Capture(r, 0)), QStringLiteral("reply"));
        if (response.status == 201)
            FanOutLike(state, "feed.likereply", state.Find(kPosts, reply.value(QStringLiteral("feed")), QStringLiteral("feed")),
                       reply, Capture(r, 0), me);
        return response;
    });
    EdgeRoute(service, "DELETE", "/feed/reply/like/([0-9]+)", [](const Request& r, ServiceState& state, quint64 me) {
        return LikeChange(state, kReplies, QStringLiteral("reply"), Capture(r, 0), me, false);
    });
}
}  // namespace

void RegisterFeedRoutes(LocalService& service)
{
    // Posts, replies and likes are registered separately, and the feed family consists of these
    // three groups.
    RegisterPostRoutes(service);
    RegisterReplyRoutes(service);
    RegisterLikeRoutes(service);
}
