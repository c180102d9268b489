// ContentsEdit: loading a stored body and taking the finished body out (plain text or HTML).

#include "widgets/ContentsEdit.h"

#include "app/CommonUtilEmoji.h"
#include "app/CommonUtilMarkup.h"
#include "app/FontHelper.h"

#include <QtCore/QByteArray>
#include <QtGui/QBrush>
#include <QtGui/QColor>
#include <QtGui/QTextCursor>
#include <QtGui/QTextBlock>
#include <QtGui/QTextDocument>
#include <QtGui/QTextFormat>
#include <QtGui/QTextTable>

namespace {

const int kContentsEmojiSize = 18;

// Walks a document one character at a time inside one edit block, skipping steps that span table
// cells; `visit` gets a cursor that selects the character and may replace it.
template <typename Visit>
void ForEachCharacter(QTextDocument* document, Visit visit)
{
    QTextCursor c(document);
    c.beginEditBlock();
    for (int p = 0; p < document->characterCount() - 1; ++p) {
        c.setPosition(p);
        c.setPosition(p + 1, QTextCursor::KeepAnchor);
        if (!c.hasComplexSelection())
            visit(c);
    }
    c.endEditBlock();
}

// Turns every named picture (emoji) back into its name. Pictures without a name stay. Only the
// object characters of the document's text are visited (last first, so that a longer name leaves
// the positions before it alone).
void ImagesToNames(QTextDocument* document)
{
    const QString raw = document->toRawText();
    QVector<int> objects;
    for (int i = 0; i < raw.size(); ++i) {
        if (raw.at(i) >= QChar(QChar::ObjectReplacementCharacter))
            objects.append(i);
    }
    if (objects.isEmpty())
        return;
    QTextCursor c(document);
    c.beginEditBlock();
    for (int k = objects.size() - 1; k >= 0; --k) {
        c.setPosition(objects.at(k));
        c.setPosition(objects.at(k) + 1, QTextCursor::KeepAnchor);
        if (c.hasComplexSelection())
            continue;
        const QTextCharFormat format = c.charFormat();
        const QString name = format.isImageFormat() ? format.toImageFormat().name() : QString();
        if (name.isEmpty())
            continue;
        c.removeSelectedText();
        c.insertText(name);
    }
    c.endEditBlock();
}

// One paragraph with line breaks and hard spaces, so that the HTML writer keeps runs of spaces.
void PrepareHtmlExport(QTextDocument* document)
{
    ForEachCharacter(document, [](QTextCursor& c) {
        const QString selected = c.selectedText();
        if (selected == QLatin1String(" "))
            c.insertText(QString(QChar(QChar::Nbsp)));
        else if (selected == QString(QChar(QChar::ParagraphSeparator)))
            c.insertText(QString(QChar(QChar::LineSeparator)));
    });
}

// Looked through in place: a trimmed copy of a large body would cost its whole size in fresh
// memory for a yes or no.
QString EmptyWhenBlank(const QString& text)
{
    for (const QChar ch : text) {
        if (!ch.isSpace())
            return text;
    }
    return QString();
}

int WeightOrNormal(int weight)
{
    return weight == 0 ? 50 : weight;
}

}  // namespace

void ContentsEdit::ReadMarkers(const QVector<quint64>& mentionIds)
{
    if (tagTypes_ == 0)
        return;
    QVector<TagRange> ranges;
    CommonUtil::ParseMarkupInDocument(document(), mentionIds, ranges);
    for (const TagRange& range : ranges) {
        QTextCursor c(document());
        c.setPosition(range.start);
        c.setPosition(range.end, QTextCursor::KeepAnchor);
        ApplyTagFormat(c, range.kind, range.text, range.id);
    }
}

void ContentsEdit::AfterLoading()
{
    // The caret may stand right after a tag that was just read: typing there must not extend it.
    if (IsTagBeforeCaret() && !textCursor().hasSelection())
        setCurrentCharFormat(defaultFormat_);
    ClearUndoRedo();
    Unmute(true);
}

void ContentsEdit::SetPlainContents(const QString& text, const QVector<quint64>& mentionIds, bool clear)
{
    Mute(true);
    if (clear)
        QTextEdit::clear();
    insertPlainText(text);
    CommonUtil::ReplaceEmojiWithImages(document(), kContentsEmojiSize, kContentsEmojiSize);
    ReadMarkers(mentionIds);
    AfterLoading();
}

void ContentsEdit::SetHtmlContents(const QString& html, const QVector<quint64>& mentionIds, bool replace)
{
    if (html.isEmpty())
        return;
    Mute(true);
    if (replace)
        setHtml(html);
    else
        insertHtml(html);
    CommonUtil::ReplaceEmojiWithImages(document(), kContentsEmojiSize, kContentsEmojiSize);
    ReadMarkers(mentionIds);
    AfterLoading();
}

QTextDocument* ContentsEdit::CloneForExport()
{
    // The visible document is never touched by an export: undo history and caret stay.
    delete exportDocument_;
    exportDocument_ = document()->clone(this);
    exportDocument_->setDocumentMargin(document()->documentMargin());
    return exportDocument_;
}

QString ContentsEdit::GetContents(bool& html, QVector<TagRange>& ranges)
{
    QTextDocument* clone = CloneForExport();
    ImagesToNames(clone);
    bool formatted = false;
    if (tagTypes_ != 0)
        ConvertTagsToMarkup(clone, ranges, formatted);
    QString text;
    if (tagTypes_ != 0 && formatted) {
        html = true;
        PrepareHtmlExport(clone);
        text = clone->toHtml(QByteArray());
    } else {
        html = false;
        text = clone->toPlainText();
    }
    return EmptyWhenBlank(text);
}

QString ContentsEdit::GetPlainContents(QVector<TagRange>& ranges)
{
    QTextDocument* clone = CloneForExport();
    ImagesToNames(clone);
    if (tagTypes_ != 0) {
        bool formatted = false;
        ConvertTagsToMarkup(clone, ranges, formatted);
    }
    return EmptyWhenBlank(clone->toPlainText());
}

void ContentsEdit::ConvertTagsToMarkup(QTextDocument* document, QVector<TagRange>& ranges,
                                       bool& formatted) const
{
    ranges.clear();
    QTextCursor c(document);
    c.beginEditBlock();
    // Without tables no selection is complex, and a run of text without a tag is judged by its
    // first visible character: the run is skipped whole instead of a cursor per character.
    const bool noTables = document->rootFrame()->childFrames().isEmpty();
    const auto skipUntaggedRun = [&](int at, int& runEnd) {
        const QTextBlock block = document->findBlock(at);
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || !fragment.contains(at))
                continue;
            if (fragment.charFormat().property(TagSerialProperty).toUInt() != 0)
                return false;
            runEnd = fragment.position() + fragment.length();
            if (!formatted) {
                const QString text = fragment.text();
                for (int i = at - fragment.position(); i < text.size(); ++i) {
                    if (text.at(i).isSpace())
                        continue;
                    QTextCursor probe(document);
                    probe.setPosition(fragment.position() + i);
                    probe.setPosition(fragment.position() + i + 1, QTextCursor::KeepAnchor);
                    formatted = !IsDefaultFormat(probe);
                    break;
                }
            }
            return true;
        }
        return false;
    };
    int p = 0;
    while (p < document->characterCount() - 1) {
        int runEnd = 0;
        if (noTables && skipUntaggedRun(p, runEnd)) {
            p = runEnd;
            continue;
        }
        c.setPosition(p);
        c.setPosition(p + 1, QTextCursor::KeepAnchor);
        if (c.isNull())
            break;
        if (c.hasComplexSelection()) {
            formatted = true;
            ++p;
            continue;
        }
        if (c.selectedText().trimmed().isEmpty()) {
            ++p;
            continue;
        }
        if (TagSerialAt(c) == 0) {
            if (!formatted && !IsDefaultFormat(c))
                formatted = true;
            ++p;
            continue;
        }
        const int kind = TagKindAt(c);
        const QString shown = TagTextAt(c);
        const quint64 id = TagIdAt(c);
        const int end = qMin(p + shown.size(), document->characterCount() - 1);
        c.setPosition(p);
        c.setPosition(end, QTextCursor::KeepAnchor);
        if (shown.isEmpty() || c.selectedText() != shown) {
            ++p;  // edited since it was chosen: ordinary text, and nobody is told of it
            continue;
        }
        c.removeSelectedText();
        QString marker;
        if (kind == 1 || kind == 2)
            marker = QStringLiteral("@{") + QString::number(id) + QLatin1Char(',') + shown + QLatin1Char('}');
        else if (kind == 3)
            marker = QStringLiteral("#{") + QString::number(id) + QLatin1Char('}');
        if (!marker.isEmpty()) {
            c.insertText(marker, QTextCharFormat());
            TagRange range;
            range.kind = kind;
            range.start = p;
            range.end = p + shown.size();
            range.text = shown;
            range.id = id;
            ranges.append(range);
        }
        p += marker.size();
    }
    c.endEditBlock();
}

bool ContentsEdit::IsDefaultFormat(const QTextCursor& cursor) const
{
    if (cursor.currentTable())
        return false;
    const QTextCharFormat format = cursor.charFormat();
    int size = static_cast<int>(format.fontPointSize());
    if (size == 0)
        size = FontHelper::ScaledSize(DefaultContentFontSize, !ignoreTextScale_);
    const QColor color = format.foreground().color();
    const QColor defaultColor = defaultFormat_.foreground().color();
    return size == static_cast<int>(defaultFormat_.fontPointSize()) && color.red() == defaultColor.red() &&
           color.green() == defaultColor.green() && color.blue() == defaultColor.blue() &&
           WeightOrNormal(format.fontWeight()) == WeightOrNormal(defaultFormat_.fontWeight()) &&
           format.fontUnderline() == defaultFormat_.fontUnderline() &&
           format.fontStrikeOut() == defaultFormat_.fontStrikeOut();
}
