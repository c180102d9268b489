#pragma once

// The note composer: team, recipients, title, a formatted body, attachments, an optional
// reservation and Send. A top-level window without parent that deletes itself on close; the top
// bar makes one per call (HeadWidget::ShowNewNote: SetTeam, AddRecipients, SetNote, show) and
// closes every one with forceClose at log-out. The note's state lives in a NoteDraft and the
// transfers and the post in a NoteSender below the window; the window shows them and asks.

#include "api/NoteRecords.h"
#include "api/StorageRecords.h"

#include <QtCore/QPointer>
#include <QtCore/QUrl>
#include <QtCore/QVector>
#include <QtGui/QPixmap>
#include <QtGui/QTextCharFormat>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>

class ColorPickWidget;
class ContentsEdit;
class DateTimePickWidget;
class EmojiPickWidget;
class ImageAttachList;
class JoinOtherDlg;
class MyCloudDlg;
class NoteDraft;
class NoteSender;
class PreViewDlg;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSkinButton;
class QSkinColorButton;
class QSkinComboBox;
class QSkinToggleButton;
class QVBoxLayout;
class ScreenCaptureWidget;
class TabCountButton;

class NewNoteWidget : public QWidget
{
    Q_OBJECT

public:
    // Every widget of the form, by the name it carries as object name.
    struct Form
    {
        QSkinComboBox* teamCombo_ = nullptr;
        QWidget* recipientsBox = nullptr;
        QLineEdit* recipientsEdit_ = nullptr;
        QLabel* userCountLabel_ = nullptr;
        QPushButton* addUserButton_ = nullptr;
        QWidget* editBaseWidget = nullptr;
        ContentsEdit* titleEdit_ = nullptr;
        QWidget* toolboxWidget_ = nullptr;
        QSkinComboBox* cbSize_ = nullptr;
        QSkinColorButton* btnColor_ = nullptr;
        QSkinToggleButton* btnBold_ = nullptr;
        QSkinToggleButton* btnUnderLine_ = nullptr;
        QSkinToggleButton* btnStrikeOut_ = nullptr;
        QSkinButton* emojiButton_ = nullptr;
        QPushButton* clearButton_ = nullptr;
        ContentsEdit* inputEdit_ = nullptr;
        QPushButton* fileListWidgetToggleBtn_ = nullptr;
        ImageAttachList* fileListWidget_ = nullptr;
        QWidget* sendBoxWidget_ = nullptr;
        TabCountButton* fileButton_ = nullptr;
        TabCountButton* cloudButton_ = nullptr;
        QSkinButton* captureButton_ = nullptr;
        QPushButton* reserveDateButton_ = nullptr;
        QPushButton* reserveButton_ = nullptr;
        QSkinButton* cancelReserveButton_ = nullptr;
        QSkinButton* sendButton_ = nullptr;
    };

    explicit NewNoteWidget(QWidget* parent = nullptr);
    ~NewNoteWidget() override;

    void SetTeam(quint64 team);
    // The signed-in user is left out; the same user twice is listed twice.
    void AddRecipients(const QVector<quint64>& users);
    // Mode 1 resend, 2 reply, 3 forward; a null note, note 0 or mode 0 does nothing.
    void SetNote(const note_info* note, int mode);

    quint64 GetSelectedTeam() const;
    const Form& GetForm() const { return ui_; }
    const NoteDraft& GetDraft() const { return *draft_; }
    const QVector<note_to_info>& recipients_() const;
    QString recipientNames_() const { return recipientNames_text_; }
    bool IsSending() const { return sending_; }
    DateTimePickWidget* GetDateTimePicker() const;
    // Adds files of the service (e.g. from the cloud dialog) and opens the list.
    void AddCloudFiles(const QVector<file_info>& files);
    void AddDroppedUrls(const QList<QUrl>& urls);

    // Test seam: while set, the recipient chooser is handed to the function instead of running;
    // it answers with the dialog's result. An empty function removes it.
    using ChooserHook = std::function<int(JoinOtherDlg& dialog)>;
    static void SetChooserHookForTest(ChooserHook hook);

public slots:
    void forceClose();
    void OnTeamComboChanged(int index);
    void OnAddUserButtonClicked();
    void OnToolSize(QString p);
    void OnToolColor();
    void OnToolBold();
    void OnToolUnderline();
    void OnToolStrikeOut();
    void CurrentCharFormatChanged(QTextCharFormat format);
    void AdjustSizeFilelist();
    void OnShowFileListWidget();
    void OnFileButtonClicked();
    void ShowCloudDlg();
    void ShowCaptureWidget();
    void OnAttatchImage(QPixmap captureImage);
    void ShowPreviewDlg(QPixmap& pixmap);
    void OnSendImageFile(QPixmap captureImage);
    void OnClickedReserveButton();
    void OnSelectedReserveDateTime(QString dateTime);
    void OnClickedCancelReserveButton();
    void OnClickedReserveDateButton();
    void OnSendButtonClicked();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setupUi();
    void retranslateUi();
    void SetUpToolbar();
    void SetUpSendRow();
    void FillTeamCombo();
    void RefreshRecipients();
    void UpdateRecipientsText();
    void InitOnFirstShow();
    void SetSending(bool sending);
    // Closes and forgets every popup and the picker: on every way the window goes.
    void ReleasePopups();
    void PlacePicker();

    void ApplyCharFormat(const QTextCharFormat& format);
    void SyncToolbarWithFont(const QFont& font);
    void ApplyColor(const QColor& color);
    void ToggleEmojiPicker();

    bool HasFilesToUpload() const;
    // While the note's files go up or the note itself is on its way, no file joins the list (it
    // would never be sent, and the composer closes once the note is posted): says so, and true.
    bool RefusedWhileSending();
    void UploadNextFile();
    void PostNote();
    void OnTransferFinished(int code, const QString& newId);
    void OnPostFinished(const post_note_Ret& ret);
    void AskPostWithout(post_note_Arg arg);
    // A box after the library's callback has returned; nothing when the window is gone.
    void InformLater(const QString& title, const QString& text, bool alert);

    Form ui_;
    bool firstShown_ = false;
    bool forceClosing_ = false;
    bool closeAsking_ = false;
    quint64 teamIndex_ = 0;
    int teamComboIndex_ = -1;
    QString recipientNames_text_;
    QPointer<ColorPickWidget> colorPickWidget_;
    QPointer<EmojiPickWidget> emojiPickWidget_;
    QPointer<DateTimePickWidget> dateTimePickWidget_;
    QPointer<MyCloudDlg> cloudDlg_;
    QPointer<ScreenCaptureWidget> captureWidget_;
    QPointer<PreViewDlg> previewDlg_;
    bool sending_ = false;
    NoteDraft* draft_ = nullptr;
    // Destroyed first, so that no transfer outlives the list rows it reports to.
    std::unique_ptr<NoteSender> sender_;
};
