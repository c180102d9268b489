// The body text browser of the post page and the page's scroll area, offscreen: the hand and the
// hover reports over a mention, clicks against drags, overlapping ranges, hit areas that follow a
// new layout of the text, Ctrl+wheel left to the parent; the scroll keys, the visible-part report
// after a burst of scrolling and the scroll bar's show/hide report.

#include "tests/feed/list/FeedFixture.h"

#include "app/CommonUtilMarkup.h"
#include "feed/detail/FeedContentsBrowser.h"
#include "feed/detail/FeedDetailScrollArea.h"
#include "tests/support/PastTimer.h"
#include "tests/support/TimeFactor.h"

#include <QtGui/QTextDocument>
#include <QtWidgets/QScrollBar>

using namespace FeedFixture;

namespace {

const QString kBrowserText = QStringLiteral("Plans for Friday: Ann Lee checks the desks, see #42 for the list.");

TagRange BrowserRange(int kind, const QString& text, quint64 id)
{
    TagRange range;
    range.kind = kind;
    range.start = kBrowserText.indexOf(text);
    range.end = range.start + text.size();
    range.text = text;
    range.id = id;
    return range;
}

void SendMouse(QWidget* target, QEvent::Type type, const QPoint& at, Qt::MouseButton button = Qt::NoButton)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease || button == Qt::NoButton ? Qt::NoButton : button;
    QMouseEvent event(type, at, target->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// A 320 x 300 area holding a 300 px wide content of the given height.
QWidget* FillArea(FeedDetailScrollArea& area, int contentHeight)
{
    auto* content = new QWidget;
    content->setFixedSize(300, contentHeight);
    area.setWidget(content);
    area.resize(320, 300);
    return content;
}

}  // namespace

class TestFeedBrowser : public QObject
{
    Q_OBJECT

private:
    // The first rectangle of a range as the browser's layout now draws it.
    QRect FirstRect(int start, int end) const
    {
        QVector<QRect> rects;
        CommonUtil::TextRangeRects(browser_->document(), start, end, rects);
        return rects.isEmpty() ? QRect() : rects.first();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(SetUp(english_));
        qRegisterMetaType<TagRange>();
    }

    void init()
    {
        parent_ = std::make_unique<QWidget>();
        parent_->resize(420, 200);
        browser_ = new FeedContentsBrowser(parent_.get());
        browser_->setFrameShape(QFrame::NoFrame);
        browser_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        browser_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        browser_->setMouseTracking(true);
        browser_->setGeometry(0, 0, 400, 200);
        browser_->document()->setDocumentMargin(0);
        browser_->setPlainText(kBrowserText);
        mention_ = BrowserRange(1, QStringLiteral("Ann Lee"), kAnn);
        tag_ = BrowserRange(3, QStringLiteral("#42"), 42);
        browser_->SetTagRanges({mention_, tag_});
        parent_->show();
        QVERIFY(QTest::qWaitForWindowExposed(parent_.get()));
    }

    void cleanup() { parent_.reset(); }

    void hoverShowsTheHandAndReportsEveryMove()
    {
        QSignalSpy over(browser_, &FeedContentsBrowser::sig_TagOver);
        QWidget* viewport = browser_->viewport();
        const QRect rect = FirstRect(mention_.start, mention_.end);
        QVERIFY(!rect.isEmpty());
        SendMouse(viewport, QEvent::MouseMove, rect.center());
        SendMouse(viewport, QEvent::MouseMove, rect.center() + QPoint(2, 0));
        QCOMPARE(over.count(), 2);
        for (const QList<QVariant>& report : over) {
            const TagRange tag = report.at(1).value<TagRange>();
            QCOMPARE(tag.kind, 1);
            QCOMPARE(tag.id, kAnn);
            QCOMPARE(tag.text, QStringLiteral("Ann Lee"));
        }
        QCOMPARE(viewport->cursor().shape(), Qt::PointingHandCursor);
        // Off the range: one empty report, the arrow back; further moves report nothing.
        const QPoint plain = FirstRect(0, 5).center();
        SendMouse(viewport, QEvent::MouseMove, plain);
        QCOMPARE(viewport->cursor().shape(), Qt::ArrowCursor);
        SendMouse(viewport, QEvent::MouseMove, plain + QPoint(3, 0));
        QCOMPARE(over.count(), 3);
        const TagRange left = over.last().at(1).value<TagRange>();
        QCOMPARE(left.kind, 0);
        QCOMPARE(left.start, -1);
        QCOMPARE(left.end, -1);
    }

    void clickNeedsPressAndReleaseAtOnePoint_data()
    {
        QTest::addColumn<QPoint>("moved");
        QTest::addColumn<int>("clicks");
        QTest::newRow("click") << QPoint(0, 0) << 1;
        QTest::newRow("drag of 3 px") << QPoint(3, 0) << 0;
    }
    void clickNeedsPressAndReleaseAtOnePoint()
    {
        QFETCH(QPoint, moved);
        QFETCH(int, clicks);
        QSignalSpy clicked(browser_, &FeedContentsBrowser::sig_TagClicked);
        const QPoint at = FirstRect(tag_.start, tag_.end).center();
        SendMouse(browser_->viewport(), QEvent::MouseButtonPress, at, Qt::LeftButton);
        SendMouse(browser_->viewport(), QEvent::MouseButtonRelease, at + moved, Qt::LeftButton);
        QCOMPARE(clicked.count(), clicks);
        if (clicks)
            QCOMPARE(clicked.first().at(0).value<TagRange>().id, quint64(42));
    }

    void firstOfOverlappingRangesWins()
    {
        TagRange wide = BrowserRange(2, QStringLiteral("Ann Lee checks"), 0);
        wide.text = QStringLiteral("wide");
        browser_->SetTagRanges({wide, mention_});
        TagRange hit;
        QVERIFY(browser_->HitTestTag(FirstRect(mention_.start, mention_.end).center(), hit));
        QCOMPARE(hit.text, QStringLiteral("wide"));
        browser_->SetTagRanges({mention_, wide});
        QVERIFY(browser_->HitTestTag(FirstRect(mention_.start, mention_.end).center(), hit));
        QCOMPARE(hit.text, QStringLiteral("Ann Lee"));
    }

    // The measured areas are kept between moves: a new width or a new font must drop them.
    void hitAreasFollowANewLayout_data()
    {
        QTest::addColumn<bool>("narrower");
        QTest::newRow("narrower browser") << true;
        QTest::newRow("larger font") << false;
    }
    void hitAreasFollowANewLayout()
    {
        QFETCH(bool, narrower);
        const QRect before = FirstRect(mention_.start, mention_.end);
        TagRange hit;
        QVERIFY(browser_->HitTestTag(before.center(), hit));
        QCOMPARE(hit.id, kAnn);
        if (narrower) {
            browser_->setGeometry(0, 0, 120, 200);
        } else {
            QFont font = browser_->document()->defaultFont();
            font.setPointSize(font.pointSize() * 2);
            browser_->document()->setDefaultFont(font);
        }
        QCoreApplication::processEvents();
        QVector<QRect> after;
        CommonUtil::TextRangeRects(browser_->document(), mention_.start, mention_.end, after);
        QVERIFY(!after.isEmpty());
        QVERIFY(after.first() != before);
        for (const QRect& rect : after) {
            QVERIFY(browser_->HitTestTag(rect.center(), hit));
            QCOMPARE(hit.id, kAnn);
        }
        // Where the mention was drawn before, it is no longer found.
        QVERIFY(!CommonUtil::AnyRectContains(after, before.center()));
        QVERIFY(!browser_->HitTestTag(before.center(), hit) || hit.id != kAnn);
    }

    // Ctrl+wheel is left unaccepted (a spontaneous event then goes on to the parent, which zooms
    // the page); the browser's own font stays.
    void ctrlWheelIsLeftToTheParent()
    {
        const QPoint at(10, 10);
        const qreal before = browser_->document()->defaultFont().pointSizeF();
        QWheelEvent zoom(at, browser_->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                         Qt::ControlModifier, Qt::NoScrollPhase, false);
        zoom.accept();
        QApplication::sendEvent(browser_->viewport(), &zoom);
        QVERIFY(!zoom.isAccepted());
        QCOMPARE(browser_->document()->defaultFont().pointSizeF(), before);
        QCOMPARE(browser_->font().pointSizeF(), before);
        // A plain browser would have zoomed: the wheel did reach the text.
        QTextBrowser other;
        other.setPlainText(kBrowserText);
        const qreal otherBefore = other.font().pointSizeF();
        QWheelEvent again(at, at, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(other.viewport(), &again);
        QVERIFY(other.font().pointSizeF() != otherBefore);
    }

    // ---- the scroll area ----

    void scrollKeysMoveAHundredPixels()
    {
        FeedDetailScrollArea area;
        FillArea(area, 2000);
        area.show();
        area.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&area));
        area.setFocus();
        QScrollBar* bar = area.verticalScrollBar();
        QVERIFY(bar->isVisible());
        bar->setValue(300);
        const QList<QPair<Qt::Key, int>> steps{{Qt::Key_Up, 200},       {Qt::Key_PageUp, 100}, {Qt::Key_Down, 200},
                                               {Qt::Key_PageDown, 300}, {Qt::Key_Home, 0},     {Qt::Key_End, bar->maximum()}};
        for (const auto& step : steps) {
            QTest::keyClick(&area, step.first);
            QCOMPARE(bar->value(), step.second);
        }
        // Without a bar the keys move nothing.
        area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        QVERIFY(!bar->isVisible());
        bar->setValue(300);
        for (Qt::Key key : {Qt::Key_Up, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End})
            QTest::keyClick(&area, key);
        QCOMPARE(bar->value(), 300);
    }

    void aScrollBurstReportsTheVisiblePartOnce()
    {
        FeedDetailScrollArea area;
        FillArea(area, 2000);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        // The report of showing and sizing the area first.
        QSignalSpy visible(&area, &FeedDetailScrollArea::sig_ScrollVisibleRect);
        QTRY_COMPARE_WITH_TIMEOUT(visible.count(), 1, 10000 * TimeFactor());
        visible.clear();
        // From before the first step, which starts the wait.
        QElapsedTimer clock;
        clock.start();
        // Steps go on until the report comes: a wait restarted by every step would never end while
        // they do, one that the later steps join ends half a second after the first.
        int step = 0;
        while (visible.isEmpty() && clock.elapsed() < 20000 * TimeFactor()) {
            area.verticalScrollBar()->setValue(++step % 2 ? 300 : 400);
            QTest::qWait(40);  // wait-ok: the pace of the steps; the loop ends on the report itself
        }
        QCOMPARE(visible.count(), 1);
        const qint64 reported = clock.elapsed();
        QVERIFY2(reported >= CoarseTimerEarliestMs(500), qPrintable(QString::number(reported)));
        // The part visible when it came.
        const QRect shown = visible.first().at(0).toRect();
        QCOMPARE(shown.top(), area.verticalScrollBar()->value());
        QCOMPARE(shown.height(), area.viewport()->height());
        // The later steps joined the running wait: no other report is due.
        QVERIFY(!area.IsVisibleRectPending());
        QCOMPARE(visible.count(), 1);
    }

    void theBarsComingAndGoingIsReportedOncePerChange()
    {
        FeedDetailScrollArea area;
        QWidget* content = FillArea(area, 200);
        QSignalSpy showHide(&area, &FeedDetailScrollArea::sig_ScrollShowHide);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QCoreApplication::processEvents();
        QCOMPARE(showHide.count(), 0);
        content->setFixedSize(300, 2000);
        QTRY_COMPARE(showHide.count(), 1);
        QVERIFY(area.verticalScrollBar()->isVisible());
        area.resize(320, 310);
        QCoreApplication::processEvents();
        QCOMPARE(showHide.count(), 1);
        content->setFixedSize(300, 100);
        QTRY_COMPARE(showHide.count(), 2);
        QVERIFY(!area.verticalScrollBar()->isVisible());
    }

private:
    QTranslator english_;
    std::unique_ptr<QWidget> parent_;
    FeedContentsBrowser* browser_ = nullptr;
    TagRange mention_;
    TagRange tag_;
};

QTEST_MAIN(TestFeedBrowser)
#include "tst_feedbrowser.moc"
