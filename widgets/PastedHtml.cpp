#include "widgets/PastedHtml.h"

#include "app/CommonUtilText.h"

#include <QtCore/QByteArray>
#include <QtCore/QChar>

#include <libxml/HTMLparser.h>
#include <libxml/HTMLtree.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlIO.h>

#include <memory>
#include <vector>

const QString HTML_ALLOWED_TAGS = QStringLiteral(
    "a|b|br|font|h[1-6]|p|s|span|strike|strong|style|table|tbody|td|tfoot|th|thead|tr|u|div");
const QStringList HTML_ALLOWED_ATTRIBUTES = {
    QStringLiteral("bgcolor"), QStringLiteral("border"),  QStringLiteral("cellspacing"),
    QStringLiteral("class"),   QStringLiteral("colspan"), QStringLiteral("href"),
    QStringLiteral("rowspan"), QStringLiteral("style")};
const QStringList HTML_ALLOWED_STYLES = {
    QStringLiteral("background-color"), QStringLiteral("color"),
    QStringLiteral("font-size"),        QStringLiteral("font-weight"),
    QStringLiteral("text-decoration"),  QStringLiteral("-qt-paragraph-type:empty")};

namespace {

const QChar lessThan(QLatin1Char('<'));
const QChar greaterThan(QLatin1Char('>'));

const QStringList& AllowedTagAlternatives()
{
    static const QStringList alternatives = HTML_ALLOWED_TAGS.split(QLatin1Char('|'));
    return alternatives;
}

// A word character as the pattern's "\b" sees it.
bool IsWordChar(QChar c)
{
    return c.isLetterOrNumber() || c.isMark() || c == QLatin1Char('_');
}

// Length of the alternative (letters and "[x-y]" classes) matched at `at` without letter case;
// -1 when it does not match.
int MatchAlternative(const QString& text, int at, const QString& alternative)
{
    int k = at;
    for (int j = 0; j < alternative.size(); ++k) {
        if (k >= text.size())
            return -1;
        const QChar c = text.at(k).toLower();
        if (alternative.at(j) == QLatin1Char('[') && j + 4 < alternative.size()) {
            if (c < alternative.at(j + 1) || c > alternative.at(j + 3))
                return -1;
            j += 5;
        } else {
            if (c != alternative.at(j))
                return -1;
            ++j;
        }
    }
    return k - at;
}

// First index of `needle` (lower case) in `text` from `from`, letters compared in lower case.
int IndexOfLowered(const QString& text, const QString& needle, int from)
{
    const int last = text.size() - needle.size();
    for (int i = qMax(from, 0); i <= last; ++i) {
        int j = 0;
        while (j < needle.size() && text.at(i + j).toLower() == needle.at(j))
            ++j;
        if (j == needle.size())
            return i;
    }
    return -1;
}

// The elements whose attributes are held to HTML_ALLOWED_ATTRIBUTES alone; on the other kept
// elements their presentational attributes stay as well.
bool IsStrictElement(const QString& element)
{
    static const QStringList strict = {
        QStringLiteral("h1"), QStringLiteral("h2"),    QStringLiteral("h3"),   QStringLiteral("h4"),
        QStringLiteral("h5"), QStringLiteral("h6"),    QStringLiteral("p"),    QStringLiteral("td"),
        QStringLiteral("th"), QStringLiteral("tr"),    QStringLiteral("table"), QStringLiteral("span"),
        QStringLiteral("b"),  QStringLiteral("div")};
    return strict.contains(element);
}

bool IsPresentational(const QString& element, const QString& attribute)
{
    if (element == QLatin1String("font"))
        return attribute == QLatin1String("color") || attribute == QLatin1String("size") ||
               attribute == QLatin1String("face");
    if (element == QLatin1String("a"))
        return attribute == QLatin1String("name") || attribute == QLatin1String("target") ||
               attribute == QLatin1String("title");
    return false;
}

// Style text as it will be written: libxml2's writer leaves out characters that XML cannot
// hold, so whatever a check reads must already be without them ("ur\x01l(" is written "url(").
QString PrintableOnly(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c.isPrint() || c == QLatin1Char(' '))
            out += c;
    }
    return out;
}

// True when written style text could load something, run something or hide markup: checked
// without letter case, white space or comments, so that nothing hidden inside a word counts, and
// without letter case and white space with the comments kept, so that no such word stays inside
// a comment either (a reader that ends the comment elsewhere would see it). A comment that is
// never closed hides nothing: CSS readers differ on it, so what follows is read.
bool IsUnsafeStyleText(const QString& written)
{
    QString folded;
    QString whole;
    folded.reserve(written.size());
    whole.reserve(written.size());
    for (const QChar c : written) {
        if (!c.isSpace())
            whole += c.toLower();
    }
    int commentEnd = -2;  // the first "*/" after the comment looked at; kept while it lies ahead
    for (int i = 0; i < written.size(); ++i) {
        if (written.at(i) == QLatin1Char('/') && i + 1 < written.size() && written.at(i + 1) == QLatin1Char('*')) {
            if (commentEnd != -1 && commentEnd < i + 2)
                commentEnd = written.indexOf(QLatin1String("*/"), i + 2);
            if (commentEnd >= 0) {
                i = commentEnd + 1;
                continue;
            }
        }
        if (!written.at(i).isSpace())
            folded += written.at(i).toLower();
    }
    static const QStringList forbidden = {QStringLiteral("url("), QStringLiteral("image"),
                                          QStringLiteral("expression"), QStringLiteral("@import"),
                                          QStringLiteral("\\")};
    return CommonUtil::ContainsAnyOf(folded, forbidden) || CommonUtil::ContainsAnyOf(whole, forbidden) ||
           written.contains(QLatin1Char('\\'));
}

// A style sheet that could load something or hide markup from the HTML reader goes whole.
bool IsSafeStyleSheet(const QString& css)
{
    return !css.contains(lessThan) && css == PrintableOnly(css) && !IsUnsafeStyleText(css);
}

// A style element holding anything but its text (a reader that saw elements in it would read
// it differently the next time) goes whole, like an unsafe one.
bool HoldsOnlyText(xmlNode* element)
{
    for (xmlNode* child = element->children; child; child = child->next) {
        if (child->type != XML_TEXT_NODE && child->type != XML_CDATA_SECTION_NODE)
            return false;
    }
    return true;
}

QString FromXml(const xmlChar* text)
{
    return text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QString();
}

QString NodeText(xmlNode* node)
{
    xmlChar* content = xmlNodeGetContent(node);
    const QString text = FromXml(content);
    xmlFree(content);
    return text;
}

struct DocumentFree
{
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};
struct ContextFree
{
    void operator()(htmlParserCtxt* context) const { htmlFreeParserCtxt(context); }
};
struct OutputClose
{
    void operator()(xmlOutputBuffer* output) const { xmlOutputBufferClose(output); }
};

// The next node of a pre-order walk that does not enter `node`'s children.
xmlNode* NextOutside(xmlNode* node)
{
    while (node) {
        if (node->next)
            return node->next;
        node = node->parent;
        if (node && node->type == XML_DOCUMENT_NODE)
            return nullptr;
        if (node && node->type == XML_HTML_DOCUMENT_NODE)
            return nullptr;
    }
    return nullptr;
}

// Moves the children of `node` in front of it, in order, so that removing it keeps its text.
void MoveChildrenBefore(xmlNode* node)
{
    xmlNode* first = node->children;
    xmlNode* last = node->last;
    if (!first)
        return;
    for (xmlNode* child = first; child; child = child->next)
        child->parent = node->parent;
    first->prev = node->prev;
    if (node->prev)
        node->prev->next = first;
    else if (node->parent)
        node->parent->children = first;
    last->next = node;
    node->prev = last;
    node->children = nullptr;
    node->last = nullptr;
}

void Remove(xmlNode* node)
{
    xmlUnlinkNode(node);
    xmlFreeNode(node);
}

void FilterAttributes(xmlNode* element, const QString& name)
{
    xmlAttr* attribute = element->properties;
    while (attribute) {
        xmlAttr* next = attribute->next;
        const QString attributeName = FromXml(attribute->name).toLower();
        bool keep = IsAllowedAttribute(name, attributeName);
        if (keep && attributeName == QLatin1String("href")) {
            keep = IsAllowedHref(NodeText(reinterpret_cast<xmlNode*>(attribute)));
        } else if (keep && attributeName == QLatin1String("style")) {
            const QByteArray filtered =
                FilterStyleValue(NodeText(reinterpret_cast<xmlNode*>(attribute))).toUtf8();
            xmlSetProp(element, attribute->name, reinterpret_cast<const xmlChar*>(filtered.constData()));
        }
        if (!keep)
            xmlRemoveProp(attribute);
        attribute = next;
    }
}

// Visits every node once, without recursion: unknown elements give way to their content,
// comments, declarations and instructions go, kept elements have their attributes filtered.
void FilterTree(xmlDoc* document)
{
    xmlNode* node = document->children;
    while (node) {
        if (node->type == XML_TEXT_NODE) {
            node = NextOutside(node);
            continue;
        }
        if (node->type == XML_CDATA_SECTION_NODE) {
            // Raw content is written back unescaped: it stays raw only inside a style element.
            // Elsewhere (a script element the first pass let through, say) it becomes text.
            xmlNode* parent = node->parent;
            const bool inStyle = parent && parent->type == XML_ELEMENT_NODE &&
                                 FromXml(parent->name).toLower() == QLatin1String("style");
            if (!inStyle) {
                xmlNode* text = xmlNewDocText(document, node->content);
                xmlReplaceNode(node, text);
                xmlFreeNode(node);
                node = text;
            }
            node = NextOutside(node);
            continue;
        }
        if (node->type != XML_ELEMENT_NODE) {
            xmlNode* next = NextOutside(node);
            Remove(node);
            node = next;
            continue;
        }
        const QString name = FromXml(node->name).toLower();
        const bool wrapper = name == QLatin1String("html") || name == QLatin1String("head") ||
                             name == QLatin1String("body");
        if (!wrapper && !IsAllowedElement(name)) {
            xmlNode* before = node->prev;
            xmlNode* parent = node->parent;
            MoveChildrenBefore(node);
            xmlNode* first = before ? before->next : (parent ? parent->children : nullptr);
            xmlNode* next = first != node ? first : NextOutside(node);
            Remove(node);
            node = next;
            continue;
        }
        if (name == QLatin1String("style") && (!HoldsOnlyText(node) || !IsSafeStyleSheet(NodeText(node)))) {
            xmlNode* next = NextOutside(node);
            Remove(node);
            node = next;
            continue;
        }
        if (wrapper) {
            while (node->properties)
                xmlRemoveProp(node->properties);
        } else {
            FilterAttributes(node, name);
        }
        node = node->children ? node->children : NextOutside(node);
    }
}

bool IsWrapper(xmlNode* node)
{
    const QString name = node->type == XML_ELEMENT_NODE ? FromXml(node->name) : QString();
    return name == QLatin1String("html") || name == QLatin1String("head") || name == QLatin1String("body");
}

// The nodes written for the document, in order: its content without the html, head and body
// wrappers. `visit` returns false to stop.
template <typename Visit>
void ForEachWritten(xmlDoc* document, Visit&& visit)
{
    std::vector<xmlNode*> pending;
    for (xmlNode* node = document->last; node; node = node->prev)
        pending.push_back(node);
    while (!pending.empty()) {
        xmlNode* node = pending.back();
        pending.pop_back();
        if (IsWrapper(node)) {
            for (xmlNode* child = node->last; child; child = child->prev)
                pending.push_back(child);
            continue;
        }
        if (!visit(node))
            return;
    }
}

// Writes the content of the document without its html, head and body wrappers.
QString Serialize(xmlDoc* document)
{
    std::unique_ptr<xmlOutputBuffer, OutputClose> output(xmlAllocOutputBuffer(nullptr));
    if (!output)
        return QString();
    ForEachWritten(document, [&](xmlNode* node) {
        htmlNodeDumpFormatOutput(output.get(), document, node, "UTF-8", 0);
        return true;
    });
    xmlOutputBufferFlush(output.get());
    const xmlChar* content = xmlOutputBufferGetContent(output.get());
    return QString::fromUtf8(reinterpret_cast<const char*>(content),
                             static_cast<int>(xmlOutputBufferGetSize(output.get())));
}

// The document parsed from `bytes`, filtered; null when the parse failed or stopped early
// (nesting too deep, memory), which would lose the rest of the text.
xmlDoc* ParseFiltered(const QByteArray& bytes)
{
    std::unique_ptr<htmlParserCtxt, ContextFree> context(htmlNewParserCtxt());
    if (!context)
        return nullptr;
    std::unique_ptr<xmlDoc, DocumentFree> document(
        htmlCtxtReadMemory(context.get(), bytes.constData(), bytes.size(), nullptr, "UTF-8",
                           HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING));
    if (!document || context->disableSAX)
        return nullptr;
    FilterTree(document.get());
    return document.release();
}

}  // namespace

QString RemoveHtmlBlocks(const QString& html, const QString& start, const QString& end)
{
    const QString opening = start.toLower();
    const QString closing = end.toLower();
    QString out;
    int kept = 0;
    for (;;) {
        const int from = IndexOfLowered(html, opening, kept);
        if (from < 0)
            break;
        const int to = IndexOfLowered(html, closing, from);
        if (to < 0)
            break;
        out += html.midRef(kept, from - kept);
        kept = to + closing.size();
    }
    if (kept == 0)
        return html;
    out += html.midRef(kept);
    return out;
}

bool StartsWithAllowedTag(const QString& html, int at)
{
    int k = at;
    while (k < html.size() && html.at(k).isSpace())
        ++k;
    if (k < html.size() && html.at(k) == QLatin1Char('/'))
        ++k;
    for (const QString& alternative : AllowedTagAlternatives()) {
        const int length = MatchAlternative(html, k, alternative);
        if (length < 0)
            continue;
        const int after = k + length;
        if (after == html.size() || !IsWordChar(html.at(after)))
            return true;
    }
    return false;
}

QString RemoveDisallowedTags(const QString& html)
{
    const int size = html.size();
    QString out;
    out.reserve(size);
    int close = -1;  // the first ">" after the current "<", found once and reused
    int i = 0;
    while (i < size) {
        if (html.at(i) == lessThan) {
            if (close <= i) {
                close = html.indexOf(greaterThan, i + 1);
                if (close < 0)
                    close = size;  // no ">" anywhere after: nothing more can match
            }
            if (close < size && close > i + 1 && !StartsWithAllowedTag(html, i + 1)) {
                i = close + 1;
                continue;
            }
        }
        out += html.at(i);
        ++i;
    }
    return out;
}

QString StripPastedHtml(const QString& html)
{
    QString text = RemoveHtmlBlocks(html, QStringLiteral("<xml>"), QStringLiteral("</xml>"));
    text = RemoveHtmlBlocks(text, QStringLiteral("<title>"), QStringLiteral("</title>"));
    text = RemoveHtmlBlocks(text, QStringLiteral("<script"), QStringLiteral("</script>"));
    return RemoveDisallowedTags(text);
}

QString FilterStyleValue(const QString& style)
{
    QString out;
    const QStringList pieces = style.split(QLatin1Char(';'));
    for (const QString& read : pieces) {
        // Decided on the text that will be written, not on what the reader saw.
        const QString piece = PrintableOnly(read);
        if (!CommonUtil::ContainsAnyOf(piece, HTML_ALLOWED_STYLES) || IsUnsafeStyleText(piece))
            continue;
        out += piece + QLatin1Char(';');
    }
    return out;
}

bool IsAllowedElement(const QString& element)
{
    for (const QString& alternative : AllowedTagAlternatives()) {
        if (MatchAlternative(element, 0, alternative) == element.size())
            return true;
    }
    return false;
}

bool IsAllowedAttribute(const QString& element, const QString& attribute)
{
    if (HTML_ALLOWED_ATTRIBUTES.contains(attribute, Qt::CaseInsensitive))
        return true;
    return !IsStrictElement(element) && IsPresentational(element, attribute);
}

bool IsAllowedHref(const QString& href)
{
    const QString value = href.trimmed();
    return value.startsWith(QLatin1String("http:"), Qt::CaseInsensitive) ||
           value.startsWith(QLatin1String("https:"), Qt::CaseInsensitive) ||
           value.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive);
}

QString CleanPastedHtmlStyles(const QString& html, bool* parsed)
{
    static const bool initialised = [] {
        xmlInitParser();
        return true;
    }();
    Q_UNUSED(initialised);
    if (parsed)
        *parsed = false;

    QByteArray bytes = html.toUtf8();
    bytes.replace(QByteArray(1, '\0'), QByteArray());
    // The filtered tree can be one that the parser never builds from its written text: an element
    // that gave way leaves its text first, or its table inside a paragraph, and a prefixed name
    // ("b:table") is read as a table where the parser does not end the paragraph for it. Read
    // again, such text comes back different. So the written text is read again until it comes
    // back as itself: what one round gives, the next round gives back unchanged.
    const int kMaxReadings = 4;
    for (int reading = 0; reading < kMaxReadings; ++reading) {
        if (bytes.trimmed().isEmpty()) {
            if (parsed)
                *parsed = true;
            return QString();
        }
        const std::unique_ptr<xmlDoc, DocumentFree> document(ParseFiltered(bytes));
        if (!document)
            return QString();
        const QString written = Serialize(document.get());
        QByteArray writtenBytes = written.toUtf8();
        if (writtenBytes == bytes) {
            if (parsed)
                *parsed = true;
            return written;
        }
        bytes = std::move(writtenBytes);
    }
    return QString();
}

QString CleanPastedHtml(const QString& html, bool* parsed)
{
    // Each pass can uncover what the one before let through ("<s<x>cript>" loses its "<x>"), so
    // the passes repeat until the text no longer changes: what is inserted cleans to itself.
    const int kMaxPasses = 6;
    QString current = html;
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        bool ok = false;
        const QString next = CleanPastedHtmlStyles(StripPastedHtml(current), &ok);
        if (!ok)
            break;
        if (pass > 0 && next == current) {
            if (parsed)
                *parsed = true;
            return next;
        }
        current = next;
    }
    if (parsed)
        *parsed = false;
    return QString();
}
