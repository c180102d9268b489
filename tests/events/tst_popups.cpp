// The notification popups: the raising slide and its placement, the message, note and feed popups
// as the notifier builds them (texts, privacy settings, the lock, the sound), their painting and
// clicks, the openers behind the clicks, the tray balloons, and a popup closed before its photo
// arrives from the local service.

#include "tests/events/NotifyFixture.h"
#include "tests/support/PaintRecorder.h"
#include "tests/support/ServiceFixture.h"
#include "tests/support/WatchedFolder.h"

#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "app/NotificationSound.h"
#include "app/UserConfig.h"
#include "events/FeedNotifyDlg.h"
#include "events/MsgNotifyDlg.h"
#include "events/PushNotifier.h"
#include "events/Raising.h"
#include "image/PixPool.h"
#include "resources/HolvikResources.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtCore/QPropertyAnimation>
#include <QtCore/QTemporaryDir>
#include <QtGui/QScreen>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>

using namespace NotifyFixture;
using DpiUtil::Scale;

namespace {

// File names of the sounds the notifier asked to play, in order. init clears it, so each test sees
// only the sounds its own popups made.
QStringList g_sounds;

// Installed as the sound player in initTestCase, so popups record their sound here instead of
// playing it. Only the file name is kept, so the checks compare names such as "1.wav" whatever
// folder the sound lives in.
void RecordSound(const QString& path)
{
    g_sounds << QFileInfo(path).fileName();
}

template <class Dlg>
QList<Dlg*> Popups()
{
    QList<Dlg*> popups;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* popup = qobject_cast<Dlg*>(widget))
            popups << popup;
    }
    return popups;
}

// The texts a popup paints at its full size (a slide still running is ended first).
QStringList PaintedTexts(NotifyDlg* widget, Painted* painted = nullptr)
{
    // Stopping the slide leaves the geometry wherever the animation had reached. The resize below
    // then gives the popup its full size, so the texts are measured at the final layout whatever
    // the slide's progress.
    if (QPropertyAnimation* slide = widget->GetRaising()->CurrentAnimation())
        slide->stop();
    widget->resize(widget->maximumSize());
    // The popup is rendered into the recorder, sized to the widget, without needing to be on
    // screen. The recorder keeps each painted text with its box and font.
    PaintRecorder recorder(widget->size());
    widget->render(&recorder);
    // Optional second output, used by the layout tests to read boxes and fonts. The function's
    // return value holds only the strings.
    if (painted)
        *painted = recorder.painted;
    return recorder.TextList();
}

// Fills only the fields these tests vary. msgtype 1 is the default; messagePopupTexts uses 2,
// together with a file, to get the "[image : photo.png]" text.
room_info Room(quint64 team, quint64 room, quint64 user, const QString& content, int msgtype = 1)
{
    room_info info;
    info.team = team;
    info.room = room;
    info.user = user;
    info.content = content;
    info.msgtype = msgtype;
    return info;
}

// A feed notice with fixed team 1, feed group 70, sender 3 and a two-line body. Only kind, feed,
// reply and title change between tests. feedPopupClick shows that kinds 8 and 12 open the reply,
// while 7 and 11 open the post.
FeedNotifyInfo Feed(int kind, quint64 feed, quint64 reply, const QString& title = QStringLiteral("Aiko wrote a new post in Desk."))
{
    FeedNotifyInfo info;
    info.kind = kind;
    info.team = 1;
    info.feed_group = 70;
    info.feed = feed;
    info.reply = reply;
    info.sender = 3;
    info.title = title;
    info.names = QStringList{QStringLiteral("Aiko"), QStringLiteral("Desk")};
    info.content = QStringLiteral("First line\nsecond line");
    info.group_name = QStringLiteral("Desk");
    return info;
}

void DeleteAllPopups()
{
    // Deleting outright, rather than closing, removes each popup at once with no lowering slide.
    // As a result the next test's Popups() count starts from zero.
    for (NotifyDlg* popup : Popups<NotifyDlg>())
        delete popup;
}

}  // namespace

// Each slot drives PushNotifier::GetInstance(), or a popup made directly. Its effects are read
// back from three places: top-level widgets, the recorded call strings in Calls(), and g_sounds.
class TestPopups : public QObject
{
    Q_OBJECT

private:
    // The tests set its signedIn, locked and trayIcon flags to steer the notifier. It is installed
    // once and Reset before every test.
    Host host_;
    // Serves as the user-scope INI path, so everything UserConfig writes goes to a folder that is
    // removed after the run.
    QTemporaryDir settings_;
    // Started once in initTestCase. popupClosedBeforeItsPhoto resets it and scripts a held answer
    // on it.
    LocalService service_;
    // Supplies the markup string and lists which of its files were opened, for
    // markupInPopupsReadsAsWritten.
    WatchedFolder watched_;

    UserConfig* Config() { return UserConfig::GetInstance(); }

private slots:
    // Order matters here. The settings path must be set before CreateUserConfig, so the config is
    // stored in the temporary folder. The host and the sound player are installed before any popup
    // can be made.
    void initTestCase()
    {
        HolvikInitResources();
        QVERIFY(settings_.isValid());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings_.path());
        CreateUserConfig(QStringLiteral("popups@vrel.example"));
        QVERIFY(Config());
        host_.Install();
        SetSoundPlayerForTest(&RecordSound);
        QVERIFY(StartService(service_));
    }

    void init()
    {
        // At scale 1.0, literal pixel values such as 100, 380x90 and the 5-pixel margin compare
        // directly. The feed tests still wrap their values in Scale().
        DpiUtil::SetScaleFactorForTest(1.0f);
        host_.Reset();
        g_sounds.clear();
        StoreOrganisation();
        // Tests that need the lowering and closing to happen choose their own stay time: popupLife
        // uses 50 and signedOutPopupStaysPut uses 0.
        Raising::SetStayTimeForTest(-1);
        // Setting 0 gives the linear 500 ms slide from the bottom, according to popupLife's rows.
        Config()->SetPushAnimation(0);
        // Contents, feed, note and sound options are all on by default. Each test turns off only
        // the one it examines.
        Config()->SetPushChattingContents(true);
        Config()->SetPushFeedContents(true);
        Config()->SetPushNoteContents(true);
        Config()->SetMessageSoundOn(true);
    }

    void cleanup()
    {
        DeleteAllPopups();
        // Frees any answer the service still holds, so a request from one test cannot complete
        // during the next.
        service_.ReleaseHeld();
        // The turn of the event loop ends, as between two messages of the running program: the
        // next test's popup is made at once.
        QCoreApplication::processEvents();
    }

    // ---- the popup window and its slide

    void windowFlags()
    {
        // Made directly rather than through the notifier, so these are the flags every NotifyDlg
        // carries.
        NotifyDlg popup;
        // Showing without activation leaves keyboard focus wherever it was when the popup appears.
        QVERIFY(popup.testAttribute(Qt::WA_ShowWithoutActivating));
        QCOMPARE(int(popup.windowFlags() & (Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)),
                 int(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint));
    }

    // Setting 1 widens the popup from the right over 900 ms, eased with InOutBack. Settings 0 and
    // 2 both grow it from the bottom over 500 ms, linearly.
    void popupLife_data()
    {
        QTest::addColumn<int>("setting");
        QTest::addColumn<int>("raiseMs");
        QTest::addColumn<int>("easing");
        QTest::addColumn<bool>("fromRight");
        QTest::newRow("1: widens from the right, eased") << 1 << 900 << int(QEasingCurve::InOutBack) << true;
        QTest::newRow("0: grows from the bottom, linear") << 0 << 500 << int(QEasingCurve::Linear) << false;
        QTest::newRow("2: grows from the bottom, linear") << 2 << 500 << int(QEasingCurve::Linear) << false;
    }
    void popupLife()
    {
        QFETCH(int, setting);
        QFETCH(int, raiseMs);
        QFETCH(int, easing);
        QFETCH(bool, fromRight);
        Config()->SetPushAnimation(setting);
        // A 50 ms stay makes the lowering start soon after the raise, so the whole life fits in
        // one test.
        Raising::SetStayTimeForTest(50);
        // Called with the same 1, 12, 3 that Room(1, 12, 3, ...) uses elsewhere. It returns the
        // popup without showing it; the slide starts only at show().
        QPointer<MsgNotifyDlg> popup = PushNotifier::GetInstance()->CreateMsgNotifyDlg(1, 12, 3, QStringLiteral("Alpha"),
                                                                                       QStringLiteral("Aiko"),
                                                                                       QStringLiteral("Hi"));
        QVERIFY(popup);
        QVERIFY(popup->testAttribute(Qt::WA_DeleteOnClose));
        popup->show();
        Raising* raising = popup->GetRaising();
        // The raise already exists right after show(). It is what the test reads for the property,
        // duration, curve and rects.
        QPropertyAnimation* raise = raising->CurrentAnimation();
        QVERIFY(raise);
        QCOMPARE(raise->propertyName(), QByteArray("geometry"));
        QCOMPARE(raise->duration(), raiseMs);
        QCOMPARE(int(raise->easingCurve().type()), easing);

        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect end = raising->EndRect();
        // The end rect sits 5 pixels inside the bottom-right corner of the available area. For
        // example, with an available area of 0,0 to 1919,1039, the end bottom-right is 1914,1034.
        // With size 380x90, its top-left is then 1535,945, because a QRect's right is left plus
        // width minus 1.
        QCOMPARE(end.bottomRight(), available.bottomRight() - QPoint(5, 5));
        QCOMPARE(end.size(), QSize(380, 90));
        const QRect start = raising->StartRect();
        if (fromRight) {
            // From the right, the start is a zero-width strip at the end's right edge, at full
            // height.
            QCOMPARE(start.width(), 0);
            QCOMPARE(start.left(), end.right());
            QCOMPARE(start.top(), end.top());
            QCOMPARE(start.bottom(), end.bottom());
        } else {
            // From the bottom, the start is a zero-height strip on the end's bottom edge, at full
            // width.
            QCOMPARE(start.height(), 0);
            QCOMPARE(start.top(), end.bottom());
            QCOMPARE(start.left(), end.left());
            QCOMPARE(start.right(), end.right());
        }
        QCOMPARE(raise->startValue().toRect(), start);
        QCOMPARE(raise->endValue().toRect(), end);

        // After the stay it lowers back in 500 ms, linear, then closes and is deleted.
        QTRY_VERIFY_WITH_TIMEOUT(raising->CurrentAnimation() && raising->CurrentAnimation() != raise, 10000 * TimeFactor());
        QPropertyAnimation* lower = raising->CurrentAnimation();
        QCOMPARE(lower->duration(), 500);
        QCOMPARE(int(lower->easingCurve().type()), int(QEasingCurve::Linear));
        // The lowering runs the raise backwards, from the end rect to the start rect.
        QCOMPARE(lower->startValue().toRect(), end);
        QCOMPARE(lower->endValue().toRect(), start);
        // QPointer turns null once the widget is destroyed. This proves the popup closed after
        // lowering and that WA_DeleteOnClose deleted it.
        QTRY_VERIFY_WITH_TIMEOUT(popup.isNull(), 10000 * TimeFactor());
    }

    void signedOutPopupStaysPut()
    {
        host_.signedIn = false;
        // With a stay of 0, any slide or close that had been scheduled would already fire during
        // the processEvents below.
        Raising::SetStayTimeForTest(0);
        QPointer<NotifyDlg> popup = PushNotifier::GetInstance()->CreateMsgNotifyDlg(1, 12, 3, QString(), QStringLiteral("Aiko"),
                                                                                    QStringLiteral("Hi"));
        // The position is set by hand, so the check after the event-loop turn shows that nothing
        // moved the popup.
        popup->move(40, 60);
        popup->show();
        // The slide is prepared and started while the popup shows, or never: what would move and
        // close it later.
        QCOMPARE(popup->GetRaising()->CurrentAnimation(), nullptr);
        // An empty end rect means no placement was computed for a signed-out host.
        QCOMPARE(popup->GetRaising()->EndRect(), QRect());
        // Runs queued events and zero-delay timers once, as the running program would, before the
        // popup is checked again.
        QCoreApplication::processEvents();
        QVERIFY(popup);
        QVERIFY(popup->isVisible());
        QCOMPARE(popup->pos(), QPoint(40, 60));
        QCOMPARE(popup->GetRaising()->CurrentAnimation(), nullptr);
    }

    void showingAgainDoesNotRestart()
    {
        QPointer<NotifyDlg> popup = PushNotifier::GetInstance()->CreateMsgNotifyDlg(1, 12, 3, QString(), QStringLiteral("Aiko"),
                                                                                    QStringLiteral("Hi"));
        popup->show();
        QPropertyAnimation* raise = popup->GetRaising()->CurrentAnimation();
        popup->hide();
        popup->show();
        // Showing again after hide() keeps the same animation object, so a popup's slide is
        // prepared and started only once.
        QCOMPARE(popup->GetRaising()->CurrentAnimation(), raise);
    }

    // ---- the message popup

    void messagePopupTexts_data()
    {
        // Turning contents off replaces the body with a fixed text. The two body lines are joined
        // with a space. A file message paints the file name in brackets. Locked shows the product
        // name and the fixed text, and no third text.
        QTest::addColumn<bool>("contents");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<int>("msgtype");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QStringList>("texts");
        const QString two = QStringLiteral("Lunch at noon?\nBring the slides");
        QTest::newRow("contents off") << false << false << 1 << two
                                      << QStringList{QStringLiteral("Aiko"), QStringLiteral("There is new message."),
                                                     QStringLiteral("Alpha")};
        QTest::newRow("two lines joined") << true << false << 1 << two
                                          << QStringList{QStringLiteral("Aiko"),
                                                         QStringLiteral("Lunch at noon? Bring the slides"),
                                                         QStringLiteral("Alpha")};
        QTest::newRow("a file") << true << false << 2 << QString()
                                << QStringList{QStringLiteral("Aiko"), QStringLiteral("[image : photo.png]"),
                                               QStringLiteral("Alpha")};
        QTest::newRow("locked") << true << true << 1 << two
                                << QStringList{EditionConfig::GetProductName(), QStringLiteral("There is new message.")};
    }
    void messagePopupTexts()
    {
        QFETCH(bool, contents);
        QFETCH(bool, locked);
        QFETCH(int, msgtype);
        QFETCH(QString, content);
        QFETCH(QStringList, texts);
        Config()->SetPushChattingContents(contents);
        host_.locked = locked;
        room_info room = Room(1, 12, 3, content, msgtype);
        // The file fields are set on every row, but only the msgtype 2 row paints them.
        room.file.name = QStringLiteral("photo.png");
        room.file.type = 2;
        PushNotifier::GetInstance()->ShowMessagePopup(room);
        const QList<MsgNotifyDlg*> popups = Popups<MsgNotifyDlg>();
        QCOMPARE(popups.size(), 1);
        QVERIFY(popups.first()->isVisible());
        QCOMPARE(PaintedTexts(popups.first()), texts);
        // Every row plays "1.wav", including the locked and contents-off rows.
        QCOMPARE(g_sounds, QStringList{QStringLiteral("1.wav")});
    }

    void messageSoundAndMissingIds_data()
    {
        QTest::addColumn<quint64>("team");
        QTest::addColumn<quint64>("room");
        QTest::addColumn<quint64>("sender");
        QTest::addColumn<bool>("soundOn");
        QTest::addColumn<bool>("popup");
        // Any id of 0 means no popup and no sound. Sound off still makes the popup, silently.
        QTest::newRow("sound on") << quint64(1) << quint64(12) << quint64(3) << true << true;
        QTest::newRow("sound off") << quint64(1) << quint64(12) << quint64(3) << false << true;
        QTest::newRow("team 0") << quint64(0) << quint64(12) << quint64(3) << true << false;
        QTest::newRow("room 0") << quint64(1) << quint64(0) << quint64(3) << true << false;
        QTest::newRow("sender 0") << quint64(1) << quint64(12) << quint64(0) << true << false;
    }
    void messageSoundAndMissingIds()
    {
        QFETCH(quint64, team);
        QFETCH(quint64, room);
        QFETCH(quint64, sender);
        QFETCH(bool, soundOn);
        QFETCH(bool, popup);
        Config()->SetMessageSoundOn(soundOn);
        PushNotifier::GetInstance()->ShowMessagePopup(Room(team, room, sender, QStringLiteral("Hi")));
        QCOMPARE(Popups<MsgNotifyDlg>().size(), popup ? 1 : 0);
        QCOMPARE(g_sounds, popup && soundOn ? QStringList{QStringLiteral("1.wav")} : QStringList());
    }

    // Messages that arrive together: each is announced at once, the first popup is made at once and
    // the others one per turn of the event loop, each visible with its sound.
    void messageBurstOnePopupATurn()
    {
        host_.locked = false;
        Config()->SetMessageSoundOn(true);
        QSignalSpy announced(PushNotifier::GetInstance(), &PushNotifier::sig_MessageAnnounced);
        for (int i = 0; i < 4; ++i)
            PushNotifier::GetInstance()->ShowMessagePopup(Room(1, quint64(20 + i), 3, QStringLiteral("Hi")));
        // All four messages are announced synchronously inside the loop, before any event-loop
        // turn.
        QCOMPARE(announced.count(), 4);
        // Only the first popup, with its one sound, exists when the loop returns.
        QCOMPARE(Popups<MsgNotifyDlg>().size(), 1);
        QCOMPARE(g_sounds.size(), 1);
        // QTRY_COMPARE spins the event loop until all four popups exist. Each of them is visible
        // and has played its own sound.
        QTRY_COMPARE(Popups<MsgNotifyDlg>().size(), 4);
        for (MsgNotifyDlg* popup : Popups<MsgNotifyDlg>())
            QVERIFY(popup->isVisible());
        QCOMPARE(g_sounds.size(), 4);
        // The burst is over: the next message's popup comes at once again.
        QTest::qWait(20);
        PushNotifier::GetInstance()->ShowMessagePopup(Room(1, 30, 3, QStringLiteral("Hi")));
        QCOMPARE(Popups<MsgNotifyDlg>().size(), 5);
    }

    void messagePopupLayout()
    {
        host_.locked = false;
        PushNotifier::GetInstance()->ShowMessagePopup(Room(1, 12, 3, QStringLiteral("Hi")));
        MsgNotifyDlg* popup = Popups<MsgNotifyDlg>().value(0);
        QVERIFY(popup);
        Painted painted;
        PaintedTexts(popup, &painted);
        const Painted::Text* name = painted.Find(QStringLiteral("Aiko"));
        QVERIFY(name);
        // At scale 1, the sender name starts 100 pixels from the popup's left edge, and the
        // message body is painted bold.
        QCOMPARE(int(name->box.left()), 100);
        QVERIFY(painted.Find(QStringLiteral("Hi"))->font.bold());
        // Locked: the first line 10 pixels lower.
        host_.locked = true;
        Painted lockedPaint;
        PaintedTexts(popup, &lockedPaint);
        // name still points into the first Painted, which stays alive. The locked paint's first
        // text lies exactly 10 pixels below where the name sat.
        QCOMPARE(lockedPaint.texts.first().box.top() - name->box.top(), 10.0);
    }

    // ---- the note popup

    void notePopupTexts_data()
    {
        // Each row expects one call string of the form "NoteNotifyDlg:team,note,sender,team
        // name,sender name,title", with "[Note] " before the title. Locked leaves the team name
        // empty and puts the product name in the sender's place.
        QTest::addColumn<quint64>("team");
        QTest::addColumn<quint64>("sender");
        QTest::addColumn<bool>("contents");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QString>("call");
        QTest::newRow("title") << quint64(1) << quint64(3) << true << false
                               << QStringLiteral("NoteNotifyDlg:1,902,3,Alpha,Aiko,[Note] Lunch plans");
        QTest::newRow("contents off") << quint64(1) << quint64(3) << false << false
                                      << QStringLiteral("NoteNotifyDlg:1,902,3,Alpha,Aiko,[Note] There is new note.");
        QTest::newRow("locked") << quint64(1) << quint64(3) << true << true
                                << QStringLiteral("NoteNotifyDlg:1,902,3,,%1,[Note] There is new note.")
                                       .arg(EditionConfig::GetProductName());
        // Team 2 with sender 6 resolves to the names "Beta" and "Cid" from the stored
        // organisation.
        QTest::newRow("sender record without team name") << quint64(2) << quint64(6) << true << false
                                                         << QStringLiteral("NoteNotifyDlg:2,902,6,Beta,Cid,[Note] Lunch plans");
    }
    void notePopupTexts()
    {
        QFETCH(quint64, team);
        QFETCH(quint64, sender);
        QFETCH(bool, contents);
        QFETCH(bool, locked);
        QFETCH(QString, call);
        Config()->SetPushNoteContents(contents);
        host_.locked = locked;
        notes_info note;
        note.team = team;
        note.note = 902;
        note.user = sender;
        note.title = QStringLiteral("Lunch plans");
        PushNotifier::GetInstance()->ShowNotePopup(note);
        // The popup's creation is recorded among the calls with its arguments, and exactly one
        // NotifyDlg exists afterwards.
        QCOMPARE(Calls(), QStringList{call});
        QCOMPARE(Popups<NotifyDlg>().size(), 1);
        QVERIFY(Popups<NotifyDlg>().first()->testAttribute(Qt::WA_DeleteOnClose));
        // Note popups play no sound, unlike message popups.
        QVERIFY(g_sounds.isEmpty());
    }

    // ShowNotePopup with team 0 and sender 0 records nothing. A direct CreateNoteNotifyDlg with
    // team 0 still returns a popup, so the id checks are made in ShowNotePopup.
    void notePopupNeedsNoteAndSender()
    {
        notes_info note;
        note.team = 0;
        note.note = 902;
        note.user = 0;
        PushNotifier::GetInstance()->ShowNotePopup(note);
        QVERIFY(Calls().isEmpty());
        QVERIFY(PushNotifier::GetInstance()->CreateNoteNotifyDlg(0, 902, 3, QString(), QString(), QString()));
    }

    // ---- the feed popup

    void feedPopupCreation_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<quint64>("feed");
        QTest::addColumn<quint64>("reply");
        QTest::addColumn<bool>("created");
        // Kinds 7 and 8 each make a popup. Kind 0, or feed 0, makes none. No feed popup plays a
        // sound.
        QTest::newRow("kind 8, reply 0") << 8 << quint64(50) << quint64(0) << true;
        QTest::newRow("kind 7") << 7 << quint64(50) << quint64(0) << true;
        QTest::newRow("kind 0") << 0 << quint64(50) << quint64(0) << false;
        QTest::newRow("feed 0") << 7 << quint64(0) << quint64(0) << false;
    }
    void feedPopupCreation()
    {
        QFETCH(int, kind);
        QFETCH(quint64, feed);
        QFETCH(quint64, reply);
        QFETCH(bool, created);
        PushNotifier::GetInstance()->ShowFeedPopup(Feed(kind, feed, reply));
        QCOMPARE(Popups<FeedNotifyDlg>().size(), created ? 1 : 0);
        QVERIFY(g_sounds.isEmpty());
    }

    void feedPopupGaps_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("underTitle");
        QTest::addColumn<int>("underLine");
        // A one-line title leaves 12 pixels under the title and 12 under the line. A title that
        // wraps leaves 5 and 7 pixels instead.
        QTest::newRow("one line") << QStringLiteral("Aiko wrote a new post in Desk.") << 12 << 12;
        QTest::newRow("taller") << QStringLiteral("Aiko wrote a new post in a feed group whose name is long enough to wrap.")
                                << 5 << 7;
    }
    void feedPopupGaps()
    {
        QFETCH(QString, title);
        QFETCH(int, underTitle);
        QFETCH(int, underLine);
        PushNotifier::GetInstance()->ShowFeedPopup(Feed(7, 50, 0, title));
        FeedNotifyDlg* popup = Popups<FeedNotifyDlg>().value(0);
        QVERIFY(popup);
        // Painting first gives the popup its final size and layout before its rects are read.
        PaintedTexts(popup);
        QTextDocument document;
        // Lays out the title in a separate document, at the same Scale(247) width, to learn its
        // height independently of the popup.
        FeedNotifyDlg::SetDocumentText(&document, title, 9, false, Qt::black);
        document.setTextWidth(Scale(247));
        const int height = int(std::lround(document.size().height()));
        // Checks that the row's expectation matches this machine's fonts: a height above 1.5 line
        // spacings means the title wrapped, which is the row expecting 5.
        QCOMPARE(height > int(QFontMetrics(document.defaultFont()).lineSpacing()) * 3 / 2, underTitle == 5);
        // QRect bottoms are inclusive, hence the minus 1. For example, a column top of 10 and a
        // height of 17 give a title bottom of 26. With the one-line gap of 12, the line must then
        // start at 38.
        const int titleBottom = popup->ColumnRect().top() + height - 1;
        QCOMPARE(popup->LineRect().top() - titleBottom, Scale(underTitle));
        QCOMPARE(popup->FooterRect().top() - popup->LineRect().bottom(), Scale(underLine));
    }

    // Names, titles and bodies that look like markup: the popups paint them as written and load
    // nothing the markup names.
    void markupInPopupsReadsAsWritten_data()
    {
        QTest::addColumn<QString>("popup");
        QTest::addColumn<QString>("part");
        QTest::newRow("message sender") << QStringLiteral("message") << QStringLiteral("sender");
        QTest::newRow("message body") << QStringLiteral("message") << QStringLiteral("content");
        QTest::newRow("post title and names") << QStringLiteral("feed") << QStringLiteral("title");
        QTest::newRow("post body") << QStringLiteral("feed") << QStringLiteral("content");
    }
    void markupInPopupsReadsAsWritten()
    {
        QFETCH(QString, popup);
        QFETCH(QString, part);
        QVERIFY(watched_.isValid());
        // The string contains "Aiko <img", which the paint check below depends on.
        const QString hostile = watched_.hostile(QStringLiteral("Aiko "));
        NotifyDlg* shown = nullptr;
        if (popup == QLatin1String("message")) {
            if (part == QLatin1String("sender"))
                TeamPool::GetUser(1, 3)->name = hostile;
            PushNotifier::GetInstance()->ShowMessagePopup(
                Room(1, 12, 3, part == QLatin1String("content") ? hostile : QStringLiteral("Lunch")));
            shown = Popups<MsgNotifyDlg>().value(0);
        } else {
            FeedNotifyInfo info = Feed(7, 50, 0);
            if (part == QLatin1String("title")) {
                info.title = hostile + QStringLiteral(" wrote a new post in Desk.");
                // Both the title and the names list carry the markup, so neither may turn it into
                // formatting.
                info.names = QStringList{hostile};
            } else {
                info.content = hostile;
            }
            PushNotifier::GetInstance()->ShowFeedPopup(info);
            shown = Popups<FeedNotifyDlg>().value(0);
        }
        QVERIFY(shown);
        const QString painted = PaintedTexts(shown).join(QString());
        // The start of the markup is painted as it stands (the rest may be cut at the edge).
        QVERIFY2(painted.contains(QStringLiteral("Aiko <img")), qPrintable(painted));
        // Renders once more, so any load the markup might trigger during painting has happened
        // before the opened list is read.
        shown->grab();
        QCOMPARE(watched_.takeOpened(), QStringList());
    }

    void boldWordTwiceInAnyCase()
    {
        QTextDocument document;
        // In "aiko and AIKO met Aiko", the cursor's format at a position is that of the character
        // before it. Positions 1, 10 and 20 fall inside the three spellings of the word; positions
        // 5 and 15 fall on a space and inside "met".
        FeedNotifyDlg::SetDocumentText(&document, QStringLiteral("aiko and AIKO met Aiko"), 9, false, Qt::black);
        FeedNotifyDlg::SetBoldWord(&document, QStringLiteral("Aiko"), Qt::black);
        // An empty word must leave the document unchanged. If it bolded anything, positions 5 or
        // 15 would turn bold.
        FeedNotifyDlg::SetBoldWord(&document, QString(), Qt::black);
        QList<int> bold;
        for (int at : {1, 5, 10, 15, 20}) {
            QTextCursor cursor(&document);
            cursor.setPosition(at);
            // 75 is QFont::Bold's weight value.
            if (cursor.charFormat().fontWeight() == 75)
                bold << at;
        }
        QCOMPARE(bold, (QList<int>{1, 10, 20}));
    }

    void feedPopupMarksAndLock()
    {
        FeedNotifyInfo info = Feed(7, 50, 0);
        // With both marks set, the body starts after them. At scale 1 that is 100 + 16 + 2 + 12 +
        // 4 = 134 pixels.
        info.push = true;
        info.watch = true;
        PushNotifier::GetInstance()->ShowFeedPopup(info);
        FeedNotifyDlg* popup = Popups<FeedNotifyDlg>().value(0);
        QVERIFY(popup);
        Painted painted;
        QStringList texts = PaintedTexts(popup, &painted);
        QVERIFY(texts.contains(QStringLiteral("First line")));
        QVERIFY(texts.contains(QStringLiteral("Alpha")));
        QVERIFY(texts.contains(QStringLiteral("Desk")));
        const int marks = Scale(16) + Scale(2) + Scale(12) + Scale(4);
        QCOMPARE(int(painted.Find(QStringLiteral("First line"))->box.left()), Scale(100) + marks);
        // The text column starts 10 pixels down while unlocked, and 20 when locked.
        QCOMPARE(popup->ColumnRect().top(), Scale(10));
        // Deleted outright, so value(0) below finds only the new popup.
        delete popup;

        host_.locked = true;
        PushNotifier::GetInstance()->ShowFeedPopup(info);
        popup = Popups<FeedNotifyDlg>().value(0);
        // When locked, the same notice shows the product name and a fixed text. The group name
        // "Desk" stays, "Alpha" is dropped, and the marks are not drawn, so the text starts at
        // 100.
        texts = PaintedTexts(popup, &painted);
        QCOMPARE(popup->ColumnRect().top(), Scale(20));
        QVERIFY(texts.contains(EditionConfig::GetProductName()));
        QVERIFY(texts.contains(QStringLiteral("There is new feed.")));
        QVERIFY(texts.contains(QStringLiteral("Desk")));
        QVERIFY(!texts.contains(QStringLiteral("Alpha")));
        QCOMPARE(int(painted.Find(QStringLiteral("There is new feed."))->box.left()), Scale(100));
    }

    void feedContentsOff()
    {
        Config()->SetPushFeedContents(false);
        PushNotifier::GetInstance()->ShowFeedPopup(Feed(7, 50, 0));
        // With feed contents off, the fixed "There is new feed." text takes the place of the body.
        QVERIFY(PaintedTexts(Popups<FeedNotifyDlg>().value(0)).contains(QStringLiteral("There is new feed.")));
    }

    // ---- clicks

    void messagePopupClicks()
    {
        PushNotifier::GetInstance()->ShowMessagePopup(Room(1, 12, 3, QStringLiteral("Hi")));
        QPointer<MsgNotifyDlg> popup = Popups<MsgNotifyDlg>().value(0);
        // A right click is ignored: the popup stays open and nothing is recorded.
        QTest::mouseClick(popup, Qt::RightButton, Qt::NoModifier, QPoint(50, 50));
        QVERIFY(popup);
        QVERIFY(popup->isVisible());
        QVERIFY(Calls().isEmpty());
        QTest::mousePress(popup, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
        // The first press may already have deleted the popup, hence the guard. The comparison
        // below then shows that a second press adds no calls.
        if (popup)
            QTest::mousePress(popup, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
        QCOMPARE(Calls(), (QStringList{QStringLiteral("OpenChatRoom:12,0"),
                                       QStringLiteral("Analytics:01_Notifications/0101_Push_Start/010101_Push_Conversations")}));
        // After the left press, the popup goes away by itself.
        QTRY_VERIFY(popup.isNull());
    }

    void feedPopupClick_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("opened");
        // Reply kinds 8 and 12 open the feed with reply 77. Post kinds 7 and 11 pass 0 in its
        // place.
        QTest::newRow("reply") << 8 << QStringLiteral("ShowFeedDetail:50,77,0");
        QTest::newRow("mention in a reply") << 12 << QStringLiteral("ShowFeedDetail:50,77,0");
        QTest::newRow("post") << 7 << QStringLiteral("ShowFeedDetail:50,0,0");
        QTest::newRow("mention in a post") << 11 << QStringLiteral("ShowFeedDetail:50,0,0");
    }
    void feedPopupClick()
    {
        QFETCH(int, kind);
        QFETCH(QString, opened);
        PushNotifier::GetInstance()->ShowFeedPopup(Feed(kind, 50, 77));
        QPointer<FeedNotifyDlg> popup = Popups<FeedNotifyDlg>().value(0);
        QElapsedTimer clock;
        clock.start();
        QTest::mousePress(popup, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
        QVERIFY(popup);
        // The press hides the popup at once but leaves it alive. A second press on the hidden
        // popup records nothing more.
        QVERIFY(popup->isHidden());
        QTest::mousePress(popup, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
        QCOMPARE(Calls(), (QStringList{opened, QStringLiteral("Analytics:01_Notifications/0101_Push_Start/010102_Push_Groupfeed")}));
        QTRY_VERIFY(popup.isNull());
        // Deletion comes at least 450 ms after the press, measured from before the first click.
        QVERIFY(clock.elapsed() >= 450);
    }

    void lockedClicksShowTheLockScreen()
    {
        host_.locked = true;
        PushNotifier::GetInstance()->ShowMessagePopup(Room(1, 12, 3, QStringLiteral("Hi")));
        QTest::mousePress(Popups<MsgNotifyDlg>().value(0), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
        PushNotifier::GetInstance()->ShowFeedPopup(Feed(8, 50, 77));
        QTest::mousePress(Popups<FeedNotifyDlg>().value(0), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
        PushNotifier::GetInstance()->OpenNote(902);
        // While locked, the message click, the feed click and OpenNote each record ShowLockScreen
        // instead of opening anything.
        QCOMPARE(Calls(), (QStringList{QStringLiteral("ShowLockScreen"), QStringLiteral("ShowLockScreen"),
                                       QStringLiteral("ShowLockScreen")}));
        host_.locked = false;
        PushNotifier::GetInstance()->OpenNote(902);
        // Unlocked, OpenNote opens the note viewer with the given id.
        QCOMPARE(Calls().last(), QStringLiteral("ShowNoteViewer:902"));
    }

    // ---- balloons

    void balloons()
    {
        PushNotifier::GetInstance()->ShowTrayMessage(QStringLiteral("Notice"), QStringLiteral("Copied to clipboard."));
        // Recorded as title, text, icon as an int and 10000, separated by "|".
        QCOMPARE(Calls(), QStringList{QStringLiteral("Balloon:Notice|Copied to clipboard.|%1|10000")
                                          .arg(int(QSystemTrayIcon::Information))});
        // Calls() returns a list that can be cleared in place, so only the second call's effect is
        // checked.
        Calls().clear();
        // Without a tray icon, ShowTrayMessage records nothing.
        host_.trayIcon = false;
        PushNotifier::GetInstance()->ShowTrayMessage(QStringLiteral("Notice"), QStringLiteral("Copied to clipboard."));
        QVERIFY(Calls().isEmpty());
    }

    void balloonClick_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QStringList>("calls");
        // Only a signed-in, unlocked host gets the main window shown; signed out or locked,
        // nothing is recorded.
        QTest::newRow("signed in") << true << false << QStringList{QStringLiteral("ShowMainWindow:2")};
        QTest::newRow("signed out") << false << false << QStringList();
        QTest::newRow("locked") << true << true << QStringList();
    }
    void balloonClick()
    {
        QFETCH(bool, signedIn);
        QFETCH(bool, locked);
        QFETCH(QStringList, calls);
        host_.signedIn = signedIn;
        host_.locked = locked;
        PushNotifier::GetInstance()->ShowMainWindow();
        QCOMPARE(Calls(), calls);
    }

    // ---- the photo

    void popupClosedBeforeItsPhoto()
    {
        // Fresh service state and an empty PixPool force the popup to fetch user 102's photo from
        // the service.
        ResetService(service_);
        SignIn(service_);
        PixPool::ClearAll();
        user_info jonas = User(1, 102, QStringLiteral("Jonas"));
        jonas.profile_image = service_.State().User(102).value(QStringLiteral("profile_image")).toString();
        TeamPool::InsertUser(jonas);
        // Held, this answer stays unsent until ReleaseHeld. Its body is text, though labelled
        // image/png.
        Answer held(Response::Text(QByteArray("not yet"), 200, "image/png"));
        held.mode = Response::Hold;
        service_.Script(Role::File, "GET", QStringLiteral("/r80x80/profile/102.png"), held);
        PushNotifier::GetInstance()->ShowMessagePopup(Room(1, 12, 102, QStringLiteral("Hi")));
        QPointer<MsgNotifyDlg> popup = Popups<MsgNotifyDlg>().value(0);
        QVERIFY(popup);
        // Ensures the photo request was sent before the popup closes.
        QVERIFY(service_.WaitForRequests(Role::File, 1, 10000 * TimeFactor()));
        popup->close();
        // Wait until the popup is actually deleted, not just closed.
        QTRY_VERIFY(popup.isNull());
        service_.ReleaseHeld();
        // The released answer is received after its popup is gone. The test needs this completion
        // to finish without a crash.
        QVERIFY(WaitForRequestsBack());  // the photo comes back to a popup that is gone
    }
};

// Creates the QApplication that the widget tests need, then runs every slot in order.
QTEST_MAIN(TestPopups)
#include "tst_popups.moc"
