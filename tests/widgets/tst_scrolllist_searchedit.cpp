// The lazily loaded list base (the rows it reports after scrolling and resizing, its throttle and
// its end-of-list signal) and the search field (clear button, magnifier, guide text, composition).

#include "app/DpiUtil.h"
#include "resources/HolvikResources.h"
#include "widgets/ScrollListWidget.h"
#include "widgets/SearchEdit.h"
#include "tests/support/TimeFactor.h"

#include <QtGui/QInputMethodEvent>
#include <QtWidgets/QScrollBar>
#include <QtTest/QtTest>

namespace {

// Fills the list with `rows` rows and shows it at 200 x 150.
bool ShowFilled(ScrollListWidget& list, int rows, bool perPixel)
{
    // Per-pixel mode makes the vertical scroll bar count pixels rather than rows, so the small
    // scroll bar steps of the other tests move the view by a few pixels.
    if (perPixel)
        list.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    for (int i = 0; i < rows; ++i) {
        list.addItem(QStringLiteral("row %1").arg(i));
        // In icon mode every item gets a 40 x 40 hint to match the grid that reportedRows sets;
        // list mode keeps the default row height.
        if (list.viewMode() == QListView::IconMode)
            list.item(i)->setSizeHint(QSize(40, 40));
    }
    list.resize(200, 150);
    list.show();
    // False when the window is not shown in time, which is why every caller wraps this in QVERIFY.
    return QTest::qWaitForWindowExposed(&list);
}

// The first and last index of the one report that a spy caught.
QPair<QModelIndex, QModelIndex> Report(const QSignalSpy& spy)
{
    // The spy must hold at least one emission: last() is read without a check, and arguments 0 and
    // 1 are taken as the first and last index.
    return qMakePair(spy.last().at(0).value<QModelIndex>(), spy.last().at(1).value<QModelIndex>());
}

// True when every pixel of the rectangle has the colour.
bool Plain(const QImage& image, const QRect& rect, const QColor& colour)
{
    // QRect's right() and bottom() are inclusive, so a 16 x 16 rectangle checks all 256 pixels.
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            if (image.pixelColor(x, y) != colour)
                return false;
        }
    }
    return true;
}

// The search field's own background in these grabs: a rectangle still this colour throughout had
// nothing drawn in it.
const QColor kBackground(242, 242, 242);

}  // namespace

class TestScrollListSearchEdit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        HolvikInitResources();
        DpiUtil::SetScaleFactorForTest(1.0f);
        // Registering QModelIndex lets QSignalSpy store the index arguments of sig_scrollStop,
        // which Report reads back with value<QModelIndex>().
        qRegisterMetaType<QModelIndex>();
    }

    void emptyList()
    {
        ScrollListWidget list;
        QVERIFY(ShowFilled(list, 0, false));
        QSignalSpy stop(&list, &ScrollListWidget::sig_scrollStop);
        QSignalSpy end(&list, &ScrollListWidget::sig_scrollEnd);
        // An empty list has nothing to scroll, so the timer is started by hand to get a report at
        // all.
        list.StartScrollStopTimer();
        QVERIFY(stop.wait(2000));
        // With no rows, both ends of the report are invalid indexes.
        QVERIFY(!Report(stop).first.isValid());
        QVERIFY(!Report(stop).second.isValid());
        QCOMPARE(end.count(), 0);
    }

    void reportedRows_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("spacing");
        QTest::addColumn<bool>("iconMode");
        QTest::addColumn<int>("first");  // -1: invalid
        QTest::addColumn<bool>("lastValid");
        // Three rows do not reach the bottom of the 150-pixel viewport, so no last row is
        // expected.
        QTest::newRow("short list") << 3 << 0 << false << 0 << false;
        QTest::newRow("long list") << 50 << 0 << false << 0 << true;
        QTest::newRow("spacing") << 50 << 2 << false << -1 << false;
        QTest::newRow("spacing, icon mode") << 50 << 2 << true << -1 << false;
        QTest::newRow("icon mode") << 200 << 0 << true << 0 << true;
    }

    void reportedRows()
    {
        QFETCH(int, rows);
        QFETCH(int, spacing);
        QFETCH(bool, iconMode);
        QFETCH(int, first);
        QFETCH(bool, lastValid);
        ScrollListWidget list;
        list.setSpacing(spacing);
        if (iconMode) {
            list.setViewMode(QListView::IconMode);
            // The grid matches the 40 x 40 size hints ShowFilled gives in icon mode, so each grid
            // cell holds exactly one item.
            list.setGridSize(QSize(40, 40));
        }
        QVERIFY(ShowFilled(list, rows, false));
        QSignalSpy stop(&list, &ScrollListWidget::sig_scrollStop);
        list.StartScrollStopTimer();
        QVERIFY(stop.wait(2000));
        const auto report = Report(stop);
        // Mapping an invalid first index to -1 lets one int column cover both outcomes.
        QCOMPARE(report.first.isValid() ? report.first.row() : -1, first);
        QCOMPARE(report.second.isValid(), lastValid);
        if (lastValid) {
            const QRect viewport = list.viewport()->rect();
            // In list mode the expected last row is whatever lies one pixel inside the viewport's
            // bottom-left corner; in icon mode the report is kept and checked by the next lines
            // instead.
            const QModelIndex probe = iconMode ? report.second : list.indexAt(QPoint(1, viewport.bottom() - 1));
            QCOMPARE(report.second, probe);
            // The reported row's box must reach down to the line one pixel above the viewport's
            // bottom edge.
            QVERIFY(list.visualRect(report.second).contains(list.visualRect(report.second).left(), viewport.bottom() - 1));
            if (iconMode)  // the right-most row of that line
                QVERIFY(!list.indexAt(QPoint(list.visualRect(report.second).right() + 2, viewport.bottom() - 1)).isValid());
        }
    }

    void continuousScrollingReportsEveryHalfSecond()
    {
        ScrollListWidget list;
        // 2000 rows give enough pixel range: three reports at least 450 ms apart take some 1.4 s,
        // about 35 steps of 3 pixels, far below the bar's maximum.
        QVERIFY(ShowFilled(list, 2000, true));
        QScrollBar* bar = list.verticalScrollBar();
        QVector<qint64> times;
        QElapsedTimer clock;
        connect(&list, &ScrollListWidget::sig_scrollStop, this, [&] { times.append(clock.elapsed()); });
        // Scrolling goes on, a step every 40 ms, until the list has reported three times: a wait
        // that each step restarted would report only once the scrolling stops.
        clock.start();
        // Stops at three reports, at the bottom of the list or after 20 s scaled by TimeFactor,
        // whichever comes first.
        while (times.size() < 3 && bar->value() < bar->maximum() && clock.elapsed() < 20000 * TimeFactor()) {
            bar->setValue(bar->value() + 3);
            QTest::qWait(40);
        }
        QVERIFY2(times.size() >= 3, qPrintable(QStringLiteral("%1 reports while scrolling").arg(times.size())));
        // Never sooner than the wait: each one after the first started by a step after the last
        // report (the first may be the filling's).
        for (int i = 1; i < times.size(); ++i) {
            const qint64 gap = times.at(i) - times.at(i - 1);
            // 450 ms leaves 50 ms of timer slack below the half second in the test's name.
            QVERIFY2(gap >= 450, qPrintable(QString::number(gap)));
        }
    }

    void endOfListIsReportedAgain()
    {
        ScrollListWidget list;
        QVERIFY(ShowFilled(list, 100, true));
        QSignalSpy stop(&list, &ScrollListWidget::sig_scrollStop);
        QSignalSpy end(&list, &ScrollListWidget::sig_scrollEnd);
        // 40 pixels down is far from the maximum, so this stop report must come without an
        // end-of-list signal.
        list.verticalScrollBar()->setValue(40);  // not at the bottom
        QVERIFY(stop.wait(2000));
        QCOMPARE(end.count(), 0);
        list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum());
        QVERIFY(end.wait(2000));
        // Reaching the bottom produced a second stop report along with the end signal.
        QCOMPARE(stop.count(), 2);
        // A new report with the view still at the bottom must signal the end again: three stop
        // reports, two end signals.
        list.StartScrollStopTimer();
        QVERIFY(end.wait(2000));
        QCOMPARE(stop.count(), 3);
        QCOMPARE(end.count(), 2);
    }

    void clearButtonEmptiesTheField()
    {
        SearchEdit edit;
        edit.resize(200, 24);
        edit.setText(QStringLiteral("abc"));
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        // An immediate repaint paints the clear button before the clicks below.
        edit.repaint();
        QStringList heard;
        // Both signals go into one list, so the check further down also proves their order.
        connect(&edit, &QLineEdit::textChanged, this, [&](const QString& text) { heard << QStringLiteral("text:") + text; });
        connect(&edit, &SearchEdit::sig_deleteClicked, this, [&] { heard << QStringLiteral("deleted"); });
        // For the 200-pixel field, right() is 199, so x is 199 - 10 - 15 = 174 and y is 11 - 7 =
        // 4; the 16 x 16 box spans 174..189 by 4..19 with its centre at (181, 11).
        const QRect button(QPoint(edit.rect().right() - 10 - 15, (0 + 23) / 2 - 15 / 2), QSize(16, 16));

        // Pressed on the button, released elsewhere; pressed elsewhere, released on it.
        QTest::mousePress(&edit, Qt::LeftButton, {}, button.center());
        // (20, 12) lies in the text area, well left of the button.
        QTest::mouseRelease(&edit, Qt::LeftButton, {}, QPoint(20, 12));
        QTest::mousePress(&edit, Qt::LeftButton, {}, QPoint(20, 12));
        QTest::mouseRelease(&edit, Qt::LeftButton, {}, button.center());
        // Neither half-click counts: the text stays and no signal fires.
        QCOMPARE(edit.text(), QStringLiteral("abc"));
        QVERIFY(heard.isEmpty());

        QTest::mouseMove(&edit, button.center());
        QCOMPARE(edit.cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(&edit, Qt::LeftButton, {}, button.topLeft());  // edges belong to it
        QCOMPARE(edit.text(), QString());
        // The text is emptied first, and only then does sig_deleteClicked fire.
        QCOMPARE(heard, (QStringList{QStringLiteral("text:"), QStringLiteral("deleted")}));
        // With the field empty the button is gone, so the cursor returns to the text beam.
        QCOMPARE(edit.cursor().shape(), Qt::IBeamCursor);
    }

    void iconsFollowTheText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("preedit");
        QTest::addColumn<bool>("magnifier");
        QTest::addColumn<bool>("guide");
        QTest::addColumn<bool>("clear");
        QTest::newRow("empty") << QString() << QString() << true << true << false;
        QTest::newRow("text") << QStringLiteral("abc") << QString() << false << false << true;
        // Blanks alone hide the magnifier and guide text, as any text does, yet show no clear
        // button.
        QTest::newRow("spaces") << QStringLiteral("   ") << QString() << false << false << false;
        // An input-method composition in an empty field hides all three before any text is
        // committed.
        QTest::newRow("composing in an empty field") << QString() << QStringLiteral("가") << false << false << false;
    }

    void iconsFollowTheText()
    {
        QFETCH(QString, text);
        QFETCH(QString, preedit);
        QFETCH(bool, magnifier);
        QFETCH(bool, guide);
        QFETCH(bool, clear);
        SearchEdit edit;
        // The guide text is set through the member itself, before the field is first painted.
        edit.guideText_ = QStringLiteral("Department search");
        edit.resize(240, 24);
        edit.setText(text);
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        if (!preedit.isEmpty()) {
            // Focus is set so the field accepts the input-method event sent next.
            edit.setFocus();
            // A composition event with the preedit string and no attributes; nothing is committed.
            QInputMethodEvent composing(preedit, {});
            QCoreApplication::sendEvent(&edit, &composing);
        }
        const QImage shot = edit.grab().toImage();
        // y is (0 + 23) / 2 - 11 / 2 = 11 - 5 = 6, so the magnifier box covers 10..21 by 6..17.
        const QRect magnifierRect(10, (0 + 23) / 2 - 11 / 2, 12, 12);
        const QRect guideRect(40, 4, 120, 16);
        // The same formula as in the clear-button test; with the 240-pixel width, right() is 239
        // and x is 214.
        const QRect clearRect(edit.rect().right() - 10 - 15, (0 + 23) / 2 - 15 / 2, 16, 16);
        // Typed or composed text is drawn at the start, over part of the magnifier's place.
        if (text.trimmed().isEmpty() && preedit.isEmpty())
            QCOMPARE(!Plain(shot, magnifierRect, kBackground), magnifier);
        QCOMPARE(!Plain(shot, guideRect, kBackground), guide);
        QCOMPARE(!Plain(shot, clearRect, kBackground), clear);

        if (!preedit.isEmpty()) {  // a cancelled composition brings them back
            // A default-constructed event carries an empty preedit and an empty commit string,
            // which ends the composition without any text.
            QInputMethodEvent cancelled;
            QCoreApplication::sendEvent(&edit, &cancelled);
            const QImage again = edit.grab().toImage();
            QVERIFY(!Plain(again, magnifierRect, kBackground));
            QVERIFY(!Plain(again, guideRect, kBackground));
        }
    }
};

QTEST_MAIN(TestScrollListSearchEdit)
#include "tst_scrolllist_searchedit.moc"
