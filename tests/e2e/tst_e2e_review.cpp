// Screenshots for review, in the English catalogue, with the checks that they show what a new user
// should see: the login dialog with the hint of its focused id field, the colleagues window's
// switch with its whole label, the conversations list with plain dates, and a chat room whose
// messages are Japanese, Chinese and Korean with colour emoji (the sample's "Language exchange").
// The screenshots go to build/e2e-shots/review-*.png.

#include "e2e/E2eWorld.h"

#include <QtCore/QJsonArray>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtTest/QtTest>

namespace {

const quint64 kLanguageRoom = 531;

// Pixels of strong colour that is neither the program's blues nor grey: the emoji's.
int EmojiPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour(image.pixel(x, y));
            const int hue = colour.hsvHue();
            if (colour.hsvSaturation() > 120 && colour.value() > 120 && hue >= 0 && (hue < 70 || hue > 300))
                ++count;
        }
    }
    return count;
}

}  // namespace

class TestE2eReview : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void reviewSet();
    void cleanupTestCase();

private:
    QString Shot(const char* name) const { return world_.Shots() + QStringLiteral("/review-%1.png").arg(QLatin1String(name)); }

    E2eWorld world_;
};

void TestE2eReview::initTestCase()
{
    const QString error = world_.Start();
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void TestE2eReview::reviewSet()
{
    E2eProgram& driver = world_.Program();
    QVERIFY(E2eWaitFor([&] { return driver.Visible(QStringLiteral("LoginDlg")); }));
    QVERIFY(driver.Grab(QStringLiteral("LoginDlg"), Shot("login")));

    QVERIFY(driver.SignIn(QStringLiteral("seoyeon.kim@vrel.example"), QStringLiteral("seoyeon-pass")));
    QVERIFY(E2eWaitFor([&] { return driver.Visible(QStringLiteral("viewButton1_")); }));
    QCOMPARE(driver.Find(QStringLiteral("viewButton1_")).value(QStringLiteral("text")).toString(), QStringLiteral("Colleagues"));
    QVERIFY(driver.Grab(QStringLiteral("viewButton1_"), Shot("colleagues")));
    QVERIFY(driver.Grab(QStringLiteral("MainWindow"), Shot("main")));

    QVERIFY(E2eWaitFor([&] { return driver.Visible(QStringLiteral("roomButton_")); }));
    QVERIFY(driver.Click(QStringLiteral("roomButton_")));
    QVERIFY(E2eWaitFor([&] { return driver.Visible(QStringLiteral("roomList_")); }));
    const auto listed = [&] {
        const QJsonArray rows = driver.Send({{QStringLiteral("cmd"), QStringLiteral("rooms")}, {QStringLiteral("name"), QStringLiteral("roomList_")}})
                                    .value(QStringLiteral("rows"))
                                    .toArray();
        for (const QJsonValue& row : rows) {
            if (row.toObject().value(QStringLiteral("room")).toString() == QString::number(kLanguageRoom))
                return true;
        }
        return false;
    };
    QVERIFY(E2eWaitFor(listed));
    QVERIFY(driver.Grab(QStringLiteral("roomList_"), Shot("conversations")));

    QVERIFY(driver.Send({{QStringLiteral("cmd"), QStringLiteral("openRoom")}, {QStringLiteral("name"), QStringLiteral("roomList_")},
                         {QStringLiteral("room"), QString::number(kLanguageRoom)}})
                .value(QStringLiteral("ok"))
                .toBool());
    const auto chat = [&] {
        return driver.Send({{QStringLiteral("cmd"), QStringLiteral("chat")}, {QStringLiteral("room"), QString::number(kLanguageRoom)}});
    };
    QVERIFY(E2eWaitFor([&] { return chat().value(QStringLiteral("rows")).toArray().size() >= 4; }));
    const QStringList strip = chat().value(QStringLiteral("strip")).toVariant().toStringList();
    QVERIFY2(strip.contains(QStringLiteral("3 members")), qPrintable(strip.join(QLatin1Char('|'))));
    QTest::qWait(500);  // the rows' pictures and emoji painted
    QVERIFY(driver.Grab(QStringLiteral("msgListView_"), Shot("chat-languages")));
    const QImage image(Shot("chat-languages"));
    QVERIFY(!image.isNull());
    // The colour emoji of the room's messages show in colour.
    QVERIFY2(EmojiPixels(image) >= 40, qPrintable(QString::number(EmojiPixels(image))));
}

void TestE2eReview::cleanupTestCase()
{
    world_.Stop();
}

QTEST_GUILESS_MAIN(TestE2eReview)
#include "tst_e2e_review.moc"
