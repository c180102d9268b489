/*
 * A rich-text editor that turns "@" and "#" typed in the text into tags chosen from two popup
 * pickers. Each text change runs OnEditTextChanged, which enforces the length limit, strips tags
 * whose text was edited, finds a trigger sign behind the caret and feeds the typed search to the
 * matching picker. A chosen item replaces the trigger and search with tag text whose character
 * format carries kind, text, id and a serial. Mute and Unmute detach the two change handlers
 * around the editor's own edits.
 */
#include "widgets/ContentsEdit.h"

#include "app/CommonUtilEmoji.h"
#include "app/FontHelper.h"
#include "app/ResourceTextDocument.h"
#include "app/TextPatterns.h"
#include "widgets/ContentsDocument.h"
#include "widgets/KitStyle.h"
#include "widgets/TagPicker.h"

#include <QtCore/QEvent>
#include <QtCore/QRegExp>
#include <QtCore/QUrl>
#include <QtCore/QVariant>
#include <QtGui/QBrush>
#include <QtGui/QClipboard>
#include <QtGui/QColor>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QInputMethodEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QKeySequence>
#include <QtGui/QMouseEvent>
#include <QtGui/QTextBlock>
#include <QtGui/QTextDocument>
#include <QtGui/QTextFragment>
#include <QtWidgets/QAction>
#include <QtWidgets/QListWidgetItem>
#include <QtWidgets/QMenu>

namespace {

// Emoji pictures are produced at this size in both directions.
const int emojiSize = 18;

// Matches a standard menu text and gives its translated label plus an optional shortcut, where 0
// keeps the action's own.
struct MenuLabel
{
    const char* standard;
    const char* label;
    int shortcut;
};

// The standard entries of the text edit's menu, relabelled with the program's own texts.
const MenuLabel menuLabels[] = {
    {"&Undo", QT_TRANSLATE_NOOP("ContentsEdit", "&Undo"), Qt::CTRL + Qt::Key_Z},
    {"&Redo", QT_TRANSLATE_NOOP("ContentsEdit", "&Redo"), Qt::CTRL + Qt::Key_Y},
    {"Cu&t", QT_TRANSLATE_NOOP("ContentsEdit", "Cu&t"), Qt::CTRL + Qt::Key_X},
    {"&Copy", QT_TRANSLATE_NOOP("ContentsEdit", "&Copy"), Qt::CTRL + Qt::Key_C},
    {"&Paste", QT_TRANSLATE_NOOP("ContentsEdit", "&Paste"), Qt::CTRL + Qt::Key_V},
    {"Delete", QT_TRANSLATE_NOOP("ContentsEdit", "Delete"), 0},
    {"Select All", QT_TRANSLATE_NOOP("ContentsEdit", "Select All"), Qt::CTRL + Qt::Key_A},
};

// The picture of one emoji character as the shared replacement produces it, or a null image.
QImage EmojiImage(const QString& character)
{
    // A throwaway document lets the shared replacement run without touching the editor's text.
    ResourceTextDocument scratch;
    QTextCursor(&scratch).insertText(character);
    if (!CommonUtil::ReplaceEmojiWithImages(&scratch, emojiSize, emojiSize))
        return QImage();
    // Only the first block is scanned, which is all a single inserted character fills; the first
    // image fragment's name is looked up among the scratch document's resources.
    for (QTextBlock::iterator it = scratch.begin().begin(); !it.atEnd(); ++it) {
        const QTextCharFormat format = it.fragment().charFormat();
        if (format.isImageFormat()) {
            const QVariant image =
                scratch.resource(QTextDocument::ImageResource, QUrl(format.toImageFormat().name()));
            return qvariant_cast<QImage>(image);
        }
    }
    return QImage();
}

}  // namespace

ContentsEdit::ContentsEdit(QWidget* parent) : QTextEdit(parent)
{
    setDocument(new ContentsDocument(this));
    setAcceptDrops(false);

    // These two connections are what Mute and Unmute detach and restore.
    connect(this, &QTextEdit::textChanged, this, &ContentsEdit::OnEditTextChanged);
    connect(this, &QTextEdit::cursorPositionChanged, this, &ContentsEdit::OnEditCursorPositionChanged);

    // Create may return null; every later use of either picker checks for it.
    atTagWidget_ = TagPicker::Create(TagPicker::Kind::Mention, this);
    if (atTagWidget_) {
        atTagWidget_->hide();
        connect(atTagWidget_, &TagPicker::sig_SelectTagItem, this, &ContentsEdit::OnSelectAtTagItem);
        connect(atTagWidget_, &TagPicker::sig_FocusOut, this, &ContentsEdit::OnTagWidgetFocusOut);
    }
    shapTagWidget_ = TagPicker::Create(TagPicker::Kind::PostTag, this);
    if (shapTagWidget_) {
        shapTagWidget_->hide();
        connect(shapTagWidget_, &TagPicker::sig_SelectTagItem, this, &ContentsEdit::OnSelectShapTagItem);
        connect(shapTagWidget_, &TagPicker::sig_FocusOut, this, &ContentsEdit::OnTagWidgetFocusOut);
    }

    // The default format starts from the cursor's current one, forced to black and the scaled
    // content size; it is what ends every tag.
    defaultFormat_ = textCursor().charFormat();
    defaultFormat_.setForeground(QBrush(KitStyle::Black(), Qt::SolidPattern));
    defaultFormat_.setFontPointSize(FontHelper::ScaledSize(DefaultContentFontSize, true));
    setCurrentCharFormat(defaultFormat_);

    clearStyleAction_ = new QAction(tr("Clear Style"), this);
    attachCloudAction_ = new QAction(tr("Attach From Cloud"), this);
    connect(clearStyleAction_, &QAction::triggered, this, &ContentsEdit::OnClearStyle);
    connect(attachCloudAction_, &QAction::triggered, this, &ContentsEdit::OnAttachFromCloud);
}

ContentsEdit::~ContentsEdit()
{
    // The pickers may live under another window by now.
    for (TagPicker* picker : {atTagWidget_.data(), shapTagWidget_.data()}) {
        if (picker) {
            picker->close();
            delete picker;
        }
    }
}

void ContentsEdit::Mute(bool cursorToo)
{
    // Stops text-change handling, and cursor handling when asked, so that edits made by the editor
    // itself start no tag search or validation.
    disconnect(this, &QTextEdit::textChanged, this, &ContentsEdit::OnEditTextChanged);
    if (cursorToo)
        disconnect(this, &QTextEdit::cursorPositionChanged, this, &ContentsEdit::OnEditCursorPositionChanged);
}

void ContentsEdit::Unmute(bool cursorToo)
{
    // UniqueConnection keeps a second Unmute, or one without a Mute, from connecting a handler
    // twice.
    connect(this, &QTextEdit::textChanged, this, &ContentsEdit::OnEditTextChanged, Qt::UniqueConnection);
    if (cursorToo)
        connect(this, &QTextEdit::cursorPositionChanged, this, &ContentsEdit::OnEditCursorPositionChanged,
                Qt::UniqueConnection);
}

void ContentsEdit::SetIgnoreTextScale(bool ignore)
{
    ignoreTextScale_ = ignore;
    // The second argument is the opposite of the flag, so ignoring scale sizes the default text
    // without it.
    defaultFormat_.setFontPointSize(FontHelper::ScaledSize(DefaultContentFontSize, !ignore));
    setCurrentCharFormat(defaultFormat_);
}

void ContentsEdit::SetAcceptImage(bool accept)
{
    acceptImage_ = accept;
}

void ContentsEdit::SetTagWidgetParent(QWidget* parent)
{
    for (TagPicker* picker : {atTagWidget_.data(), shapTagWidget_.data()}) {
        if (picker)
            picker->setParent(parent);
    }
}

void ContentsEdit::SetTagListMode(int mode)
{
    for (TagPicker* picker : {atTagWidget_.data(), shapTagWidget_.data()}) {
        if (picker)
            picker->SetListMode(mode);
    }
}

bool ContentsEdit::HideTagWidgets()
{
    bool wasVisible = false;
    for (TagPicker* picker : {atTagWidget_.data(), shapTagWidget_.data()}) {
        if (picker && picker->isVisible()) {
            picker->hide();
            picker->ForgetSearch();
            // Focus returns to the editor because a picker may hold it after the arrow keys.
            setFocus(Qt::OtherFocusReason);
            wasVisible = true;
        }
    }
    return wasVisible;
}

void ContentsEdit::ResetCharFormat()
{
    setCurrentCharFormat(defaultFormat_);
}

void ContentsEdit::ClearUndoRedo()
{
    document()->clearUndoRedoStacks();
}

int ContentsEdit::TagKindAt(const QTextCursor& cursor)
{
    return cursor.charFormat().property(TagKindProperty).toInt();
}

QString ContentsEdit::TagTextAt(const QTextCursor& cursor)
{
    return cursor.charFormat().property(TagTextProperty).toString();
}

quint64 ContentsEdit::TagIdAt(const QTextCursor& cursor)
{
    return cursor.charFormat().property(TagIdProperty).toULongLong();
}

uint ContentsEdit::TagSerialAt(const QTextCursor& cursor)
{
    return cursor.charFormat().property(TagSerialProperty).toUInt();
}

void ContentsEdit::ApplyTagFormat(QTextCursor& cursor, int kind, const QString& text, quint64 id)
{
    // A new serial for every application, so that adjacent fragments never merge.
    QTextCharFormat format;
    format.setBackground(QBrush(KitStyle::TagBackground(), Qt::SolidPattern));
    format.setForeground(QBrush(KitStyle::Brand(), Qt::SolidPattern));
    format.setProperty(TagKindProperty, kind);
    format.setProperty(TagTextProperty, text);
    format.setProperty(TagIdProperty, id);
    // Serials are pre-incremented from tagSerial_; every check in this file treats a serial above
    // zero as tag text.
    format.setProperty(TagSerialProperty, ++tagSerial_);
    cursor.setCharFormat(format);
}

bool ContentsEdit::IsTagBeforeCaret() const
{
    // A cursor without a selection reports the format of the character before it, so this asks
    // whether the caret sits right after tag text.
    return TagSerialAt(textCursor()) > 0;
}

int ContentsEdit::FindTagTrigger(QTextCursor& trigger) const
{
    if (document()->isEmpty())
        return 0;
    QTextCursor c = textCursor();
    int n = c.position();
    // Walks back one character at a time, at most TagSearchMaxLength of them, each step selecting
    // only the character before the current position.
    for (int step = 0; step < TagSearchMaxLength; ++step) {
        --n;
        if (n < 0)
            return 0;
        if (TagSerialAt(c) > 0)
            return 0;  // a trigger never lies behind a tag
        c.setPosition(n, QTextCursor::KeepAnchor);
        const QString selected = c.selectedText();
        // For example, in "hi @an" with the caret at 6, the scan selects 'n', then 'a', then '@'
        // at 3, and returns 1 with the trigger at position 3.
        if (selected == QLatin1String("@")) {
            trigger = c;
            return 1;
        }
        if (selected == QLatin1String("#")) {
            trigger = c;
            return 3;
        }
        c.setPosition(n);
    }
    return 0;
}

QString ContentsEdit::GetTagSearchText(const QTextCursor& trigger) const
{
    // The span runs from the trigger to the caret, so the sign is included; a character still
    // being composed is appended so that it takes part in the search.
    QTextCursor c(document());
    c.setPosition(trigger.position());
    c.setPosition(textCursor().position(), QTextCursor::KeepAnchor);
    QString text = c.selectedText();
    if (!pendingChar_.isNull())
        text += pendingChar_;
    return text;
}

QRect ContentsEdit::GlobalTriggerRect(const QTextCursor& trigger) const
{
    const QRect local = cursorRect(trigger);
    return QRect(viewport()->mapToGlobal(local.topLeft()), local.size());
}

void ContentsEdit::ShowAtTagWidget(const QTextCursor& trigger, const QString& text)
{
    // Bit 1 of tagTypes_ enables @ mentions and bit 2 enables # tags; a cleared bit leaves that
    // picker untouched.
    if (tagTypes_ & 1)
        ShowTagWidget(atTagWidget_, QLatin1Char('@'), REGEXP_SPECIAL_CHARS, feedGroupIndex_, trigger, text);
}

void ContentsEdit::ShowShapTagWidget(const QTextCursor& trigger, const QString& text)
{
    if (tagTypes_ & 2)
        ShowTagWidget(shapTagWidget_, QLatin1Char('#'), REGEXP_NOT_DIGIT, 0, trigger, text);
}

void ContentsEdit::ShowTagWidget(TagPicker* picker, QChar sign, const QString& stopPattern, quint64 feedGroup,
                                 const QTextCursor& trigger, const QString& text)
{
    if (!picker || trigger.isNull() || text.isEmpty())
        return;
    QString query = text;
    // Every sign is removed from the query; any match of the stop pattern left in it closes the
    // pickers instead of searching.
    query.remove(sign);
    if (QRegExp(stopPattern).lastIndexIn(query) >= 0) {
        HideTagWidgets();
        return;
    }
    // The trigger's rectangle goes out in global coordinates, since the picker may live under
    // another parent.
    picker->SearchTags(teamIndex_, feedGroup, query, 0, 0, 20, GlobalTriggerRect(trigger));
}

bool ContentsEdit::IsTagWidgetVisible() const
{
    return (atTagWidget_ && atTagWidget_->isVisible()) || (shapTagWidget_ && shapTagWidget_->isVisible());
}

void ContentsEdit::OnEditTextChanged()
{
    const QString text = toPlainText();
    if (text.isEmpty())
        return;
    // Length is counted in code points here, so a character outside the basic plane counts once.
    if (maxLength_ > 0 && text.toUcs4().size() > maxLength_) {
        TruncateToMaxLength();  // changes the text again, and this runs anew
        return;
    }
    if (text != lastText_) {
        // Resetting the format and stripping tags can change the text again, so text handling is
        // off meanwhile.
        Mute(false);
        if (IsTagBeforeCaret() && !textCursor().hasSelection())
            setCurrentCharFormat(defaultFormat_);
        const int caretBlock = textCursor().blockNumber();
        // A block marked by a paste is checked once the caret has left it; the caret's own block
        // is checked on every change.
        if (pastedBlock_ != -1 && pastedBlock_ != caretBlock) {
            ValidateBlock(pastedBlock_);
            pastedBlock_ = -1;
        }
        ValidateBlock(caretBlock);
        Unmute(false);
    }
    lastText_ = text;

    QTextCursor trigger;
    const int kind = FindTagTrigger(trigger);
    if (kind == 0) {
        HideTagWidgets();
        return;
    }
    const QString search = GetTagSearchText(trigger);
    // When only the sign has been typed, as in "@", no picker shows; "@a" searches for "a".
    if (search.size() == 1)
        HideTagWidgets();
    else if (kind == 1)
        ShowAtTagWidget(trigger, search);
    else
        ShowShapTagWidget(trigger, search);
}

void ContentsEdit::OnEditCursorPositionChanged()
{
    // The picker closes as soon as the caret moves where no trigger lies behind it.
    if (IsTagWidgetVisible()) {
        QTextCursor trigger;
        if (FindTagTrigger(trigger) == 0)
            HideTagWidgets();
    }
    // After a tag, the typing format is reset so that the next character is plain.
    if (!textCursor().hasSelection() && IsTagBeforeCaret())
        setCurrentCharFormat(defaultFormat_);
}

void ContentsEdit::OnSelectAtTagItem(QListWidgetItem* item)
{
    ChooseCandidate(atTagWidget_, item);
}

void ContentsEdit::OnSelectShapTagItem(QListWidgetItem* item)
{
    ChooseCandidate(shapTagWidget_, item);
}

void ContentsEdit::ChooseCandidate(TagPicker* picker, QListWidgetItem* item)
{
    TagChoice choice;
    // ReadChoice fills choice from the item; an unread or empty choice changes nothing.
    if (!picker || !item || !picker->ReadChoice(item, choice) || choice.text.isEmpty())
        return;
    // Both handlers are off so that the replacement below neither starts a new search nor is
    // validated.
    Mute(true);
    QTextCursor trigger;
    if (FindTagTrigger(trigger) == 0) {
        // A late answer after its trigger was deleted: there is nothing to replace.
        HideTagWidgets();
        Unmute(true);
        return;
    }
    // For example, with "hi @an", the caret at 6 and the choice "Anna": 3..6 is removed, "Anna" is
    // inserted, and the selection 3..7 gets the tag format.
    QTextCursor c = textCursor();
    c.setPosition(trigger.position(), QTextCursor::KeepAnchor);
    c.removeSelectedText();
    c.insertText(choice.text);
    c.setPosition(c.position() - choice.text.size(), QTextCursor::KeepAnchor);
    ApplyTagFormat(c, choice.kind, choice.text, choice.id);
    // Typing goes back to plain, so text after the new tag is not part of it.
    setCurrentCharFormat(defaultFormat_);
    HideTagWidgets();
    setFocus(Qt::OtherFocusReason);
    Unmute(true);
}

void ContentsEdit::OnTagWidgetFocusOut()
{
    HideTagWidgets();
}

void ContentsEdit::ValidateBlock(int blockNumber)
{
    const QTextBlock block = document()->findBlockByNumber(blockNumber);
    // length counts the block separator, so 2 means at least one real character, and the checked
    // span stops before the separator.
    if (block.isValid() && block.length() >= 2)
        ValidateTagFragments(block.position(), block.position() + block.length() - 1);
}

void ContentsEdit::ValidateTagFragments(int from, int to)
{
    if (from < 1 && to < 1)
        return;
    QTextCursor c(document());
    bool open = false;
    int start = 0;
    uint serial = 0;
    QString collected;
    QString shown;
    const auto judge = [&](int end) {
        // Only the number of characters is compared: an edit that keeps it keeps the tag.
        if (!collected.isEmpty() && collected.size() != shown.size()) {
            QTextCursor plain(document());
            plain.setPosition(start);
            plain.setPosition(end, QTextCursor::KeepAnchor);
            plain.setCharFormat(defaultFormat_);
        }
        open = false;
        collected.clear();
    };
    const int last = document()->characterCount() - 1;
    int i = from;
    for (; i < to && i < last; ++i) {
        c.setPosition(i);
        c.setPosition(i + 1, QTextCursor::KeepAnchor);
        const uint s = TagSerialAt(c);
        // A run is a stretch of characters sharing one nonzero serial, ending at the first
        // character with another serial. For example, the tag "@Ann" edited to "@An" ends with 3
        // characters collected against 4 shown, and is made plain.
        if (open && s != serial)
            judge(i);
        // A character whose end is a block start, the block separator, never joins a run.
        if (s > 0 && !c.atBlockStart()) {
            collected += c.selectedText();
            if (!open) {
                open = true;
                start = i;
                serial = s;
                shown = TagTextAt(c);
            }
        }
    }
    // A run that reaches the end of the range is judged at the stop position.
    if (open)
        judge(i);
}

void ContentsEdit::RefreshTagFormats(int from, int to)
{
    if (from < 1 && to < 1)
        return;
    QTextCursor c(document());
    // One edit block makes the whole refresh a single undo step.
    c.beginEditBlock();
    const int last = document()->characterCount() - 1;
    int i = qMax(from, 0);
    while (i < to && i < last) {
        c.setPosition(i);
        c.setPosition(i + 1, QTextCursor::KeepAnchor);
        const QString shown = TagTextAt(c);
        // A tag is reapplied only when its stored text fits before the end and the characters
        // there still read as it. It then gets a fresh serial, and the scan skips past it.
        if (TagSerialAt(c) > 0 && !shown.trimmed().isEmpty() && i + shown.size() <= last) {
            const int kind = TagKindAt(c);
            const quint64 id = TagIdAt(c);
            c.setPosition(i);
            c.setPosition(i + shown.size(), QTextCursor::KeepAnchor);
            if (c.selectedText() == shown) {
                ApplyTagFormat(c, kind, shown, id);
                i += shown.size();
                continue;
            }
        }
        ++i;
    }
    c.endEditBlock();
}

bool ContentsEdit::RemoveTags(bool remove)
{
    if (document()->isEmpty())
        return false;
    QTextCursor c(document());
    c.beginEditBlock();
    const int last = document()->characterCount() - 1;
    for (int i = 0; i < last; ++i) {
        c.setPosition(i);
        c.setPosition(i + 1, QTextCursor::KeepAnchor);
        if (c.hasComplexSelection())
            continue;
        const QString shown = TagTextAt(c);
        if (TagSerialAt(c) == 0 || shown.trimmed().isEmpty())
            continue;
        // With remove false the scan is only a test: the first tag found returns true.
        if (!remove) {
            c.endEditBlock();
            return true;
        }
        c.setPosition(i);
        // The cleared span is the tag's stored length, clipped at the end of the text.
        c.setPosition(qMin(i + shown.size(), last), QTextCursor::KeepAnchor);
        c.setCharFormat(defaultFormat_);
    }
    c.endEditBlock();
    return false;
}

void ContentsEdit::TruncateToMaxLength()
{
    // Nothing is cut when no limit is set or the text already fits; this count is in UTF-16 units.
    if (maxLength_ <= 0 || maxLength_ >= document()->characterCount() - 1)
        return;
    // For example, with a limit of 5 and a high surrogate at index 4, cut becomes 4 and the whole
    // pair at 4–5 is removed.
    int cut = maxLength_;
    // Never between the two halves of a character outside the basic plane.
    if (document()->characterAt(cut - 1).isHighSurrogate())
        --cut;
    QTextCursor c(document());
    c.beginEditBlock();
    c.setPosition(cut);
    c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    c.endEditBlock();
}

void ContentsEdit::OnInsertEmojiText(const QString& emoji)
{
    textCursor().insertText(emoji);
}

void ContentsEdit::OnInsertEmojiPixmap(uint unicode)
{
    // The code point becomes its UTF-16 string, which also names the inserted image; nothing is
    // inserted when no picture exists for it.
    const QString name = QString::fromUcs4(&unicode, 1);
    const QImage image = EmojiImage(name);
    if (image.isNull())
        return;
    textCursor().insertImage(image, name);
}

void ContentsEdit::OnClearStyle()
{
    QTextCursor c = textCursor();
    // A selection across table cells only gets the default format. Otherwise the selected text, or
    // the whole document when nothing is selected, is retyped as plain text, and embedded objects
    // are dropped.
    if (c.hasComplexSelection()) {
        c.setCharFormat(defaultFormat_);
        return;
    }
    if (!c.hasSelection())
        c.select(QTextCursor::Document);
    QString text = c.selectedText();
    text.remove(QChar::ObjectReplacementCharacter);
    c.insertText(text, defaultFormat_);
}

void ContentsEdit::OnAttachFromCloud()
{
    emit sig_AttachCloud();
}

bool ContentsEdit::event(QEvent* e)
{
    // A character still being composed when the window loses activation is committed as plain
    // text.
    if (e->type() == QEvent::WindowDeactivate && !pendingChar_.isNull()) {
        textCursor().insertText(QString(pendingChar_));
        pendingChar_ = QChar();
    }
    return QTextEdit::event(e);
}

void ContentsEdit::mousePressEvent(QMouseEvent* e)
{
    // Any click in the text closes the pickers before the base handles it.
    HideTagWidgets();
    QTextEdit::mousePressEvent(e);
}

void ContentsEdit::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape:
        emit sig_EscapeKey();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (singleLine_) {
            e->ignore();  // the owner acts on it
            return;
        }
        // Ctrl+Enter inserts a line break directly, and the event still goes on to the base
        // handler.
        if (e->modifiers() & Qt::ControlModifier) {
            textCursor().insertText(QStringLiteral("\n"));
            moveCursor(QTextCursor::NoMove);
        }
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // While a picker is shown, left and right are ignored so that they pass on to the parent.
        if (IsTagWidgetVisible()) {
            e->ignore();
            return;
        }
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Up and down hand focus to the first visible picker, and the key goes no further into the
        // text.
        for (TagPicker* picker : {atTagWidget_.data(), shapTagWidget_.data()}) {
            if (picker && picker->isVisible()) {
                picker->setFocus(Qt::OtherFocusReason);
                e->ignore();
                return;
            }
        }
        break;
    default:
        break;
    }
    QTextEdit::keyPressEvent(e);
}

void ContentsEdit::inputMethodEvent(QInputMethodEvent* e)
{
    if (IsTagBeforeCaret())
        setCurrentCharFormat(defaultFormat_);
    // While composing, only the first preedit character is kept for the search; the base still
    // shows the whole preedit.
    if (!e->preeditString().isEmpty()) {
        pendingChar_ = e->preeditString().at(0);
        QTextEdit::inputMethodEvent(e);
        return;
    }
    // A commit is applied with both handlers off, so it triggers no validation or picker update of
    // its own.
    Mute(true);
    pendingChar_ = QChar();
    QTextEdit::inputMethodEvent(e);
    Unmute(true);
}

void ContentsEdit::contextMenuEvent(QContextMenuEvent* e)
{
    QMenu* menu = createStandardContextMenu();
    const QList<QAction*> actions = menu->actions();
    for (QAction* action : actions) {
        const QString text = action->text();
        if (text.isEmpty())
            continue;
        for (const MenuLabel& entry : menuLabels) {
            // Matching is by case-insensitive substring, and the first entry that matches wins.
            if (!text.contains(QLatin1String(entry.standard), Qt::CaseInsensitive))
                continue;
            action->setText(tr(entry.label));
            if (entry.shortcut)
                action->setShortcut(QKeySequence(entry.shortcut));
            // A Paste that the base disabled is enabled again only when the clipboard holds an
            // image.
            if (qstrcmp(entry.standard, "&Paste") == 0 && !action->isEnabled()) {
                bool hasText = false, hasImage = false, hasHtml = false, hasUrls = false;
                ExistClipboardData(QGuiApplication::clipboard()->mimeData(), hasText, hasImage,
                                   hasHtml, hasUrls);
                action->setEnabled(hasImage);
            }
            break;
        }
    }
    // Clear Style is offered only when text scale is ignored, and is disabled on an empty
    // document.
    if (ignoreTextScale_) {
        menu->addSeparator();
        clearStyleAction_->setEnabled(!document()->isEmpty());
        menu->addAction(clearStyleAction_);
    }
    if (cloudAttach_) {
        menu->addSeparator();
        menu->addAction(attachCloudAction_);
    }
    menu->exec(e->globalPos());
    delete menu;
}
