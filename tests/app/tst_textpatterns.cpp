/*
 * Checks the regular-expression constants from TextPatterns against fixed inputs, and checks that
 * the TextScan scanners give the same span as the expression for mentions, post tags and tag
 * stripping. Each *_data slot fills QtTest columns, and its test slot fetches one row per run and
 * compares. FirstMatch is the shared helper that runs a pattern once from the start of the text.
 * SlowInputs runs the scanners and some patterns over bodies of about 100000 characters. It
 * requires each run to stay within a thread CPU-time budget scaled by TimeFactor.
 */
#include <QtCore/QRegExp>
#include <QtTest/QtTest>

#include "app/TextPatterns.h"
#include "app/TextScan.h"
#include "support/CpuTime.h"
#include "support/TimeFactor.h"

// QtTest calls each *_data slot before the test slot of the same name, then runs that test once
// per row it added.
class TestTextPatterns : public QObject
{
    Q_OBJECT

private slots:
    void Mention_data();
    void Mention();
    void Tag_data();
    void Tag();
    void Url_data();
    void Url();
    void FileNameChars();
    void Hangul_data();
    void Hangul();
    void PhoneSeparators();
    void NotDigit_data();
    void NotDigit();
    void SpecialChars_data();
    void SpecialChars();
    void VornFileLink_data();
    void VornFileLink();
    void HtmlTagExcept_data();
    void HtmlTagExcept();
    void SlowInputs_data();
    void SlowInputs();
};

// First whole match of `pattern` in `text`, or a null string.
static QString FirstMatch(const QString& pattern, const QString& text, int* group1 = nullptr,
                          QString* cap1 = nullptr)
{
    // The syntax is full QRegExp and matching is case-sensitive, so the rows with an upper-case
    // scheme or "WWW" depend on the pattern's own letter case.
    QRegExp rx(pattern, Qt::CaseSensitive, QRegExp::RegExp);
    // indexIn returns the start of the leftmost match, or -1 when there is none.
    int pos = rx.indexIn(text);
    // The out-parameters are left as the caller set them on no match, so Mention's cap1 stays a
    // null string for rows without a match.
    if (pos < 0)
        return QString();
    // group1 receives the start position of the whole match, not a capture.
    if (group1)
        *group1 = pos;
    if (cap1)
        *cap1 = rx.cap(1);
    // cap(0) is the whole matched text, so a row's expected value is the full span and not just
    // the captured name.
    return rx.cap(0);
}

void TestTextPatterns::Mention_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("match");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "@{12,Kim}" << "@{12,Kim}" << "Kim";
    // The name stops at the first closing brace: "@{12,a}b}" yields "@{12,a}" with name "a".
    QTest::newRow("brace in name") << "@{12,a}b}" << "@{12,a}" << "a";
    QTest::newRow("comma in name") << "@{12,Kim, J}" << "@{12,Kim, J}" << "Kim, J";
    QTest::newRow("no name") << "@{12,}" << QString() << QString();
    QTest::newRow("no id") << "@{,Kim}" << QString() << QString();
    QTest::newRow("letter in id") << "@{1a,Kim}" << QString() << QString();
    QTest::newRow("space before id") << "@{ 12,Kim}" << QString() << QString();
    // "@{1,}" has an empty name and the second "@{" is followed by another "@{", so the first
    // whole match is the third opening, "@{2,x}".
    QTest::newRow("later opening") << "@{1,}@{@{2,x}" << "@{2,x}" << "x";
    QTest::newRow("no closing brace") << "@{1,a @{2,b" << QString() << QString();
    // A line break inside the name does not end the mention.
    QTest::newRow("line break in name") << "@{3,a\nb}" << "@{3,a\nb}" << "a\nb";
}

void TestTextPatterns::Mention()
{
    QFETCH(QString, text);
    QFETCH(QString, match);
    QFETCH(QString, name);
    QString cap1;
    QCOMPARE(FirstMatch(REGEXP_MENTION, text, nullptr, &cap1), match);
    QCOMPARE(cap1, name);
    int length = 0;
    // FindMention scans from offset 0, returns the start index or a negative value, and sets
    // length. Comparing the substring it gives makes the scanner and the regexp agree on the exact
    // span.
    const int at = TextScan::FindMention(text, 0, length);
    QCOMPARE(at < 0 ? QString() : text.mid(at, length), match);
}

void TestTextPatterns::Tag_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("match");
    QTest::newRow("tag") << "see #{305}." << "#{305}";
    QTest::newRow("empty") << "#{}" << QString();
    QTest::newRow("letter") << "#{3a}" << QString();
    // The unclosed "#{" is skipped and matching restarts at the next opening, giving "#{7}".
    QTest::newRow("after a broken one") << "#{#{7}" << "#{7}";
}

void TestTextPatterns::Tag()
{
    QFETCH(QString, text);
    QFETCH(QString, match);
    QCOMPARE(FirstMatch(REGEXP_TAG, text), match);
    int length = 0;
    const int at = TextScan::FindPostTag(text, 0, length);
    QCOMPARE(at < 0 ? QString() : text.mid(at, length), match);
}

void TestTextPatterns::Url_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("match");
    // A trailing comma or full stop stays part of the address. A space, ')', '"' or '<' ends it,
    // as the later rows show.
    QTest::newRow("comma kept") << "go http://a.b/c, now" << "http://a.b/c,";
    QTest::newRow("full stop kept") << "at www.a.com." << "www.a.com.";
    QTest::newRow("space ends") << "https://a.b/x y" << "https://a.b/x";
    QTest::newRow("paren ends") << "(ftp://a.b/x)" << "ftp://a.b/x";
    QTest::newRow("quote ends") << "\"file://a/b\"" << "file://a/b";
    QTest::newRow("upper http") << "HTTP://a.b" << QString();
    QTest::newRow("upper www") << "WWW.a.b" << QString();
    // Non-ASCII letters in the path stay in the match up to the following space.
    QTest::newRow("hangul path") << QString::fromUtf8("http://a.b/\xEA\xB0\x80\xED\x9E\xA3 x")
                                 << QString::fromUtf8("http://a.b/\xEA\xB0\x80\xED\x9E\xA3");
    // Query characters, brackets, '|', braces and '~!%@#;+' all continue the address until the
    // space.
    QTest::newRow("query and brackets") << "http://h/p?a=1&b=[2]|{3}~!%@#;+ end"
                                        << "http://h/p?a=1&b=[2]|{3}~!%@#;+";
    QTest::newRow("angle ends") << "http://h/a<b" << "http://h/a";
}

void TestTextPatterns::Url()
{
    QFETCH(QString, text);
    QFETCH(QString, match);
    QCOMPARE(FirstMatch(REGEXP_URL, text), match);
}

void TestTextPatterns::FileNameChars()
{
    // The pattern's text must be exactly 12 characters long, so any edit to the constant is caught
    // here.
    QCOMPARE(REGEXP_FILE_NAME_CHARS.size(), 12);
    QString name = "a/b:c?.txt";
    // Each of '/', ':' and '?' becomes '_' while the letters and ".txt" stay.
    QCOMPARE(name.replace(QRegExp(REGEXP_FILE_NAME_CHARS), "_"), QString("a_b_c_.txt"));
    QString all = "\\/:*?\"<>|x.";
    // All nine leading characters are replaced one for one, and 'x' and '.' are kept.
    QCOMPARE(all.replace(QRegExp(REGEXP_FILE_NAME_CHARS), "_"), QString("_________x."));
}

void TestTextPatterns::Hangul_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("found");
    QTest::newRow("ascii") << "abc" << false;
    // Both ends of the compatibility jamo range tested here (0x3131 and 0x3163) count as found, as
    // does the last syllable 0xD7A3.
    QTest::newRow("consonant jamo") << QString(QChar(0x3131)) << true;
    QTest::newRow("vowel jamo") << QString(QChar(0x3163)) << true;
    QTest::newRow("syllable") << QString("x") + QChar(0xd7a3) << true;
    QTest::newRow("bar") << "a|b" << true;
    // 0x1100 lies outside the ranges the pattern accepts, and 0xD7A4 is one past the last accepted
    // syllable.
    QTest::newRow("jamo block") << QString(QChar(0x1100)) << false;
    QTest::newRow("after syllables") << QString(QChar(0xd7a4)) << false;
}

void TestTextPatterns::Hangul()
{
    QFETCH(QString, text);
    QFETCH(bool, found);
    QCOMPARE(QRegExp(REGEXP_HANGUL).indexIn(text) >= 0, found);
}

void TestTextPatterns::PhoneSeparators()
{
    QString phone = "010-1234-5678";
    QString query = "(010) 1234";
    // Hyphens are removed: "010-1234-5678" becomes "01012345678".
    QCOMPARE(phone.replace(QRegExp(REGEXP_PHONE_SEPARATORS), ""), QString("01012345678"));
    // The parentheses are removed but the space is kept, giving "010 1234".
    QCOMPARE(query.replace(QRegExp(REGEXP_PHONE_SEPARATORS), ""), QString("010 1234"));
}

void TestTextPatterns::NotDigit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("found");
    QTest::newRow("digits") << "123" << false;
    // Parentheses do not count as non-digits, so only the letter row reports a match.
    QTest::newRow("parentheses") << "12(3)" << false;
    QTest::newRow("letter") << "12a" << true;
}

void TestTextPatterns::NotDigit()
{
    QFETCH(QString, text);
    QFETCH(bool, found);
    QCOMPARE(QRegExp(REGEXP_NOT_DIGIT).indexIn(text) >= 0, found);
}

void TestTextPatterns::SpecialChars_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("found");
    // '#', '.', '&' and U+FFFD count as special. The colon, '@', backslash, space, quotes,
    // semicolon and a Hangul syllable do not.
    QTest::newRow("hash") << "ki#m" << true;
    QTest::newRow("dot") << "k.im" << true;
    QTest::newRow("amp") << "k&" << true;
    QTest::newRow("replacement") << QString("k") + QChar(0xfffd) << true;
    QTest::newRow("colon") << "k:im" << false;
    QTest::newRow("at") << "k@im" << false;
    QTest::newRow("backslash") << "k\\im" << false;
    QTest::newRow("space") << "k im" << false;
    QTest::newRow("quotes") << "k'\"" << false;
    QTest::newRow("semicolon") << "k;" << false;
    QTest::newRow("hangul") << QString::fromUtf8("\xEA\xB9\x80") << false;
}

void TestTextPatterns::SpecialChars()
{
    QFETCH(QString, text);
    QFETCH(bool, found);
    // The constant must be exactly 38 characters long. lastIndexIn searches backwards, and only
    // whether any match exists matters.
    QCOMPARE(REGEXP_SPECIAL_CHARS.size(), 38);
    QCOMPARE(QRegExp(REGEXP_SPECIAL_CHARS).lastIndexIn(text) >= 0, found);
}

void TestTextPatterns::VornFileLink_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("match");
    const QString host = HOLVIK_VORN_DOC_HOST;
    const QString down = "https://" + host + "/sso/fileDown_sso.jsp?id=1";
    const QString open = "http://" + host + "/sso/fileReadOpen_sso.jsp?id=1";
    // exactMatch needs the whole text to be the block: name line, download address, bracketed
    // name, then open address, with LF or CRLF line ends.
    QTest::newRow("lf") << "Plan.docx\n" + down + "\n[Plan]\n" + open << true;
    QTest::newRow("crlf") << "Plan.docx\r\n" + down + "\r\n[Plan]\r\n" + open << true;
    // The pattern is used case-insensitively, so upper-casing the whole block still matches.
    QTest::newRow("upper case") << ("Plan\n" + down + "\n[Plan]\n" + open).toUpper() << true;
    // More than one line may come before the download address.
    QTest::newRow("five lines") << "a\nb\n" + down + "\n[x]\n" + open << true;
    QTest::newRow("other host") << "a\nhttps://other.host/sso/fileDown_sso.jsp\n[x]\n" + open << false;
    // Without square brackets around the middle line, the block is rejected.
    QTest::newRow("no brackets") << "a\n" + down + "\nx\n" + open << false;
    // The host and the page names are read literally: a dot stands for a dot only.
    QString lookAlike = host;
    lookAlike.replace(QLatin1Char('.'), QLatin1Char('-'));
    QTest::newRow("look-alike host") << "a\nhttps://" + lookAlike + "/sso/fileDown_sso.jsp\n[x]\nhttps://" + lookAlike
                                            + "/sso/fileReadOpen_sso.jsp" << false;
    // Replacing the dot in "_sso.jsp" with 'x' must fail, which shows that the page name's dot is
    // literal too.
    QTest::newRow("look-alike page") << "a\n" + QString(down).replace("_sso.jsp", "_ssoxjsp") + "\n[x]\n" + open
                                     << false;
}

void TestTextPatterns::VornFileLink()
{
    QFETCH(QString, text);
    QFETCH(bool, match);
    QCOMPARE(QRegExp(REGEXP_VORN_FILE_LINK, Qt::CaseInsensitive).exactMatch(text), match);
}

void TestTextPatterns::HtmlTagExcept_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("kept");
    // Tags outside the kept list (img, o:p, the comment, em, pre, h7) are removed and their inner
    // text stays, leaving "teph".
    QTest::newRow("removed") << "<IMG src=x><o:p>t</o:p><!-- c --><em>e</em><pre>p</pre><h7>h</h7>"
                             << "teph";
    // Upper-case "<B>", closing "</p>" and self-closing "<br/>" are kept. "< b>" with a space and
    // the empty "<>" are left alone too.
    QTest::newRow("kept") << "<B>b</B>< b>c</p><br/><strong>s</strong><>"
                          << "<B>b</B>< b>c</p><br/><strong>s</strong><>";
}

void TestTextPatterns::HtmlTagExcept()
{
    QFETCH(QString, html);
    QFETCH(QString, kept);
    // The list is an alternation put into the pattern. h[1-6] keeps h1 to h6, so h7 is removed.
    const QString tags = "a|b|br|font|h[1-6]|p|s|span|strike|strong|style|table|tbody|td|tfoot|th|"
                         "thead|tr|u|div";
    // The template is 23 characters long and holds a "%0" placeholder, which the next lines
    // replace with the tag list.
    QCOMPARE(REGEXP_HTML_TAG_EXCEPT.size(), 23);
    // The scanner must run first: replace() below changes html in place.
    QCOMPARE(TextScan::RemoveTagsExcept(html, tags), kept);
    QRegExp rx(QString(REGEXP_HTML_TAG_EXCEPT).replace("%0", tags), Qt::CaseInsensitive);
    QCOMPARE(html.replace(rx, ""), kept);
}

// Bodies that made a QRegExp search take time growing with the square of their length (about
// 1.9 s and 2.9 s for the first two). Each is read whole within the budget, with the result the
// pattern gives.
void TestTextPatterns::SlowInputs_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    // Row sizes: 4096 × 4 characters, then 25000 × 4 = 100000, 20000 × 5 = 100000, and 100 × (2 +
    // 998) = 100000.
    QTest::newRow("mention openings") << "mention" << QString("@{1,").repeated(4096);
    QTest::newRow("html openings") << "html" << QString("<").repeated(16384);
    QTest::newRow("100k mention openings") << "mention" << QString("@{1,").repeated(25000);
    QTest::newRow("100k empty names") << "mention" << QString("@{1,}").repeated(20000);
    QTest::newRow("100k long ids") << "mention" << QString("@{" + QString("1").repeated(998)).repeated(100);
    // 33334 × 3 = 100002 characters of tag openings that are never closed.
    QTest::newRow("100k tag openings") << "tag" << QString("#{1").repeated(33334);
    QTest::newRow("100k html openings") << "html" << QString("<").repeated(100000);
    QTest::newRow("100k spaced html openings") << "html" << QString("< /").repeated(33334);
    // 33333 × 3 + 2 = 100001 characters: kept "<b>" tags, then a final "<x" with no '>'.
    QTest::newRow("100k kept tags then open") << "html" << QString("<b>").repeated(33333) + "<x";
    // 12500 × 8 = 100000 characters. ReadMarkers must report one marker per repetition.
    QTest::newRow("100k markers") << "markers" << QString("@{1,#{2}").repeated(12500);
    // The other patterns were linear already; kept here so that they stay so.
    QTest::newRow("100k broken address openings") << "url" << QString("http:/www").repeated(11112);
    // 11112 × 9 = 100008 and 16667 × 6 = 100002 characters.
    QTest::newRow("100k addresses") << "url" << QString("www.a ").repeated(16667);
    QTest::newRow("100k document link lines") << "vorn"
        << QString("\nhttps://" HOLVIK_VORN_DOC_HOST "/sso/fileDown_sso.jsp\n[").repeated(2000);
}

void TestTextPatterns::SlowInputs()
{
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    // Elapsed time is taken from this thread's CPU milliseconds around the chosen branch only.
    const qint64 started = ThreadCpuMilliseconds();
    int found = 0;
    int length = 0;
    if (pattern == "mention") {
        // Each search resumes at the end of the previous match. Every mention row expects zero,
        // since the names are either unclosed or empty.
        for (int at = TextScan::FindMention(text, 0, length); at >= 0;
             at = TextScan::FindMention(text, at + length, length))
            ++found;
        QCOMPARE(found, 0);
    } else if (pattern == "tag") {
        // No "#{1" is ever closed, so the first search must report -1.
        QCOMPARE(TextScan::FindPostTag(text, 0, length), -1);
    } else if (pattern == "html") {
        // Nothing in these bodies is a removable tag, so the output must equal the input.
        QCOMPARE(TextScan::RemoveTagsExcept(text, "a|b|br|h[1-6]"), text);
    } else if (pattern == "markers") {
        QCOMPARE(TextScan::ReadMarkers(text, TextScan::Mentions | TextScan::PostTags).size(), 12500);
    } else if (pattern == "url") {
        QRegExp url(REGEXP_URL);
        for (int at = url.indexIn(text); at >= 0; at = url.indexIn(text, at + url.matchedLength()))
            ++found;
        // The "http:/www" body expects no address at all.
        QCOMPARE(found, text.startsWith("www") ? 16667 : 0);
    } else {
        // The repeated link lines never form a complete block, so the whole text must not match.
        QVERIFY(!QRegExp(REGEXP_VORN_FILE_LINK, Qt::CaseInsensitive).exactMatch(text));
    }
    const qint64 elapsed = ThreadCpuMilliseconds() - started;
    // The budget is 100 ms times TimeFactor, and a failure reports the body size and the time
    // taken.
    QVERIFY2(elapsed < 100 * TimeFactor(), qPrintable(QString("%1 characters took %2 ms").arg(text.size()).arg(elapsed)));
}

// No application object is created, because these tests use only QtCore and QtTest.
QTEST_APPLESS_MAIN(TestTextPatterns)
#include "tst_textpatterns.moc"
