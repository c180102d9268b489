// The body viewer: clicks and hover on tags, the wrapped-tag hit areas, no zoom, and a document
// that loads nothing from outside the program.

#include "widgets/ContentsBrowser.h"

#include "resources/HolvikResources.h"
#include "support/BodyFixtures.h"

#include <QtGui/QImage>
#include <QtGui/QTextCursor>
#include <QtGui/QWheelEvent>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>

namespace {

// Signals of a viewer in the order they came.
struct Recorder
{
    // Each signal is logged in the order it arrives, so a test can compare the whole sequence with
    // one QCOMPARE. Only signals sent after the recorder is built are caught, so it has to exist
    // before the input it watches.
    explicit Recorder(ContentsBrowser& browser)
    {
        QObject::connect(&browser, &ContentsBrowser::sig_TagClicked, [this](const TagRange& tag) {
            // Only the id of a clicked tag is kept. The fixture tag gives "tag 42".
            events << QStringLiteral("tag %1").arg(tag.id);
        });
        // The text signal carries the viewer's whole plain text, so any click gives "text Hi Ops
        // and more text" (see clicks_data).
        QObject::connect(&browser, &ContentsBrowser::sig_TextClicked,
                         [this](const QString& text) { events << QStringLiteral("text ") + text; });
        // Hover keeps both the point and the full TagRange, because the tests check the point's
        // coordinates, the id, the kind and the hit rects.
        QObject::connect(&browser, &ContentsBrowser::sig_TagOver, [this](const QPoint& pt, const TagRange& tag) {
            overs << qMakePair(pt, tag);
        });
    }
    QStringList events;
    QVector<QPair<QPoint, TagRange>> overs;
};

// Sends a move with no button straight to the viewport, where the viewer's hover and cursor
// handling receive it. The global position is mapped from the same point, so the two agree.
void Move(QWidget* viewport, const QPoint& pos)
{
    QMouseEvent move(QEvent::MouseMove, pos, viewport->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
}

// Sent by hand: QTest moves a press at (0, 0) to the widget's centre.
void Button(QWidget* viewport, QEvent::Type type, const QPoint& pos)
{
    // A press reports the left button as held and a release reports none held, as a real release
    // does. The event's own button is left in both cases.
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, pos, viewport->mapToGlobal(pos), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
}

// Takes the midpoint from the inclusive right() and bottom() edges. A rect from x 10 to 29 gives
// 19.
QPoint Centre(const QRect& rect)
{
    return QPoint((rect.left() + rect.right()) / 2, (rect.top() + rect.bottom()) / 2);
}

}  // namespace

class TestContentsBrowser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void clicks_data();
    void clicks();
    void pressAtOriginIsNoClick();
    void leavingATagEndsTheHover();
    void noRangesNoHand();
    void wrappedTagIsHitOnBothLines();
    void eachParagraphHitsItsOwnTag_data();
    void eachParagraphHitsItsOwnTag();
    void controlWheelDoesNotZoom();
    void documentHeightAtWidgetWidth();
    void loadsNothingFromOutside();
    void linksAreNotFollowed();

private:
    // Created fresh in init and deleted in cleanup, so each test function starts from the fixture
    // text with its one tag.
    ContentsBrowser* browser_ = nullptr;
    QRect tagRect_;   // on screen, of "Ops"
    QRect textRect_;  // of "more"
};

void TestContentsBrowser::initTestCase()
{
    HolvikInitResources();
}

void TestContentsBrowser::init()
{
    browser_ = new ContentsBrowser;
    browser_->resize(400, 120);
    browser_->setPlainText("Hi Ops and more text");
    // The one tag covers positions 3 to 6, which hold "Ops" in "Hi Ops and more text". Its id, 42,
    // is what the tests expect back.
    browser_->SetTagRanges({MakeTagRange(1, 3, 6, "Ops", 42)});
    browser_->show();
    // Cursor rects only mean something once the widget is shown and laid out, so this wait must
    // come before they are measured.
    QVERIFY(QTest::qWaitForWindowExposed(browser_));
    QTextCursor at(browser_->document());
    at.setPosition(3);
    const QRect start = browser_->cursorRect(at);
    at.setPosition(6);
    // A word's rect is the union of the caret rects at its first position and just past its last,
    // so its centre lies inside the word.
    tagRect_ = start.united(browser_->cursorRect(at));
    // Positions 11 to 15 hold "more", which is text with no tag on it.
    at.setPosition(11);
    const QRect more = browser_->cursorRect(at);
    at.setPosition(15);
    textRect_ = more.united(browser_->cursorRect(at));
}

void TestContentsBrowser::cleanup()
{
    delete browser_;
    browser_ = nullptr;
}

void TestContentsBrowser::clicks_data()
{
    QTest::addColumn<bool>("onTag");
    QTest::addColumn<QPoint>("drag");
    QTest::addColumn<QStringList>("events");

    const QString text = "text Hi Ops and more text";
    // The release is offset from the press by drag. A click counts only while the drag's x plus y
    // stays under 20: 3+2 and 10+9 click, while 10+10 and 20+0 do not. A click on the tag emits
    // the tag signal first and then the text signal.
    QTest::newRow("tag") << true << QPoint(3, 2) << QStringList{"tag 42", text};
    QTest::newRow("tag, 19 px") << true << QPoint(10, 9) << QStringList{"tag 42", text};
    QTest::newRow("text") << false << QPoint(0, 0) << QStringList{text};
    QTest::newRow("tag, 20 px") << true << QPoint(10, 10) << QStringList{};
    QTest::newRow("text, 20 px") << false << QPoint(-20, 0) << QStringList{};
}

void TestContentsBrowser::clicks()
{
    QFETCH(bool, onTag);
    QFETCH(QPoint, drag);
    QFETCH(QStringList, events);
    Recorder recorder(*browser_);
    // Presses at the centre of the chosen word and releases at that point moved by drag.
    const QPoint press = Centre(onTag ? tagRect_ : textRect_);
    Button(browser_->viewport(), QEvent::MouseButtonPress, press);
    Button(browser_->viewport(), QEvent::MouseButtonRelease, press + drag);
    QCOMPARE(recorder.events, events);
}

void TestContentsBrowser::pressAtOriginIsNoClick()
{
    // Makes "Hi" at positions 0 to 2 a tag with id 7 for the presses near the origin.
    browser_->SetTagRanges({MakeTagRange(1, 0, 2, "Hi", 7)});
    Recorder recorder(*browser_);
    // A press and release at (0, 0) give no signal, while the same pair at (1, 1) gives both the
    // tag and the text signal.
    Button(browser_->viewport(), QEvent::MouseButtonPress, QPoint(0, 0));
    Button(browser_->viewport(), QEvent::MouseButtonRelease, QPoint(0, 0));
    QVERIFY(recorder.events.isEmpty());
    Button(browser_->viewport(), QEvent::MouseButtonPress, QPoint(1, 1));
    Button(browser_->viewport(), QEvent::MouseButtonRelease, QPoint(1, 1));
    QCOMPARE(recorder.events.size(), 2);
    recorder.events.clear();
    // A release with no press before it gives no click.
    Button(browser_->viewport(), QEvent::MouseButtonRelease, QPoint(1, 1));
    QVERIFY(recorder.events.isEmpty());
}

void TestContentsBrowser::leavingATagEndsTheHover()
{
    Recorder recorder(*browser_);
    QWidget* viewport = browser_->viewport();
    // Over untagged text the cursor is an I-beam and no hover signal is sent.
    Move(viewport, Centre(textRect_));
    QVERIFY(recorder.overs.isEmpty());
    QCOMPARE(viewport->cursor().shape(), Qt::IBeamCursor);

    Move(viewport, Centre(tagRect_));
    QCOMPARE(viewport->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(recorder.overs.size(), 1);
    // The hover signal's point is in global coordinates, mapped from the viewport point.
    QCOMPARE(recorder.overs[0].first, viewport->mapToGlobal(Centre(tagRect_)));
    QCOMPARE(recorder.overs[0].second.id, quint64(42));
    QVERIFY(!recorder.overs[0].second.rects.isEmpty());

    // Leaving the tag gives exactly one more hover signal, with the viewport-local point and an
    // empty TagRange of kind 0. The second move, still off any tag, gives none.
    Move(viewport, Centre(textRect_));
    Move(viewport, Centre(textRect_) + QPoint(2, 0));
    QCOMPARE(recorder.overs.size(), 2);
    QCOMPARE(recorder.overs[1].first, Centre(textRect_));
    QCOMPARE(recorder.overs[1].second.kind, 0);
    QCOMPARE(viewport->cursor().shape(), Qt::IBeamCursor);
}

void TestContentsBrowser::noRangesNoHand()
{
    // With no ranges, no move may show the hand or emit a hover, including the return to where the
    // tag used to be.
    browser_->SetTagRanges({});
    Recorder recorder(*browser_);
    for (const QPoint& pos : {Centre(tagRect_), Centre(textRect_), Centre(tagRect_)}) {
        Move(browser_->viewport(), pos);
        QVERIFY(browser_->viewport()->cursor().shape() != Qt::PointingHandCursor);
    }
    QVERIFY(recorder.overs.isEmpty());
}

void TestContentsBrowser::wrappedTagIsHitOnBothLines()
{
    // At 120 px wide, the 52 letters set below cannot fit on one line.
    browser_->resize(120, 120);
    browser_->setPlainText("abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz");
    // Called for its side effect of laying the document out at the widget width, so the cursor
    // rects below are measured on the wrapped lines.
    browser_->GetDocumentHeight();
    // A tag over the first wrap: find the last position of the first line.
    QTextCursor at(browser_->document());
    const int firstTop = browser_->cursorRect(at).top();
    int wrap = 1;
    // The loop stops at the first position whose caret top differs from that of position 0. If
    // nothing changes within 50 positions, the text did not wrap.
    for (; wrap < 50; ++wrap) {
        at.setPosition(wrap);
        if (browser_->cursorRect(at).top() != firstTop)
            break;
    }
    QVERIFY(wrap < 50);
    // The tag runs three positions on either side of the wrap, so its text sits on two lines.
    browser_->SetTagRanges({MakeTagRange(1, wrap - 3, wrap + 3, "tagged", 5)});
    at.setPosition(wrap - 3);
    const QRect r1 = browser_->cursorRect(at);
    at.setPosition(wrap + 3);
    const QRect r2 = browser_->cursorRect(at);
    QVERIFY(r1.top() != r2.top());

    // A point just right of the tag's start caret lies in its first-line part. The returned range
    // carries one rect per line, so two here.
    const TagRange first = browser_->HitTestTag(QPoint(r1.right() + 3, Centre(r1).y()));
    QCOMPARE(first.id, quint64(5));
    QCOMPARE(first.rects.size(), 2);
    // A point just left of the end caret on the second line lies in the second part.
    const TagRange second = browser_->HitTestTag(QPoint(r2.left() - 3, Centre(r2).y()));
    QCOMPARE(second.id, quint64(5));
    // Past the end of the second part and before the start of the first: no hit.
    QCOMPARE(browser_->HitTestTag(QPoint(r2.right() + 6, Centre(r2).y())).id, quint64(0));
    QCOMPARE(browser_->HitTestTag(QPoint(r1.left() - 6, Centre(r1).y())).id, quint64(0));
    // The first part reaches to 5 pixels before the text width.
    const int edge = static_cast<int>(browser_->document()->textWidth() - 5.0) - 1;
    QCOMPARE(browser_->HitTestTag(QPoint(edge, Centre(r1).y())).id, quint64(5));
    QCOMPARE(browser_->HitTestTag(QPoint(edge + 1, Centre(r1).y())).id, quint64(0));
}

void TestContentsBrowser::eachParagraphHitsItsOwnTag_data()
{
    QTest::addColumn<int>("scrolled");
    QTest::newRow("at the top") << 0;
    // Scrolling by 90 pixels checks that HitTestTag takes viewport points, the same kind
    // cursorRect gives, rather than document points.
    QTest::newRow("scrolled down") << 90;
}

// Many paragraphs, a tag in each (the last one spans two paragraphs): a point hits the tag under
// it and nothing else, also with the document scrolled.
void TestContentsBrowser::eachParagraphHitsItsOwnTag()
{
    QFETCH(int, scrolled);
    QString text;
    QVector<TagRange> ranges;
    for (int i = 0; i < 40; ++i) {
        const QString tag = QStringLiteral("@tag%1").arg(i);
        // The tag starts after the five characters of "Line ".
        const int start = text.size() + 5;
        text += QStringLiteral("Line ") + tag + QStringLiteral(" some words\n");
        ranges << MakeTagRange(1, start, start + tag.size(), tag, quint64(100 + i));
    }
    text += QStringLiteral("end\ntail");
    // This last range starts inside the "end" paragraph and runs to the document's end, across the
    // paragraph break.
    const int spanStart = text.size() - 7;
    ranges << MakeTagRange(1, spanStart, text.size(), QStringLiteral("end tail"), 999);
    browser_->resize(400, 200);
    browser_->setPlainText(text);
    browser_->SetTagRanges(ranges);
    // Lays the document out at the widget width so the scroll bar gets its range. The QCOMPARE
    // below fails if the document is too short to scroll by 90.
    browser_->GetDocumentHeight();
    browser_->verticalScrollBar()->setValue(scrolled);
    QCOMPARE(browser_->verticalScrollBar()->value(), scrolled);
    for (const TagRange& range : ranges) {
        QTextCursor at(browser_->document());
        at.setPosition(range.start);
        const QRect first = browser_->cursorRect(at);
        at.setPosition(range.end);
        const QRect last = browser_->cursorRect(at);
        // A tag on one line is probed at the centre of its span. A tag that crosses lines is
        // probed 2 px left of its end caret, inside its last part.
        const QPoint inside = first.top() == last.top() ? first.united(last).center() : QPoint(last.left() - 2, Centre(last).y());
        QCOMPARE(browser_->HitTestTag(inside).id, range.id);
        // Right of the tag on its line, in the words after it: no tag.
        if (range.id != 999)
            QCOMPARE(browser_->HitTestTag(QPoint(last.right() + 30, Centre(last).y())).id, quint64(0));
    }
}

void TestContentsBrowser::controlWheelDoesNotZoom()
{
    // Both the document's default font and the widget font are checked, since either could carry a
    // zoom.
    const qreal before = browser_->document()->defaultFont().pointSizeF();
    const QPoint pos = Centre(textRect_);
    // One wheel notch of 120 with Control held, given as a viewport-local position and the
    // matching global position.
    QWheelEvent wheel(pos, browser_->viewport()->mapToGlobal(pos), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(browser_->viewport(), &wheel);
    QCOMPARE(browser_->document()->defaultFont().pointSizeF(), before);
    QCOMPARE(browser_->font().pointSizeF(), before);

    // A plain read-only browser zooms: the wheel really reached the viewer.
    QTextBrowser plain;
    plain.setPlainText("x");
    const qreal plainBefore = plain.font().pointSizeF();
    QWheelEvent again(pos, pos, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(plain.viewport(), &again);
    QVERIFY(plain.font().pointSizeF() != plainBefore);
}

void TestContentsBrowser::documentHeightAtWidgetWidth()
{
    // 200 copies of "word " wrap onto many lines at 400 px.
    browser_->setPlainText(QString("word ").repeated(200));
    const int height = browser_->GetDocumentHeight();
    // The height is taken with the text width set to the widget's width.
    QCOMPARE(browser_->document()->textWidth(), qreal(browser_->width()));
    QCOMPARE(height, static_cast<int>(browser_->document()->size().height()));
    browser_->resize(browser_->width() * 2, 120);
    // Twice the width fits more words on each line, which means fewer lines and less height.
    QVERIFY(browser_->GetDocumentHeight() < height);
}

void TestContentsBrowser::loadsNothingFromOutside()
{
    OutsideResources outside;
    QVERIFY(outside.Ready());
    const QString local = outside.LocalPicture();
    browser_->resize(400, 300);
    // Names each outside source once: the local picture as a path and as a file URL, a remote
    // image, a table background, a CSS background image and an imported style sheet.
    browser_->setHtml(QStringLiteral("<img src=\"%1\"><img src=\"file://%1\"><img src=\"%2i.png\">"
                                     "<table background=\"%1\"><tr><td>x</td></tr></table>"
                                     "<p style=\"background-image:url(%1)\">y</p>"
                                     "<style>@import url(%2x.css);</style>")
                          .arg(local, outside.Remote()));
    // After the grab, no drawn pixel may come from the named picture.
    QCOMPARE(outside.MarkedPixels(*browser_), 0);
    // A document asks for its resources while it is laid out and painted (just now, by the grab):
    // a connection made for one waits at the listener already.
    QCoreApplication::processEvents();
    QCOMPARE(outside.Connections(), 0);
    // The document answers both the bare path and its file URL with a 1x1 image instead of the
    // file's picture.
    for (const QUrl& url : {QUrl(local), QUrl::fromLocalFile(local)}) {
        const QVariant found = browser_->document()->resource(QTextDocument::ImageResource, url);
        QCOMPARE(qvariant_cast<QImage>(found).size(), QSize(1, 1));
    }
}

void TestContentsBrowser::linksAreNotFollowed()
{
    // The anchor points at a local file URL. Clicking it must not load that file into the viewer.
    browser_->setHtml("<a href=\"file:///etc/passwd\">open me</a>");
    QStringList clicked;
    connect(browser_, &QTextBrowser::anchorClicked, [&](const QUrl& url) { clicked << url.toString(); });
    QTextCursor at(browser_->document());
    at.setPosition(2);
    // The click lands just right of the caret at position 2, inside "open me".
    const QPoint on = Centre(browser_->cursorRect(at)) + QPoint(2, 0);
    QTest::mouseClick(browser_->viewport(), Qt::LeftButton, Qt::NoModifier, on);
    // The text is unchanged and no source is set, which shows the link did not replace the
    // document.
    QCOMPARE(browser_->toPlainText(), QString("open me"));
    QVERIFY(browser_->source().isEmpty());
}

QTEST_MAIN(TestContentsBrowser)
#include "tst_contentsbrowser.moc"
