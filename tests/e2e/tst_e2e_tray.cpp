// The tray icon end to end, as the tray host shows it: the picture of each state (signed out,
// signed in with unread notifications, signed in without, locked) in the icon's cell of the tray,
// for the first program, for a second program of another user of the machine beside it, and for
// the first again after each of two restarts. The picture the program gave must be the state's
// own picture, and what the screen shows in the icon's cell must be that picture over the tray's
// background: where the picture is transparent the cell shows the host's colour around the cell,
// never another program's window.

#include "e2e/E2eWorld.h"
#include "support/TimeFactor.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtTest/QtTest>

#include <memory>

namespace {

// The user is at the computer: the display has just seen input. On a display nobody touched for
// three minutes the program would report her away, and the tray would show the away pictures.
bool UserAtTheComputer()
{
    return QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove_relative"), QStringLiteral("--"),
                                                       QStringLiteral("1"), QStringLiteral("1")})
        == 0;
}

// The states of the tray picture and their pictures.
enum TrayState { kSignedOut = 0, kPresent = 1, kUnread = 3, kLocked = 5 };

QString PictureOf(int state)
{
    switch (state) {
    case kSignedOut:
        return QStringLiteral("icon_logout.ico");
    case kPresent:
        return QStringLiteral("icon_main.ico");
    case kUnread:
        return QStringLiteral("icon_new.ico");
    case kLocked:
        return QStringLiteral("icon_lock.ico");
    default:
        return QString();
    }
}

int Distance(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
}

// The state's picture as the program makes it for a cell: the .ico file's smallest frame that is at
// least `size`, scaled down to it.
QImage IcoPicture(const QString& path, const QSize& size)
{
    QImageReader reader(path);
    QImage best;
    for (int i = 0; i < qMax(1, reader.imageCount()); ++i) {
        if (i > 0 && !reader.jumpToImage(i))
            break;
        const QImage frame = reader.read();
        if (frame.width() >= size.width() && (best.isNull() || frame.width() < best.width()))
            best = frame;
    }
    if (best.isNull())
        return best;
    return best.convertToFormat(QImage::Format_ARGB32).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Empty when the two pictures are the same (alpha and, where visible, colour); else what differs.
QString ComparePictures(const QImage& given, const QImage& expected)
{
    if (given.isNull() || expected.isNull() || given.size() != expected.size())
        return QStringLiteral("picture sizes differ");
    const QImage a = given.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = expected.pixel(x, y);
            if (qAbs(qAlpha(p) - qAlpha(q)) > 16 || (qAlpha(q) == 255 && Distance(p, q) > 30))
                return QStringLiteral("differs at %1,%2").arg(x).arg(y);
        }
    }
    return QString();
}

// The host's colour around the cell: the most frequent one of the screen's pixels just outside it.
// `around` is the screen around the cell, `cell` the cell's place in it.
QRgb HostColour(const QImage& around, const QRect& cell)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < around.height(); ++y) {
        for (int x = 0; x < around.width(); ++x) {
            if (!cell.contains(x, y))
                ++counts[around.pixel(x, y) | 0xff000000u];
        }
    }
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    }
    return best;
}

// Empty when the screen's cell shows the picture over the host's own background; else what is wrong.
QString CompareCell(const QImage& given, const QImage& around, const QRect& cell)
{
    if (given.isNull() || around.isNull() || !around.rect().contains(cell))
        return QStringLiteral("no picture");
    const QImage picture = given.convertToFormat(QImage::Format_ARGB32);
    const QImage screen = around.convertToFormat(QImage::Format_RGB32).copy(cell);
    const QRgb host = HostColour(around.convertToFormat(QImage::Format_RGB32), cell);
    // The picture sits in the middle of its cell, as the icon paints it.
    const QPoint offset((screen.width() - picture.width()) / 2, (screen.height() - picture.height()) / 2);
    int opaque = 0;
    int matching = 0;
    int clear = 0;
    int showingHost = 0;
    for (int y = 0; y < screen.height(); ++y) {
        for (int x = 0; x < screen.width(); ++x) {
            const QPoint inPicture = QPoint(x, y) - offset;
            const QRgb seen = screen.pixel(x, y);
            const int alpha = picture.rect().contains(inPicture) ? qAlpha(picture.pixel(inPicture)) : 0;
            if (alpha == 255) {
                ++opaque;
                matching += Distance(picture.pixel(inPicture), seen) < 60 ? 1 : 0;
            } else if (alpha == 0) {
                ++clear;
                showingHost += Distance(seen, host) < 30 ? 1 : 0;
            }
        }
    }
    if (opaque == 0 || clear == 0)
        return QStringLiteral("a picture without transparent or opaque pixels");
    if (matching * 10 < opaque * 9)
        return QStringLiteral("the cell does not show the picture (%1 of %2 pixels)").arg(matching).arg(opaque);
    if (showingHost * 10 < clear * 9) {
        return QStringLiteral("around the picture the cell does not show the tray's colour %1 (%2 of %3 pixels)")
            .arg(QColor(host).name())
            .arg(showingHost)
            .arg(clear);
    }
    return QString();
}

}  // namespace

class TestE2eTray : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void picturesOfTwoProgramsAndRestarts();
    void cleanupTestCase();

private:
    // Waits for the program's icon to sit in the tray in `state`, then compares; `shot` names the files.
    QString CheckTray(E2eProgram& program, int state, const QString& shot);
    std::unique_ptr<E2eProgram> StartProgram(const QString& home);

    E2eWorld world_;
};

void TestE2eTray::initTestCase()
{
    const QString error = world_.Start();
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

std::unique_ptr<E2eProgram> TestE2eTray::StartProgram(const QString& home)
{
    std::unique_ptr<E2eProgram> program(
        new E2eProgram(world_.Path(home), world_.StateDir() + QStringLiteral("/holvik-edition.ini")));
    if (!program->Start(E2eWorld::BinaryDir() + QStringLiteral("/tests/e2e/Holvik_e2e")))
        return nullptr;
    return program;
}

QString TestE2eTray::CheckTray(E2eProgram& program, int state, const QString& shot)
{
    const int margin = 2;
    const QString icon = world_.Shots() + QStringLiteral("/tray-%1-given.png").arg(shot);
    const QString screen = world_.Shots() + QStringLiteral("/tray-%1.png").arg(shot);
    QJsonObject tray;
    const auto ask = [&] {
        tray = program.Send({{QStringLiteral("cmd"), QStringLiteral("tray")}, {QStringLiteral("icon"), icon},
                             {QStringLiteral("screen"), screen}, {QStringLiteral("margin"), margin}});
        return tray;
    };
    // In the tray once the host took it in (it no longer sits at the screen's corner), in the state.
    const int wait = 30000 * TimeFactor();
    if (!E2eWaitFor([&] {
            ask();
            return tray.value(QStringLiteral("visible")).toBool()
                && (tray.value(QStringLiteral("x")).toInt() > 0 || tray.value(QStringLiteral("y")).toInt() > 0)
                && tray.value(QStringLiteral("state")).toInt(-1) == state;
        }, wait)) {
        return QStringLiteral("the icon is not in the tray in state %1: %2")
            .arg(state)
            .arg(QString::fromUtf8(QJsonDocument(tray).toJson(QJsonDocument::Compact)));
    }
    // The edition's own picture, else the common one.
    const QString pictures = qEnvironmentVariable("HOLVIK_TEST_SOURCE_DIR") + QStringLiteral("/resources/image/");
    QString path = pictures + tray.value(QStringLiteral("folder")).toString() + PictureOf(state);
    if (!QFile::exists(path))
        path = pictures + PictureOf(state);
    const QImage expected = IcoPicture(path, QImage(icon).size());
    expected.save(world_.Shots() + QStringLiteral("/tray-%1-expected.png").arg(shot), "PNG");
    QString why = ComparePictures(QImage(icon), expected);
    if (!why.isEmpty())
        return QStringLiteral("the program gave another picture than %1: %2").arg(PictureOf(state), why);
    // The host and the program paint it: the comparison holds once they are done.
    E2eWaitFor([&] {
        ask();
        const QJsonArray at = tray.value(QStringLiteral("cellInShot")).toArray();
        const QRect cell(at.at(0).toInt(), at.at(1).toInt(), tray.value(QStringLiteral("width")).toInt(),
                         tray.value(QStringLiteral("height")).toInt());
        why = CompareCell(QImage(icon), QImage(screen), cell);
        return why.isEmpty();
    }, wait);
    return why;
}

void TestE2eTray::picturesOfTwoProgramsAndRestarts()
{
    QString why = CheckTray(world_.Program(), kSignedOut, QStringLiteral("first-signed-out"));
    QVERIFY2(why.isEmpty(), qPrintable(why));
    // Mina has unread notifications in the sample.
    QVERIFY(UserAtTheComputer());
    QVERIFY(world_.Program().SignIn(QStringLiteral("mina.park@vrel.example"), QStringLiteral("mina-pass")));
    why = CheckTray(world_.Program(), kUnread, QStringLiteral("first-unread"));
    QVERIFY2(why.isEmpty(), qPrintable(why));

    // Another user of the machine starts the program beside it; Liam has nothing unread.
    std::unique_ptr<E2eProgram> second = StartProgram(QStringLiteral("second"));
    QVERIFY(second);
    why = CheckTray(*second, kSignedOut, QStringLiteral("second-signed-out"));
    QVERIFY2(why.isEmpty(), qPrintable(why));
    QVERIFY(UserAtTheComputer());
    QVERIFY(second->SignIn(QStringLiteral("liam.oconnor@vrel.example"), QStringLiteral("liam-pass")));
    why = CheckTray(*second, kPresent, QStringLiteral("second-present"));
    QVERIFY2(why.isEmpty(), qPrintable(why));

    // The second program is locked from its tray menu.
    QVERIFY(second->Trigger(QStringLiteral("trayLockAction_")));
    why = CheckTray(*second, kLocked, QStringLiteral("second-locked"));
    QVERIFY2(why.isEmpty(), qPrintable(why));

    // The first program quits and starts again, twice, while the second runs.
    for (int restart = 1; restart <= 2; ++restart) {
        const QString quit = world_.Program().Quit(E2eWorld::QuitTimeoutMs());
        QVERIFY2(quit.isEmpty(), qPrintable(quit));
        std::unique_ptr<E2eProgram> again = StartProgram(QStringLiteral("user"));
        QVERIFY(again);
        why = CheckTray(*again, kSignedOut, QStringLiteral("restart-%1").arg(restart));
        QVERIFY2(why.isEmpty(), qPrintable(QStringLiteral("restart %1: %2").arg(restart).arg(why)));
        if (restart == 2) {
            QVERIFY(UserAtTheComputer());
            QVERIFY(again->SignIn(QStringLiteral("mina.park@vrel.example"), QStringLiteral("mina-pass")));
            why = CheckTray(*again, kUnread, QStringLiteral("restart-unread"));
            QVERIFY2(why.isEmpty(), qPrintable(why));
        }
        const QString againQuit = again->Quit(E2eWorld::QuitTimeoutMs());
        QVERIFY2(againQuit.isEmpty(), qPrintable(againQuit));
    }
    const QString quit = second->Quit(E2eWorld::QuitTimeoutMs());
    QVERIFY2(quit.isEmpty(), qPrintable(quit));
}

void TestE2eTray::cleanupTestCase()
{
    world_.Stop();
}

QTEST_GUILESS_MAIN(TestE2eTray)
#include "tst_e2e_tray.moc"
