// The local service's server events, seen through the library: a change made by one account
// reaches the polls of every other account it concerns and the acting account's own, with the
// keys the event reader takes, and nobody else's.

#include "tests/support/ServiceFixture.h"

#include "localservice/FeedGroupGenerator.h"
#include "localservice/OrgGenerator.h"

#include "api/EventRecords.h"
#include "api/FeedCallRecords.h"
#include "api/FeedGroupRecords.h"
#include "api/MessageRecords.h"
#include "api/NoteRecords.h"
#include "api/StorageRecords.h"

#include <QtCore/QMap>
#include <QtCore/QSet>

#include <algorithm>

using R = get_events_Ret;

namespace {

const quint64 kMina = 101;   // in room 502 with Aiko, in room 503, in feed group 701
const quint64 kJonas = 102;  // not in room 502
const quint64 kAiko = 103;
const quint64 kKim = 107;    // in room 503 and feed group 701
const quint64 kSofia = 106;  // in room 530 with the helper bot, whose question is the newest message
const quint64 kBot = 112;
const quint64 kWei = 105;    // second administrator of feed group 701
const quint64 kEmma = 109;   // may not create feed groups
const quint64 kRoom = 502;

// One poll as `user`'s session; the service answers at once when events wait, else soon.
struct Polled
{
    // Event type names in the order the service returned them. Tests compare whole lists, so an
    // extra, missing or reordered event fails them.
    QStringList types;
    // Each event is also copied into whichever of these three lists its dynamic type matches; the
    // checks are independent, and an event of another type appears only in types.
    QVector<R::Event_Chat> chats;
    QVector<R::Event_Note> notes;
    QVector<R::Event_Feed> feeds;
};

// Turns an event type into the dotted name the tests compare. An unlisted type becomes its number,
// so an unexpected event still shows in a failed comparison instead of vanishing.
QString TypeName(int type)
{
    switch (type) {
    case R::et_chat_message: return QStringLiteral("chat.message");
    case R::et_chat_room: return QStringLiteral("chat.room");
    case R::et_feed_feed: return QStringLiteral("feed.feed");
    case R::et_feed_reply: return QStringLiteral("feed.reply");
    case R::et_feed_like: return QStringLiteral("feed.like");
    case R::et_feed_tagfeed: return QStringLiteral("feed.tagfeed");
    case R::et_feed_tagreply: return QStringLiteral("feed.tagreply");
    case R::et_feed_removefeed: return QStringLiteral("feed.removefeed");
    case R::et_feed_removereply: return QStringLiteral("feed.removereply");
    case R::et_feed_removelike: return QStringLiteral("feed.removelike");
    case R::et_feed_changefeed: return QStringLiteral("feed.changefeed");
    case R::et_feed_watch: return QStringLiteral("feed.watch");
    case R::et_feedgroup_join: return QStringLiteral("feedgroup.join");
    case R::et_feedgroup_detach: return QStringLiteral("feedgroup.detach");
    case R::et_feedgroup_config: return QStringLiteral("feedgroup.config");
    case R::et_feedgroup_newfeed: return QStringLiteral("feedgroup.newfeed");
    case R::et_note_note: return QStringLiteral("note.note");
    case R::et_note_read: return QStringLiteral("note.read");
    default: return QString::number(type);
    }
}

}  // namespace

// Each test function runs against the one LocalService started in initTestCase; init resets its
// data and reissues the tokens before every function and data row, so queued events and settings
// from one test do not reach the next.
class TestEventFanOut : public QObject
{
    Q_OBJECT

    LocalService service_;
    // Filled in init for the seven fixed accounts; generatedGroupsAtSize adds the generated user.
    // kBot never gets a token and acts only through the service.
    QMap<quint64, ServiceState::Token> tokens_;

    // Points the library's process-wide access, refresh and token-type settings at `user`'s issued
    // token, so every later call acts as that user. Poll calls this too, which is why tests call
    // As again before acting after a poll. tokens_[user] inserts a default-constructed token for a
    // user that was never issued one.
    void As(quint64 user)
    {
        const ServiceState::Token& token = tokens_[user];
        Holvikapi::SetAccessToken(token.accessToken);
        Holvikapi::SetRefreshToken(token.refreshToken);
        Holvikapi::SetTokenType(token.tokenType);
    }

    // The tests rely on a poll taking the events it returns: many Poll calls whose result is
    // ignored only empty a user's queue so that the next check sees just the events of the next
    // step.
    Polled Poll(quint64 user)
    {
        As(user);
        Holvikapi api;
        R ret;
        Polled polled;
        // A failed call returns an empty Polled, so an empty types list stands both for "no
        // events" and for a failed call.
        if (!api.get_events(get_events_Arg(), ret))
            return polled;
        // ret owns the event objects; the loop copies what it keeps before ret goes out of scope.
        // qAsConst keeps the range-for from detaching the container.
        for (const R::Event* e : qAsConst(ret.events)) {
            polled.types << TypeName(e->type);
            if (const auto* chat = dynamic_cast<const R::Event_Chat*>(e))
                polled.chats.append(*chat);
            if (const auto* note = dynamic_cast<const R::Event_Note*>(e))
                polled.notes.append(*note);
            if (const auto* feed = dynamic_cast<const R::Event_Feed*>(e))
                polled.feeds.append(*feed);
        }
        return polled;
    }

private slots:
    void initTestCase() { QVERIFY2(StartService(service_), qPrintable(service_.ErrorString())); }

    // The 150 ms hold makes a poll with nothing waiting return quickly, so tests that expect
    // nothing do not stall.
    void init()
    {
        QVERIFY(ResetService(service_));
        // A poll with nothing to take answers 204 soon.
        service_.State().SetValue(QStringLiteral("lp_hold_ms"), 150);
        tokens_.clear();
        // kBot is left out: the tests only act for the bot through the service's own bot call.
        for (const quint64 user : {kMina, kJonas, kAiko, kKim, kSofia, kWei, kEmma})
            tokens_.insert(user, service_.State().IssueToken(user));
    }

    void cleanupTestCase() { service_.Stop(); }

    // Mina sends in room 502. Aiko, as a member, and Mina, as the sender, each get exactly one
    // chat.message carrying the room, the message id, the sender and team 1. Jonas, outside the
    // room, gets nothing.
    void messageReachesTheMembersAndTheSender()
    {
        As(kMina);
        post_message_Arg arg;
        arg.room = kRoom;
        arg.type = 1;
        arg.content = QStringLiteral("Lunch?");
        const post_message_Ret sent = CallOnce<post_message_Ret>(&Holvikapi::post_message, arg);
        QCOMPARE(sent.http_result, 0);
        QVERIFY(sent.msg != 0);

        // Aiko is polled before Mina; each Poll switches the active session, which does not matter
        // here because no call follows.
        for (const quint64 user : {kAiko, kMina}) {
            const Polled polled = Poll(user);
            QCOMPARE(polled.types, QStringList{QStringLiteral("chat.message")});
            const R::Event_Chat& chat = polled.chats.first();
            QCOMPARE(chat.room, kRoom);
            QCOMPARE(chat.msg, sent.msg);
            QCOMPARE(chat.user, kMina);
            QCOMPARE(chat.team, quint64(1));
        }
        QVERIFY(Poll(kJonas).types.isEmpty());
    }

    // The bot greets only once its own message is no longer the newest, and the greeting reaches the
    // room's polls like any message.
    void botGreetsAfterAnAnswer()
    {
        // In room 530 the bot's question is still the newest message, so the first init call
        // succeeds but posts nothing, and Sofia's poll comes back empty.
        As(kSofia);
        post_message_bot_init_Arg init;
        init.room = 530;
        init.user = kBot;
        QCOMPARE(CallOnce<post_message_bot_init_Ret>(&Holvikapi::post_message_bot_init, init).http_result, 0);
        QVERIFY(Poll(kSofia).types.isEmpty());

        post_message_Arg answer;
        answer.room = 530;
        answer.type = 1;
        answer.content = QStringLiteral("Room A");
        const post_message_Ret sent = CallOnce<post_message_Ret>(&Holvikapi::post_message, answer);
        QCOMPARE(sent.http_result, 0);
        // Sofia's own answer reaches her own poll. This drains it, so the next poll holds only the
        // greeting.
        QCOMPARE(Poll(kSofia).types, QStringList{QStringLiteral("chat.message")});

        // The same init request, now with Sofia's answer as the newest message, makes the bot
        // post. Its message id is greater than the answer's, which shows that it came after.
        QCOMPARE(CallOnce<post_message_bot_init_Ret>(&Holvikapi::post_message_bot_init, init).http_result, 0);
        const Polled greeted = Poll(kSofia);
        QCOMPARE(greeted.types, QStringList{QStringLiteral("chat.message")});
        QCOMPARE(greeted.chats.first().room, quint64(530));
        QCOMPARE(greeted.chats.first().user, kBot);
        QVERIFY(greeted.chats.first().msg > sent.msg);
    }

    // Scripted to come after the answer: the event waits until the sender reads the room's
    // messages; beyond the content limit the send is refused with 413 and nothing goes out.
    void messageEventAfterTheAnswerAndContentLimit()
    {
        // Both settings are set after init's reset, so they apply only to this test. "after" holds
        // a sent message's event back; max_content 5 caps the content length.
        service_.State().SetValue(QStringLiteral("chat_post_event"), QStringLiteral("after"));
        service_.State().SetValue(QStringLiteral("chat_limits"), QJsonObject{{QStringLiteral("max_content"), 5}});
        As(kMina);
        post_message_Arg arg;
        arg.room = kRoom;
        arg.type = 1;
        arg.content = QStringLiteral("Lunch now?");
        // "Lunch now?" has 10 characters, over the limit of 5, so the service answers 413 and
        // sends no event. "Lunch" has exactly 5 and is accepted, so the limit is inclusive.
        QCOMPARE(CallOnce<post_message_Ret>(&Holvikapi::post_message, arg).http_result, 413);
        arg.content = QStringLiteral("Lunch");
        const post_message_Ret sent = CallOnce<post_message_Ret>(&Holvikapi::post_message, arg);
        QCOMPARE(sent.http_result, 0);
        // The accepted message's event is still held, so the other member's poll is empty.
        QVERIFY(Poll(kAiko).types.isEmpty());
        // Another member reading the room lets nothing out; the sender's reading does.
        get_messages_Arg read;
        // Read request for the 20 newest messages in room 502; the same request is sent first as
        // Aiko and then as Mina.
        read.room = kRoom;
        read.limit = 20;
        read.direction = 0;
        As(kAiko);
        QCOMPARE(CallOnce<get_messages_Ret>(&Holvikapi::get_messages, read).http_result, 0);
        QVERIFY(Poll(kAiko).types.isEmpty());
        As(kMina);
        QCOMPARE(CallOnce<get_messages_Ret>(&Holvikapi::get_messages, read).http_result, 0);
        // Only after Mina's read do both members, the sender included, receive the one held event
        // with the sent message's id.
        for (const quint64 user : {kAiko, kMina}) {
            const Polled polled = Poll(user);
            QCOMPARE(polled.types, QStringList{QStringLiteral("chat.message")});
            QCOMPARE(polled.chats.first().msg, sent.msg);
        }
    }

    // Mina sends a note to Aiko alone. Aiko and Mina each get note.note, Aiko's naming the note id
    // and Mina as sender; Jonas, not a recipient, gets nothing.
    void noteReachesItsRecipientsAndTheSender()
    {
        As(kMina);
        post_note_Arg arg;
        arg.team = 1;
        arg.note.title = QStringLiteral("Plan");
        arg.note.content = QStringLiteral("Friday");
        // Only the recipient's user id is set; the list holds this one recipient.
        note_to_info to;
        to.user = kAiko;
        arg.note.to = {to};
        const post_note_Ret sent = CallOnce<post_note_Ret>(&Holvikapi::post_note, arg);
        QCOMPARE(sent.http_result, 0);

        const Polled aiko = Poll(kAiko);
        QCOMPARE(aiko.types, QStringList{QStringLiteral("note.note")});
        QCOMPARE(aiko.notes.first().note, sent.note);
        QCOMPARE(aiko.notes.first().user, kMina);
        QCOMPARE(Poll(kMina).types, QStringList{QStringLiteral("note.note")});
        QVERIFY(Poll(kJonas).types.isEmpty());

        // Aiko reads it: the sender hears of it.
        As(kAiko);
        get_note_Arg read;
        read.note = sent.note;
        // Aiko opening the note produces note.read, which reaches the sender, naming Aiko, and
        // Aiko's own sessions.
        QCOMPARE(CallOnce<get_note_Ret>(&Holvikapi::get_note, read).http_result, 0);
        const Polled mina = Poll(kMina);
        QCOMPARE(mina.types, QStringList{QStringLiteral("note.read")});
        QCOMPARE(mina.notes.first().user, kAiko);
        QCOMPARE(Poll(kAiko).types, QStringList{QStringLiteral("note.read")});
    }

    void roomChangesReachTheMembers()
    {
        // Kim renames room 503. Mina and Kim, its members, get chat.room; Aiko, outside it, gets
        // nothing.
        As(kKim);
        put_room_Arg rename;
        rename.room = 503;
        rename.name = QStringLiteral("Partners");
        QCOMPARE(CallOnce<put_room_Ret>(&Holvikapi::put_room, rename).http_result, 0);
        QCOMPARE(Poll(kMina).types, QStringList{QStringLiteral("chat.room")});
        QCOMPARE(Poll(kKim).types, QStringList{QStringLiteral("chat.room")});
        QVERIFY(Poll(kAiko).types.isEmpty());
    }

    void postsRepliesAndLikes()
    {
        // Kim posts in the group of Mina and Kim.
        As(kKim);
        post_feed_Arg post;
        post.team = 1;
        post.feedgroup = 701;
        post.content = QStringLiteral("News");
        const post_feed_Ret posted = CallOnce<post_feed_Ret>(&Holvikapi::post_feed, post);
        QCOMPARE(posted.http_result, 0);
        const Polled mina = Poll(kMina);
        // Another member of group 701 gets two events for one post, feed.feed then
        // feedgroup.newfeed, in that order.
        QCOMPARE(mina.types, (QStringList{QStringLiteral("feed.feed"), QStringLiteral("feedgroup.newfeed")}));
        QCOMPARE(mina.feeds.first().user, kKim);
        QCOMPARE(mina.feeds.first().feedgroup, quint64(701));
        // Empties Kim's queue of the post's events so that the check after the reply sees only the
        // reply.
        Poll(kKim);

        // Kim replies to Mina's post 801: Mina, its author, is informed.
        post_feed_reply_Arg reply;
        reply.feed = 801;
        reply.content = QStringLiteral("Agreed");
        // Post 801 is Mina's in the data set, so Mina is informed as its author.
        QCOMPARE(CallOnce<post_feed_reply_Ret>(&Holvikapi::post_feed_reply, reply).http_result, 0);
        const Polled author = Poll(kMina);
        QCOMPARE(author.types, QStringList{QStringLiteral("feed.reply")});
        QCOMPARE(author.feeds.first().inform, 1);
        QCOMPARE(author.feeds.first().feed, quint64(801));
        // As the actor, Kim gets the reply event with inform 0. value(0) gives a
        // default-constructed event instead of an out-of-range access if Kim got nothing.
        QCOMPARE(Poll(kKim).feeds.value(0).inform, 0);

        // Kim likes it: only the author and Kim's own sessions hear it.
        post_feed_like_Arg like;
        like.feed = 801;
        QCOMPARE(CallOnce<post_feed_like_Ret>(&Holvikapi::post_feed_like, like).http_result, 0);
        const Polled liked = Poll(kMina);
        QCOMPARE(liked.types, QStringList{QStringLiteral("feed.like")});
        QCOMPARE(liked.feeds.first().inform, 1);
        QCOMPARE(Poll(kKim).types, QStringList{QStringLiteral("feed.like")});
        // Jonas, in the group, heard the post and the reply, not the like.
        QCOMPARE(Poll(kJonas).types, (QStringList{QStringLiteral("feed.feed"), QStringLiteral("feedgroup.newfeed"),
                                                  QStringLiteral("feed.reply")}));
    }

    // Changes of posts reach the group's members, mentions only the mentioned, a watch change the
    // actor's own sessions, a withdrawn like the author.
    void postChangesMentionsAndWatch()
    {
        As(kKim);
        post_feed_Arg post;
        post.team = 1;
        post.feedgroup = 701;
        post.content = QStringLiteral("@Mina look");
        // Mentions are given as signed ids, hence the cast.
        post.tagusers = {qint64(kMina)};
        const quint64 feed = CallOnce<post_feed_Ret>(&Holvikapi::post_feed, post).feed;
        QVERIFY(feed != 0);
        // The mentioned member gets feed.tagfeed between the post and newfeed events; the author,
        // Kim, gets only feed.feed, with no newfeed and no mention.
        QCOMPARE(Poll(kMina).types, (QStringList{QStringLiteral("feed.feed"), QStringLiteral("feed.tagfeed"),
                                                 QStringLiteral("feedgroup.newfeed")}));
        QCOMPARE(Poll(kKim).types, QStringList{QStringLiteral("feed.feed")});
        QVERIFY(!Poll(kJonas).types.contains(QStringLiteral("feed.tagfeed")));

        // Only the author changes a post.
        put_feed_Arg change;
        change.feed = feed;
        change.content = QStringLiteral("changed");
        // Jonas is a member of the group but not the author, so his change is refused with 403.
        As(kJonas);
        QCOMPARE(CallOnce<put_feed_Ret>(&Holvikapi::put_feed, change).http_result, 403);
        As(kKim);
        QCOMPARE(CallOnce<put_feed_Ret>(&Holvikapi::put_feed, change).http_result, 0);
        // Jonas's queue was emptied at the tagfeed check, so only the change shows.
        QCOMPARE(Poll(kJonas).types, QStringList{QStringLiteral("feed.changefeed")});
        // Empties Aiko's queue of the post and change events, so the next check on her sees only
        // the reply's events.
        Poll(kAiko);

        As(kKim);
        post_feed_reply_Arg reply;
        reply.feed = feed;
        reply.content = QStringLiteral("@Aiko too");
        reply.tagusers = {qint64(kAiko)};
        // The reply id is kept for the delete below.
        const quint64 replyId = CallOnce<post_feed_reply_Ret>(&Holvikapi::post_feed_reply, reply).reply;
        QCOMPARE(Poll(kAiko).types, (QStringList{QStringLiteral("feed.reply"), QStringLiteral("feed.tagreply")}));
        // Empties Jonas's queue of the reply event so that the next check sees only
        // feed.removereply.
        Poll(kJonas);
        As(kKim);
        delete_feed_reply_Arg dropReply;
        dropReply.reply = replyId;
        QCOMPARE(CallOnce<delete_feed_reply_Ret>(&Holvikapi::delete_feed_reply, dropReply).http_result, 0);
        QCOMPARE(Poll(kJonas).types, QStringList{QStringLiteral("feed.removereply")});

        // Both polls empty Mina's and Kim's queues before the watch change.
        Poll(kMina);
        Poll(kKim);
        As(kMina);
        put_feed_watch_Arg watch;
        watch.feed = feed;
        watch.watch = true;
        // A watch change reaches only the acting user's own sessions: Mina gets feed.watch with
        // watch set, and Kim, the author, gets nothing.
        QCOMPARE(CallOnce<put_feed_watch_Ret>(&Holvikapi::put_feed_watch, watch).http_result, 0);
        const Polled watched = Poll(kMina);
        QCOMPARE(watched.types, QStringList{QStringLiteral("feed.watch")});
        QVERIFY(watched.feeds.first().watch);
        QVERIFY(Poll(kKim).types.isEmpty());
        As(kMina);
        post_feed_like_Arg like;
        like.feed = feed;
        QCOMPARE(CallOnce<post_feed_like_Ret>(&Holvikapi::post_feed_like, like).http_result, 0);
        // The like reached the author and the liker. Both queues are emptied so that the
        // withdrawal below stands alone.
        Poll(kKim);
        Poll(kMina);
        As(kMina);
        delete_feed_like_Arg unlike;
        unlike.feed = feed;
        QCOMPARE(CallOnce<delete_feed_like_Ret>(&Holvikapi::delete_feed_like, unlike).http_result, 0);
        // A withdrawn like reaches the author, Kim.
        QCOMPARE(Poll(kKim).types, QStringList{QStringLiteral("feed.removelike")});

        As(kKim);
        delete_feed_Arg drop;
        drop.feed = feed;
        QCOMPARE(CallOnce<delete_feed_Ret>(&Holvikapi::delete_feed, drop).http_result, 0);
        // Jonas's queue was last emptied at the removereply check. That it now holds only
        // feed.removefeed also shows that the watch, the like and the withdrawn like did not reach
        // him.
        const Polled removed = Poll(kJonas);
        QCOMPARE(removed.types, QStringList{QStringLiteral("feed.removefeed")});
        QCOMPARE(removed.feeds.first().feed, feed);
    }

    // Joining and leaving a group reach the people concerned.
    void groupMembershipAndSettings()
    {
        As(kKim);
        post_feedgroup_Arg make;
        make.team = 1;
        make.name = QStringLiteral("Lunch");
        make.users = {kMina};
        // Mina is invited as part of the creation, then Jonas is added by a separate join.
        const quint64 group = CallOnce<post_feedgroup_Ret>(&Holvikapi::post_feedgroup, make).feedgroup;
        QVERIFY(group != 0);
        post_feedgroup_join_Arg join;
        join.feedgroup = group;
        join.users = {kJonas};
        QCOMPARE(CallOnce<post_feedgroup_join_Ret>(&Holvikapi::post_feedgroup_join, join).http_result, 0);
        QCOMPARE(Poll(kJonas).types, QStringList{QStringLiteral("feedgroup.join")});
        // The invited of the creation got theirs at once; the maker gets none.
        QCOMPARE(Poll(kMina).types, QStringList{QStringLiteral("feedgroup.join")});
        // Mina's join came from the creation and Jonas's from the join call; the maker, Kim,
        // receives neither.
        QVERIFY(Poll(kKim).types.isEmpty());

        // A settings change reaches every member, the one who made it too, and nobody else.
        As(kKim);
        put_feedgroup_base_Arg base;
        base.feedgroup = group;
        base.name = QStringLiteral("Lunch club");
        QCOMPARE(CallOnce<put_feedgroup_base_Ret>(&Holvikapi::put_feedgroup_base, base).http_result, 0);
        // The settings change reaches Kim, who made it, as well as Mina and Jonas; Aiko, not a
        // member, gets nothing.
        for (const quint64 member : {kKim, kMina, kJonas})
            QCOMPARE(Poll(member).types, QStringList{QStringLiteral("feedgroup.config")});
        QVERIFY(Poll(kAiko).types.isEmpty());

        As(kMina);
        // No users are set, and Mina's own poll gets feedgroup.detach, so the caller is the one
        // leaving. Jonas, who stays, hears nothing of it.
        delete_feedgroup_user_Arg leave;
        leave.feedgroup = group;
        QCOMPARE(CallOnce<delete_feedgroup_user_Ret>(&Holvikapi::delete_feedgroup_user, leave).http_result, 0);
        QCOMPARE(Poll(kMina).types, QStringList{QStringLiteral("feedgroup.detach")});
        QVERIFY(Poll(kJonas).types.isEmpty());
    }

    // Creation and invitation rights are the service's to enforce.
    void groupRightsAreEnforced()
    {
        As(kEmma);
        post_feedgroup_Arg make;
        make.team = 1;
        make.name = QStringLiteral("Emma's corner");
        make.users = {kAiko};
        // The refusal must also leave no trace: the data holds no group by that name, and the
        // would-be invitee gets no event.
        QCOMPARE(CallOnce<post_feedgroup_Ret>(&Holvikapi::post_feedgroup, make).http_result, 403);
        QVERIFY(service_.State().Find(QStringLiteral("feedgroups"), QStringLiteral("Emma's corner"),
                                      QStringLiteral("name")).isEmpty());
        QVERIFY(Poll(kAiko).types.isEmpty());

        // Group 701 lets only its administrators invite: Jonas is an ordinary member, Wei the second
        // administrator.
        post_feedgroup_join_Arg join;
        join.feedgroup = 701;
        // Account 110 is invited to group 701.
        join.users = {110};
        As(kJonas);
        // Jonas's invite is refused, and the member count stays at 9.
        QCOMPARE(CallOnce<post_feedgroup_join_Ret>(&Holvikapi::post_feedgroup_join, join).http_result, 403);
        get_feedgroup_Arg get;
        get.feedgroup = 701;
        QCOMPARE(CallOnce<get_feedgroup_Ret>(&Holvikapi::get_feedgroup, get).group.usercount, 9u);
        // Jonas reads membertype 1; Wei reads 2 for the same group, and his identical invite
        // succeeds, raising the count from 9 to 10.
        QCOMPARE(CallOnce<get_feedgroup_Ret>(&Holvikapi::get_feedgroup, get).group.membertype, 1);
        As(kWei);
        QCOMPARE(CallOnce<get_feedgroup_Ret>(&Holvikapi::get_feedgroup, get).group.membertype, 2);
        QCOMPARE(CallOnce<post_feedgroup_join_Ret>(&Holvikapi::post_feedgroup_join, join).http_result, 0);
        QCOMPARE(CallOnce<get_feedgroup_Ret>(&Holvikapi::get_feedgroup, get).group.usercount, 10u);
    }

    // The sample cover and an uploaded one are pictures on the file listener.
    void coversAreServed()
    {
        As(kJonas);
        get_feedgroup_Arg get;
        get.feedgroup = 701;
        feedgroup_info group = CallOnce<get_feedgroup_Ret>(&Holvikapi::get_feedgroup, get).group;
        // The sample cover is served from the file listener's host under the group's cover path.
        QCOMPARE(group.thumbnail.host, service_.Host(Role::File));
        QCOMPARE(group.thumbnail.path, QStringLiteral("/feedgroup/cover/701/announcements.png"));
        const auto fetch = [&](const feedgroup_info& of) {
            get_thumb_file_Arg arg;
            // Asks for the cover at the r80x80 size. A failed call gives an empty array, so the
            // comparisons fail cleanly.
            arg.request_url = QStringLiteral("https://%1/r80x80%2").arg(of.thumbnail.host, of.thumbnail.path);
            const get_thumb_file_Ret ret = CallOnce<get_thumb_file_Ret>(&Holvikapi::get_thumb_file, arg);
            return ret.http_result == 0 ? ret.data : QByteArray();
        };
        // The returned data starts with the standard PNG signature.
        QVERIFY(fetch(group).startsWith("\x89PNG"));

        // The administrator's new cover: the picture itself comes back, also to the list of groups.
        const QByteArray jpeg = QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray("cover bytes ").repeated(40) + "\xFF\xD9";
        As(kMina);
        put_feedgroup_base_Arg base;
        base.feedgroup = 701;
        base.coverimage = QString::fromLatin1(jpeg.toBase64());
        QCOMPARE(CallOnce<put_feedgroup_base_Ret>(&Holvikapi::put_feedgroup_base, base).http_result, 0);
        As(kJonas);
        group = CallOnce<get_feedgroup_Ret>(&Holvikapi::get_feedgroup, get).group;
        QCOMPARE(group.thumbnail.host, service_.Host(Role::File));
        QVERIFY2(group.thumbnail.path.startsWith(QStringLiteral("/feedgroup/cover/701/")), qPrintable(group.thumbnail.path));
        // The new cover comes back byte for byte, under a new path in group 701's cover folder;
        // the group list reports the same path.
        QCOMPARE(fetch(group), jpeg);
        const QVector<feedgroups_info> listed = CallOnce<get_feedgroups_Ret>(&Holvikapi::get_feedgroups, get_feedgroups_Arg()).feedgroups;
        const auto announcements = std::find_if(listed.cbegin(), listed.cend(),
                                                [](const feedgroups_info& g) { return g.feedgroup == 701; });
        QVERIFY(announcements != listed.cend());
        QCOMPARE(announcements->thumbnail.path, group.thumbnail.path);

        // A cover over the data set's limit is refused and changes nothing.
        service_.State().Update([](QJsonObject& data) {
            // Lowers the cover limit to 100 bytes. The 486-byte picture is over it whether it is
            // counted before or after base64, which gives 648 characters.
            data.insert(QStringLiteral("feedgroup_limits"), QJsonObject{{"max_usercount", 50}, {"cover_bytes", 100}});
        });
        As(kMina);
        // The name changes in the same refused request; the check below shows that it was dropped
        // along with the cover.
        base.name = QStringLiteral("Announcements and more");
        // 400 "size_limit_exceeded": the library's code 9.
        QCOMPARE(CallOnce<put_feedgroup_base_Ret>(&Holvikapi::put_feedgroup_base, base).http_result, 9);
        As(kJonas);
        const feedgroup_info kept = CallOnce<get_feedgroup_Ret>(&Holvikapi::get_feedgroup, get).group;
        QCOMPARE(kept.thumbnail.path, group.thumbnail.path);
        QCOMPARE(kept.groupname, QStringLiteral("Announcements"));
        service_.State().Update([](QJsonObject& data) {
            // Sets the limits again without cover_bytes, so the creation below with the same
            // 486-byte cover is not held to 100.
            data.insert(QStringLiteral("feedgroup_limits"), QJsonObject{{"max_usercount", 50}});
        });

        // A creation with a cover gets one too; a text that is no JPEG is refused.
        As(kKim);
        post_feedgroup_Arg make;
        make.team = 1;
        make.name = QStringLiteral("Covered");
        // Reuses the base64 JPEG from above; the new group's cover comes back identical.
        make.coverimage = base.coverimage;
        const quint64 made = CallOnce<post_feedgroup_Ret>(&Holvikapi::post_feedgroup, make).feedgroup;
        QVERIFY(made != 0);
        get.feedgroup = made;
        QCOMPARE(fetch(CallOnce<get_feedgroup_Ret>(&Holvikapi::get_feedgroup, get).group), jpeg);
        make.name = QStringLiteral("Not a picture");
        make.coverimage = QString::fromLatin1(QByteArray("GIF89a").toBase64());
        // Base64 of a GIF header is not a JPEG, and the creation is refused with a plain 400.
        QCOMPARE(CallOnce<post_feedgroup_Ret>(&Holvikapi::post_feedgroup, make).http_result, 400);
    }

    // Generated groups at size: the list, the favourites and a big group whose members the
    // organisation partly does not know.
    void generatedGroupsAtSize_data()
    {
        QTest::addColumn<int>("teams");
        QTest::addColumn<int>("groups");
        QTest::addColumn<int>("members");
        // The first row gives 50 × 40 = 2,000 generated groups with a 5,000-member big group; the
        // second gives 1 group with a 20,000-member big group.
        QTest::newRow("50 x 40, 5,000 members") << 50 << 40 << 5000;
        QTest::newRow("1 x 1, 20,000 members") << 1 << 1 << 20000;
    }
    void generatedGroupsAtSize()
    {
        QFETCH(int, teams);
        QFETCH(int, groups);
        QFETCH(int, members);
        QJsonObject data = OrgGenerator::Make(3000, 30);
        const quint64 big = FeedGroupGenerator::Add(data, OrgGenerator::kFirstUser, teams, groups, members, 100);
        service_.State().Load(data);
        // init issued tokens only to the fixed accounts, so the generated first user needs one
        // after the data is loaded.
        tokens_.insert(OrgGenerator::kFirstUser, service_.State().IssueToken(OrgGenerator::kFirstUser));
        As(OrgGenerator::kFirstUser);
        const get_feedgroups_Ret listed = CallOnce<get_feedgroups_Ret>(&Holvikapi::get_feedgroups, get_feedgroups_Arg());
        // One more than teams × groups: 2,001 for the first row, 2 for the second.
        QCOMPARE(listed.feedgroups.size(), teams * groups + 1);
        QSet<quint64> listedTeams;
        for (const feedgroups_info& group : listed.feedgroups)
            listedTeams.insert(group.team);
        QCOMPARE(listedTeams.size(), teams);
        const get_feedgroups_star_Ret stars = CallOnce<get_feedgroups_star_Ret>(&Holvikapi::get_feedgroups_star, get_feedgroups_star_Arg());
        // Favourites are capped at 100: 100 for the first row, 1 for the second.
        QCOMPARE(stars.feedgroups.size(), qMin(100, teams * groups));
        get_feedgroup_users_Arg users;
        users.feedgroup = big;
        const get_feedgroup_users_Ret everybody = CallOnce<get_feedgroup_users_Ret>(&Holvikapi::get_feedgroup_users, users);
        QCOMPARE(everybody.users.size(), members);
        // The last member listed is the (members − 3000)th id counted from kFirstUnknownUser:
        // kFirstUnknownUser + 1,999 for 5,000 members, and + 16,999 for 20,000.
        QCOMPARE(everybody.users.last().user, FeedGroupGenerator::kFirstUnknownUser + quint64(members - 3000) - 1);

        // One request line naming 1,000 members to remove (six-digit ids: some 7,000 characters; the
        // service's HTTP layer takes request targets up to 8,192).
        delete_feedgroup_user_Arg remove;
        remove.feedgroup = big;
        for (int i = 1; i <= 1000; ++i)
            remove.users.append(OrgGenerator::kFirstUser + quint64(i));
        QCOMPARE(CallOnce<delete_feedgroup_user_Ret>(&Holvikapi::delete_feedgroup_user, remove).http_result, 0);
        // A target over 7,000 characters shows that all 1,000 ids went out in one request instead
        // of being split.
        QVERIFY(service_.Requests(Role::Edge).last().target.size() > 7000);
        // 1,000 fewer members: 4,000 for the first row, 19,000 for the second.
        QCOMPARE(CallOnce<get_feedgroup_users_Ret>(&Holvikapi::get_feedgroup_users, users).users.size(), members - 1000);
    }
};

// Creates the application object and runs every slot; the moc include is needed because Q_OBJECT
// is declared in this .cpp file.
QTEST_MAIN(TestEventFanOut)
#include "tst_eventfanout.moc"
