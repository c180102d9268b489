// The picture list: row heights, a centred picture drawn at its own size, the list's height.

#include "tests/feed/list/FeedFixture.h"

#include "feed/detail/FeedImageList.h"

using namespace FeedFixture;

class TestFeedImageList : public QObject
{
    Q_OBJECT

private slots:
    // QVERIFY in initTestCase stops the whole run if the fixture's SetUp fails, so no later test
    // runs without the translator installed.
    void initTestCase() { QVERIFY(SetUp(english_)); }

    void emptyListIsZeroHigh()
    {
        FeedImageList list;
        QCOMPARE(list.GetListHeight(), 0);
    }

    void rowsArePictureHeightPlusTen_data()
    {
        QTest::addColumn<float>("scale");
        QTest::addColumn<int>("row");
        // The rows are sized from the 60-pixel-high picture: 60 + 10 = 70 at scale 1.0, and at 1.5
        // both parts scale, giving 90 + 15 = 105.
        QTest::newRow("1.0") << 1.0f << 70;
        QTest::newRow("1.5") << 1.5f << 105;
    }
    void rowsArePictureHeightPlusTen()
    {
        QFETCH(float, scale);
        QFETCH(int, row);
        DpiUtil::SetScaleFactorForTest(scale);
        FeedImageList list;
        list.resize(300, 400);
        QPixmap picture(40, 60);
        picture.fill(Qt::red);
        list.AddImage(picture);
        list.AddImage(picture);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // Forces the pending layout so that visualItemRect reports settled row heights.
        list.doItemsLayout();
        const int first = list.visualItemRect(list.item(0)).height();
        const int height = list.GetListHeight();
        // The scale is reset before comparing, because a failing QCOMPARE returns at once and
        // would leave the scale set for the tests after it.
        DpiUtil::SetScaleFactorForTest(1.0f);
        QCOMPARE(first, row);
        QCOMPARE(height, 2 * row);
    }

    void pictureIsCentredBelowTheRowTop()
    {
        FeedImageList list;
        list.setFrameShape(QFrame::NoFrame);
        list.resize(300, 400);
        QPixmap picture(40, 60);
        picture.fill(Qt::red);
        list.AddImage(picture);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const QImage shot = list.viewport()->grab().toImage();
        const QRect row = list.visualItemRect(list.item(0));
        const QRect inner = row.adjusted(10, 10, -10, -10);
        // The picture is expected to be centred across the row inset by 10 on each side, so its
        // left edge is the inner centre minus half its 40-pixel width.
        const int left = inner.left() + inner.width() / 2 - 20;
        QCOMPARE(shot.pixelColor(left, inner.top()), QColor(Qt::red));
        // Checks the top-left and bottom-right pixels of a 40 by 60 picture drawn at its own size.
        QCOMPARE(shot.pixelColor(left + 39, inner.top() + 59), QColor(Qt::red));
        // One pixel past the left, right and top edges must not be red, so the picture is not
        // stretched and starts exactly at the inset top.
        QVERIFY(shot.pixelColor(left - 1, inner.top() + 5) != QColor(Qt::red));
        QVERIFY(shot.pixelColor(left + 40, inner.top() + 5) != QColor(Qt::red));
        QVERIFY(shot.pixelColor(left, inner.top() - 1) != QColor(Qt::red));
    }

private:
    QTranslator english_;
};

QTEST_MAIN(TestFeedImageList)
#include "tst_feedimagelist.moc"
