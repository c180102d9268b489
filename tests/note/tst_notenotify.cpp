// The received-note popup (offscreen): the lock picture, the badge row, which clicks open the note.

#include "app/DpiUtil.h"
#include "app/UserConfig.h"
#include "note/NoteNotifyDlg.h"
#include "resources/HolvikResources.h"
#include "tests/events/NotifyFixture.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QPointer>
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

private:
    NoteNotifyDlg* Make(const QString& team = QStringLiteral("Vrel Works"));
    QImage Photo(NoteNotifyDlg* popup);

    QTemporaryDir settings_;
    Host host_;
    QList<QPointer<NoteNotifyDlg>> made_;
};

void TestNoteNotify::initTestCase()
{
    HolvikInitResources();
    QVERIFY(settings_.isValid());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings_.path());
    CreateUserConfig(QStringLiteral("notes@vrel.example"));
    host_.Install();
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

QTEST_MAIN(TestNoteNotify)
#include "tst_notenotify.moc"
