/*
 * Qt Test suite for the CommonUtil text helpers, the emoji picture pool and the guarded resource
 * document. initTestCase writes a small emoji set into a temporary folder and loads it into the
 * shared PixPool before any test function runs, so every emoji test depends on that order. cleanup
 * resets the screen scale factor and the stored text scale after each test function, so settings
 * changed by one test do not leak into the next. Tag ranges are checked in two conventions: the
 * string parser reports inclusive ends and the document parser reports exclusive ends.
 */
#include "app/CommonUtil.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "app/GlobalConfig.h"
#include "app/ResourceTextDocument.h"
#include "image/PixPool.h"
#include "resources/HolvikResources.h"
#include "support/BodyFixtures.h"
#include "support/CpuTime.h"
#include "support/DocumentText.h"
#include "support/TimeFactor.h"

#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtTest/QtTest>

namespace {

// Shorthand for building expected TagRange values as (kind, start, end, text, id), matching the
// field order the tests compare.
const auto Range = MakeTagRange;

// (text, link target) of each run of the first block.
QVector<QPair<QString, QString>> Fragments(QTextDocument& document)
{
    QVector<QPair<QString, QString>> out;
    for (QTextBlock::iterator it = document.begin().begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        out.append({fragment.text(), fragment.charFormat().anchorHref()});
    }
    return out;
}

// Counts image characters across all blocks and, if asked, collects each image format's name in
// document order.
int ImageCount(QTextDocument& document, QStringList* names = nullptr)
{
    int count = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat()) {
                // A fragment of equal adjacent images holds several characters, so its length is
                // added rather than one per fragment; two merged pictures count as 2.
                count += it.fragment().length();  // equal pictures side by side share a fragment
                if (names)
                    names->append(format.toImageFormat().name());
            }
        }
    }
    return count;
}

// Code points that initTestCase gives pictures (0x263A and 0x1F600) and one that it does not
// (0x1F601), built as QStrings so the pairs form surrogate pairs.
const QString smiley = QString(QChar(0x263A));                 // known, basic plane
const QString grinning = QString::fromUcs4(U"\U0001F600");     // known pair
const QString grinningBeam = QString::fromUcs4(U"\U0001F601"); // unknown pair

}  // namespace

class TestMarkupEmoji : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void parseMarkup_data();
    void parseMarkup();
    void parseMarkupInDocument();
    void parsersAgree_data();
    void parsersAgree();
    void longBodies_data();
    void longBodies();
    void parseTagsInDocumentAppends();
    void parseMarkupInDocumentWithoutList();
    void linkifyUrls_data();
    void linkifyUrls();
    void linkifyLongBody();
    void hrefAtPoint();
    void textRangeRects();
    void scaleDocumentFont_data();
    void scaleDocumentFont();
    void highlightWordsIgnoresCase();

    void emojiPoolLoading();
    void replaceBasicPlaneEmoji();
    void replaceEmojiPairs_data();
    void replaceEmojiPairs();
    void containsEmoji_data();
    void containsEmoji();
    void emojiScaledForScreen();
    void otherPeoplesTextStaysText();
    void documentLoadsOnlyOwnResources();
    void laidOutTextFollowsScaleFactor();
    void drawEmojiTextNoClip();
    void drawHighlightedText();

private:
    // Held as a member so the emoji folder stays on disk for the whole run instead of being
    // removed when initTestCase returns.
    QTemporaryDir emojiDir_;
};

// QtTest runs this once before any test function, so the pool loaded here is shared by every emoji
// test below.
void TestMarkupEmoji::initTestCase()
{
    HolvikInitResources();
    EditionConfig::InstallForTest(new EditionConfig);
    GlobalConfig::CreateInstance(this);
    QVERIFY(emojiDir_.isValid());
    // "readme" is no code point.
    QVERIFY(WriteEmojiSet(emojiDir_.path(), "1f600\n[1]\n1f600\n263a\n\n[2]\n1f332\n[8]\n1f4a9\n",
                          {"263a", "1f600", "readme"}));
    // Loads the category listing and pictures written above; emojiPoolLoading checks what this
    // load keeps.
    PixPool::GetInstance()->LoadEmojiFolder(emojiDir_.path());
}

// QtTest calls this after every test function, even a failed one, so scale and text-scale changes
// cannot affect later tests.
void TestMarkupEmoji::cleanup()
{
    DpiUtil::SetScaleFactorForTest(1.0f);
    GlobalConfig::GetInstance()->remove("Option/TextScale");
}

void TestMarkupEmoji::parseMarkup_data()
{
    // Each row gives the input, the mention ids passed in, whether mentions are read, the expected
    // return value, the output text and the expected ranges with inclusive ends.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVector<quint64>>("ids");
    QTest::addColumn<bool>("withMentions");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QVector<TagRange>>("ranges");

    // Mention 12 is in the id list and gets kind 1; the tag gets kind 3. "Ops Desk" runs from 3 to
    // 10 inclusive (3 + 8 - 1) and "#345" from 16 to 19.
    QTest::newRow("mention and tag")
        << "Hi @{12,Ops Desk} and #{345}!" << QVector<quint64>{12} << true << true
        << "Hi Ops Desk and #345!"
        << QVector<TagRange>{Range(1, 3, 10, "Ops Desk", 12), Range(3, 16, 19, "#345", 345)};
    // The string parser lists mentions before tags. The mention's range already accounts for the
    // tags shrinking from four characters to two, so "A" sits at 5. With an empty id list the
    // mention gets kind 2.
    QTest::newRow("tags move later mentions back")
        << "#{1}#{2} @{5,A}" << QVector<quint64>{} << true << true << "#1#2 A"
        << QVector<TagRange>{Range(2, 5, 5, "A", 5), Range(3, 0, 1, "#1", 1), Range(3, 2, 3, "#2", 2)};
    // Braces and markers without a valid marker form are left alone and the call returns false.
    QTest::newRow("no markup") << "plain {text} @ #" << QVector<quint64>{12} << true << false
                               << "plain {text} @ #" << QVector<TagRange>{};
    // With mentions off, the mention stays literal but the tag is still read; "#9" lands at 7..8
    // of "@{7,B} #9".
    QTest::newRow("mentions off") << "@{7,B} #{9}" << QVector<quint64>{7} << false << true
                                  << "@{7,B} #9" << QVector<TagRange>{Range(3, 7, 8, "#9", 9)};
    // A tag inside a mention's name ends where the name ends: the tag is read, the opening of
    // the mention stays text.
    QTest::newRow("tag text in a name") << "@{6,#{8}}" << QVector<quint64>{6} << true << true
                                        << "@{6,#8}" << QVector<TagRange>{Range(3, 4, 5, "#8", 8)};
    // The tag closes on the first brace, so the mention's opening is never closed and stays as
    // text.
    QTest::newRow("whole tag in a name") << "@{6,) #{8}}" << QVector<quint64>{} << true << true
                                         << "@{6,) #8}" << QVector<TagRange>{Range(3, 6, 7, "#8", 8)};
    QTest::newRow("tag ends with the mention") << "@{5,#{1}x}" << QVector<quint64>{} << true << true
                                               << "@{5,#1x}" << QVector<TagRange>{Range(3, 4, 5, "#1", 1)};
    // The inner "@{" is removed from the name rather than ending it, giving "ab" at 0..1. The
    // mention has no closing brace, yet the space still ends it.
    QTest::newRow("opening dropped from a name") << "@{5,a@{b} c" << QVector<quint64>{} << true << true
                                                 << "ab c" << QVector<TagRange>{Range(2, 0, 1, "ab", 5)};
    // A name made only of openings shows nothing: the marker stays text, with no range.
    QTest::newRow("empty shown name") << "@{5,@{}" << QVector<quint64>{} << true << false
                                      << "@{5,@{}" << QVector<TagRange>{};
    // The first marker's name is empty once its openings are dropped, so it stays text. The
    // second, whose id 6 is in the list, becomes "x" at 10, a one-character range where start
    // equals end.
    QTest::newRow("empty name beside a mention") << "@{5,@{@{} @{6,x}" << QVector<quint64>{6} << true << true
                                                 << "@{5,@{@{} x" << QVector<TagRange>{Range(1, 10, 10, "x", 6)};
    // A newline inside a marker stops it, so neither marker is read and the call reports no
    // change.
    QTest::newRow("no marker across lines") << "@{5,a\nb} #{1\n}" << QVector<quint64>{} << true << false
                                            << "@{5,a\nb} #{1\n}" << QVector<TagRange>{};
}

void TestMarkupEmoji::parseMarkup()
{
    QFETCH(QString, text);
    QFETCH(QVector<quint64>, ids);
    QFETCH(bool, withMentions);
    QFETCH(bool, replaced);
    QFETCH(QString, out);
    QFETCH(QVector<TagRange>, ranges);

    QString result;
    QVector<TagRange> found;
    QCOMPARE(CommonUtil::ParseMarkup(text, ids, result, found, withMentions), replaced);
    QCOMPARE(result, out);
    QCOMPARE(found.size(), ranges.size());
    for (int i = 0; i < ranges.size(); ++i) {
        QCOMPARE(found[i].kind, ranges[i].kind);
        QCOMPARE(found[i].start, ranges[i].start);
        QCOMPARE(found[i].end, ranges[i].end);
        QCOMPARE(found[i].text, ranges[i].text);
        QCOMPARE(found[i].id, ranges[i].id);
        // Because ends are inclusive, the span length is end - start + 1. This checks each range
        // against the text it points into, not only against the expected values.
        QCOMPARE(result.mid(found[i].start, found[i].end - found[i].start + 1), found[i].text);
    }
}

// The same input as the first parseMarkup row, read in place in a document.
void TestMarkupEmoji::parseMarkupInDocument()
{
    const QString body = "Hi @{12,Ops Desk} and #{345}!";
    QTextDocument document;
    document.setPlainText(body);
    // A stale entry is seeded to show that this call replaces the vector's contents rather than
    // appending.
    QVector<TagRange> ranges{Range(9, 9, 9, "stale", 9)};
    CommonUtil::ParseMarkupInDocument(&document, {12}, ranges);

    QCOMPARE(document.toPlainText(), QString("Hi Ops Desk and #345!"));
    QCOMPARE(ranges.size(), 2);
    // Document ranges use exclusive ends, so "Ops Desk" is 3..11 here against 3..10 from the
    // string parser.
    QVERIFY(ranges[0] == Range(1, 3, 11, "Ops Desk", 12));
    QVERIFY(ranges[1] == Range(3, 16, 20, "#345", 345));

    // A single undo restores the whole body, so all edits of one call form one undo step.
    QVERIFY(document.isUndoAvailable());
    document.undo();
    QCOMPARE(document.toPlainText(), body);
}

void TestMarkupEmoji::parseMarkupInDocumentWithoutList()
{
    // Without a mention list every mention of a document is active; the string reader differs.
    QTextDocument document;
    document.setPlainText("@{4,A} @{5,B}");
    QVector<TagRange> ranges;
    CommonUtil::ParseMarkupInDocument(&document, {}, ranges);
    QCOMPARE(ranges.size(), 2);
    // Both mentions count as active (kind 1) with an empty list in the document reader, while the
    // string mention reader marks the same mention as kind 2.
    QCOMPARE(ranges[0].kind, 1);
    QCOMPARE(ranges[1].kind, 1);
    QString out;
    QVector<TagRange> stringRanges;
    CommonUtil::ParseMentionMarkup("@{4,A}", {}, out, stringRanges);
    QCOMPARE(stringRanges[0].kind, 2);
}

// The same body through the string parser and through a document gives the same text and the
// same ranges (inclusive ends there, exclusive here), each inside the text.
void TestMarkupEmoji::parsersAgree_data()
{
    QTest::addColumn<QString>("body");
    QTest::newRow("tag text in a name") << "@{6,#{8}}";
    QTest::newRow("whole tag in a name") << "@{6,) #{8}}";
    QTest::newRow("tag ends with the mention") << "x @{5,#{1}x} #{2}";
    QTest::newRow("two lines") << "#{1} @{5,A}\n@{6,B}#{22}\n\n#{3}";
    QTest::newRow("name with opening") << "@{5,@{@{}} @{6,a@{b}";
    QTest::newRow("emoji in a name") << "@{7," + grinning + smiley + "} #{9}";
}

void TestMarkupEmoji::parsersAgree()
{
    QFETCH(QString, body);
    // Both mention markers in the rows use ids 5 or 6, so the two readers classify them the same
    // way.
    const QVector<quint64> ids{5, 6};
    QString text;
    QVector<TagRange> fromString;
    CommonUtil::ParseMarkup(body, ids, text, fromString);
    QTextDocument document;
    document.setPlainText(body);
    QVector<TagRange> fromDocument;
    CommonUtil::ParseMarkupInDocument(&document, ids, fromDocument);

    // Both readers must yield identical text before their ranges are compared index by index.
    QCOMPARE(document.toPlainText(), text);
    QCOMPARE(fromDocument.size(), fromString.size());
    // The string parser lists mentions before tags, so its ranges are sorted by start to line up
    // with the document reader's order.
    auto byStart = [](const TagRange& a, const TagRange& b) { return a.start < b.start; };
    std::sort(fromString.begin(), fromString.end(), byStart);
    for (int i = 0; i < fromString.size(); ++i) {
        const TagRange& s = fromString[i];
        // Every inclusive range must lie inside the output text and must cover exactly its own
        // text.
        QVERIFY(s.start >= 0 && s.end < text.size());
        QCOMPARE(text.mid(s.start, s.end - s.start + 1), s.text);
        // Adding 1 to the inclusive end gives the document reader's exclusive end.
        QVERIFY(fromDocument[i] == Range(s.kind, s.start, s.end + 1, s.text, s.id));
    }
}

// Bodies of 100,000 characters that once took seconds; each reading stays within the budget.
void TestMarkupEmoji::longBodies_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("markers");
    QTest::addColumn<int>("budget");  // ms, string and document reading together
    // 25,000 repetitions of the four-character opening make 100,000 characters with no closing
    // brace, so no marker is found.
    QTest::newRow("mention openings") << QString("@{1,").repeated(25000) << 0 << 100;
    QTest::newRow("tag openings") << QString("#{1").repeated(33334) << 0 << 100;
    // 2,500 tags, then 90,000 spaces, then one mention: 2,501 markers, with the mention far from
    // the tags.
    QTest::newRow("tags before a far mention") << QString("#{1}").repeated(2500) + QString(" ").repeated(90000) + "@{1,x}"
                                               << 2501 << 300;
    QTest::newRow("100k tags") << QString("#{1}").repeated(25000) << 25000 << 300;
    QTest::newRow("100k mentions") << QString("@{1,x}").repeated(16667) << 16667 << 300;
    // A fuzzer's input: an opening without digits, NULs, malformed bytes, a tag and a mention
    // between paragraph separators.
    const QString unit = QString("@{#,") + QString(7, QChar(0)) + QString(4, QChar(0xFFFD)) + "rE} #{9}" +
                         QChar(QChar::ParagraphSeparator) + "@{1,x}}";
    QTest::newRow("markers between paragraph separators") << unit.repeated(3226) << 2 * 3226 << 300;
}

void TestMarkupEmoji::longBodies()
{
    QFETCH(QString, body);
    QFETCH(int, markers);
    QFETCH(int, budget);
    // Thread CPU time is measured instead of wall time, and the budget is multiplied by TimeFactor
    // so slower builds or machines get more room.
    const qint64 started = ThreadCpuMilliseconds();
    QString text;
    QVector<TagRange> ranges;
    CommonUtil::ParseMarkup(body, {}, text, ranges);
    QCOMPARE(ranges.size(), markers);
    QTextDocument document;
    document.setPlainText(body);
    // The string parse and the document set-up are timed separately so a failure message shows
    // where the time went.
    const qint64 setUp = ThreadCpuMilliseconds() - started;
    // The same vector is passed again; the count equal to markers, not twice that, shows that the
    // document reader replaces the vector's contents.
    CommonUtil::ParseMarkupInDocument(&document, {}, ranges);
    QCOMPARE(ranges.size(), markers);
    const qint64 elapsed = ThreadCpuMilliseconds() - started;
    QVERIFY2(elapsed < budget * TimeFactor(), qPrintable(QString("%1 ms (string reading and document set-up %2 ms)").arg(elapsed).arg(setUp)));
}

// Unlike ParseMarkupInDocument, this appends to the vector and reads only tags. The mention markup
// stays literal and the seeded range stays at index 0.
void TestMarkupEmoji::parseTagsInDocumentAppends()
{
    QTextDocument document;
    document.setPlainText("@{1,A} #{22} x");
    QVector<TagRange> ranges{Range(1, 0, 0, "kept", 1)};
    CommonUtil::ParseTagsInDocument(&document, ranges);
    QCOMPARE(document.toPlainText(), QString("@{1,A} #22 x"));
    QCOMPARE(ranges.size(), 2);
    // "#22" occupies 7..9, so its exclusive end is 10.
    QVERIFY(ranges[1] == Range(3, 7, 10, "#22", 22));
}

void TestMarkupEmoji::linkifyUrls_data()
{
    QTest::addColumn<QString>("url");
    // Each address must become a link whose href is the visible text unchanged: ampersands and
    // entity-like text stay literal, and no scheme is added to a www address.
    QTest::newRow("query with two parameters") << "http://x.io/?a=1&b=2";
    QTest::newRow("entity-looking text stays literal") << "http://x.io/?q=&lt;b&gt;&amp;";
    QTest::newRow("www") << "www.example.org/a_b~c";
}

void TestMarkupEmoji::linkifyUrls()
{
    QFETCH(QString, url);
    QTextDocument document;
    document.setPlainText("see " + url + " now");
    CommonUtil::LinkifyUrls(&document);

    // Linkifying only changes formats, never the characters.
    QCOMPARE(document.toPlainText(), "see " + url + " now");
    const auto fragments = Fragments(document);
    // Exactly three runs are expected: plain text, the link and plain text, with the link's href
    // equal to its text.
    QCOMPARE(fragments.size(), 3);
    QCOMPARE(fragments[0], qMakePair(QString("see "), QString()));
    QCOMPARE(fragments[1], qMakePair(url, url));
    QCOMPARE(fragments[2], qMakePair(QString(" now"), QString()));
}

// 16,667 addresses in one paragraph: a document search per address made this take about 7 s.
void TestMarkupEmoji::linkifyLongBody()
{
    const QString body = QString("www.a ").repeated(16667) + "\nwww.b";
    QTextDocument document;
    document.setPlainText(body);
    const qint64 started = ThreadCpuMilliseconds();
    CommonUtil::LinkifyUrls(&document);
    const qint64 elapsed = ThreadCpuMilliseconds() - started;
    // The budget is scaled by TimeFactor like the other timing tests.
    QVERIFY2(elapsed < 3000 * TimeFactor(), qPrintable(QString("%1 ms").arg(elapsed)));
    QCOMPARE(document.toPlainText(), body);
    int links = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QString href = it.fragment().charFormat().anchorHref();
            if (!href.isEmpty()) {
                // Every linked run must carry its own text as href, so no address merges with a
                // neighbour or runs into the spaces.
                QCOMPARE(href, it.fragment().text());
                ++links;
            }
        }
    }
    QCOMPARE(links, 16668);
}

void TestMarkupEmoji::hrefAtPoint()
{
    QTextDocument document;
    // A fixed width gives a stable layout for mapping positions to points.
    document.setTextWidth(600);
    document.setPlainText("plain words http://x.io/?a=1&b=2 tail");
    CommonUtil::LinkifyUrls(&document);
    // Asking for the layout object makes sure a layout exists before rectangles are queried.
    document.documentLayout();  // lay out

    QTextCursor cursor(&document);
    // "plain words " is 12 characters, so position 14 falls inside the address.
    cursor.setPosition(14);  // inside the address
    const QRect inLink = CommonUtil::DocumentCursorRect(&document, cursor);
    QVERIFY(inLink.isValid());
    QString href;
    // The cursor rectangle is thin, so 2 pixels to the right of its center lands on the glyph
    // after the cursor.
    QVERIFY(CommonUtil::HrefAtPoint(&document, inLink.center() + QPoint(2, 0), href));
    QCOMPARE(href, QString("http://x.io/?a=1&b=2"));

    cursor.setPosition(2);
    const QRect inPlain = CommonUtil::DocumentCursorRect(&document, cursor);
    href.clear();
    // On a miss the call returns false and leaves href empty; a null document is rejected the same
    // way.
    QVERIFY(!CommonUtil::HrefAtPoint(&document, inPlain.center() + QPoint(2, 0), href));
    QVERIFY(href.isEmpty());
    QVERIFY(!CommonUtil::HrefAtPoint(nullptr, QPoint(1, 1), href));
}

void TestMarkupEmoji::textRangeRects()
{
    QTextDocument document;
    // A zero margin keeps the rectangles in the same coordinates as the font metrics used below.
    document.setDocumentMargin(0);
    document.setPlainText("alpha beta gamma delta epsilon zeta eta theta iota kappa");
    const QFontMetrics metrics(document.defaultFont());
    // The width fits the first four words, so the line breaks after "delta ".
    document.setTextWidth(metrics.horizontalAdvance("alpha beta gamma delta "));
    document.documentLayout();

    QVector<QRect> rects;
    // The end is exclusive: 6..10 covers the four letters "beta".
    CommonUtil::TextRangeRects(&document, 6, 10, rects);  // "beta"
    QCOMPARE(rects.size(), 1);
    // Only a lower bound is checked, so font hinting differences do not make the test fail.
    QVERIFY(rects[0].width() >= metrics.horizontalAdvance("bet"));

    rects.clear();
    // 17..28 covers "delta " on the first line and "epsil" on the second, so one rectangle is
    // returned per line.
    CommonUtil::TextRangeRects(&document, 17, 28, rects);  // "delta epsil" wraps once
    QCOMPARE(rects.size(), 2);
    QVERIFY(rects[1].top() > rects[0].top());
    QVERIFY(CommonUtil::AnyRectContains(rects, rects[1].topLeft()));
    QVERIFY(!CommonUtil::AnyRectContains(rects, QPoint(-5, -5)));
}

void TestMarkupEmoji::scaleDocumentFont_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("scaled");
    // The stored value is a percentage and the result is truncated: 9 × 1.10 = 9.9 gives 9, 10 ×
    // 1.10 = 11, 9 × 1.50 = 13.5 gives 13.
    QTest::newRow("110% of 9") << QVariant(110) << 9 << 9;
    QTest::newRow("110% of 10") << QVariant(110) << 10 << 11;
    // With nothing stored, or a value that is not a number, the size stays unchanged.
    QTest::newRow("nothing stored") << QVariant() << 9 << 9;
    QTest::newRow("150% of 9") << QVariant(150) << 9 << 13;
    QTest::newRow("no number stored") << QVariant("large") << 10 << 10;
}

void TestMarkupEmoji::scaleDocumentFont()
{
    QFETCH(QVariant, stored);
    QFETCH(int, size);
    QFETCH(int, scaled);
    GlobalConfig* config = GlobalConfig::GetInstance();
    // The key is cleared first so each row starts from the same state, whatever cleanup left.
    config->remove("Option/TextScale");
    if (stored.isValid())
        config->setValue("Option/TextScale", stored);
    QTextDocument document;
    QFont font = document.defaultFont();
    font.setPointSize(size);
    document.setDefaultFont(font);
    CommonUtil::ScaleDocumentFont(&document);
    QCOMPARE(document.defaultFont().pointSize(), scaled);
}

void TestMarkupEmoji::highlightWordsIgnoresCase()
{
    QTextDocument document;
    document.setPlainText("Report and REPORTS");
    QTextCharFormat format;
    format.setBackground(Qt::red);
    CommonUtil::HighlightWords(&document, format, {"report"});
    QTextCursor cursor(&document);
    // The cursor's format is that of the character before the position: 1 is "R", 8 is "a" of
    // "and", 12 is "R" of "REPORTS", 17 is its "T". A match inside "REPORTS" shows the search
    // ignores case and also matches at the start of a longer word.
    for (int position : {1, 8, 12, 17}) {  // the character before each position
        cursor.setPosition(position);
        QCOMPARE(cursor.charFormat().background().color() == QColor(Qt::red), position != 8);
    }
    // A null document must be accepted without effect.
    CommonUtil::HighlightWords(nullptr, format, {"x"});

    // Active and inactive mention formats differ in color; the active one is also bold.
    const QTextCharFormat active = CommonUtil::MentionCharFormat(true);
    QCOMPARE(active.foreground().color(), QColor(0, 168, 255));
    QCOMPARE(active.fontWeight(), 75);
    QCOMPARE(CommonUtil::MentionCharFormat(false).foreground().color(), QColor(150, 150, 150));
}

void TestMarkupEmoji::emojiPoolLoading()
{
    // The "1f600" line before the first header belongs to no category, and no category 0 is made
    // from it. Category 1 keeps its lines in file order, the blank line is skipped, and category 8
    // is not kept.
    QCOMPARE(PixPool::emojiCategories_.values(1), (QList<QString>{"1f600", "263a"}));  // file order
    QCOMPARE(PixPool::emojiCategories_.values(2), QList<QString>{"1f332"});
    QVERIFY(!PixPool::emojiCategories_.contains(0));
    QVERIFY(!PixPool::emojiCategories_.contains(8));
    // Only files named by a hex code point become pictures, so "readme" is absent; keys come back
    // in ascending order.
    QCOMPARE(PixPool::EmojiImages().keys(), (QList<uint>{0x263A, 0x1F600}));
    // A code point without a picture yields a null pixmap; a known one is scaled to the requested
    // size at scale factor 1.
    QVERIFY(PixPool::GetInstance()->GetEmojiPixmap(0x1F601, QSize(18, 18)).isNull());
    QCOMPARE(PixPool::GetInstance()->GetEmojiPixmap(0x1F600, QSize(18, 18)).size(), QSize(18, 18));
}

void TestMarkupEmoji::replaceBasicPlaneEmoji()
{
    const QString text = "a" + smiley + "b";
    QTextDocument document;
    document.setPlainText(text);
    // The picture replaces the character, and its image name is the emoji's own text, which
    // DocumentText later uses to give the text back.
    QVERIFY(CommonUtil::ReplaceEmojiWithImages(&document, 18, 18));
    QStringList names;
    QCOMPARE(ImageCount(document, &names), 1);
    QCOMPARE(names, QStringList{smiley});
    // Each inserted image shows as U+FFFC in plain text.
    QCOMPARE(document.toPlainText(), QString("a") + QChar(QChar::ObjectReplacementCharacter) + "b");
    document.undo();
    QCOMPARE(document.toPlainText(), text);

    QTextDocument none;
    none.setPlainText("no pictures here");
    // With nothing to replace, the call returns false and leaves no undo step behind.
    QVERIFY(!CommonUtil::ReplaceEmojiWithImages(&none, 18, 18));
    QVERIFY(!none.isUndoAvailable());
}

void TestMarkupEmoji::replaceEmojiPairs_data()
{
    const QString image(QChar::ObjectReplacementCharacter);
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("images");
    QTest::newRow("known pair") << "x" + grinning + "yz" << "x" + image + "yz" << 1;
    // A pair without a picture stays as text and does not stop the scan before a later known pair.
    QTest::newRow("unknown pair then known pair")
        << grinningBeam + " " + grinning << grinningBeam + " " + image << 1;
    // A lone surrogate is left alone without swallowing the character after it, so the following
    // emoji are still replaced.
    QTest::newRow("lone high surrogate")
        << QString(QChar(0xD83D)) + "a" + smiley + grinning
        << QString(QChar(0xD83D)) + "a" + image + image << 2;
    QTest::newRow("lone low surrogate") << QString(QChar(0xDE00)) + smiley + "q" + grinning
                                        << QString(QChar(0xDE00)) + smiley + "q" + image << 1;
    QTest::newRow("two lines") << smiley + "\n" + grinning << image + "\n" + image << 2;
    // After a pair the scan must step over both halves so an emoji right behind it is not missed.
    // Adjacent equal images merge into fragments, which is why ImageCount adds fragment lengths.
    QTest::newRow("known character right after a known pair")
        << grinning + smiley + "b" + grinning + grinning << image + image + "b" + image + image << 4;
}

void TestMarkupEmoji::replaceEmojiPairs()
{
    QFETCH(QString, text);
    QFETCH(QString, after);
    QFETCH(int, images);
    QTextDocument document;
    document.setPlainText(text);
    QVERIFY(CommonUtil::ReplaceEmojiWithImages(&document, 18, 18));
    QCOMPARE(document.toPlainText(), after);
    QCOMPARE(ImageCount(document), images);
    // DocumentText with true must give back the original characters, images included.
    QCOMPARE(DocumentText(document, true), text);
    // One undo reverts all replacements of the call.
    document.undo();
    QCOMPARE(document.toPlainText(), text);
}

void TestMarkupEmoji::containsEmoji_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("contains");
    QTest::newRow("plain") << "hello" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("known basic plane") << "hi " + smiley << true;
    // A surrogate pair counts as an emoji even without a picture in the pool.
    QTest::newRow("pair without picture") << grinningBeam << true;
}

void TestMarkupEmoji::containsEmoji()
{
    QFETCH(QString, text);
    QFETCH(bool, contains);
    QCOMPARE(CommonUtil::ContainsEmoji(text), contains);
}

void TestMarkupEmoji::emojiScaledForScreen()
{
    DpiUtil::SetScaleFactorForTest(1.5f);
    // The pixmap size is the requested size times the scale factor: 18 × 1.5 = 27.
    QCOMPARE(PixPool::GetInstance()->GetEmojiPixmap(0x263A, QSize(18, 18)).size(), QSize(27, 27));
    DpiUtil::SetScaleFactorForTest(1.0f);
    QCOMPARE(PixPool::GetInstance()->GetEmojiPixmap(0x263A, QSize(18, 18)).size(), QSize(18, 18));
}

void TestMarkupEmoji::otherPeoplesTextStaysText()
{
    // A name with markup is measured as its literal characters, never as rich text.
    const QFont font;
    // Names may hold markup; measuring them must not interpret tags or load the referenced file.
    const QString name = "<b>Eve</b><img src=\"file:///etc/hostname\">";
    QSize size;
    // With no emoji in the text the call returns false, and the width must match the literal
    // characters within 2 pixels.
    QVERIFY(!CommonUtil::EmojiTextSize(font, name, 18, 18, size));
    const int literal = QFontMetrics(font).horizontalAdvance(name);
    QVERIFY2(qAbs(size.width() - literal) <= 2, qPrintable(QString::number(size.width())));

    QSize withEmoji;
    QVERIFY(CommonUtil::EmojiTextSize(font, name + smiley, 18, 18, withEmoji));
    // Adding one 18-pixel emoji must widen the text by about its size, allowing 2 pixels of
    // rounding.
    QVERIFY(withEmoji.width() >= size.width() + 18 - 2);
}

void TestMarkupEmoji::documentLoadsOnlyOwnResources()
{
    QTemporaryDir dir;
    QImage picture(40, 40, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    const QString local = dir.filePath("local.png");
    QVERIFY(picture.save(local));

    ResourceTextDocument document;
    // The guarded document refuses local files and network URLs.
    QVERIFY(!document.resource(QTextDocument::ImageResource, QUrl::fromLocalFile(local)).isValid());
    QVERIFY(!document.resource(QTextDocument::ImageResource, QUrl("http://127.0.0.1:1/x.png")).isValid());
    // Application resources are served with either the qrc: scheme or the ":/" path form.
    QVERIFY(document.resource(QTextDocument::ImageResource, QUrl("qrc:/Holvik/image/bg_noti.png")).isValid());
    QVERIFY(document.resource(QTextDocument::ImageResource, QUrl(":/Holvik/image/bg_noti.png")).isValid());

    QTextDocument plain;  // what an unguarded document would do
    // A plain QTextDocument loads the same local file, which shows the refusal above comes from
    // ResourceTextDocument.
    QVERIFY(plain.resource(QTextDocument::ImageResource, QUrl::fromLocalFile(local)).isValid());
}

void TestMarkupEmoji::laidOutTextFollowsScaleFactor()
{
    // Laid-out lines are kept between paints; a changed factor must not reuse them.
    const QString text = "x" + smiley + grinning;
    QSize atOne, atTwo;
    QVERIFY(CommonUtil::EmojiTextSize(QFont(), text, 18, 18, atOne));
    DpiUtil::SetScaleFactorForTest(2.0f);
    QVERIFY(CommonUtil::EmojiTextSize(QFont(), text, 18, 18, atTwo));
    // Only the pictures scale with the factor, not the font: two emoji at 18 grow to 36 each,
    // adding 2 × 18 = 36 pixels.
    QCOMPARE(atTwo.width() - atOne.width(), 2 * 18);
    DpiUtil::SetScaleFactorForTest(1.0f);
    QSize again;
    QVERIFY(CommonUtil::EmojiTextSize(QFont(), text, 18, 18, again));
    // Returning to factor 1 must reproduce the first size, so kept layouts are not reused across
    // factor changes.
    QCOMPARE(again, atOne);
}

void TestMarkupEmoji::drawEmojiTextNoClip()
{
    QImage image(100, 60, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const QString text = "a rather long line that will not fit into forty pixels";
    QSize unclipped;
    // The final flag set to true lets the text run on one line past the 40-pixel width.
    CommonUtil::DrawEmojiText(&painter, QRect(0, 0, 40, 20), QFont(), Qt::black, text, 12, 12,
                              unclipped, true);
    QSize wrapped;
    // With the flag false the same text wraps to the rectangle, so it gets narrower and taller.
    CommonUtil::DrawEmojiText(&painter, QRect(0, 30, 40, 20), QFont(), Qt::black, text, 12, 12,
                              wrapped, false);
    painter.end();
    QVERIFY(unclipped.width() > 40);
    QVERIFY(wrapped.width() <= 40);
    QVERIFY(wrapped.height() > unclipped.height());
    // Unclipped text reaches past the 40-pixel rectangle; clipped text does not.
    bool beyond = false, beyondClipped = false;
    // Columns start at 45, leaving a margin past the 40-pixel rectangle for antialiasing at its
    // edge.
    for (int x = 45; x < 100; ++x) {
        for (int y = 0; y < 20; ++y)
            beyond |= image.pixelColor(x, y) != QColor(Qt::white);
        for (int y = 30; y < 60; ++y)
            beyondClipped |= image.pixelColor(x, y) != QColor(Qt::white);
    }
    QVERIFY(beyond);
    QVERIFY(!beyondClipped);
}

void TestMarkupEmoji::drawHighlightedText()
{
    QImage image(300, 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const QColor highlight(255, 0, 0);
    // Empty text draws nothing and returns a null rectangle.
    QVERIFY(CommonUtil::DrawHighlightedText(&painter, QRect(0, 0, 300, 40), "", "a", QFont(), Qt::black,
                                            highlight, 16, false)
                .isNull());
    // These corners give a rectangle with negative width; the call returns null, and the pixel
    // check below shows nothing was drawn.
    QVERIFY(CommonUtil::DrawHighlightedText(&painter, QRect(QPoint(10, 10), QPoint(5, 30)), "abc", "a",
                                            QFont(), Qt::black, highlight, 16, false)
                .isNull());
    QVERIFY(image.pixelColor(5, 5) == QColor(Qt::white));
    // "KICK" matches "Kickoff" regardless of case, so highlight-colored pixels must appear.
    const QRect drawn = CommonUtil::DrawHighlightedText(&painter, QRect(0, 0, 300, 40), "Project Kickoff",
                                                        "KICK", QFont(), Qt::black, highlight, 16, false);
    painter.end();
    QVERIFY(drawn.isValid());
    int red = 0;
    for (int x = 0; x < 300; ++x)
        for (int y = 0; y < 40; ++y)
            red += image.pixelColor(x, y) == highlight;
    // Counting exact highlight-colored pixels, with a threshold of 20, shows the highlight was
    // filled and not just touched by antialiased glyph edges.
    QVERIFY(red > 20);
}

// Creates the application object the painting and font tests need, then runs all slots in
// declaration order.
QTEST_MAIN(TestMarkupEmoji)
#include "tst_markup_emoji.moc"
