// ContentsEdit: paste and drop. Images go to the owner, text goes in as plain text, and HTML
// only in rich mode, cleaned (widgets/PastedHtml). Nothing pasted ever reaches QTextEdit's own
// insertion, which would take HTML as it comes.

#include "widgets/ContentsEdit.h"

#include "app/CommonUtilPixmap.h"
#include "base/Log.h"
#include "widgets/PastedHtml.h"

#include <QtCore/QList>
#include <QtCore/QMimeData>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QUrl>
#include <QtCore/QVariant>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QTextBlockFormat>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtGui/QTextDocumentFragment>
#include <QtGui/QTextLength>
#include <QtGui/QTextTable>
#include <QtWidgets/QAction>
#include <QtWidgets/QMenu>

namespace {

// What a paste needs of the data, read before any menu runs: the clipboard may replace (and
// delete) its data while the menu is open.
struct PastedData
{
    QString text;  // null when the data has no text
    QString html;
    // Kept as the variant imageData returns; it is converted to an image only if no clipboard
    // pixmap is found.
    QVariant image;
    bool fromClipboard = false;
};

}  // namespace

// The outputs are left as they are when data is null, so callers must set them first. An image
// counts only while the editor accepts images.
void ContentsEdit::ExistClipboardData(const QMimeData* data, bool& hasText, bool& hasImage,
                                      bool& hasHtml, bool& hasUrls) const
{
    if (!data)
        return;
    hasText = data->hasText();
    hasImage = acceptImage_ && data->hasImage();
    hasHtml = data->hasHtml();
    hasUrls = data->hasUrls();
    if (hasImage && hasText && hasUrls) {
        // A file copied in the file manager is offered as a picture, not as its path.
        const QList<QUrl> urls = data->urls();
        if (!urls.isEmpty() && urls.first().isLocalFile())
            hasText = false;
    }
    WriteLog(2, "ContentsEdit::ExistClipboardData", "hasText[%d], hasImage[%d], hasHtml[%d], hasUrls[%d]",
             hasText ? 1 : 0, hasImage ? 1 : 0, hasHtml ? 1 : 0, hasUrls ? 1 : 0);
}

// Data that carries only URLs is accepted too, so insertFromMimeData decides what a drop of URLs
// becomes.
bool ContentsEdit::canInsertFromMimeData(const QMimeData* source) const
{
    return (source && source->hasUrls()) || QTextEdit::canInsertFromMimeData(source);
}

void ContentsEdit::insertFromMimeData(const QMimeData* source)
{
    if (!source)
        return;
    bool hasText = false;
    bool hasImage = false;
    bool hasHtml = false;
    bool hasUrls = false;
    ExistClipboardData(source, hasText, hasImage, hasHtml, hasUrls);
    PastedData data;
    // A pointer comparison: a drag, or clipboard data replaced since, gives false, and then the
    // clipboard pixmap helper is not tried.
    data.fromClipboard = source == QGuiApplication::clipboard()->mimeData();
    // Read on the source's own text test rather than hasText, so text is still kept for the
    // fallback when a local file cleared hasText.
    if (source->hasText())
        data.text = source->text();
    if (hasHtml)
        data.html = source->html();
    if (hasImage)
        data.image = source->imageData();
    // Nothing below may read the source, because the menu's event loop can let the clipboard
    // delete it.
    source = nullptr;

    bool wantImage = hasImage;
    bool wantText = hasText;
    if (!ignoreTextScale_ && hasImage && hasText) {
        QPointer<ContentsEdit> self(this);
        auto* menu = new QMenu(this);
        QAction* imageAction = menu->addAction(tr("Image paste"));
        QAction* textAction = menu->addAction(tr("Text paste"));
        menu->setActiveAction(imageAction);
        const QRect caret = cursorRect();
        const QPoint centre((caret.left() + caret.right()) / 2, (caret.top() + caret.bottom()) / 2);
        QAction* chosen = menu->exec(viewport()->mapToGlobal(centre));
        // exec runs an event loop in which the editor can be destroyed; the menu is its child and
        // goes with it.
        if (!self)
            return;
        delete menu;
        // A menu closed without a choice pastes nothing.
        if (!chosen)
            return;
        if (chosen == textAction)
            wantImage = false;
        else
            wantText = false;
    }

    pastedBlock_ = textCursor().blockNumber();
    // The menu never runs here, so HTML takes precedence over both image and text.
    if (ignoreTextScale_ && hasHtml) {
        bool parsed = false;
        const QString cleaned = CleanPastedHtml(data.html, &parsed);
        if (!parsed) {
            InsertPlainPaste(data.text);  // what cannot be cleaned goes in as plain text
            return;
        }
        QTextCursor c = textCursor();
        // insertHtml replaces the selection, so the pasted range runs from the selection's lower
        // end to where the caret ends up.
        const int start = qMin(c.anchor(), c.position());
        insertHtml(cleaned);
        NormalizePastedRange(start, textCursor().position());
        return;
    }
    // The clipboard pixmap is tried first, then the stored image data. If both are null, control
    // falls through to the text fallback below.
    if (wantImage) {
        QPixmap pixmap = data.fromClipboard ? CommonUtil::GetClipboardPixmap(window()) : QPixmap();
        if (pixmap.isNull())
            pixmap = QPixmap::fromImage(qvariant_cast<QImage>(data.image));
        if (!pixmap.isNull()) {
            emit sig_AttachImage(pixmap);
            return;
        }
    } else if (wantText) {
        InsertPlainPaste(data.text);
        return;
    }
    // Text comes first; HTML is used only when there is no text, and it goes in as the plain text
    // of its cleaned fragment.
    if (!data.text.isNull()) {
        InsertPlainPaste(data.text);
    } else if (hasHtml) {
        bool parsed = false;
        const QString cleaned = CleanPastedHtml(data.html, &parsed);
        if (parsed)
            InsertPlainPaste(QTextDocumentFragment::fromHtml(cleaned, document()).toPlainText());
    }
}

void ContentsEdit::InsertPlainPaste(QString text)
{
    if (text.isEmpty())
        return;
    // Picture placeholders become spaces. In single-line mode simplified() trims the text and
    // folds each run of whitespace to one space: " a\n\n b " becomes "a b".
    text.replace(QChar(QChar::ObjectReplacementCharacter), QLatin1Char(' '));
    if (singleLine_)
        text = text.simplified();
    insertPlainText(text);
}

// Runs in one edit block, so the whole clean-up is a single undo step.
void ContentsEdit::NormalizePastedRange(int from, int to)
{
    QTextCursor c(document());
    c.beginEditBlock();
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    QTextBlockFormat left;
    left.setAlignment(Qt::AlignLeft);
    c.setBlockFormat(left);
    QSet<QTextTable*> seen;
    QTextCursor walk(document());
    // Each position in the range is probed, and each table is reformatted only once. A table that
    // starts exactly at `to` is left alone.
    for (int p = from; p < to; ++p) {
        walk.setPosition(p);
        QTextTable* table = walk.currentTable();
        if (!table || seen.contains(table))
            continue;
        seen.insert(table);
        QTextTableFormat format = table->format();
        format.setCellSpacing(0);
        format.setBorder(1);
        format.setWidth(QTextLength(QTextLength::VariableLength, 0));
        format.clearColumnWidthConstraints();
        table->setFormat(format);
    }
    c.endEditBlock();
}
