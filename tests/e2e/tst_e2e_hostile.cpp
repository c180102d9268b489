// Hostile texts from the service end to end: the local service serves a copy of the sample data set in
// which every text (user names, status messages, job titles and positions, team, room, group, department
// and file names, favourites' memos, message, post, reply and note bodies and titles, notification
// texts) ends in markup that names files of a folder watched with inotify: a picture, a linked style
// sheet and an imported one. Posts and notes are rich text. Two programs sign in (Mina and Liam) and
// open the windows of the tour: the news feed, a post's page with a like, its replies and its readers,
// the note box and a note in the viewer, the colleague tree, a colleague's profile, the conversations
// list, a chat window with a file row and its side menu, the shared-files window, the search window
// with post and message hits and the read view, the group page of the preferences, the notification
// panel, the popup of Liam's message, his note composer and the popup of his note. On each, the pointer
// rests on every widget and list row for its tooltip. No file of the folder may be opened, and where the
// driver reads a window's texts the markup of names and titles shows as text (a label that reads it as
// markup is a fault). Every fault is listed at the end, with the window it showed in. Screenshots
// hostile-*.png go to build/e2e-shots/.

#include "e2e/E2eAccounts.h"
#include "e2e/E2eWorld.h"
#include "support/WatchedFolder.h"

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtGui/QImage>
#include <QtTest/QtTest>

namespace {

const quint64 kPost = 823;     // Mina's post in "Announcements", on the news feed's first page
const quint64 kFileRoom = 502;  // Mina and Aiko, with a file row
const quint64 kPopupRoom = 504;  // Mina, Liam and two more
const QString kSep = QStringLiteral("\n");  // tree paths: names hold slashes

QString Str(const QJsonValue& value)
{
    return value.toString();
}

}  // namespace

class TestE2eHostile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void serviceTextsNeverReadAsMarkup();
    void cleanupTestCase();

private:
    QString DataSet();
    // The window of widget `name` looked at after `step`: files opened, its texts, and (with `tips`)
    // the tooltips of its widgets and rows; what is wrong goes to faults_. `markupShown`: at least one
    // of its texts must show the markup as text.
    void Look(E2eProgram& program, const QString& name, const QString& step, bool tips, bool markupShown = true);
    // The pointer resting on the widgets of `name`'s window ("tips"), on the rows of list `name`
    // ("hoverRows") or moved across `name` ("sweep"); `more`: the request's other values.
    void Tips(E2eProgram& program, const QString& how, const QString& name, const QString& step, QJsonObject more = {});
    void Opened(const QString& step);
    void Shot(E2eProgram& program, const QString& name, const QString& file);
    QJsonObject Cmd(E2eProgram& program, const QJsonObject& request) { return program.Send(request); }
    bool Clicked(E2eProgram& program, const QString& name, const QString& shown)
    {
        return E2eWaitFor([&] { return program.Visible(name); }) && program.Click(name) &&
               E2eWaitFor([&] { return program.Visible(shown); });
    }
    QJsonArray FeedRows(E2eProgram& program, const QString& list)
    {
        return Cmd(program, {{QStringLiteral("cmd"), QStringLiteral("feedRows")}, {QStringLiteral("name"), list}})
            .value(QStringLiteral("rows"))
            .toArray();
    }
    QJsonObject Detail(E2eProgram& program) { return Cmd(program, {{QStringLiteral("cmd"), QStringLiteral("feedDetail")}}); }
    // The markup's own text, as it reads when shown as text.
    // (A painted name may be cut after the tag's start.)
    static bool ShowsMarkup(const QString& text) { return text.contains(QStringLiteral("<img")); }

    WatchedFolder watched_;
    E2eWorld world_;
    QStringList faults_;
};

// Appends the markup to the string at `key` of `object` (an empty one stays empty).
static void Poison(QJsonObject& object, const char* key, const WatchedFolder& folder)
{
    const QString name = QLatin1String(key);
    const QString text = object.value(name).toString();
    if (!text.isEmpty())
        object.insert(name, folder.hostile(text));
}

// Each object of array `key` of `data` changed by `change`.
template <typename Change>
static void EachOf(QJsonObject& data, const char* key, Change change)
{
    QJsonArray array = data.value(QLatin1String(key)).toArray();
    for (int i = 0; i < array.size(); ++i) {
        QJsonObject object = array.at(i).toObject();
        change(object);
        array.replace(i, object);
    }
    data.insert(QLatin1String(key), array);
}

static void SetLength(QJsonObject& object)
{
    object.insert(QStringLiteral("len"), object.value(QStringLiteral("content")).toString().toUcs4().size());
}

QString TestE2eHostile::DataSet()
{
    QFile sample(qEnvironmentVariable("HOLVIK_TEST_SOURCE_DIR") + QStringLiteral("/localservice/data/sample.json"));
    if (!sample.open(QIODevice::ReadOnly))
        return QString();
    QJsonObject data = QJsonDocument::fromJson(sample.readAll()).object();
    const WatchedFolder& w = watched_;
    const auto names = [&w](const char* key) { return [&w, key](QJsonObject& o) { Poison(o, key, w); }; };
    EachOf(data, "teams", [&](QJsonObject& team) {
        Poison(team, "name", w);
        for (const char* list : {"userstatus", "jobtitles", "positions"})
            EachOf(team, list, names("name"));
    });
    EachOf(data, "departments", names("name"));
    EachOf(data, "users", [&](QJsonObject& user) {
        Poison(user, "name", w);
        Poison(user, "message", w);
        EachOf(user, "teams", [&](QJsonObject& membership) {
            for (const char* key : {"job_title", "position", "user_status", "memo"})
                Poison(membership, key, w);
        });
    });
    EachOf(data, "rooms", names("name"));
    EachOf(data, "messages", [&](QJsonObject& message) {
        const int type = message.value(QStringLiteral("type")).toInt();
        if (type == 1 || type == 7) {
            Poison(message, "content", w);
            SetLength(message);
        }
    });
    EachOf(data, "feedgroups", names("name"));
    EachOf(data, "inform_feeds", [&](QJsonObject& inform) {
        Poison(inform, "content", w);
        Poison(inform, "groupname", w);
        SetLength(inform);
    });
    EachOf(data, "posts", [&](QJsonObject& post) {
        Poison(post, "content", w);
        post.insert(QStringLiteral("type"), 2);
        SetLength(post);
        // Mina's post has two readers.
        if (post.value(QStringLiteral("feed")).toInt() == int(kPost))
            post.insert(QStringLiteral("reads"), QJsonArray{103, 104});
    });
    // Two replies to Mina's post.
    QJsonArray replies = data.value(QStringLiteral("replies")).toArray();
    for (const int reply : {853, 854})
        replies.append(QJsonObject{{QStringLiteral("reply"), reply},
                                   {QStringLiteral("feed"), int(kPost)},
                                   {QStringLiteral("parent"), reply},
                                   {QStringLiteral("user"), reply == 853 ? 103 : 104},
                                   {QStringLiteral("content"), QStringLiteral("Reply %1").arg(reply)},
                                   {QStringLiteral("created"), 1765602000 + reply}});
    data.insert(QStringLiteral("replies"), replies);
    EachOf(data, "replies", [&](QJsonObject& reply) {
        Poison(reply, "content", w);
        SetLength(reply);
    });
    EachOf(data, "notes", [&](QJsonObject& note) {
        Poison(note, "title", w);
        Poison(note, "content", w);
        note.insert(QStringLiteral("type"), 2);
        SetLength(note);
    });
    // The favourites' memos (a list stored as text).
    QJsonObject bookmarks = data.value(QStringLiteral("bookmarks")).toObject();
    for (auto it = bookmarks.begin(); it != bookmarks.end(); ++it) {
        QJsonArray folders = QJsonDocument::fromJson(it.value().toString().toUtf8()).array();
        for (int i = 0; i < folders.size(); ++i) {
            QJsonObject folder = folders.at(i).toObject();
            if (folder.value(QStringLiteral("users")).isArray())
                EachOf(folder, "users", names("memo"));
            folders.replace(i, folder);
        }
        it.value() = QString::fromUtf8(QJsonDocument(folders).toJson(QJsonDocument::Compact));
    }
    data.insert(QStringLiteral("bookmarks"), bookmarks);
    EachOf(data, "files", names("name"));
    EachOf(data, "storage", names("name"));
    const QString path = world_.Path(QStringLiteral("hostile.json"));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(data).toJson(QJsonDocument::Compact)) <= 0)
        return QString();
    return path;
}

void TestE2eHostile::initTestCase()
{
    QVERIFY2(watched_.isValid(), "the watched folder");
    const QString data = DataSet();
    QVERIFY(!data.isEmpty());
    const QString error = world_.Start({QStringLiteral("--data"), data});
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void TestE2eHostile::Opened(const QString& step)
{
    const QStringList opened = watched_.takeOpened();
    if (!opened.isEmpty())
        faults_ << QStringLiteral("%1: opened %2").arg(step, opened.join(QLatin1Char(',')));
}

void TestE2eHostile::Look(E2eProgram& program, const QString& name, const QString& step, bool tips, bool markupShown)
{
    // The driver paints the whole window for its texts: what is read while painting is read now.
    const QJsonObject texts = Cmd(program, {{QStringLiteral("cmd"), QStringLiteral("texts")}, {QStringLiteral("name"), name}});
    if (!texts.value(QStringLiteral("ok")).toBool()) {
        faults_ << QStringLiteral("%1: no window %2").arg(step, name);
        return;
    }
    Opened(step);
    bool shown = ShowsMarkup(Str(texts.value(QStringLiteral("title"))));
    for (const QJsonValue& value : texts.value(QStringLiteral("widgets")).toArray()) {
        const QJsonObject widget = value.toObject();
        const QString text = Str(widget.value(QStringLiteral("text")));
        if (widget.value(QStringLiteral("rich")).toBool()) {
            if (text.contains(QStringLiteral("<img")))
                faults_ << QStringLiteral("%1: %2 (%3) reads markup: %4")
                               .arg(step, Str(widget.value(QStringLiteral("name"))), Str(widget.value(QStringLiteral("class"))), text.left(60));
            shown = shown || text.contains(QStringLiteral("&lt;img src="));
        } else {
            shown = shown || ShowsMarkup(text);
            if (text.contains(QStringLiteral("&lt;img")))
                faults_ << QStringLiteral("%1: %2 shows the markup escaped: %3").arg(step, Str(widget.value(QStringLiteral("name"))), text.left(60));
        }
    }
    for (const QJsonValue& text : texts.value(QStringLiteral("painted")).toArray())
        shown = shown || ShowsMarkup(text.toString());
    const QJsonArray painted = texts.value(QStringLiteral("painted")).toArray();
    if (markupShown && !shown)
        faults_ << QStringLiteral("%1: no text shows the markup as text (%2 texts painted: %3)")
                       .arg(step)
                       .arg(painted.size())
                       .arg(QJsonDocument(painted).toJson(QJsonDocument::Compact).left(300).constData());
    qInfo("%s: %d widget texts, %d painted", qPrintable(step), texts.value(QStringLiteral("widgets")).toArray().size(),
          int(painted.size()));
    if (tips)
        Tips(program, QStringLiteral("tips"), name, step);
}

void TestE2eHostile::Tips(E2eProgram& program, const QString& how, const QString& name, const QString& step, QJsonObject more)
{
    more.insert(QStringLiteral("cmd"), how);
    more.insert(QStringLiteral("name"), name);
    const QJsonArray shown = Cmd(program, more).value(QStringLiteral("tips")).toArray();
    for (const QJsonValue& value : shown) {
        const QJsonObject tip = value.toObject();
        const QString text = Str(tip.value(QStringLiteral("tip")));
        const bool rich = tip.value(QStringLiteral("rich")).toBool();
        if (rich && text.contains(QStringLiteral("<img")))
            faults_ << QStringLiteral("%1: the tooltip of %2 reads markup: %3").arg(step, Str(tip.value(QStringLiteral("at"))), text.left(60));
        if (!rich && text.contains(QStringLiteral("&lt;img")))
            faults_ << QStringLiteral("%1: the tooltip of %2 shows the markup escaped: %3").arg(step, Str(tip.value(QStringLiteral("at"))), text.left(60));
    }
    qInfo("%s: %d tooltips", qPrintable(step), int(shown.size()));
    Opened(step + QStringLiteral(" (tooltips)"));
}

void TestE2eHostile::Shot(E2eProgram& program, const QString& name, const QString& file)
{
    const QString path = world_.Shots() + QLatin1Char('/') + file;
    QVERIFY2(program.Grab(name, path), qPrintable(file));
    const QImage image(path);
    QVERIFY2(!image.isNull() && image.width() >= 100 && image.height() >= 60, qPrintable(file));
}

void TestE2eHostile::serviceTextsNeverReadAsMarkup()
{
    E2eProgram& mina = world_.Program();
    E2eProgram* liam = world_.StartSecondProgram();
    QVERIFY(liam);
    QVERIFY(mina.SignIn(kMina, QStringLiteral("mina-pass")));
    QVERIFY(liam->SignIn(kLiam, QStringLiteral("liam-pass")));
    Opened(QStringLiteral("sign-in"));

    // The news feed: the posts' cards (rich bodies, their authors' names as text).
    const QString news = QStringLiteral("feedList_");
    QVERIFY(E2eWaitFor([&] { return FeedRows(mina, news).size() >= 10; }));
    QThread::msleep(500);
    Look(mina, news, QStringLiteral("news feed"), true);
    Shot(mina, QStringLiteral("MainWindow"), QStringLiteral("hostile-feed.png"));

    // The post's page, a like on it, its replies and its readers.
    const QString post = QString::number(kPost);
    QVERIFY(Cmd(mina, {{QStringLiteral("cmd"), QStringLiteral("feedAction")}, {QStringLiteral("name"), news},
                       {QStringLiteral("part"), QStringLiteral("open")}, {QStringLiteral("feed"), post}})
                .value(QStringLiteral("ok"))
                .toBool());
    QVERIFY(E2eWaitFor([&] {
        const QJsonObject detail = Detail(mina);
        return Str(detail.value(QStringLiteral("feed"))) == post && detail.value(QStringLiteral("loaded")).toBool() &&
               detail.value(QStringLiteral("replies")).toArray().size() == 2;
    }));
    Opened(QStringLiteral("post page, opened"));
    QVERIFY(mina.Click(QStringLiteral("FeedDetailView/likeButton_")));
    QVERIFY(world_.Service().WaitForOutput([&](const QByteArray& line) { return line.contains("POST /v3/feed/like/" + post.toLatin1()); }, 10000));
    QThread::msleep(500);
    Opened(QStringLiteral("post page, liked"));
    QVERIFY2(ShowsMarkup(Str(Detail(mina).value(QStringLiteral("author")))), qPrintable(Str(Detail(mina).value(QStringLiteral("author")))));
    // The replies are plain text: their rows show the markup as typed.
    for (const QJsonValue& reply : Detail(mina).value(QStringLiteral("replies")).toArray()) {
        const QString shown = Str(reply.toObject().value(QStringLiteral("shown")));
        if (!shown.isEmpty() && !ShowsMarkup(shown))
            faults_ << QStringLiteral("post page: reply %1 reads %2").arg(Str(reply.toObject().value(QStringLiteral("reply"))), shown.left(60));
    }
    Look(mina, QStringLiteral("FeedDetailView"), QStringLiteral("post page"), true);
    QVERIFY(E2eWaitFor([&] { return mina.Visible(QStringLiteral("FeedDetailView/likeUserWidget_")); }));
    Tips(mina, QStringLiteral("sweep"), QStringLiteral("FeedDetailView/likeUserWidget_"), QStringLiteral("post page, likers"));
    Shot(mina, QStringLiteral("FeedDetailView"), QStringLiteral("hostile-post.png"));
    QVERIFY(Cmd(mina, {{QStringLiteral("cmd"), QStringLiteral("feedDetailAction")}, {QStringLiteral("part"), QStringLiteral("readers")}})
                .value(QStringLiteral("ok"))
                .toBool());
    QVERIFY(E2eWaitFor([&] { return Detail(mina).value(QStringLiteral("readers")).toArray().size() == 2; }));
    Look(mina, QStringLiteral("FeedPeopleDetailView"), QStringLiteral("readers"), true);

    // The note box and a note in the viewer.
    QVERIFY(Clicked(mina, QStringLiteral("noteButton_"), QStringLiteral("NoteBoxDlg")));
    const QJsonObject noteRow{{QStringLiteral("cmd"), QStringLiteral("row")}, {QStringLiteral("name"), QStringLiteral("noteListWidget_")},
                              {QStringLiteral("row"), 0}, {QStringLiteral("column"), 1}};
    QVERIFY(E2eWaitFor([&] { return ShowsMarkup(Str(Cmd(mina, noteRow).value(QStringLiteral("text")))); }));
    Look(mina, QStringLiteral("NoteBoxDlg"), QStringLiteral("note box"), true);
    Tips(mina, QStringLiteral("hoverRows"), QStringLiteral("noteListWidget_"), QStringLiteral("note box, rows"),
         {{QStringLiteral("rows"), 3}, {QStringLiteral("waitMs"), 300}});
    QJsonObject open = noteRow;
    open.insert(QStringLiteral("cmd"), QStringLiteral("clickRow"));
    open.insert(QStringLiteral("double"), true);
    QVERIFY(Cmd(mina, open).value(QStringLiteral("ok")).toBool());
    QVERIFY(E2eWaitFor([&] { return ShowsMarkup(Str(mina.Find(QStringLiteral("NoteWidget/title_")).value(QStringLiteral("text")))); }));
    QThread::msleep(500);
    Look(mina, QStringLiteral("NoteWidget"), QStringLiteral("note viewer"), true);
    Shot(mina, QStringLiteral("NoteWidget"), QStringLiteral("hostile-note.png"));

    // The colleague tree and a colleague's profile.
    QVERIFY(Clicked(mina, QStringLiteral("departmentButton_"), QStringLiteral("depTree_")));
    const QJsonObject tree{{QStringLiteral("cmd"), QStringLiteral("tree")}, {QStringLiteral("name"), QStringLiteral("depTree_")},
                           {QStringLiteral("depth"), 5}, {QStringLiteral("sep"), kSep}};
    QVERIFY(E2eWaitFor([&] { return Cmd(mina, tree).value(QStringLiteral("rows")).toArray().size() >= 2; }));
    Cmd(mina, {{QStringLiteral("cmd"), QStringLiteral("expandAll")}, {QStringLiteral("name"), QStringLiteral("depTree_")}});
    QString aiko;
    for (const QJsonValue& row : Cmd(mina, tree).value(QStringLiteral("rows")).toArray()) {
        if (row.toString().section(kSep, -1).startsWith(QStringLiteral("Aiko Tanaka<img src=")))
            aiko = row.toString();
    }
    QVERIFY2(!aiko.isEmpty(), "Aiko's row shows her name with its markup as text");
    Look(mina, QStringLiteral("depTree_"), QStringLiteral("colleague tree"), true);
    // Its rows show their tooltips on a timer once the pointer stops over them.
    Tips(mina, QStringLiteral("hoverRows"), QStringLiteral("depTree_"), QStringLiteral("colleague tree, rows"),
         {{QStringLiteral("waitMs"), 1500 * TimeFactor()}});
    Shot(mina, QStringLiteral("depTree_"), QStringLiteral("hostile-colleagues.png"));
    QVERIFY(Cmd(mina, {{QStringLiteral("cmd"), QStringLiteral("selectRow")}, {QStringLiteral("name"), QStringLiteral("depTree_")},
                       {QStringLiteral("path"), aiko}, {QStringLiteral("sep"), kSep}})
                .value(QStringLiteral("ok"))
                .toBool());
    QVERIFY(mina.Trigger(QStringLiteral("profileAction_")));
    QVERIFY(E2eWaitFor([&] { return mina.Visible(QStringLiteral("ProfileDlg")); }));
    QThread::msleep(500);
    Look(mina, QStringLiteral("ProfileDlg"), QStringLiteral("profile window"), true);
    Shot(mina, QStringLiteral("ProfileDlg"), QStringLiteral("hostile-profile.png"));

    // The conversations list and a chat window with a file row; the room's shared files.
    QVERIFY(Clicked(mina, QStringLiteral("roomButton_"), QStringLiteral("roomList_")));
    QVERIFY(E2eWaitFor([&] {
        return Cmd(mina, {{QStringLiteral("cmd"), QStringLiteral("rooms")}, {QStringLiteral("name"), QStringLiteral("roomList_")}})
                   .value(QStringLiteral("rows"))
                   .toArray()
                   .size() >= 5;
    }));
    QThread::msleep(300);
    Look(mina, QStringLiteral("roomList_"), QStringLiteral("conversations list"), true);
    QVERIFY(Cmd(mina, {{QStringLiteral("cmd"), QStringLiteral("openRoom")}, {QStringLiteral("name"), QStringLiteral("roomList_")},
                       {QStringLiteral("room"), QString::number(kFileRoom)}})
                .value(QStringLiteral("ok"))
                .toBool());
    const QJsonObject chat{{QStringLiteral("cmd"), QStringLiteral("chat")}, {QStringLiteral("room"), QString::number(kFileRoom)}};
    QVERIFY(E2eWaitFor([&] {
        for (const QJsonValue& row : Cmd(mina, chat).value(QStringLiteral("rows")).toArray()) {
            if (row.toObject().value(QStringLiteral("kind")).toInt() == 2)
                return true;
        }
        return false;
    }));
    QThread::msleep(700);
    Look(mina, QStringLiteral("ChattingDlg"), QStringLiteral("chat window"), true);
    Shot(mina, QStringLiteral("ChattingDlg"), QStringLiteral("hostile-chat.png"));
    QVERIFY(Clicked(mina, QStringLiteral("optionButton_"), QStringLiteral("RoomMenuWidget")));
    QThread::msleep(300);
    Look(mina, QStringLiteral("RoomMenuWidget"), QStringLiteral("room side menu"), true);
    QVERIFY(Clicked(mina, QStringLiteral("RoomMenuWidget/fileButton_"), QStringLiteral("fileList_")));
    QVERIFY(E2eWaitFor([&] {
        return Cmd(mina, {{QStringLiteral("cmd"), QStringLiteral("itemRows")}, {QStringLiteral("name"), QStringLiteral("fileList_")}})
                   .value(QStringLiteral("total"))
                   .toInt() > 0;
    }));
    QThread::msleep(500);
    Look(mina, QStringLiteral("fileList_"), QStringLiteral("shared files"), true);

    // The search window: post hits, message hits and the read view.
    QVERIFY(Clicked(mina, QStringLiteral("HeadWidget/searchButton_"), QStringLiteral("SearchWidget")));
    // A turn to the other tab searches the text already typed there; a search asked meanwhile can be
    // dropped, so Return is pressed again until the hits come.
    const auto search = [&](const QString& word, const QString& list) {
        const QString edit = QStringLiteral("SearchWidget/searchEdit_");
        Cmd(mina, {{QStringLiteral("cmd"), QStringLiteral("key")}, {QStringLiteral("name"), edit}, {QStringLiteral("key"), QStringLiteral("Ctrl+A")}});
        mina.Type(edit, word);
        for (int attempt = 0; attempt < 4; ++attempt) {
            Cmd(mina, {{QStringLiteral("cmd"), QStringLiteral("key")}, {QStringLiteral("name"), edit}, {QStringLiteral("key"), QStringLiteral("Return")}});
            if (E2eWaitFor([&] {
                    const QJsonObject hits = Cmd(mina, {{QStringLiteral("cmd"), QStringLiteral("searchHits")}, {QStringLiteral("name"), list}});
                    return Str(hits.value(QStringLiteral("keyword"))) == word && !hits.value(QStringLiteral("rows")).toArray().isEmpty();
                }, 4000))
                return true;
        }
        return false;
    };
    QVERIFY(search(QStringLiteral("office"), QStringLiteral("retFeedWidget_/retList_")));
    QThread::msleep(700);
    Look(mina, QStringLiteral("SearchWidget"), QStringLiteral("search, posts"), true);
    // The box emptied first: the tab would search the posts' word among the messages at once.
    for (const char* key : {"Ctrl+A", "Delete"})
        Cmd(mina, {{QStringLiteral("cmd"), QStringLiteral("key")}, {QStringLiteral("name"), QStringLiteral("SearchWidget/searchEdit_")},
                   {QStringLiteral("key"), QLatin1String(key)}});
    QVERIFY(Clicked(mina, QStringLiteral("SearchWidget/msgButton_"), QStringLiteral("retMsgWidget_")));
    QVERIFY2(search(QStringLiteral("release"), QStringLiteral("retMsgWidget_/retList_")),
             qPrintable(Str(mina.Find(QStringLiteral("SearchWidget/searchEdit_")).value(QStringLiteral("text"))) + QLatin1Char(' ') +
                        QString::fromUtf8(world_.Service().Output()).split(QLatin1Char('\n')).filter(QStringLiteral("search")).join(QLatin1Char('|'))));
    // The first hit selected shows its conversation around it.
    QVERIFY(Cmd(mina, {{QStringLiteral("cmd"), QStringLiteral("clickRow")}, {QStringLiteral("name"), QStringLiteral("retMsgWidget_/retList_")},
                       {QStringLiteral("row"), 0}})
                .value(QStringLiteral("ok"))
                .toBool());
    const QJsonObject readView{{QStringLiteral("cmd"), QStringLiteral("readView")}, {QStringLiteral("name"), QStringLiteral("retMsgWidget_/MsgReadView")}};
    QVERIFY2(E2eWaitFor([&] { return Cmd(mina, readView).value(QStringLiteral("hitRow")).toInt(-1) >= 0; }),
             qPrintable(QJsonDocument(Cmd(mina, readView)).toJson(QJsonDocument::Compact).left(400) + "\n" +
                        QJsonDocument(Cmd(mina, {{QStringLiteral("cmd"), QStringLiteral("searchHits")}, {QStringLiteral("name"), QStringLiteral("retMsgWidget_/retList_")}}))
                            .toJson(QJsonDocument::Compact)
                            .left(600) +
                        "\n" + QString::fromUtf8(world_.Service().Output()).split(QLatin1Char('\n')).filter(QStringLiteral("/v3/message")).join(QLatin1Char('|')).right(800)));
    QThread::msleep(500);
    Look(mina, QStringLiteral("SearchWidget"), QStringLiteral("search, messages and read view"), true);
    Shot(mina, QStringLiteral("SearchWidget"), QStringLiteral("hostile-search.png"));

    // The group page of the preferences.
    Cmd(mina, {{QStringLiteral("cmd"), QStringLiteral("activate")}, {QStringLiteral("name"), QStringLiteral("HeadWidget")}});
    Cmd(mina, {{QStringLiteral("cmd"), QStringLiteral("key")}, {QStringLiteral("name"), QStringLiteral("HeadWidget")},
               {QStringLiteral("key"), QStringLiteral("F4")}});
    QVERIFY(E2eWaitFor([&] { return mina.Visible(QStringLiteral("MainConfigDlg")); }));
    QVERIFY(Clicked(mina, QStringLiteral("MainConfigDlg/selButton2_"), QStringLiteral("MainConfigDlg/MCPageGroup")));
    QTest::qWait(1500);
    // Its narrow column cuts the groups' names before their markup.
    Look(mina, QStringLiteral("MCPageGroup"), QStringLiteral("preferences, groups"), true, false);

    // The notification panel.
    QVERIFY(Clicked(mina, QStringLiteral("notifyButton_"), QStringLiteral("NotifyWidget")));
    QVERIFY(E2eWaitFor([&] {
        return Cmd(mina, {{QStringLiteral("cmd"), QStringLiteral("itemRows")}, {QStringLiteral("name"), QStringLiteral("feedInformList_")}})
                   .value(QStringLiteral("total"))
                   .toInt() > 0;
    }));
    QThread::msleep(500);
    Look(mina, QStringLiteral("NotifyWidget"), QStringLiteral("notification panel"), true);

    // Liam's conversations list, and his message into the room he shares with Mina: her popup.
    QVERIFY(Clicked(*liam, QStringLiteral("roomButton_"), QStringLiteral("roomList_")));
    QVERIFY(E2eWaitFor([&] {
        return Cmd(*liam, {{QStringLiteral("cmd"), QStringLiteral("openRoom")}, {QStringLiteral("name"), QStringLiteral("roomList_")},
                           {QStringLiteral("room"), QString::number(kPopupRoom)}})
            .value(QStringLiteral("ok"))
            .toBool();
    }));
    QVERIFY(E2eWaitFor([&] { return liam->Visible(QStringLiteral("inputText_")); }));
    Look(*liam, QStringLiteral("roomList_"), QStringLiteral("Liam's conversations list"), false);
    const QString word = QStringLiteral("Popup");
    liam->Type(QStringLiteral("inputText_"), watched_.hostile(word));
    QVERIFY(liam->Click(QStringLiteral("sendButton_")));
    QVERIFY(world_.Service().WaitForOutput([](const QByteArray& line) { return line.contains("POST /v3/message/504/1"); }, 10000));
    QJsonArray popups;
    QVERIFY(E2eWaitFor([&] {
        popups = Cmd(mina, {{QStringLiteral("cmd"), QStringLiteral("popups")}}).value(QStringLiteral("popups")).toArray();
        for (const QJsonValue& popup : popups) {
            if (Str(popup.toObject().value(QStringLiteral("room"))) == QString::number(kPopupRoom) &&
                popup.toObject().value(QStringLiteral("width")).toInt() >= 300 && popup.toObject().value(QStringLiteral("height")).toInt() >= 60)
                return true;
        }
        return false;
    }, 30000));
    Look(mina, QStringLiteral("MsgNotifyDlg"), QStringLiteral("message popup"), true);
    Look(*liam, QStringLiteral("ChattingDlg"), QStringLiteral("Liam's chat window"), true);
    Shot(mina, QStringLiteral("MsgNotifyDlg"), QStringLiteral("hostile-popup.png"));

    // Liam writes Mina a note from his colleague tree: the composer names her, her program pops it up.
    const QJsonObject liamTree{{QStringLiteral("cmd"), QStringLiteral("tree")}, {QStringLiteral("name"), QStringLiteral("depTree_")},
                               {QStringLiteral("depth"), 5}, {QStringLiteral("sep"), kSep}};
    QVERIFY(Clicked(*liam, QStringLiteral("departmentButton_"), QStringLiteral("depTree_")));
    QVERIFY(E2eWaitFor([&] { return Cmd(*liam, liamTree).value(QStringLiteral("rows")).toArray().size() >= 2; }));
    Cmd(*liam, {{QStringLiteral("cmd"), QStringLiteral("expandAll")}, {QStringLiteral("name"), QStringLiteral("depTree_")}});
    QString minaRow;
    for (const QJsonValue& row : Cmd(*liam, liamTree).value(QStringLiteral("rows")).toArray()) {
        if (minaRow.isEmpty() && row.toString().section(kSep, -1).startsWith(QStringLiteral("Mina Park<img src=")))
            minaRow = row.toString();
    }
    QVERIFY2(!minaRow.isEmpty(), "Mina's row in Liam's colleague tree");
    QVERIFY(Cmd(*liam, {{QStringLiteral("cmd"), QStringLiteral("selectRow")}, {QStringLiteral("name"), QStringLiteral("depTree_")},
                        {QStringLiteral("path"), minaRow}, {QStringLiteral("sep"), kSep}})
                .value(QStringLiteral("ok"))
                .toBool());
    QVERIFY(liam->Trigger(QStringLiteral("noteAction_")));
    QVERIFY(E2eWaitFor([&] {
        return ShowsMarkup(Str(liam->Find(QStringLiteral("NewNoteWidget/recipientsEdit_")).value(QStringLiteral("text"))));
    }));
    liam->Type(QStringLiteral("NewNoteWidget/titleEdit_"), watched_.hostile(QStringLiteral("Note")));
    liam->Type(QStringLiteral("NewNoteWidget/inputEdit_"), watched_.hostile(QStringLiteral("Body")));
    Look(*liam, QStringLiteral("NewNoteWidget"), QStringLiteral("Liam's note composer"), true);
    QVERIFY(liam->Click(QStringLiteral("NewNoteWidget/sendButton_")));
    QVERIFY(world_.Service().WaitForOutput([](const QByteArray& line) { return line.contains("POST /v3/note/1/1"); }, 10000));
    QVERIFY(E2eWaitFor([&] {
        const QJsonObject popup = mina.Find(QStringLiteral("NoteNotifyDlg"));
        return popup.value(QStringLiteral("visible")).toBool() && popup.value(QStringLiteral("height")).toInt() >= 60 &&
               popup.value(QStringLiteral("width")).toInt() >= 300;
    }, 30000));
    Look(mina, QStringLiteral("NoteNotifyDlg"), QStringLiteral("note popup"), true);

    Opened(QStringLiteral("at the end"));
    QVERIFY2(faults_.isEmpty(), qPrintable(faults_.join(QLatin1Char('\n'))));
}

void TestE2eHostile::cleanupTestCase()
{
    world_.Stop();
}

QTEST_GUILESS_MAIN(TestE2eHostile)
#include "tst_e2e_hostile.moc"
