// The received-note popup (offscreen): the lock picture, the badge row, which clicks open the note,
// and the sender's photo that the local service answers late.

#include "app/DpiUtil.h"
#include "app/UserConfig.h"
#include "note/NoteNotifyDlg.h"
#include "resources/HolvikResources.h"
#include "events/Raising.h"
#include "image/PixPool.h"
#include "org/TeamPool.h"
#include "tests/events/NotifyFixture.h"
#include "tests/support/RequestsBack.h"
#include "tests/support/ServiceFixture.h"
#include "tests/support/TimeFactor.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QBuffer>
#include <QtCore/QPointer>
#include <QtCore/QPropertyAnimation>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtTest/QtTest>

using namespace NotifyFixture;

class TestNoteNotify : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void lockedShowsTheLockPicture();
    void emptyTeamHidesTheBadge();
    void clicks_data();
    void clicks();
    void latePhotoRepaints();

private:
    NoteNotifyDlg* Make(const QString& team = QStringLiteral("Vrel Works"));
    QImage Photo(NoteNotifyDlg* popup);

    QTemporaryDir settings_;
    Host host_;
    LocalService service_;
    QList<QPointer<NoteNotifyDlg>> made_;
};

void TestNoteNotify::initTestCase()
{
    HolvikInitResources();
    QVERIFY(settings_.isValid());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings_.path());
    CreateUserConfig(QStringLiteral("notes@vrel.example"));
    host_.Install();
    QVERIFY(StartService(service_));
}

void TestNoteNotify::init()
{
    host_.Reset();
    for (const QPointer<NoteNotifyDlg>& popup : qAsConst(made_))
        delete popup.data();
    made_.clear();
}

NoteNotifyDlg* TestNoteNotify::Make(const QString& team)
{
    auto* popup = new NoteNotifyDlg(1, 902, 103, team, QStringLiteral("Aiko Tanaka"), QStringLiteral("[Note] Lunch plans"));
    popup->setAttribute(Qt::WA_DeleteOnClose);
    made_ << popup;
    return popup;
}

QImage TestNoteNotify::Photo(NoteNotifyDlg* popup)
{
    const QImage whole = popup->grab().toImage();
    const int side = 60 * whole.height() / 90;
    return whole.copy(15 * whole.width() / 380, (whole.height() - side) / 2, side, side);
}

void TestNoteNotify::lockedShowsTheLockPicture()
{
    NoteNotifyDlg* popup = Make();
    const QImage open = Photo(popup);
    host_.locked = true;
    const QImage locked = Photo(popup);
    QVERIFY(open != locked);
    // The lock picture whatever else would be shown.
    host_.locked = false;
    QCOMPARE(Photo(popup), open);
}

void TestNoteNotify::emptyTeamHidesTheBadge()
{
    NoteNotifyDlg* withTeam = Make();
    NoteNotifyDlg* withoutTeam = Make(QString());
    QCOMPARE(withoutTeam->TextTop() - withTeam->TextTop(), DpiUtil::Scale(11));
    // Nothing is painted where the badge stands (the bottom strip of the text column).
    const QImage image = withoutTeam->grab().toImage();
    const QImage badged = withTeam->grab().toImage();
    const QRect strip(110 * image.width() / 380, 65 * image.height() / 90, 150, 15);
    int differing = 0;
    for (int y = strip.top(); y <= strip.bottom(); ++y) {
        for (int x = strip.left(); x <= strip.right(); ++x)
            differing += image.pixel(x, y) != badged.pixel(x, y);
    }
    QVERIFY(differing > 20);
}

void TestNoteNotify::clicks_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("onClose");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<bool>("closes");
    QTest::newRow("left") << int(Qt::LeftButton) << false << true << true;
    QTest::newRow("right") << int(Qt::RightButton) << false << false << false;
    QTest::newRow("middle") << int(Qt::MiddleButton) << false << false << false;
    QTest::newRow("close button") << int(Qt::LeftButton) << true << false << true;
}

void TestNoteNotify::clicks()
{
    QFETCH(int, button);
    QFETCH(bool, onClose);
    QFETCH(bool, opens);
    QFETCH(bool, closes);
    QPointer<NoteNotifyDlg> popup = Make();
    popup->show();
    QWidget* target = popup;
    QPoint at(popup->width() / 2, popup->height() / 2);
    if (onClose) {
        target = popup->findChild<QSkinButton*>(QStringLiteral("xButton_"));
        QVERIFY(target);
        at = target->rect().center();
    }
    QTest::mouseClick(target, Qt::MouseButton(button), Qt::NoModifier, at);
    QCOMPARE(Calls().contains(QStringLiteral("ShowNoteViewer:902")), opens);
    if (closes)
        QTRY_VERIFY(popup.isNull());
    else
        QVERIFY(popup && popup->isVisible());
}

namespace {
// Counts the popup's paints, and those done while the sender's photo is in the pool.
class PhotoPaints : public QObject
{
public:
    explicit PhotoPaints(const QString& key) : key_(key) {}
    int all = 0;
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++all;
            count += PixPool::HasThumb(key_);
        }
        return false;
    }

private:
    QString key_;
};
}  // namespace

void TestNoteNotify::latePhotoRepaints()
{
    QVERIFY(ResetService(service_));
    SignIn(service_);
    PixPool::ClearAll();
    user_info aiko = User(1, 103, QStringLiteral("Aiko Tanaka"));
    aiko.profile_image = service_.State().User(103).value(QStringLiteral("profile_image")).toString();
    QVERIFY(!aiko.profile_image.isEmpty());
    TeamPool::InsertUser(aiko);
    const QString key = PixPool::GetProfileThumbUrl(1, 103, 80);
    QVERIFY(!key.isEmpty());

    // The service holds the photo until the popup is up and painted with the default picture.
    QImage red(80, 80, QImage::Format_RGB32);
    red.fill(QColor(220, 20, 20));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(red.save(&buffer, "PNG"));
    Answer held(Response::Text(png, 200, "image/png"));
    held.mode = Response::Hold;
    service_.Script(Role::File, "GET", QUrl(key).path(QUrl::FullyEncoded), held);

    NoteNotifyDlg* popup = Make();
    PhotoPaints paints(key);
    popup->installEventFilter(&paints);
    popup->show();
    QVERIFY(QTest::qWaitForWindowExposed(popup, 5000 * TimeFactor()));
    QVERIFY(service_.WaitForRequests(Role::File, 1, 10000));
    // The slide ended, nothing else paints it.
    if (QPropertyAnimation* slide = popup->GetRaising()->CurrentAnimation())
        slide->stop();
    popup->resize(popup->maximumSize());
    // The resize's paints are done (they wait for nothing but the event loop), and all but the
    // held photo is back: from here on, only a stray repaint would paint it.
    QVERIFY(WaitForRequestsBack([] { return 1; }));
    QCoreApplication::sendPostedEvents();
    const int settled = paints.all;
    QTest::qWait(300);  // wait-ok: the time in which a repaint loop would show
    QCOMPARE(paints.all, settled);
    const QImage before = Photo(popup);
    const QColor centre = before.pixelColor(before.width() / 2, before.height() / 2);
    QVERIFY2(centre.red() < 200 || centre.green() > 80, qPrintable(centre.name()));
    QCOMPARE(paints.count, 0);

    // Its arrival repaints the popup by itself, now with the photo.
    service_.ReleaseHeld();
    QTRY_VERIFY_WITH_TIMEOUT(paints.count > 0, 10000);
    const QImage after = Photo(popup);
    const QColor shown = after.pixelColor(after.width() / 2, after.height() / 2);
    QVERIFY2(shown.red() > 180 && shown.green() < 80 && shown.blue() < 80, qPrintable(shown.name()));
    // Asked once.
    QCOMPARE(service_.RequestCount(Role::File), 1);
}

QTEST_MAIN(TestNoteNotify)
#include "tst_notenotify.moc"
