#pragma once

// Independent readers of the exported files: the tests never read an export with the code that
// wrote it. HTML goes through libxml2's HTML parser (no network); text files are decoded as strict
// UTF-8, where one bad byte fails the decoding.

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTextCodec>
#include <QtCore/QVector>

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <vector>

namespace ExportReaders {

struct Element
{
    QString name;
    QMap<QString, QString> attributes;
    QString text;  // the whole text below the element
};

struct Html
{
    bool parsed = false;
    QVector<Element> elements;  // document order
    QStringList paragraphs;     // the text of each "p", in order
    QString text;               // the paragraphs joined by "\n"

    QVector<Element> Named(const QString& name) const
    {
        QVector<Element> found;
        for (const Element& element : elements) {
            if (element.name == name)
                found.append(element);
        }
        return found;
    }
};

inline QString XmlText(const xmlChar* text)
{
    return text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QString();
}

inline Html ReadHtml(const QByteArray& bytes)
{
    Html html;
    xmlDoc* document = htmlReadMemory(bytes.constData(), bytes.size(), nullptr, "UTF-8",
                                      HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING);
    if (!document)
        return html;
    html.parsed = true;
    // Depth first, in document order.
    std::vector<xmlNode*> pending;
    for (xmlNode* node = xmlDocGetRootElement(document); node; node = nullptr)
        pending.push_back(node);
    while (!pending.empty()) {
        xmlNode* node = pending.back();
        pending.pop_back();
        std::vector<xmlNode*> children;
        for (xmlNode* child = node->children; child; child = child->next)
            children.push_back(child);
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            pending.push_back(*it);
        if (node->type != XML_ELEMENT_NODE)
            continue;
        Element element;
        element.name = XmlText(node->name);
        for (xmlAttr* attribute = node->properties; attribute; attribute = attribute->next) {
            xmlChar* value = xmlNodeGetContent(reinterpret_cast<xmlNode*>(attribute));
            element.attributes.insert(XmlText(attribute->name), XmlText(value));
            xmlFree(value);
        }
        xmlChar* text = xmlNodeGetContent(node);
        element.text = XmlText(text);
        xmlFree(text);
        if (element.name == QLatin1String("p"))
            html.paragraphs << element.text;
        html.elements.append(element);
    }
    xmlFreeDoc(document);
    html.text = html.paragraphs.join(QLatin1Char('\n'));
    return html;
}

inline QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The lines of a UTF-8 text file without byte-order mark; false when a byte is not UTF-8.
inline bool ReadTextLines(const QString& path, QStringList* lines, bool* hasBom = nullptr)
{
    const QByteArray bytes = ReadBytes(path);
    if (hasBom)
        *hasBom = bytes.startsWith("\xEF\xBB\xBF");
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    const QString text = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    if (state.invalidChars != 0 || state.remainingChars != 0)
        return false;
    *lines = text.split(QLatin1Char('\n'));
    if (!lines->isEmpty() && lines->last().isEmpty())
        lines->removeLast();
    return true;
}

}  // namespace ExportReaders
