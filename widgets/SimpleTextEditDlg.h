#pragma once

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QDialog>

class ContentsEdit;
class EmojiPicker;
class QCloseEvent;
class QEvent;
class QPaintEvent;
class QSkinButton;
class QWidget;

// Asks for one short line of text (a status memo, a favourites memo, a room name): a caption, a
// live "(n/60)" counter, a one-line editor of at most 60 characters, an optional emoji button, and
// Apply and Cancel. Callers fill it on the stack and run it:
//
//     SimpleTextEditDlg dialog(this);
//     dialog.SetText(current);
//     dialog.setWindowTitle(tr("Room name change"));
//     dialog.caption_ = tr("Please enter a chat room name.");
//     dialog.placeholder_ = ...;
//     if (dialog.exec() == QMessageBox::Ok)
//         use(dialog.GetText());
//
// exec gives 0x400 (Ok) after Apply, 0x400000 (Cancel) after Cancel, 0 when closed otherwise.
class SimpleTextEditDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kMaxLength = 60;

    explicit SimpleTextEditDlg(QWidget* parent = nullptr);
    ~SimpleTextEditDlg() override;

    // The initial text, put into the editor with the cursor at its end and the focus.
    void SetText(const QString& text);
    // The initial text, or after Apply the edited text without surrounding white space.
    QString GetText() const;
    void SetEmoticonButtonVisible(const bool& visible);

    // Test seam: how long a close request waits when it first had to close the emoji picker
    // (1000 ms; a negative value restores it).
    static void SetCloseDelayForTest(int ms);

    // The editor's placeholder whenever it is emptied.
    QString placeholder_;
    // Painted above the counter.
    QString caption_;

public slots:
    void OnApplyButtonClicked();
    void OnCancelButtonClicked();
    void OnInputEditTextChanged();
    void OnEmojiPick();
    void OnEmojiDlgDestroyed(QObject* object);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void BuildForm();
    void PaintCaptionAndCounter();
    void CloseEmojiPicker();

    QString text_;
    QPointer<EmojiPicker> emojiPicker_;
    QObject* emojiPickerObject_ = nullptr;  // the same picker, compared when it is destroyed
    QWidget* inputWidget_ = nullptr;
    ContentsEdit* inputEdit_ = nullptr;
    QSkinButton* emojiButton_ = nullptr;
    QSkinButton* applyButton_ = nullptr;
    QSkinButton* cancelButton_ = nullptr;
};
