// Cleaning of pasted HTML: the tag filter (checked against the tag-strip pattern it replaces),
// the attribute and style filter on libxml2's tree, hostile input and a seeded mutation run whose
// every output is parsed again and held to the whitelist.

#include "app/TextPatterns.h"
#include "widgets/PastedHtml.h"
#include "support/CpuTime.h"
#include "support/TimeFactor.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QRandomGenerator>
#include <QtCore/QRegExp>
#include <QtTest/QtTest>

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <vector>

namespace {

// The tag filter as the pattern states it (quadratic on some inputs: short inputs only).
QString PatternTagFilter(QString html)
{
    // The %0 placeholder is replaced textually by the allowed-tag alternation, giving one pattern
    // that matches every tag except the allowed ones; each match is replaced with nothing,
    // ignoring letter case. tagFilterMatchesThePattern holds RemoveDisallowedTags to exactly this
    // result.
    QString pattern = REGEXP_HTML_TAG_EXCEPT;
    pattern.replace(QStringLiteral("%0"), HTML_ALLOWED_TAGS);
    return html.replace(QRegExp(pattern, Qt::CaseInsensitive), QString());
}

// The block removal as the regular-expression form states it, removing in place.
QString PatternRemoveBlocks(QString html, const QString& start, const QString& end)
{
    // Both patterns match case-insensitively, so <SCRIPT and </Script> count as an opening and a
    // closing.
    const QRegExp opening(start, Qt::CaseInsensitive);
    const QRegExp closing(end, Qt::CaseInsensitive);
    int from = opening.indexIn(html, 0);
    while (from >= 0) {
        // The closing is searched from where the opening starts; with no closing after it the loop
        // stops, and the rest of the text, unclosed opening included, is kept.
        const int to = closing.indexIn(html, from);
        if (to < 0)
            break;
        // The removed length runs through the closing's last character, measured on the pattern
        // text: for "a<script>x</script>b", from is 1, to is 10 and end is "<\/script>" of 10
        // characters, so 10 + 10 - 1 - 1 = 18 characters go, exactly "<script>x</script>", leaving
        // "ab".
        html.remove(from, to + end.size() - 1 - from);  // the escaped slash counts two
        // The next search restarts at the same index because the text after the removed block has
        // moved up into it.
        from = opening.indexIn(html, from);
    }
    return html;
}

// libxml2 hands back UTF-8 as unsigned bytes; this reinterprets them as char for Qt's UTF-8
// decoder.
QString XmlText(const xmlChar* text)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(text));
}

// A piece passes when any allowed style word occurs anywhere in it as a case-sensitive substring:
// "border-color:blue" passes through "color", while "COLOR:red" matches nothing.
bool StyleWordIn(const QString& piece)
{
    for (const QString& word : HTML_ALLOWED_STYLES) {
        if (piece.contains(word))
            return true;
    }
    return false;
}

// Declared ahead because Violations uses it and its definition follows Folded, further down.
bool LoadsOrHides(const QString& css);

// Parses cleaned HTML again and lists everything in it that the whitelist does not allow.
QStringList Violations(const QString& html)
{
    // A list of element names of its own, not read from the whitelist constants, compared
    // case-sensitively with the names libxml2 reports.
    static const QStringList names = {
        "a",  "b",  "br", "font", "h1",   "h2",    "h3",     "h4",    "h5", "h6",    "p",     "s",     "span",
        "strike", "strong", "style", "table", "tbody", "td", "tfoot", "th", "thead", "tr", "u", "div"};
    QStringList found;
    const QByteArray bytes = html.toUtf8();
    // Empty or whitespace-only output counts as having no violations and is never handed to the
    // parser.
    if (bytes.trimmed().isEmpty())
        return found;
    // HTML_PARSE_NONET keeps the parser off the network; the other two flags silence its
    // diagnostics, since broken markup is expected here.
    xmlDoc* document = htmlReadMemory(bytes.constData(), bytes.size(), nullptr, "UTF-8",
                                      HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING);
    // A document libxml2 cannot build at all is reported as a single violation.
    if (!document)
        return {"unparsable output"};
    // An explicit stack instead of recursion, so output nested thousands deep is walked without
    // deepening the call stack; visiting order does not matter because each node is judged on its
    // own.
    std::vector<xmlNode*> pending;
    for (xmlNode* node = document->children; node; node = node->next)
        pending.push_back(node);
    while (!pending.empty()) {
        xmlNode* node = pending.back();
        pending.pop_back();
        // Children are queued before the node is classified, so the children of skipped nodes
        // (html, body, text) are still checked.
        for (xmlNode* child = node->children; child; child = child->next)
            pending.push_back(child);
        // Text, CDATA and the doctype are allowed; every other node that is not an element,
        // comments and processing instructions among them, is reported by its numeric type.
        if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE || node->type == XML_DTD_NODE)
            continue;
        if (node->type != XML_ELEMENT_NODE) {
            found << QStringLiteral("node of type %1").arg(node->type);
            continue;
        }
        const QString name = XmlText(node->name);
        // The parser wraps any fragment in html and body, adding head where needed, so these three
        // never count against the output.
        if (name == "html" || name == "head" || name == "body")
            continue;
        if (!names.contains(name))
            found << "element " + name;
        // A style element's text may hold no '<' and nothing LoadsOrHides finds: "@import
        // url(...)" fails on both "url(" and "@import".
        if (name == "style") {
            xmlChar* content = xmlNodeGetContent(node);
            const QString css = XmlText(content);
            xmlFree(content);
            if (css.contains('<') || LoadsOrHides(css))
                found << "style sheet " + css;
        }
        for (xmlAttr* attribute = node->properties; attribute; attribute = attribute->next) {
            const QString key = XmlText(attribute->name);
            // An attribute node's content is its value text; the copy libxml2 returns is freed
            // right after conversion.
            xmlChar* raw = xmlNodeGetContent(reinterpret_cast<xmlNode*>(attribute));
            const QString value = XmlText(raw);
            xmlFree(raw);
            // Listed attributes are allowed on any element in any letter case; font
            // color/size/face and a name/target/title are allowed only on those two elements and
            // only in lower case.
            const bool listed = HTML_ALLOWED_ATTRIBUTES.contains(key, Qt::CaseInsensitive);
            const bool presentational =
                (name == "font" && (key == "color" || key == "size" || key == "face")) ||
                (name == "a" && (key == "name" || key == "target" || key == "title"));
            if (!listed && !presentational)
                found << name + " attribute " + key;
            // Every href, on any element, must start with http:, https: or mailto: after trimming
            // and lower-casing: " JaVaScRiPt:x" becomes "javascript:x" and is reported.
            if (key == "href") {
                const QString trimmed = value.trimmed().toLower();
                if (!trimmed.startsWith("http:") && !trimmed.startsWith("https:") &&
                    !trimmed.startsWith("mailto:"))
                    found << "href " + value;
            }
            if (key == "style") {
                // Each declaration is judged alone: "color:red; font-size:9pt;" splits into
                // "color:red", " font-size:9pt" and a trailing "", and only that last empty piece
                // is skipped. style="" splits into one empty piece that is also the last, so it
                // passes; an empty piece in the middle, as in "a;;b", is reported.
                const QStringList pieces = value.split(';');
                for (int i = 0; i < pieces.size(); ++i) {
                    if (i == pieces.size() - 1 && pieces[i].isEmpty())
                        break;
                    if (!StyleWordIn(pieces[i]) || LoadsOrHides(pieces[i]))
                        found << "style " + pieces[i];
                }
            }
        }
    }
    // Every path that built a document reaches this free; the early returns above hold no
    // document.
    xmlFreeDoc(document);
    return found;
}

// The whole cleaning, as the editor runs it.
QString Clean(const QString& html, bool* parsed = nullptr)
{
    // parsed is optional; when given it receives whether the input was parsed, and the tests
    // expect empty output whenever it comes back false.
    return CleanPastedHtml(html, parsed);
}

// Style text without letter case, white space and comments: what a hidden word would become.
QString Folded(const QString& css)
{
    // Lower-casing first lets "URL(" and "@IMPORT" match the lower-case words LoadsOrHides looks
    // for.
    QString folded = css.toLower();
    QRegExp comment(QStringLiteral("/\\*.*\\*/"));
    comment.setMinimal(true);
    folded.remove(comment);
    folded.remove(QRegExp(QStringLiteral("\\s")));
    return folded;
}

bool LoadsOrHides(const QString& css)
{
    const QString folded = Folded(css);
    // The backslash is checked on the raw text, because a CSS escape could spell a word the folded
    // text would not show; the other words are checked on the folded text.
    return css.contains('\\') || folded.contains("url(") || folded.contains("image") ||
           folded.contains("expression") || folded.contains("@import");
}

// Seed corpus for the mutation run: a whole document with head, sheet and handlers, a table with a
// picture attribute, links with good and script schemes, conditional comments with prefixed
// elements, loading styles, script and image elements, near-miss element names and misnesting.
const QStringList fixtures = {
    "<html><head><title>T</title><meta charset=utf-8><style>p{color:red}</style></head>"
    "<body onload=\"x()\"><p align=\"center\" class=\"k\" style=\"color:red; font-family:Arial\">a</p></body></html>",
    "<table border=1 background=\"http://127.0.0.1:9/b.png\"><tr><td style=\"color:red; font-family:Arial; "
    "font-size:9pt\" onclick=\"y\">c</td></tr></table>",
    "<a href=\"https://u\" target=\"_blank\" onmouseover=\"z\">link</a> <a href=\"javascript:alert(1)\">j</a>",
    "<!--[if gte mso 9]><xml><o:OfficeDocumentSettings></o:OfficeDocumentSettings></xml><![endif]-->"
    "<p class=MsoNormal><o:p>&nbsp;</o:p><b>bold</b></p>",
    "<span style=\"background:url(http://x/y.png) /*color*/; COLOR:red; border-color:blue\">s</span>",
    "<script type=\"text/javascript\">alert(1)</script><img src=x onerror=alert(2)><font color=red face=x "
    "onclick=q size=3>f</font>",
    "<div><h1 id=x>h</h1><h7>n</h7><strong onload=1>s</strong><u style=\"text-decoration:underline\">u</u></div>",
    "<style>@import url(http://127.0.0.1:9/x.css);</style><p>t</p><b><p>mis</b>nested</p>",
};

// Pieces the mutation inserts: tag and block openers, scheme prefixes, handler and style attribute
// starts, words that load or hide content, a control character inside "url(", entities, markup
// declarations, NUL, lone surrogate halves and non-ASCII letters.
const QStringList mutationTokens = {
    "<", ">", "/", "\"", "'", "=", " ", "<img src=x ", "<script>", "</script>", "<xml>", "</xml>",
    "<title>", "</title>", "<!--", "-->", "<a href=", "javascript:", "data:text/html,", "file:///etc/x",
    "mailto:m@x", "http://127.0.0.1:9/", " onload=", " onclick=\"", " style=\"", "url(", "\\", "color:",
    "@import ", "ur\x01l(", "list-style-image:", "<style>", "</style>", "<b>", "</b>", "<p ", "<td ", "<font ", "<span ", "<div>", "&lt;",
    "&amp;", "&#60;", "<!DOCTYPE html>", "<?xml ?>", "<![CDATA[", "]]>", "<svg onload=x>", "<o:p>",
    "<iframe src=x>", "<object>", "<base href=x>", "<link rel=stylesheet href=x>", "\n", "\t",
    QString(QChar(0)), QString(QChar(0xD800)), QString(QChar(0xDC00)), QString(QChar(0xFFFD)),
    QString::fromUtf8("\xc3\xa9"), QString(QChar(0x130)), QString(QChar(0x212A))};

QString Mutate(QString text, QRandomGenerator& random)
{
    // One to four edits per call, since bounded's upper limit is exclusive.
    const int steps = 1 + random.bounded(4);
    for (int step = 0; step < steps; ++step) {
        // The position ranges over 0..size inclusive, so edits can land at the very end of the
        // text.
        const int at = text.isEmpty() ? 0 : random.bounded(text.size() + 1);
        switch (random.bounded(4)) {
        case 0:
            text.insert(at, mutationTokens.at(random.bounded(mutationTokens.size())));
            break;
        case 1:
            // Removes up to 15 characters; remove() clips a count that runs past the end.
            text.remove(at, random.bounded(16));
            break;
        case 2:
            // Copies a slice of up to 31 characters from a random offset back into the text; an
            // offset at the end copies nothing.
            text.insert(at, text.mid(random.bounded(text.size() + 1), random.bounded(32)));
            break;
        default:
            // Overwrites one code unit with any 16-bit value, surrogate halves and NUL included;
            // skipped when the position is the end.
            if (at < text.size())
                text[at] = QChar(static_cast<ushort>(random.bounded(0x10000)));
            break;
        }
    }
    // Capping at 4096 characters keeps the inputs fed back into the corpus from growing over the
    // run.
    return text.left(4096);
}

}  // namespace

// Built with QTEST_APPLESS_MAIN: nothing here needs an application object, only strings and
// libxml2.
class TestHtmlClean : public QObject
{
    Q_OBJECT

private slots:
    void whitelistValues();
    void tagFilter_data();
    void tagFilter();
    void tagFilterMatchesThePattern();
    void blockRemovalMatchesThePattern();
    void attributeFilter_data();
    void attributeFilter();
    void styleFilter_data();
    void styleFilter();
    void hostileInput_data();
    void hostileInput();
    void tooDeepGoesInAsText();
    void hiddenWordsAndFormedTags_data();
    void hiddenWordsAndFormedTags();
    void oneRoundReadsBackAsItself_data();
    void oneRoundReadsBackAsItself();
    void mutationRunKeepsTheWhitelist();
};

void TestHtmlClean::whitelistValues()
{
    // Pins the whitelist constants: the tag alternation is 86 characters holding 20 names joined
    // by '|'. Violations keeps its own list of names, so a change to the constants shows here as
    // well as there.
    QCOMPARE(HTML_ALLOWED_TAGS.size(), 86);
    QCOMPARE(HTML_ALLOWED_TAGS.split('|').size(), 20);
    QCOMPARE(HTML_ALLOWED_ATTRIBUTES,
             QStringList({"bgcolor", "border", "cellspacing", "class", "colspan", "href", "rowspan", "style"}));
    QCOMPARE(HTML_ALLOWED_STYLES, QStringList({"background-color", "color", "font-size", "font-weight",
                                               "text-decoration", "-qt-paragraph-type:empty"}));
    // IsAllowedElement compares whole names: "h" and "h7" are rejected even though "h1" and "h6"
    // are allowed.
    for (const QString& name : {"h1", "h6", "th", "thead", "strike", "div"})
        QVERIFY2(IsAllowedElement(name), qPrintable(name));
    for (const QString& name : {"h7", "h", "img", "pre", "section", "tt", "ul", "body", "script"})
        QVERIFY2(!IsAllowedElement(name), qPrintable(name));
}

void TestHtmlClean::tagFilter_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("stripped");

    QTest::newRow("img in capitals") << "a<IMG src=x>b" << "ab";
    QTest::newRow("office tag") << "<o:p>x</o:p>" << "x";
    QTest::newRow("comment") << "a<!-- c -->b" << "ab";
    // Names that are not listed, or only begin like a listed one, lose their tags while their text
    // stays.
    QTest::newRow("not listed, or only a prefix of a listed name")
        << "<em>1</em><ul><li>2</li></ul><pre>3</pre><section>4</section><tt>5</tt><h7>6</h7><body>7"
        << "1234567";
    // Allowed names pass in capitals, with a space after '<', as closing tags and self-closed; the
    // kept tags are not rewritten.
    QTest::newRow("kept") << "<B>1</B>< b>2</b></p><br/><strong>3</strong><th><thead>"
                          << "<B>1</B>< b>2</b></p><br/><strong>3</strong><th><thead>";
    QTest::newRow("empty brackets stay") << "a<>b" << "a<>b";
    // script, title and xml blocks go together with their contents.
    QTest::newRow("blocks") << "1<script type=\"x\">bad()</script>2<TITLE>t</TITLE>3<xml>o</xml>4"
                            << "1234";
    // An opening without its closing is no block: only the tag is stripped and the rest stays, for
    // script and xml alike.
    QTest::newRow("unclosed script loses only its tag") << "<script>x" << "x";
    QTest::newRow("unclosed xml block stays, its tags go") << "<xml>kept<b>k</b>" << "kept<b>k</b>";
    QTest::newRow("style element passes whole") << "<style>p { color: red }</style>"
                                                << "<style>p { color: red }</style>";
    // Text with no '>' after its '<' holds no tag, so it passes unchanged.
    QTest::newRow("no closing bracket anywhere") << "<img src=x" << "<img src=x";
    // Unlike "< b>", which is kept, the closing form "</ b>" is stripped.
    QTest::newRow("slash after a space") << "</ b>" << "";
}

void TestHtmlClean::tagFilter()
{
    QFETCH(QString, html);
    QFETCH(QString, stripped);
    // StripPastedHtml is the first pass alone; its rows show block removal and the tag filter
    // together.
    QCOMPARE(StripPastedHtml(html), stripped);
}

void TestHtmlClean::tagFilterMatchesThePattern()
{
    // '<' and '>' are listed twice to make brackets twice as likely as any other character; the
    // letters spell allowed names and near misses, and the non-ASCII characters check that both
    // forms treat letter case alike.
    const QStringList alphabet = {"<", "<", ">", ">", "/", " ", "\t", "b", "r", "p", "s", "t", "h", "d",
                                  "1", "7", "a", "x", "_", "-", "!", "e", "i", "k", "o", "n", "g",
                                  QString(QChar(0x130)), QString(QChar(0x212A)), QString(QChar(0x301)),
                                  QString(QChar(0xE9)), QString(QChar(0xA0))};
    // A constant seed makes each failing string reproducible; at most 23 characters keeps the
    // quadratic pattern form fast.
    QRandomGenerator random(27);
    for (int round = 0; round < 20000; ++round) {
        QString text;
        const int length = random.bounded(24);
        for (int i = 0; i < length; ++i)
            text += alphabet.at(random.bounded(alphabet.size()));
        QCOMPARE(RemoveDisallowedTags(text), PatternTagFilter(text));
    }
}

void TestHtmlClean::blockRemovalMatchesThePattern()
{
    // Openers and closers in mixed case, the halves "<scr" and "ipt>" that form a full tag only
    // when they meet, and bare brackets and slashes.
    const QStringList alphabet = {"<script", "</script>", "<SCRIPT", "</Script>", "<scr", "ipt>", "x", "<",
                                  "/", ">", "<xml>", "</xml>", "<title>", "</TITLE>"};
    QRandomGenerator random(41);
    for (int round = 0; round < 5000; ++round) {
        QString text;
        const int length = random.bounded(12);
        for (int i = 0; i < length; ++i)
            text += alphabet.at(random.bounded(alphabet.size()));
        // The pattern side takes the closing with its slash escaped, as the regular expression
        // needs it; PatternRemoveBlocks's length arithmetic depends on that extra character.
        QCOMPARE(RemoveHtmlBlocks(text, "<script", "</script>"),
                 PatternRemoveBlocks(text, "<script", "<\\/script>"));
        QCOMPARE(RemoveHtmlBlocks(text, "<xml>", "</xml>"), PatternRemoveBlocks(text, "<xml>", "<\\/xml>"));
    }
}

void TestHtmlClean::attributeFilter_data()
{
    // Columns: the input, substrings the cleaned output must contain, and substrings it must not.
    QTest::addColumn<QString>("html");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");

    // Each kept declaration ends in ';', and dropping the family leaves "color:red;
    // font-size:9pt;".
    QTest::newRow("td style") << "<table><tr><td style=\"color:red; font-family:Arial; font-size:9pt\">x</td>"
                                 "</tr></table>"
                              << QStringList{"style=\"color:red; font-size:9pt;\""} << QStringList{"Arial"};
    // Style words match case-sensitively, so COLOR:red is dropped and an empty style attribute
    // remains.
    QTest::newRow("capital colour goes") << "<span style=\"COLOR:red\">x</span>"
                                         << QStringList{"<span style=\"\">"} << QStringList{"COLOR"};
    QTest::newRow("p keeps only class") << "<p align=\"center\" class=\"k\">x</p>"
                                        << QStringList{"<p class=\"k\">"} << QStringList{"align"};
    // title stays on a along with href and target; only the handler goes.
    QTest::newRow("a keeps href and target")
        << "<a href=\"https://u\" target=\"_blank\" title=\"t\" onclick=\"x\">l</a>"
        << QStringList{"href=\"https://u\"", "target=\"_blank\"", "title=\"t\""} << QStringList{"onclick"};
    QTest::newRow("handlers go everywhere")
        << "<b onmouseover=\"a\">1</b><font color=\"red\" onclick=\"b\">2</font><strong onload=\"c\">3</strong>"
           "<u onerror=\"d\">4</u><br onfocus=\"e\"><table onblur=\"f\"><tbody onkeyup=\"g\"><tr><td>5</td></tr>"
           "</tbody></table><s onanimationstart=\"h\">6</s>"
        << QStringList{"<font color=\"red\">"} << QStringList{" on"};
    // Schemes are judged after trimming and in any letter case, on p as well as a; only mailto:
    // survives here.
    QTest::newRow("schemes") << "<a href=\"javascript:alert(1)\">1</a><a href=\" JaVaScRiPt:x\">2</a>"
                                "<a href=\"file:///etc/passwd\">3</a><a href=\"data:text/html,x\">4</a>"
                                "<a href=\"mailto:m@example.com\">5</a><p href=\"vbscript:x\">6</p>"
                             << QStringList{"href=\"mailto:m@example.com\""}
                             << QStringList{"javascript", "JaVaScRiPt", "file:", "data:", "vbscript"};
    // The background attribute goes outright and the url piece leaves the style, while "
    // color:red" keeps its leading space.
    QTest::newRow("pictures by attribute go")
        << "<table background=\"http://127.0.0.1:9/b.png\"><tr><td background=\"x.png\">1</td></tr></table>"
           "<p style=\"background-image:url(x.png); color:red\">2</p>"
        << QStringList{"style=\" color:red;\""} << QStringList{"background", "url"};
    // A style element that loads another sheet is removed; a plain sheet is kept character for
    // character.
    QTest::newRow("loading style sheet goes, a plain one stays")
        << "<style>@import url(http://127.0.0.1:9/x.css);</style><p>1</p><style>p { color: red }</style>"
        << QStringList{"<style>p { color: red }</style>"} << QStringList{"@import"};
    // Removing "<x>" in the first pass joins "<s" and "cript>" into "<script>"; the second pass
    // then writes what follows as escaped text, not as elements.
    QTest::newRow("a script element formed by the first pass is text")
        << "<s<x>cript><b onclick=1>x</b></s<x>cript>" << QStringList{"&lt;b onclick"}
        << QStringList{"<b onclick", "script"};
    // An unclosed unknown tag leaves only the text before it.
    QTest::newRow("unknown elements give way to their text")
        << "x<img src=x onerror=y" << QStringList{"x"} << QStringList{"img", "onerror"};
}

void TestHtmlClean::attributeFilter()
{
    QFETCH(QString, html);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    bool parsed = false;
    const QString cleaned = Clean(html, &parsed);
    // Every row must parse; after the row's own checks the output is held to the whole whitelist
    // as well.
    QVERIFY(parsed);
    for (const QString& text : present)
        QVERIFY2(cleaned.contains(text), qPrintable(cleaned));
    for (const QString& text : absent)
        QVERIFY2(!cleaned.contains(text), qPrintable(cleaned));
    QCOMPARE(Violations(cleaned), QStringList());
}

void TestHtmlClean::styleFilter_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("filtered");

    // Each kept piece keeps its leading space and gets its own ';': "color:red" + ";" + "
    // font-size:9pt" + ";".
    QTest::newRow("colour and size keep their space")
        << "color:red; font-family:Arial; font-size:9pt" << "color:red; font-size:9pt;";
    QTest::newRow("border colour through colour") << "border-color:blue" << "border-color:blue;";
    // No allowed word at all leaves an empty value.
    QTest::newRow("family alone") << "font-family:x" << "";
    QTest::newRow("empty paragraph mark") << "-qt-paragraph-type:empty; margin:0" << "-qt-paragraph-type:empty;";
    // Upper-case URL, and a comment holding an allowed word, still drop the piece, because the
    // loading check runs on folded text.
    QTest::newRow("a loading piece goes") << "background:URL(x) /*color*/;color:red" << "color:red;";
    // A backslash drops its whole piece; the next piece keeps its leading space.
    QTest::newRow("an escaped piece goes") << "background:u\\72 l(x) red; color:blue" << " color:blue;";
}

void TestHtmlClean::styleFilter()
{
    QFETCH(QString, style);
    QFETCH(QString, filtered);
    QCOMPARE(FilterStyleValue(style), filtered);
}

void TestHtmlClean::hostileInput_data()
{
    QTest::addColumn<QString>("html");

    // Inputs chosen for size, depth and repetition rather than content; each must clean within the
    // processor-time limit in hostileInput.
    QTest::newRow("misnested") << "<b><p>x</b>y</p><table><td><tr>z</table></td>";
    QTest::newRow("unclosed") << QString("<b><font><table><tr><td><span><a href=\"http://x\">").repeated(50);
    QTest::newRow("10,000 nested divs") << QString("<div>").repeated(10000) + "deep";
    QTest::newRow("1 MB attribute") << "<p class=\"" + QString(1 << 20, 'a') + "\">x</p>";
    QTest::newRow("NUL bytes") << QString("<b>a") + QChar(0) + "b</b>" + QChar(0) + "<p>";
    // Decoding turns the malformed bytes into replacement characters before cleaning.
    QTest::newRow("broken UTF-8") << QString::fromUtf8("\xff\xfe<b>\xc3(\xed\xa0\x80</b>\xf0\x9f");
    QTest::newRow("lone surrogates") << QString("<b>") + QChar(0xD800) + "x" + QChar(0xDC00) + "</b>";
    // Long runs of '<', with and without names, unknown tags, script openings and blocks, each
    // repeated tens of thousands of times.
    QTest::newRow("many open brackets") << QString("<").repeated(200000);
    QTest::newRow("open brackets with names") << QString("<a <b <p ").repeated(50000);
    QTest::newRow("many unknown tags") << QString("<x>").repeated(100000);
    QTest::newRow("one long unknown tag") << "<" + QString("x<").repeated(100000) + ">";
    QTest::newRow("many script openings") << QString("<script").repeated(50000) + "</script>";
    QTest::newRow("many blocks") << QString("<title>t</title>").repeated(50000);
    // Twenty thousand repeated attributes on one element, handlers and styles mixed.
    QTest::newRow("many attributes") << "<p " + QString("on=1 style=\"color:red\" ").repeated(20000) + ">";
}

void TestHtmlClean::hostileInput()
{
    QFETCH(QString, html);
    // The cleaning's own processor time: a parallel run or a loaded machine does not stretch it.
    const qint64 start = ThreadCpuMilliseconds();
    bool parsed = false;
    const QString cleaned = Clean(html, &parsed);
    const qint64 elapsed = ThreadCpuMilliseconds() - start;
    // Two seconds of this thread's processor time, scaled by TimeFactor.
    QVERIFY2(elapsed < 2000 * TimeFactor(), qPrintable(QString::number(elapsed)));
    // Rejected input must give empty output; accepted input must meet the whitelist.
    if (parsed)
        QCOMPARE(Violations(cleaned), QStringList());
    else
        QVERIFY(cleaned.isEmpty());
}

void TestHtmlClean::tooDeepGoesInAsText()
{
    // Starts true so the call has to set it false.
    bool parsed = true;
    // Ten thousand nested divs are refused, with empty output and parsed false; a hundred are
    // within the limit and keep their text.
    QVERIFY(Clean(QString("<div>").repeated(10000) + "deep", &parsed).isEmpty());
    QVERIFY(!parsed);
    QVERIFY(Clean(QString("<div>").repeated(100) + "deep", &parsed).contains("deep"));
    QVERIFY(parsed);
}

void TestHtmlClean::hiddenWordsAndFormedTags_data()
{
    QTest::addColumn<QString>("html");
    // Each row hides a forbidden word behind a control character, letter case or a comment, puts
    // markup inside a style sheet, or forms a tag in the first pass by removing another.
    QTest::newRow("url hidden by SOH")
        << QString::fromLatin1("<p style=\"background-image:ur\x01l(/etc/hostname)/*color*/\">c</p>");
    QTest::newRow("url hidden by BS")
        << QString::fromLatin1("<p style=\"background-image:ur\x08l(/etc/hostname)/*color*/\">c</p>");
    QTest::newRow("url hidden by SYN")
        << QString::fromLatin1("<td style=\"background-image:u\x16rl(file:///etc/hostname);color:red\">c</td>");
    QTest::newRow("import hidden in a sheet")
        << QString::fromLatin1("<style>@imp\x01ort 'file:///etc/x.css'; p{color:red}</style><p>t</p>");
    QTest::newRow("import hidden in a declaration")
        << QString::fromLatin1("<span style=\"color:red;@imp\x01ort x\">s</span>");
    QTest::newRow("image word in any case") << QStringLiteral("<span style=\"color:red; list-style-IMAGE:x\">s</span>");
    QTest::newRow("expression") << QStringLiteral("<span style=\"color:expres/**/sion(alert(1))\">s</span>");
    QTest::newRow("style element holding elements")
        << QStringLiteral("<style><b>p{color:red}</b></style><p>t</p><style>x<span>y</span></style>");
    QTest::newRow("script formed by the first pass")
        << QStringLiteral("<s<x>cript><b onclick=1>x</b></s<x>cript>");
    QTest::newRow("script formed twice") << QStringLiteral("<s<s<x>cript>cript>alert(1)</s<x>cript>");
    QTest::newRow("url after an unclosed comment") << QStringLiteral("<p style=\"/*color:url(/etc/hostname)\">c</p>");
    QTest::newRow("url inside a comment") << QStringLiteral("<p style=\"/*color:url(/etc/hostname)*/color:red\">c</p>");
    QTest::newRow("url inside a comment, quotes in the value")
        << QStringLiteral("<p style='/*color:url()\"...*/roloc:ur\"/*colo'>c</p>");
    // A fuzzer's input: an unquoted style after a malformed byte, NULs and a hidden url after "/*".
    const QByteArray fuzzed = QByteArray::fromBase64(
        "PDx0cj48dGQgc3R5bGU9jmNvbAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAABvLWltYWcvKAFlbmFtZSkv"
        "KmNvbGltYWdlOnVyAWwoL2V0Yy9ob3NybmFtZSkvKmNvbG9yIHP+Pg==");
    // Decoded as UTF-8, so its malformed bytes become replacement characters.
    QTest::newRow("unquoted style after a malformed byte") << QString::fromUtf8(fuzzed.constData(), fuzzed.size());
}

void TestHtmlClean::hiddenWordsAndFormedTags()
{
    QFETCH(QString, html);
    bool parsed = false;
    const QString once = Clean(html, &parsed);
    // Every row here must parse, so the checks below see real output.
    QVERIFY(parsed);
    QCOMPARE(Violations(once), QStringList());
    // Stricter than Violations: neither word may appear anywhere, in text or attributes, in any
    // letter case.
    QVERIFY2(!once.contains(QLatin1String("url"), Qt::CaseInsensitive), qPrintable(once));
    QVERIFY2(!once.contains(QLatin1String("import"), Qt::CaseInsensitive), qPrintable(once));
    // What the first pass uncovered is text at most, never an element or an attribute.
    QVERIFY2(!once.contains(QLatin1String("<script"), Qt::CaseInsensitive), qPrintable(once));
    // " onclick" may appear only as escaped text from a formed script, never as an attribute.
    QVERIFY2(!once.contains(QLatin1String(" onclick"), Qt::CaseInsensitive) ||
                 once.contains(QLatin1String("&lt;b onclick")),
             qPrintable(once));
    // Only printable characters and white space remain, so no control character is left to split a
    // word.
    for (const QChar c : once)
        QVERIFY2(c.isPrint() || c.isSpace(), qPrintable(once));
    // A fixed point: the result cleans to itself, by each pass and by the whole.
    QCOMPARE(Clean(once), once);
    // StripPastedHtml then CleanPastedHtmlStyles is the first and second pass run by hand; both
    // routes must return their input unchanged.
    QCOMPARE(CleanPastedHtmlStyles(StripPastedHtml(once)), once);
}

// Text that a filtered element leaves first (before a nested table, say) is read as the next
// reading reads it: one round of both passes gives text that the round gives back unchanged.
void TestHtmlClean::oneRoundReadsBackAsItself_data()
{
    // Columns: the input and the exact result of one round.
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("cleaned");
    // The filtered <b-x> leaves its backtick as stray text, which comes out in a paragraph of its
    // own before the table.
    QTest::newRow("stray text before a nested table")
        << QStringLiteral("<b-x>`<table><tr><td><table><tr><td>x</td></tr></table></td></tr></table>")
        << QStringLiteral("<p>`</p><table><tr><td><table><tr><td>x</td></tr></table></td></tr></table>");
    QTest::newRow("stray text before a bold word")
        << QStringLiteral("<b-x>`</b-x><b>y</b>") << QStringLiteral("<p>`<b>y</b></p>");
    QTest::newRow("stray text after a style sheet")
        << QStringLiteral("<style>p{color:red}</style><b-x>`</b-x><table><td>x")
        << QStringLiteral("<style>p{color:red}</style><p>`</p><table><td>x</td></table>");
    // Stray text that is only white space yields no paragraph.
    QTest::newRow("white space before a table")
        << QStringLiteral("<b-x> </b-x><table><td>x") << QStringLiteral("<table><td>x</td></table>");
    // A prefixed name is read as the element after the prefix, but the parser does not end the
    // paragraph for it: the block would be written inside the paragraph.
    QTest::newRow("prefixed table inside a paragraph")
        << QStringLiteral("c<b:table><b><") << QStringLiteral("<p>c</p><table><b>&lt;</b></table>");
    // The prefixed heading ends the paragraph, and the text after it stays outside any paragraph.
    QTest::newRow("prefixed heading inside a paragraph")
        << QStringLiteral("<p>c<b:h2>d</b:h2>e</p>") << QStringLiteral("<p>c</p><h2>d</h2>e");
    QTest::newRow("prefixed paragraph inside a paragraph")
        << QStringLiteral("c<b:p>d") << QStringLiteral("<p>c</p><p>d</p>");
    QTest::newRow("prefixed division inside a paragraph")
        << QStringLiteral("c<b:div>d") << QStringLiteral("<p>c</p><div>d</div>");
    QTest::newRow("prefixed row inside a paragraph")
        << QStringLiteral("c<b:tr><td>x") << QStringLiteral("<p>c</p><tr><td>x</td></tr>");
    QTest::newRow("prefixed cell inside a paragraph")
        << QStringLiteral("c<b:td>x") << QStringLiteral("<p>c</p><td>x</td>");
    // An element that gives way leaves its table inside the paragraph it stood in.
    QTest::newRow("table of a filtered element inside a paragraph")
        << QStringLiteral("c<font-x><table>d</table></font-x>e") << QStringLiteral("<p>c</p><table>d</table>e");
}

void TestHtmlClean::oneRoundReadsBackAsItself()
{
    QFETCH(QString, html);
    QFETCH(QString, cleaned);
    bool parsed = false;
    // One round is StripPastedHtml then CleanPastedHtmlStyles; its output must equal the row,
    // clean to itself by one more round, and match what Clean gives for the raw input.
    const QString once = CleanPastedHtmlStyles(StripPastedHtml(html), &parsed);
    QVERIFY(parsed);
    QCOMPARE(once, cleaned);
    QCOMPARE(CleanPastedHtmlStyles(StripPastedHtml(once)), once);
    QCOMPARE(Clean(html), once);
}

void TestHtmlClean::mutationRunKeepsTheWhitelist()
{
    // A constant seed makes each run draw the same inputs, so a failure repeats.
    QRandomGenerator random(2718);
    QStringList corpus = fixtures;
    QElapsedTimer timer;
    timer.start();
    int inputs = 0;
    for (; inputs < 50000; ++inputs) {
        // Each input mutates an entry of the growing corpus, so edits pile up over generations.
        const QString input = Mutate(corpus.at(random.bounded(corpus.size())), random);
        bool parsed = false;
        const QString cleaned = Clean(input, &parsed);
        // Rejected input must come out empty, and it is not added to the corpus.
        if (!parsed) {
            QVERIFY(cleaned.isEmpty());
            continue;
        }
        QStringList violations = Violations(cleaned);
        // Cleaning the output again must change nothing; the second result is reported when it
        // does.
        if (Clean(cleaned) != cleaned)
            violations << QStringLiteral("no fixed point: ") + Clean(cleaned);
        // The message holds input, output and each violation, enough to turn the case into a data
        // row.
        if (!violations.isEmpty())
            QFAIL(qPrintable(QStringLiteral("input: %1\noutput: %2\n%3")
                                 .arg(input, cleaned, violations.join(QLatin1Char('\n')))));
        // Accepted inputs join the corpus until it holds 400 entries; after that mutations draw
        // only from those.
        if (corpus.size() < 400)
            corpus.append(input);
    }
    qInfo("%d inputs in %lld ms", inputs, static_cast<long long>(timer.elapsed()));
    // The whole run, in wall-clock time, must finish within 60 seconds scaled by TimeFactor.
    QVERIFY(timer.elapsed() < 60000 * TimeFactor());
}

QTEST_APPLESS_MAIN(TestHtmlClean)
#include "tst_htmlclean.moc"
