// The tray icon end to end, as the tray host shows it: the program's own picture in its cell of
// the tray (signed out, then signed in), for the first program, for a second program of another
// user of the machine beside it, and for the first again after each of two restarts. What the
// screen shows in the icon's cell is compared with the picture the program gave: the picture must
// stand out from the background it is shown on, the way it does in the picture itself.

#include "e2e/E2eWorld.h"

#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtTest/QtTest>

#include <memory>

namespace {

int Distance(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
}

// Empty when the screen's cell shows the picture over a background; else what is wrong.
QString CompareCell(const QImage& given, const QImage& shown)
{
    if (given.isNull() || shown.isNull())
        return QStringLiteral("no picture");
    const QImage picture = given.convertToFormat(QImage::Format_ARGB32);
    const QImage screen = shown.convertToFormat(QImage::Format_RGB32);
    // The picture sits in the middle of its cell, as the icon paints it.
    const QPoint offset((screen.width() - picture.width()) / 2, (screen.height() - picture.height()) / 2);
    QVector<QRgb> background;
    QVector<QPoint> opaque;
    for (int y = 0; y < screen.height(); ++y) {
        for (int x = 0; x < screen.width(); ++x) {
            const QPoint inPicture = QPoint(x, y) - offset;
            const int alpha = picture.rect().contains(inPicture) ? qAlpha(picture.pixel(inPicture)) : 0;
            if (alpha == 0)
                background.append(screen.pixel(x, y));
            else if (alpha == 255)
                opaque.append(inPicture);
        }
    }
    if (background.isEmpty() || opaque.isEmpty())
        return QStringLiteral("a picture without transparent or opaque pixels");
    std::sort(background.begin(), background.end(), [](QRgb a, QRgb b) { return qGray(a) < qGray(b); });
    const QRgb ground = background.at(background.size() / 2);
    int matching = 0;
    int standingOut = 0;
    for (const QPoint& point : qAsConst(opaque)) {
        const QRgb want = picture.pixel(point);
        const QRgb seen = screen.pixel(point + offset);
        matching += Distance(want, seen) < 60 ? 1 : 0;
        standingOut += Distance(seen, ground) > 90 ? 1 : 0;
    }
    if (matching * 10 < opaque.size() * 8)
        return QStringLiteral("the cell does not show the picture (%1 of %2 pixels)").arg(matching).arg(opaque.size());
    if (standingOut * 10 < opaque.size() * 3) {
        return QStringLiteral("the picture does not stand out from its background %1 (%2 of %3 pixels)")
            .arg(QColor(ground).name())
            .arg(standingOut)
            .arg(opaque.size());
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
    // Waits for the program's icon to sit in the tray, then compares; `shot` names the files.
    QString CheckTray(E2eProgram& program, const QString& shot);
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

QString TestE2eTray::CheckTray(E2eProgram& program, const QString& shot)
{
    const QString icon = world_.Shots() + QStringLiteral("/tray-%1-given.png").arg(shot);
    const QString screen = world_.Shots() + QStringLiteral("/tray-%1.png").arg(shot);
    const auto ask = [&] {
        return program.Send({{QStringLiteral("cmd"), QStringLiteral("tray")}, {QStringLiteral("icon"), icon},
                             {QStringLiteral("screen"), screen}});
    };
    // In the tray once the host took it in (it no longer sits at the screen's corner).
    if (!E2eWaitFor([&] {
            const QJsonObject tray = ask();
            return tray.value(QStringLiteral("visible")).toBool()
                && (tray.value(QStringLiteral("x")).toInt() > 0 || tray.value(QStringLiteral("y")).toInt() > 0);
        }))
        return QStringLiteral("the icon is not in the tray");
    // The host and the program paint it: the comparison holds once they are done.
    QString why;
    E2eWaitFor([&] {
        ask();
        why = CompareCell(QImage(icon), QImage(screen));
        return why.isEmpty();
    }, 5000);
    return why;
}

void TestE2eTray::picturesOfTwoProgramsAndRestarts()
{
    QString why = CheckTray(world_.Program(), QStringLiteral("first-signed-out"));
    QVERIFY2(why.isEmpty(), qPrintable(why));
    QVERIFY(world_.Program().SignIn(QStringLiteral("mina.park@vrel.example"), QStringLiteral("mina-pass")));
    why = CheckTray(world_.Program(), QStringLiteral("first-signed-in"));
    QVERIFY2(why.isEmpty(), qPrintable(why));

    // Another user of the machine starts the program beside it.
    std::unique_ptr<E2eProgram> second = StartProgram(QStringLiteral("second"));
    QVERIFY(second);
    why = CheckTray(*second, QStringLiteral("second-signed-out"));
    QVERIFY2(why.isEmpty(), qPrintable(why));
    QVERIFY(second->SignIn(QStringLiteral("liam.oconnor@vrel.example"), QStringLiteral("liam-pass")));
    why = CheckTray(*second, QStringLiteral("second-signed-in"));
    QVERIFY2(why.isEmpty(), qPrintable(why));

    // The first program quits and starts again, twice, while the second runs.
    for (int restart = 1; restart <= 2; ++restart) {
        world_.Program().Stop();
        std::unique_ptr<E2eProgram> again = StartProgram(QStringLiteral("user"));
        QVERIFY(again);
        why = CheckTray(*again, QStringLiteral("restart-%1").arg(restart));
        QVERIFY2(why.isEmpty(), qPrintable(QStringLiteral("restart %1: %2").arg(restart).arg(why)));
        if (restart == 2) {
            QVERIFY(again->SignIn(QStringLiteral("mina.park@vrel.example"), QStringLiteral("mina-pass")));
            why = CheckTray(*again, QStringLiteral("restart-signed-in"));
            QVERIFY2(why.isEmpty(), qPrintable(why));
        }
        again->Stop();
    }
    second->Stop();
}

void TestE2eTray::cleanupTestCase()
{
    world_.Stop();
}

QTEST_GUILESS_MAIN(TestE2eTray)
#include "tst_e2e_tray.moc"
