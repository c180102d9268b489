#pragma once

// The editor of post, reply, note and chat bodies and of the short profile texts. Mentions and
// post tags are runs of characters whose character format carries four user properties (kind,
// display text, id, serial) and a fixed look; they are typed after "@" or "#" with the help of
// two pickers, and leave the editor as the markers "@{id,name}" and "#{id}". Emoji are 18 x 18
// pictures named by their character. Its document loads only the program's own resources.

#include "app/TagRange.h"
#include "widgets/TagPicker.h"

#include <QtCore/QChar>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVector>
#include <QtCore/QtGlobal>
#include <QtGui/QPixmap>
#include <QtGui/QTextCharFormat>
#include <QtGui/QTextCursor>
#include <QtWidgets/QTextEdit>

class QAction;
class QContextMenuEvent;
class QEvent;
class QInputMethodEvent;
class QKeyEvent;
class QListWidgetItem;
class QMimeData;
class QMouseEvent;
class QTextDocument;

// Point size of body text before text scaling.
constexpr int DefaultContentFontSize = 10;

class ContentsEdit : public QTextEdit
{
    Q_OBJECT

public:
    enum TagProperty {
        TagKindProperty = QTextFormat::UserProperty + 0,
        TagTextProperty = QTextFormat::UserProperty + 1,
        TagIdProperty = QTextFormat::UserProperty + 2,
        TagSerialProperty = QTextFormat::UserProperty + 3
    };

    explicit ContentsEdit(QWidget* parent = nullptr);
    ~ContentsEdit() override;

    void SetIgnoreTextScale(bool ignore);
    void SetAcceptImage(bool accept);
    void SetTagWidgetParent(QWidget* parent);
    void SetTagListMode(int mode);
    bool HideTagWidgets();
    bool RemoveTags(bool remove);
    void RefreshTagFormats(int from, int to);
    void ResetCharFormat();
    void ClearUndoRedo();

    // Bodies in and out (the markup of posts, replies, notes and chat messages).
    void SetPlainContents(const QString& text, const QVector<quint64>& mentionIds, bool clear);
    void SetHtmlContents(const QString& html, const QVector<quint64>& mentionIds, bool replace);
    QString GetContents(bool& html, QVector<TagRange>& ranges);
    QString GetPlainContents(QVector<TagRange>& ranges);

    // Paste.
    void ExistClipboardData(const QMimeData* data, bool& hasText, bool& hasImage, bool& hasHtml,
                            bool& hasUrls) const;
    void NormalizePastedRange(int from, int to);

    // Tag properties of the character a cursor reports (the one before it, or at the start of a
    // non-empty paragraph the one after it).
    static int TagKindAt(const QTextCursor& cursor);
    static QString TagTextAt(const QTextCursor& cursor);
    static quint64 TagIdAt(const QTextCursor& cursor);
    static uint TagSerialAt(const QTextCursor& cursor);

    // The pickers, for owners and tests; null when the program registered none.
    TagPicker* MentionPicker() const { return atTagWidget_; }
    TagPicker* PostTagPicker() const { return shapTagWidget_; }

    quint64 teamIndex_ = 0;
    quint64 feedGroupIndex_ = 0;
    int tagTypes_ = 0xFFFF;  // bit 0 mentions, bit 1 post tags; 0 reads and writes no markers
    bool singleLine_ = false;
    bool cloudAttach_ = false;
    int maxLength_ = 0;  // code points; 0 is no limit

signals:
    void sig_EscapeKey();
    void sig_AttachImage(QPixmap& pix);
    void sig_AttachCloud();

public slots:
    void OnInsertEmojiText(const QString& emoji);
    void OnInsertEmojiPixmap(uint unicode);
    void OnClearStyle();
    void OnAttachFromCloud();
    void OnEditTextChanged();
    void OnEditCursorPositionChanged();
    void OnSelectAtTagItem(QListWidgetItem* item);
    void OnSelectShapTagItem(QListWidgetItem* item);
    void OnTagWidgetFocusOut();

protected:
    bool event(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void Mute(bool cursorToo);
    void Unmute(bool cursorToo);
    void ApplyTagFormat(QTextCursor& cursor, int kind, const QString& text, quint64 id);
    bool IsTagBeforeCaret() const;
    int FindTagTrigger(QTextCursor& trigger) const;
    QString GetTagSearchText(const QTextCursor& trigger) const;
    void ShowAtTagWidget(const QTextCursor& trigger, const QString& text);
    void ShowShapTagWidget(const QTextCursor& trigger, const QString& text);
    void ShowTagWidget(TagPicker* picker, QChar sign, const QString& stopPattern, quint64 feedGroup,
                       const QTextCursor& trigger, const QString& text);
    bool IsTagWidgetVisible() const;
    QRect GlobalTriggerRect(const QTextCursor& trigger) const;
    void ChooseCandidate(TagPicker* picker, QListWidgetItem* item);
    void ValidateTagFragments(int from, int to);
    void ValidateBlock(int blockNumber);
    void TruncateToMaxLength();
    void ReadMarkers(const QVector<quint64>& mentionIds);
    void AfterLoading();
    QTextDocument* CloneForExport();
    void ConvertTagsToMarkup(QTextDocument* document, QVector<TagRange>& ranges, bool& formatted) const;
    bool IsDefaultFormat(const QTextCursor& cursor) const;
    void InsertPlainPaste(QString text);

    QChar pendingChar_;
    QTextCharFormat defaultFormat_;
    QPointer<TagPicker> atTagWidget_;
    QPointer<TagPicker> shapTagWidget_;
    uint tagSerial_ = 0;
    int pastedBlock_ = -1;
    QTextDocument* exportDocument_ = nullptr;
    QAction* clearStyleAction_ = nullptr;
    QAction* attachCloudAction_ = nullptr;
    bool acceptImage_ = false;
    bool ignoreTextScale_ = false;
    QString lastText_;  // the text the last change handling saw, per editor
};
