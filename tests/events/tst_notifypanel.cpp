// The notification panel, its lists and their rows: the row sentences with the English catalogue,
// heights, colours and the close button; the lists' menus; the panel against the local service
// (first page, updates owed while hidden, deletions from the server and its own, clicks, counts),
// bursts of events and slow or failing answers, and its window behaviour.

#include "tests/events/NotifyFixture.h"
#include "tests/support/PaintRecorder.h"
#include "tests/support/RequestsBack.h"
#include "tests/support/ServiceFixture.h"
#include "tests/support/WatchedFolder.h"

#include "app/DpiUtil.h"
#include "app/FontHelper.h"
#include "app/UserConfig.h"
#include "events/EventRouter.h"
#include "events/EventStop.h"
#include "events/FeedInformList.h"
#include "events/FeedInformListItem.h"
#include "events/FeedInformListItemDelegate.h"
#include "events/NotifyWidget.h"
#include "resources/HolvikResources.h"
#include "widgets/MsgBox.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTranslator>
#include <QtGui/QTextDocument>
#include <QtTest/QtTest>
#include <QtWidgets/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>

#include <memory>

using namespace NotifyFixture;
using R = get_events_Ret;

namespace {

const quint64 kMe = 101;

// Builds a panel row with noti id 1, team 1 and group "Desk" on every call. The default author 8
// equals the current user that rowSentences sets, so the defaults describe the user's own post.
noti_info Noti(int type, quint64 user, quint64 feeduser = 8, int joincount = 0, quint64 reply = 0, quint64 parent = 0,
               quint64 replyuser = 0, const QString& content = QString())
{
    noti_info row;
    row.noti = 1;
    row.type = type;
    row.user = user;
    row.feeduser = feeduser;
    row.joincount = joincount;
    row.reply = reply;
    row.parent = parent;
    row.replyuser = replyuser;
    row.content = content;
    row.team = 1;
    row.groupname = QStringLiteral("Desk");
    return row;
}

// One row of the service's notification list of user 101.
QJsonObject ServiceNoti(quint64 noti, int status, bool watch = false, const char* type = "feed", quint64 feed = 800)
{
    // Each id is passed through double because a QJsonValue stores numbers as doubles. The sender
    // 102, feed 800 and team 1 are the values that rowClicks later expects in the profile and post
    // calls. The owner 101 is kMe.
    return QJsonObject{{"noti", double(noti)},       {"owner", double(kMe)},   {"watch", watch},
                       {"type", QLatin1String(type)}, {"status", status},       {"user", 102},
                       {"len", 4},                    {"content", "Text"},      {"joincount", 0},
                       {"push", 0},                   {"feed", double(feed)},   {"feeduser", 101},
                       {"reply", 0},                  {"parent", 0},            {"replyuser", 0},
                       {"feedgroup", 701},            {"groupname", "Desk"},    {"team", 1},
                       {"created", 1765600700}};
}

// Ids first..last (newest has the highest id), all unread unless listed in `statuses`.
QJsonArray ServiceList(quint64 first, quint64 last, const QMap<quint64, int>& statuses = {}, bool watch = false)
{
    // Rows go out oldest first. The panel shows them newest first, so ServiceList(1, 3) appears as
    // 3, 2, 1. A missing entry in statuses gives status 0, which the tests treat as unread.
    QJsonArray list;
    for (quint64 id = first; id <= last; ++id)
        list.append(ServiceNoti(id, statuses.value(id, 0), watch));
    return list;
}

// Reads the noti id of each row from top to bottom, so that tests can compare both the order and
// the content of a list.
QList<quint64> Ids(const FeedInformList* list)
{
    QList<quint64> ids;
    for (int row = 0; row < list->count(); ++row)
        ids << list->ItemAt(row)->noti;
    return ids;
}

}  // namespace

// Runs against one local service, one translator and one router setup that live for the whole run.
// QtTest calls initTestCase once, then init, one test function and cleanup for each data row. Each
// test builds its panel through NewPanel, so the router always reaches the current panel. Tests
// that check bare lists build a FeedInformList on the stack, without a panel.
class TestNotifyPanel : public QObject
{
    Q_OBJECT

private:
    Host host_;
    QTemporaryDir settings_;
    WatchedFolder watched_;
    QTranslator english_;
    LocalService service_;
    std::unique_ptr<NotifyWidget> panel_;
    // This is the pointer the router's panel receiver returns. It is kept apart from panel_ so it
    // can be cleared before the panel is destroyed, in cleanup and in windowBehaviour.
    NotifyWidget* panelForRouter_ = nullptr;
    // One shared stop object is handed to the router with every delivered event.
    std::shared_ptr<EventStop> stop_ = std::make_shared<EventStop>();

    // The tail is joined into a regular expression after the feeds path, for version 1 or 3. The
    // default ".*" counts every page request, while "0/20/0/0" counts only the first page.
    QVector<LocalService::RecordedRequest> Feeds(const QString& tail = QStringLiteral(".*")) const
    {
        return service_.RequestsMatching(Role::Edge, "GET", QStringLiteral("/v[13]/inform/feeds/") + tail);
    }
    // Counts the count requests for one mask. The tests only compare how many were sent, before
    // and after an action.
    int NewsRequests(int mask) const
    {
        return service_.RequestsMatching(Role::Edge, "GET", QStringLiteral("/v[13]/news/%1").arg(mask)).size();
    }
    int EdgeRequests(const QByteArray& method) const
    {
        // Counts every edge request of one method, whatever its path. newPostWhileHidden uses this
        // to show that the only GET sent was the count request.
        return service_.RequestsMatching(Role::Edge, method, QStringLiteral(".*")).size();
    }

    // One poll's batch of events, delivered through the router as the event thread would.
    void Deliver(const QList<R::Event*>& events)
    {
        // All events of a call share one batch. The batch is handed to the router as a const
        // shared pointer together with each event, in the order the events were given.
        auto batch = std::make_shared<R>();
        for (R::Event* event : events)
            batch->events.append(event);
        std::shared_ptr<const R> held = batch;
        for (const R::Event* event : held->events)
            EventRouter::GetInstance()->DeliverEvent(stop_, held, event);
    }
    // Every feed event is about feed 800 in team 1. With inform 0,
    // likeWithInformZeroChangesNothing expects the panel to send nothing.
    static R::Event* FeedEvent(R::EventType type, bool watch = false, int inform = 1)
    {
        auto* event = new R::Event_Feed;
        event->type = type;
        event->team = 1;
        event->feed = 800;
        event->watch = watch;
        event->inform = inform;
        return event;
    }
    // removeEvents removes one row with noti 2 and read 0. serverDeleteReadTakesStatusesOneAndTwo
    // uses noti 0 with read 1, which removes all read rows.
    static R::Event* RemoveEvent(quint64 noti, int read, bool watch = false)
    {
        auto* event = new R::Event_Inform;
        event->type = R::et_inform_removefeed;
        event->noti = noti;
        event->read = read;
        event->watch = watch;
        return event;
    }

    NotifyWidget* NewPanel()
    {
        // Replacing panel_ destroys the previous panel before the router pointer moves to the new
        // one.
        panel_ = std::make_unique<NotifyWidget>();
        panelForRouter_ = panel_.get();
        return panel_.get();
    }
    // The panel shown with its general tab loaded (the callers check the count).
    NotifyWidget* ShownPanel(int rows)
    {
        NotifyWidget* panel = NewPanel();
        panel->show();
        // Waiting on the feeds request as well as the count matters when rows is 0, as in
        // markUnread. There the count is already 0 before any page has been asked, so the count
        // alone would end the wait at once.
        QTest::qWaitFor([&] { return panel->GetList(0)->count() == rows && Feeds().size() > 0; }, 5000 * TimeFactor());
        // A short pause after the first page lands, so that the work which follows it runs before
        // the test acts.
        QTest::qWait(20);
        return panel;
    }
    // Maps a point in the viewport to screen coordinates for QCursor::setPos. Hover painting and
    // the click then refer to the same spot.
    QPoint GlobalIn(FeedInformList* list, const QPoint& local) { return list->viewport()->mapToGlobal(local); }

private slots:
    void initTestCase()
    {
        // Resources are registered first, because the English catalogue is loaded from a resource
        // path.
        HolvikInitResources();
        QVERIFY(english_.load(QStringLiteral(":/Holvik/Holvik_en.qm")));
        QCoreApplication::installTranslator(&english_);
        QVERIFY(settings_.isValid());
        // The settings path must point into the temporary directory before CreateUserConfig writes
        // the user's configuration.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings_.path());
        CreateUserConfig(QStringLiteral("panel@vrel.example"));
        host_.Install();
        QVERIFY(StartService(service_));
        EventRouter::Receivers receivers;
        // The lambda reads panelForRouter_ on each call. Setting the receivers once is therefore
        // enough for every panel made later, and a null pointer sends events to no panel.
        receivers.panel = [this]() -> NotifyEventReceiver* { return panelForRouter_; };
        EventRouter::GetInstance()->SetReceivers(receivers);
    }

    void init()
    {
        // A scale of 1.0 keeps the pixel sizes fixed that rowHeights and the paint checks compare.
        DpiUtil::SetScaleFactorForTest(1.0f);
        host_.Reset();
        StoreOrganisation();
        ResetService(service_);
        SignIn(service_, kMe);
        // Every test starts from three unread general rows, ids 1 to 3, owned by kMe.
        service_.State().SetArray(QStringLiteral("inform_feeds"), ServiceList(1, 3));
        MsgBox::SetHookForTest({});
    }

    void cleanup()
    {
        // The router is cut off first, so events arriving during teardown do not reach a panel
        // that is being destroyed.
        panelForRouter_ = nullptr;
        // Held answers are released so that WaitForRequestsBack can see every request come back.
        service_.ReleaseHeld();
        // What the panel asked (the counts a page asks for) reaches the service before it goes.
        const bool settled = WaitForRequestsBack();
        panel_.reset();
        MsgBox::SetHookForTest({});
        // The check runs only after the panel is reset and the hook is cleared. A failed wait
        // therefore still leaves the next test a clean start.
        QVERIFY(settled);
    }

    // ---- row sentences (English catalogue), me = 8

    void rowSentences_data()
    {
        QTest::addColumn<noti_info>("row");
        // With 8 as the current user, feeduser 8 reads as "your post" and 4 as another person's
        // post. replyuser 8 reads as "your comment", 4 as a known person's comment, and 99 as "a
        // comment". joincount includes the sender, so 3 gives "and 2 other people". Comment
        // replies use "more" where comments on posts use "other people". An empty sentence marks a
        // row the delegate does not describe.
        QTest::addColumn<QString>("sentence");
        // type, sender, author, joincount, reply, parent, replyuser, content
        QTest::newRow("0 new post") << Noti(0, 3) << "Aiko posted in group feed Desk.";
        QTest::newRow("0 with others") << Noti(0, 3, 8, 3) << "Aiko and 2 other people posted in group feed Desk.";
        QTest::newRow("1 on my post") << Noti(1, 3, 8, 0, 7, 7) << "Aiko commented on your post.";
        QTest::newRow("1 on my post, others") << Noti(1, 3, 8, 2, 7, 7) << "Aiko and 1 other people commented on your post.";
        QTest::newRow("1 on another's post") << Noti(1, 3, 4, 0, 7, 7) << "Aiko commented on Bo's post.";
        QTest::newRow("1 on another's post, others") << Noti(1, 3, 4, 3, 7, 7)
                                                     << "Aiko and 2 other people commented on Bo's post.";
        QTest::newRow("1 to my comment") << Noti(1, 3, 4, 0, 7, 6, 8) << "Aiko replied to your comment.";
        QTest::newRow("1 to my comment, others") << Noti(1, 3, 4, 2, 7, 6, 8) << "Aiko and 1 more replied to your comment.";
        QTest::newRow("1 to a known comment") << Noti(1, 3, 8, 0, 7, 6, 4) << "Aiko replied to Bo's comment.";
        QTest::newRow("1 to a known comment, others") << Noti(1, 3, 8, 3, 7, 6, 4)
                                                      << "Aiko and 2 more replied to Bo's comment.";
        QTest::newRow("1 to an unknown comment") << Noti(1, 3, 8, 0, 7, 6, 99) << "Aiko replied to a comment.";
        QTest::newRow("1 to an unknown comment, others") << Noti(1, 3, 8, 2, 7, 6, 99)
                                                         << "Aiko and 1 more replied to a comment.";
        QTest::newRow("2 like of my post") << Noti(2, 3) << "Aiko likes your post.";
        QTest::newRow("2 like of my post, others") << Noti(2, 3, 8, 3) << "Aiko and 2 other people like your post.";
        QTest::newRow("2 like of another's post") << Noti(2, 3, 4) << "";
        QTest::newRow("3 like of a comment") << Noti(3, 3) << "Aiko likes your comment.";
        QTest::newRow("3 with others") << Noti(3, 3, 8, 2) << "Aiko and 1 more like your comment.";
        QTest::newRow("4 mention in a post") << Noti(4, 3) << "Aiko tagged you in a post.";
        QTest::newRow("5 mention in a reply to the post") << Noti(5, 3, 8, 0, 7, 7, 4) << "Aiko tagged you in a comment.";
        QTest::newRow("5 unknown comment author, others") << Noti(5, 3, 8, 2, 7, 6, 99)
                                                          << "Aiko and 1 other people tagged you in a comment.";
        QTest::newRow("5 in a known comment") << Noti(5, 3, 8, 0, 7, 6, 4) << "Aiko tagged you in Bo's comment.";
        QTest::newRow("5 in a known comment, others") << Noti(5, 3, 8, 3, 7, 6, 4)
                                                      << "Aiko and 2 other people tagged you in Bo's comment.";
        QTest::newRow("6 automatic invitation") << Noti(6, 3) << "You were automatically invited to group feed Desk.";
        QTest::newRow("7 invitation") << Noti(7, 3) << "Aiko invited you to group feed Desk.";
        QTest::newRow("8 removal") << Noti(8, 3) << "Aiko removed you from group feed Desk.";
        QTest::newRow("9 join") << Noti(9, 3, 8, 0, 0, 0, 0, QStringLiteral("join")) << "Aiko made you an admin of group feed Desk.";
        QTest::newRow("9 exit") << Noti(9, 3, 8, 0, 0, 0, 0, QStringLiteral("exit")) << "Aiko removed you as an admin of group feed Desk.";
        QTest::newRow("9 other") << Noti(9, 3, 8, 0, 0, 0, 0, QStringLiteral("quit")) << "";
        QTest::newRow("10 rename") << Noti(10, 3, 8, 0, 0, 0, 0, QStringLiteral("Old"))
                                   << "Aiko changed group name from Old to Desk.";
        QTest::newRow("11 own watch") << Noti(11, 8) << "You start watching your post.";
        QTest::newRow("11 watch") << Noti(11, 3) << "You start watching Aiko's post.";
        QTest::newRow("12 unknown type") << Noti(12, 3) << "";
        // Sender 5's name itself contains "%1". The expected sentence shows the name is kept as
        // written, not filled in a second time.
        QTest::newRow("name holding %1") << Noti(1, 5, 4, 3, 7, 7) << "Per%1cent and 2 other people commented on Bo's post.";
        // Sender 77 is not in the pool, so rowSentences passes the pool's unknown user name, which
        // the catalogue shows as "unknown".
        QTest::newRow("unknown sender") << Noti(4, 77) << "unknown tagged you in a post.";
    }
    void rowSentences()
    {
        QFETCH(noti_info, row);
        QFETCH(QString, sentence);
        // The sentences judge "you" against 8, which matches Noti's default author and the
        // replyuser 8 rows.
        host_.me = 8;
        FeedInformList list;
        // Sender and author are looked up the same way the row text needs them. A missing user
        // falls back to the pool's unknown user.
        const user_info* sender = TeamPool::GetUser(row.team, row.user, 0);
        const user_info* author = TeamPool::GetUser(row.team, row.feeduser, 0);
        const QString unknown = TeamPool::GetUnknownUser()->name;
        QCOMPARE(list.Delegate()->RowText(row, sender ? sender->name : unknown, author ? author->name : unknown),
                 sentence);
    }

    // Names, group names and bodies that look like markup: the panel's rows lay them out as
    // written and load nothing the markup names.
    void markupInRowsLoadsNothing_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<bool>("push");
        QTest::newRow("sender") << QStringLiteral("sender") << false;
        QTest::newRow("group name") << QStringLiteral("group") << false;
        QTest::newRow("body") << QStringLiteral("content") << false;
        QTest::newRow("body with the push mark") << QStringLiteral("content") << true;
    }
    void markupInRowsLoadsNothing()
    {
        QFETCH(QString, part);
        QFETCH(bool, push);
        QVERIFY(watched_.isValid());
        // The watched folder supplies the text under test. takeOpened later reports anything that
        // was opened while the row was drawn.
        const QString hostile = watched_.hostile(QStringLiteral("Aiko "));
        host_.me = 8;
        if (part == QLatin1String("sender"))
            TeamPool::GetUser(1, 3)->name = hostile;
        // The group case uses type 0 because that sentence names the group. The other cases use
        // type 4, the tag in a post.
        noti_info row = Noti(part == QLatin1String("group") ? 0 : 4, 3);
        if (part == QLatin1String("group"))
            row.groupname = hostile;
        if (part == QLatin1String("content"))
            row.content = hostile;
        row.push = push;
        FeedInformList list;
        list.resize(300, 400);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.addItem(new FeedInformListItem(row));
        // Only sender and group appear in the sentence, so the content case skips this check and
        // relies on the paint alone.
        if (part != QLatin1String("content"))
            QVERIFY(list.Delegate()->RowText(row, TeamPool::GetUser(1, 3)->name, QStringLiteral("Me")).contains(hostile));
        // grab paints the list, so the delegate lays out the row before the folder is checked.
        list.grab();
        QCOMPARE(watched_.takeOpened(), QStringList());
    }

    void pushIconComesFirst()
    {
        FeedInformList list;
        QTextDocument pushed;
        // With the push mark, the document starts with one object character and a space before the
        // sentence. Without it, the plain text is exactly the sentence.
        list.Delegate()->SetupTextDocument(&pushed, QStringLiteral("Aiko tagged you in a post."), list.font(), true);
        QCOMPARE(pushed.toPlainText(), QString(QChar::ObjectReplacementCharacter) + QStringLiteral(" Aiko tagged you in a post."));
        QTextDocument plain;
        list.Delegate()->SetupTextDocument(&plain, QStringLiteral("Aiko tagged you in a post."), list.font(), false);
        QCOMPARE(plain.toPlainText(), QStringLiteral("Aiko tagged you in a post."));
    }

    void rowHeights_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("extra");
        // Types with two small lines get 37 extra pixels; types with three small lines get 42.
        for (int type : {2, 3, 6, 7, 8, 9, 10})
            QTest::newRow(qPrintable(QStringLiteral("type %1").arg(type))) << type << 2 << 37;
        for (int type : {0, 1, 4, 5, 11})
            QTest::newRow(qPrintable(QStringLiteral("type %1").arg(type))) << type << 3 << 42;
    }
    void rowHeights()
    {
        QFETCH(int, type);
        QFETCH(int, lines);
        QFETCH(int, extra);
        FeedInformList list;
        list.resize(300, 400);
        list.show();
        // Content "join" gives type 9 a sentence, and reply and parent 7 give types 1 and 5
        // theirs. No type in the table ends up with an empty row.
        noti_info row = Noti(type, 3, 8, 0, 7, 7, 0, QStringLiteral("join"));
        list.addItem(new FeedInformListItem(row));
        const QFont bold = FontHelper(&list).SetPointSize(9, true).SetBold(true).Font();
        QTextDocument document;
        list.Delegate()->SetupTextDocument(&document, list.Delegate()->RowText(row, QStringLiteral("Aiko"), QStringLiteral("Me")),
                                           bold, false);
        // The expected height repeats the delegate's own steps: a bold 9-point document, laid out
        // at the width of the text rectangle.
        document.setTextWidth(list.Delegate()->TextRect(list.viewport()->rect()).width());
        const int small = QFontMetrics(FontHelper(&list).SetPointSize(8, true).Font()).height();
        const QStyleOptionViewItem option = QStyleOptionViewItem();
        QStyleOptionViewItem valid = option;
        valid.rect = list.rect();
        QCOMPARE(list.Delegate()->sizeHint(valid, list.model()->index(0, 0)).height(),
                 int(document.size().height()) + lines * small + extra);
        // An option without a rectangle gets a fixed 20 × 20 hint instead of a measured height.
        QCOMPARE(list.Delegate()->sizeHint(option, list.model()->index(0, 0)), QSize(20, 20));
    }

    void rowColoursAndCloseButton()
    {
        FeedInformList list;
        list.resize(300, 400);
        list.show();
        noti_info unread = Noti(4, 3);
        noti_info read = Noti(4, 3);
        // Status 2 is the read state, the same value rowClicks sees after a row is opened.
        read.status = 2;
        list.addItem(new FeedInformListItem(unread));
        list.addItem(new FeedInformListItem(read));
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const QRect first = list.visualItemRect(list.item(0));
        const QRect second = list.visualItemRect(list.item(1));
        // The cursor is moved over the first row before painting, so the hover state is part of
        // what gets recorded.
        QCursor::setPos(list.viewport()->mapToGlobal(first.center()));
        PaintRecorder recorder(list.viewport()->size());
        list.viewport()->render(&recorder);
        QList<QColor> fills;
        // Only fills that exactly cover a row's rectangle count, in paint order. The unread row is
        // light grey and the read row is white.
        for (const Painted::Fill& fill : recorder.painted.fills) {
            if (fill.rect == QRectF(first) || fill.rect == QRectF(second))
                fills << fill.color;
        }
        QCOMPARE(fills, (QList<QColor>{QColor(235, 235, 235), QColor(Qt::white)}));
        const QRect close = list.Delegate()->CloseButtonRect(first);
        const QRect otherClose = list.Delegate()->CloseButtonRect(second);
        int underMouse = 0;
        int elsewhere = 0;
        // The close button's picture is expected once, in the hovered row, and never in the other
        // row.
        for (const Painted::Picture& picture : recorder.painted.pictures) {
            underMouse += picture.target == QRectF(close);
            elsewhere += picture.target == QRectF(otherClose);
        }
        QCOMPARE(underMouse, 1);
        QCOMPARE(elsewhere, 0);
    }

    // ---- the lists' menus

    void contextMenus_data()
    {
        QTest::addColumn<bool>("watch");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<bool>("unreadEnabled");
        // The general list offers only the two delete entries. The watch list adds "Mark unread",
        // which is enabled only for a read row, status 2.
        QTest::newRow("general") << false << 2 << QStringList{QStringLiteral("Delete notifications read"), QStringLiteral("Clear")} << false;
        QTest::newRow("watch, read") << true << 2
                                     << QStringList{QStringLiteral("Mark unread"), QStringLiteral("Delete notifications read"),
                                                    QStringLiteral("Clear")}
                                     << true;
        QTest::newRow("watch, unread") << true << 0
                                       << QStringList{QStringLiteral("Mark unread"), QStringLiteral("Delete notifications read"),
                                                      QStringLiteral("Clear")}
                                       << false;
    }
    void contextMenus()
    {
        QFETCH(bool, watch);
        QFETCH(int, status);
        QFETCH(QStringList, entries);
        QFETCH(bool, unreadEnabled);
        FeedInformList list;
        list.SetWatchList(watch);
        list.resize(300, 400);
        list.show();
        noti_info row = Noti(4, 3);
        row.status = status;
        list.addItem(new FeedInformListItem(row));
        QStringList shown;
        bool enabled = false;
        // OnShowContextMenu blocks in the menu's own event loop. A zero timer therefore runs while
        // the menu is open, reads its entries and closes it. If no menu is open, shown stays empty
        // and the comparison fails.
        QTimer::singleShot(0, &list, [&] {
            QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            QCOMPARE(menu->objectName(), QStringLiteral("FeedInformListContextMenu"));
            for (QAction* action : menu->actions())
                shown << action->text();
            enabled = list.ChangeUnreadAction()->isEnabled();
            menu->close();
        });
        list.OnShowContextMenu(list.visualItemRect(list.item(0)).center());
        QCOMPARE(shown, entries);
        if (watch)
            QCOMPARE(enabled, unreadEnabled);
        // Below the last row: no menu.
        bool opened = false;
        bool looked = false;
        QTimer::singleShot(0, &list, [&] {
            looked = true;
            if (QWidget* popup = QApplication::activePopupWidget()) {
                opened = true;
                popup->close();
            }
        });
        // The list holds one row, so a point 3 pixels above the bottom of the 400-pixel viewport
        // hits no item.
        list.OnShowContextMenu(QPoint(5, list.viewport()->height() - 3));
        QTRY_VERIFY(looked);  // inside a menu's own loop, or after the call without one
        QVERIFY(!opened);
    }

    // ---- the panel against the service

    void firstShowAsksTheFirstPage()
    {
        // Showing the panel sends exactly one page request, for the first page. The three unread
        // rows appear newest first.
        NotifyWidget* panel = ShownPanel(3);
        QCOMPARE(Feeds().size(), 1);
        QVERIFY(Feeds().first().target.endsWith("/inform/feeds/0/20/0/0"));
        QCOMPARE(Ids(panel->GetList(0)), (QList<quint64>{3, 2, 1}));
        QCOMPARE(panel->windowTitle(), QStringLiteral("Notifications"));
        QCOMPARE(panel->GetTabButton(0)->text(), QStringLiteral("General"));
    }

    void newPostWhileHidden_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("whenShown");
        // With 3 rows the panel asks for the first page again. With 25 rows the first page holds
        // ids 25 down to 6, so it asks for the rows newer than 25.
        QTest::newRow("fewer than 20 rows: the first page") << 3 << QStringLiteral("0/20/0/0");
        QTest::newRow("20 rows or more: the newer rows") << 25 << QStringLiteral("0/20/2/25");
    }
    void newPostWhileHidden()
    {
        QFETCH(int, rows);
        QFETCH(QString, whenShown);
        service_.State().SetArray(QStringLiteral("inform_feeds"), ServiceList(1, rows));
        // The first page never holds more than 20 rows.
        NotifyWidget* panel = ShownPanel(qMin(rows, 20));
        panel->hide();
        service_.ClearRequests();
        Deliver({FeedEvent(R::et_feed_feed)});
        // While hidden, a new-post event only refreshes the counts. Over the next 100 ms the count
        // request is the only GET sent, and state 2 records that the list owes an update.
        QTRY_COMPARE(NewsRequests(12), 1);
        QTest::qWait(100);
        QCOMPARE(EdgeRequests("GET"), 1);
        QCOMPARE(panel->ListState(0), 2);
        // Showing the panel settles what it owes with one feeds request and puts the state back to
        // 0.
        panel->show();
        QTRY_COMPARE(Feeds().size(), 1);
        QVERIFY(Feeds().first().target.endsWith(whenShown.toLatin1()));
        QCOMPARE(panel->ListState(0), 0);
    }

    void removeEvents_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("reload");
        QTest::newRow("read row: no reload") << 2 << false;
        QTest::newRow("unread row: reload below 20") << 0 << true;
    }
    void removeEvents()
    {
        QFETCH(int, status);
        QFETCH(bool, reload);
        service_.State().SetArray(QStringLiteral("inform_feeds"), ServiceList(1, 3, {{2, status}}));
        NotifyWidget* panel = ShownPanel(3);
        service_.ClearRequests();
        Deliver({RemoveEvent(2, 0)});
        // The row disappears as soon as the event is delivered, with no wait. Only the reload
        // waits for the network.
        QCOMPARE(Ids(panel->GetList(0)), (QList<quint64>{3, 1}));
        // This pause gives a reload time to go out. Reading an unread row's removal triggers one;
        // a read row's removal does not.
        QTest::qWait(200);
        QCOMPARE(Feeds(QStringLiteral("0/20/0/0")).size(), reload ? 1 : 0);
    }

    void serverDeleteReadTakesStatusesOneAndTwo()
    {
        service_.State().SetArray(QStringLiteral("inform_feeds"), ServiceList(1, 4, {{1, 1}, {2, 2}}));
        NotifyWidget* panel = ShownPanel(4);
        // Noti 0 with read 1 removes row 1, status 1, and row 2, status 2, leaving the unread rows
        // 4 and 3.
        Deliver({RemoveEvent(0, 1)});
        QCOMPARE(Ids(panel->GetList(0)), (QList<quint64>{4, 3}));
    }

    void ownDeleteReadTakesStatusTwo()
    {
        // The first page holds 25 down to 6, and the scroll end loads 5 down to 1. Rows 25 and 23
        // have status 2, and row 24 has status 1.
        service_.State().SetArray(QStringLiteral("inform_feeds"), ServiceList(1, 25, {{24, 1}, {25, 2}, {23, 2}}));
        NotifyWidget* panel = ShownPanel(20);
        panel->OnInformListScrollEnd();
        QTRY_COMPARE(panel->GetList(0)->count(), 25);
        QStringList asked;
        MsgBox::SetHookForTest([&](const msgbox_call& call) {
            asked << call.title + QLatin1Char('|') + call.text;
            return QMessageBox::Yes;
        });
        service_.ClearRequests();
        panel->OnInformListMenuDeleteRead();
        // The hook answers Yes and records the box title and text joined with "|".
        QCOMPARE(asked, QStringList{QStringLiteral("Delete|Delete general notifications you read?")});
        // Only status 2 rows go: 25 and 23. Row 24, with status 1, stays and becomes the top row.
        QTRY_COMPARE(panel->GetList(0)->count(), 23);
        QCOMPARE(panel->GetList(0)->ItemAt(0)->noti, quint64(24));
        QCOMPARE(service_.RequestsMatching(Role::Edge, "DELETE", QStringLiteral(".*")).first().target,
                 QByteArray("/v3/inform/feeds/0/0?read=1"));
        QVERIFY(WaitForRequestsBack());  // a reload would have been asked by then
        // The deletion sends no new page request.
        QCOMPARE(Feeds().size(), 0);
    }

    // The first page is on its way (it went out before the deletion and still holds the read
    // row) when the own deletion asks for the page again: that reload comes after the answer.
    void reloadAskedWhileAPageIsOut()
    {
        service_.State().SetArray(QStringLiteral("inform_feeds"), ServiceList(1, 3, {{2, 2}}));
        NotifyWidget* panel = ShownPanel(3);
        QJsonArray before;
        // The held answer repeats the service's rows newest first, read row 2 included, without
        // the owner and watch fields. The panel gets the page as it stood before the deletion.
        for (const QJsonValue& row : ServiceList(1, 3, {{2, 2}})) {
            QJsonObject noti = row.toObject();
            noti.remove(QStringLiteral("owner"));
            noti.remove(QStringLiteral("watch"));
            before.prepend(noti);
        }
        Answer held(Response::Json(QJsonObject{{QStringLiteral("notis"), before}}));
        held.mode = Response::Hold;
        held.times = 1;
        // Only the next first-page request is held (times 1). Refresh sends it, so the request is
        // out when the deletion starts.
        service_.Script(Role::Edge, "GET", QStringLiteral("/v3/inform/feeds/0/20/0/0"), held);
        service_.ClearRequests();
        panel->Refresh();
        QTRY_COMPARE(service_.HeldCount(), 1);
        MsgBox::SetHookForTest([](const msgbox_call&) { return QMessageBox::Yes; });
        panel->OnInformListMenuDeleteRead();
        // The deletion removes the read row locally while the page is still out.
        QTRY_COMPARE(Ids(panel->GetList(0)), (QList<quint64>{3, 1}));
        service_.ReleaseHeld();
        // After the stale page lands, the reload goes out as a second first-page request. The list
        // settles back on 3 and 1, so row 2 from the stale page does not remain.
        QTRY_COMPARE(Feeds(QStringLiteral("0/20/0/0")).size(), 2);
        QTRY_COMPARE(Ids(panel->GetList(0)), (QList<quint64>{3, 1}));
    }

    void deleteAllAsksAndNoAnswerKeeps()
    {
        NotifyWidget* panel = ShownPanel(3);
        // Answering No to the question sends no DELETE at all. Answering Yes then empties the
        // list.
        MsgBox::SetHookForTest([](const msgbox_call&) { return QMessageBox::No; });
        panel->OnInformListMenuDeleteAll();
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(service_.RequestsMatching(Role::Edge, "DELETE", QStringLiteral(".*")).size(), 0);
        MsgBox::SetHookForTest([](const msgbox_call&) { return QMessageBox::Yes; });
        panel->OnInformListMenuDeleteAll();
        QTRY_COMPARE(panel->GetList(0)->count(), 0);
        QVERIFY(panel->GetList(0)->IsEmpty());
    }

    void rowClicks()
    {
        NotifyWidget* panel = ShownPanel(3);
        FeedInformList* list = panel->GetList(0);
        int boxes = 0;
        // The hook counts boxes, so the close button can be shown to delete without asking.
        MsgBox::SetHookForTest([&](const msgbox_call&) {
            ++boxes;
            return QMessageBox::Yes;
        });
        // The picture opens the profile; the row stays unread.
        const QModelIndex first = list->model()->index(0, 0);
        // A click on the profile picture opens team 1's user 102, the row's sender, and leaves the
        // row unread (status 0).
        QPoint at = list->Delegate()->ProfileRect(first).center();
        QCursor::setPos(GlobalIn(list, at));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(Calls(), QStringList{QStringLiteral("ShowUserProfile:1,102,0")});
        QCOMPARE(list->ItemAt(0)->status, 0);
        // Elsewhere: read, and the post opens.
        Calls().clear();
        // A click elsewhere in the row opens feed 800, records the click for analytics and marks
        // the row read (status 2).
        at = list->visualRect(first).center();
        QCursor::setPos(GlobalIn(list, at));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(Calls(), (QStringList{QStringLiteral("ShowFeedDetail:800,0,0"),
                                       QStringLiteral("Analytics:01_Notifications/0102_Notifications_Click/010201_General")}));
        QCOMPARE(list->ItemAt(0)->status, 2);
        // The close button deletes without a question.
        service_.ClearRequests();
        // The close button sends one DELETE for noti 3. Rows 2 and 1 remain, and no box is shown.
        at = list->Delegate()->CloseButtonRect(list->visualRect(first)).center();
        QCursor::setPos(GlobalIn(list, at));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTRY_COMPARE(service_.RequestsMatching(Role::Edge, "DELETE", QStringLiteral(".*")).size(), 1);
        QCOMPARE(service_.RequestsMatching(Role::Edge, "DELETE", QStringLiteral(".*")).first().target,
                 QByteArray("/v3/inform/feeds/0/3?read=0"));
        QCOMPARE(boxes, 0);
        QTRY_COMPARE(Ids(list), (QList<quint64>{2, 1}));
    }

    void likeWithInformZeroChangesNothing()
    {
        ShownPanel(3);
        service_.ClearRequests();
        // Likes, likes of replies and replies with inform 0 send nothing to the edge, not even a
        // count request.
        Deliver({FeedEvent(R::et_feed_like, false, 0), FeedEvent(R::et_feed_likereply, false, 0),
                 FeedEvent(R::et_feed_reply, false, 0)});
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(service_.Requests(Role::Edge).size(), 0);
    }

    // ---- bursts and failures

    void burstOfNewPosts()
    {
        service_.State().SetArray(QStringLiteral("inform_feeds"), ServiceList(1, 25));
        NotifyWidget* panel = ShownPanel(20);
        // Three newer unread rows, 26 to 28, are added to the service after the first page of 25
        // down to 6 has loaded.
        QJsonArray rows = service_.State().Array(QStringLiteral("inform_feeds"));
        for (quint64 id = 26; id <= 28; ++id)
            rows.append(ServiceNoti(id, 0));
        service_.State().SetArray(QStringLiteral("inform_feeds"), rows);
        service_.ClearRequests();
        Answer held(Response::Json(QJsonObject{}));
        held.mode = Response::Hold;
        held.times = 1;
        // Only the first newer-rows request waits; the service's own route answers the rest.
        Deliver({FeedEvent(R::et_feed_feed), FeedEvent(R::et_feed_feed), FeedEvent(R::et_feed_feed)});
        QTRY_COMPARE(Feeds(QStringLiteral("0/20/2/25")).size(), 1);
        QTRY_COMPARE(panel->GetList(0)->count(), 23);
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(Feeds().size(), 1);
        QCOMPARE(Ids(panel->GetList(0)).mid(0, 4), (QList<quint64>{28, 27, 26, 25}));

        // An event of a later poll while a request is out is owed, and runs once after the answer.
        service_.Script(Role::Edge, "GET", QStringLiteral("/v3/inform/feeds/0/20/2/28"), held);
        Deliver({FeedEvent(R::et_feed_feed)});
        // The first event sends the held request. The two later events add none while it is out.
        QTRY_COMPARE(Feeds().size(), 2);
        Deliver({FeedEvent(R::et_feed_feed)});
        Deliver({FeedEvent(R::et_feed_feed)});
        QVERIFY(WaitForRequestsBack([] { return 1; }));  // only the held one is out
        QCOMPARE(Feeds().size(), 2);
        service_.ReleaseHeld();
        // Releasing the answer sends exactly one more request for what the two events owe, and no
        // more after that.
        QTRY_COMPARE(Feeds().size(), 3);
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(Feeds().size(), 3);
        const QList<quint64> ids = Ids(panel->GetList(0));
        // The set size equals the list size only if no noti id appears twice.
        QCOMPARE(QSet<quint64>(ids.begin(), ids.end()).size(), ids.size());
    }

    void slowOlderPageAskedOnce()
    {
        // With 45 rows the first page holds 45 down to 26, so the older page starts from 26.
        service_.State().SetArray(QStringLiteral("inform_feeds"), ServiceList(1, 45));
        NotifyWidget* panel = ShownPanel(20);
        Answer held(Response::Json(QJsonObject{}));
        held.mode = Response::Hold;
        service_.Script(Role::Edge, "GET", QStringLiteral("/v3/inform/feeds/0/20/1/26"), held);
        // Three scroll ends while the older page is out produce one request.
        for (int i = 0; i < 3; ++i)
            panel->OnInformListScrollEnd();
        QTRY_COMPARE(Feeds(QStringLiteral("0/20/1/26")).size(), 1);
        QVERIFY(WaitForRequestsBack([] { return 1; }));  // only the held one is out
        QCOMPARE(Feeds(QStringLiteral("0/20/1/26")).size(), 1);
        // The script is cleared before the release, so a later older-page request is no longer
        // held.
        service_.ClearScripts();
        service_.ReleaseHeld();
        QVERIFY(WaitForRequestsBack());
        // The held answer was an empty object, so no rows were added and the list keeps its 20.
        QCOMPARE(panel->GetList(0)->count(), 20);
        // Answered: the next end asks again.
        panel->OnInformListScrollEnd();
        QTRY_COMPARE(Feeds(QStringLiteral("0/20/1/26")).size(), 2);
    }

    void markUnread_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("status");
        QTest::newRow("accepted") << 204 << 0;
        QTest::newRow("refused with 500") << 500 << 2;
    }
    void markUnread()
    {
        QFETCH(int, answer);
        QFETCH(int, status);
        // Both rows are watch rows, so the general tab loads with 0 rows and ChangeView(1) loads
        // the watch list with 2. Row 2 is read.
        service_.State().SetArray(QStringLiteral("inform_feeds"), ServiceList(1, 2, {{2, 2}}, true));
        NotifyWidget* panel = ShownPanel(0);
        panel->ChangeView(1);
        QTRY_COMPARE(panel->GetList(1)->count(), 2);
        // The counts asked when the panel was made and when the watch page landed are in before the
        // mark: a request still on its way could otherwise reach the service after the mark's.
        QTRY_COMPARE(NewsRequests(12), 2);
        if (answer != 204)
            service_.Script(Role::Edge, "PUT", QStringLiteral("/v3/inform/feed/reset/2"),
                            Answer(Response::Error(answer, "server_error")));
        // The top row is noti 2, the read one, because rows are newest first.
        panel->OnInformListMenuChangeUnread(panel->GetList(1)->ItemAt(0));
        QTRY_COMPARE(service_.RequestsMatching(Role::Edge, "PUT", QStringLiteral(".*")).size(), 1);
        if (answer == 204)
            QTRY_COMPARE(NewsRequests(12), 3);
        QVERIFY(WaitForRequestsBack());  // the mark's answer is in
        QCOMPARE(panel->GetList(1)->ItemAt(0)->status, status);
    }

    void rowGoneWhileItsMenuIsOpen()
    {
        service_.State().SetArray(QStringLiteral("inform_feeds"), ServiceList(1, 2, {{2, 2}}, true));
        NotifyWidget* panel = ShownPanel(0);
        panel->ChangeView(1);
        FeedInformList* list = panel->GetList(1);
        QTRY_COMPARE(list->count(), 2);
        bool acted = false;
        // While the row's menu is open, the row is deleted through the panel and then the
        // mark-unread action fires. No PUT may follow, because the row the menu was opened for is
        // gone.
        QTimer::singleShot(0, list, [&] {
            acted = true;
            QWidget* menu = QApplication::activePopupWidget();
            panel->DeleteNoti(2, true, 0);
            list->ChangeUnreadAction()->trigger();
            if (menu)
                menu->close();
        });
        list->OnShowContextMenu(list->visualItemRect(list->item(0)).center());
        QTRY_VERIFY(acted);
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(service_.RequestsMatching(Role::Edge, "PUT", QStringLiteral(".*")).size(), 0);
    }

    // ---- counts and window

    void counts()
    {
        // Rows 1 and 2 are unread general rows, row 3 is read, and row 4 is an unread watch row.
        // That gives 2 general news, 1 watch news and 3 unread in total.
        service_.State().SetArray(QStringLiteral("inform_feeds"),
                                  QJsonArray{ServiceNoti(1, 0), ServiceNoti(2, 0), ServiceNoti(3, 2), ServiceNoti(4, 0, true)});
        NotifyWidget* panel = NewPanel();
        QSignalSpy news(panel, &NotifyWidget::sig_updateNews);
        // Building the panel alone, without showing it, emits two news updates.
        QTRY_COMPARE(news.count(), 2);
        QCOMPARE(panel->FeedNewsCount(), 2);
        QCOMPARE(panel->WatchNewsCount(), 1);
        QCOMPARE(panel->GetInformFeedCount() + panel->GetInformWatchCount(), 3);

        // Bit 16 alone repaints neither tab button.
        panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel));
        QTest::qWait(100);
        int paints = 0;
        // Counts paint events on the two tab buttons. The filter returns false, so painting still
        // happens.
        struct PaintCounter : QObject
        {
            int* count;
            explicit PaintCounter(int* c) : count(c) {}
            bool eventFilter(QObject*, QEvent* event) override
            {
                *count += event->type() == QEvent::Paint;
                return false;
            }
        } counter(&paints);
        panel->GetTabButton(0)->installEventFilter(&counter);
        panel->GetTabButton(1)->installEventFilter(&counter);
        // This wait lets the paints left over from showing finish before counting starts.
        QTest::qWait(1200);
        paints = 0;
        news.clear();
        // A plain news request emits one update without repainting either tab button. An inform
        // news request repaints both.
        panel->RequestNews();
        QTRY_COMPARE(news.count(), 1);
        QCOMPARE(paints, 0);
        panel->RequestInformNews();
        QTRY_COMPARE(news.count(), 2);
        QVERIFY(paints >= 2);
    }

    void windowBehaviour()
    {
        NotifyWidget* panel = ShownPanel(3);
        // Closing only hides the panel. panel_ still owns it, and it can be shown again.
        panel->close();
        QVERIFY(panel->isHidden());
        panel->show();
        QEvent deactivate(QEvent::WindowDeactivate);
        // Losing activation hides the panel.
        QApplication::sendEvent(panel, &deactivate);
        QVERIFY(panel->isHidden());
        panel->show();
        // The same deactivation sent while a message box is asking leaves the panel visible.
        MsgBox::SetHookForTest([&](const msgbox_call&) {
            QEvent inside(QEvent::WindowDeactivate);
            QApplication::sendEvent(panel, &inside);
            return QMessageBox::No;
        });
        panel->OnInformListMenuDeleteAll();
        QVERIFY(panel->isVisible());

        // The panel leaves panel_ so that deletion on close does not happen twice. The QPointer
        // becomes null once the panel is deleted, and the router is cut off before it goes.
        QPointer<NotifyWidget> forced = panel_.release();
        panelForRouter_ = nullptr;
        forced->setAttribute(Qt::WA_DeleteOnClose);
        forced->ForceClose();
        QTRY_VERIFY(forced.isNull());
    }
};

// Creates the application and runs every slot of TestNotifyPanel.
QTEST_MAIN(TestNotifyPanel)
#include "tst_notifypanel.moc"
