#pragma once

// The reply input: a ContentsEdit with @-mentions, #-references to posts and emoji, the register
// button, an attachment list of at most one file, and a button bar to attach a local file, attach
// from the cloud, capture the screen and pick an emoji. The detail view holds one for replies to
// the post (layout mode 2), the reply list one for replies to a reply (moved into the answered
// row), and the reply modification dialog one to edit a reply (layout mode 0: no register button;
// the uploads end with sig_FileUploadComplete and the dialog sends the change).
//
// A submission (register or Alt+S) belongs to the input and carries a generation: the storage
// query, the upload of each pending attachment and the post run one after the other, and
// ResetInput, HideReplyInput or moving the input end it and drop whatever answers are still on
// their way. Failure messages are shown after the library's callback has returned. GUI thread
// only.

#include "api/FeedCallRecords.h"
#include "api/FeedRecords.h"
#include "api/Holvikapi.h"
#include "api/StorageRecords.h"
#include "app/TagRange.h"

#include <QtCore/QModelIndex>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtCore/QUrl>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

class ContentsEdit;
class EmojiPickWidget;
class FeedDetailView;
class FeedFileList;
class FeedFileListItem;
class FeedHost;
class MyCloudDlg;
class PreViewDlg;
class QAction;
class QFrame;
class QHBoxLayout;
class QSkinButton;
class QVBoxLayout;
class ScreenCaptureWidget;

class DetailReplyInput : public QWidget
{
    Q_OBJECT

public:
    explicit DetailReplyInput(QWidget* parent = nullptr);
    ~DetailReplyInput() override;

    // The signed-in user, the analytics and the document-store permission.
    void SetHost(FeedHost* host) { host_ = host; }
    void SetDetailView(FeedDetailView* view);
    void SetTeam(quint64 team);
    void SetFeedGroup(quint64 feedGroup, const QString& groupName);
    void SetFeed(quint64 feed) { feed_ = feed; }
    void SetParentReply(const reply_info& reply);
    void SetEditReply(const reply_info& reply);
    void SetLayoutMode(int mode);
    void SetBorderVisible(bool visible);
    void ResetInput();
    void SetInputEnabled(bool enabled);
    void GetContents(QString& text, QVector<TagRange>& ranges) const;
    QStringList GetFileIds() const;
    void AdjustHeight();
    bool IsToolWindowOpen() const;
    bool HasUnsentContent() const;
    void CloseToolWindows();

    // Attachments.
    void AddLocalFiles(const QStringList& paths);
    void ShowImagePreview(const QPixmap& image);
    // The order of dropped files: digit runs compare as numbers, letters without case.
    static bool NaturalLess(const QString& a, const QString& b);

    // The submission.
    void StartSubmit();
    void UploadNextFile();
    void PostReply();
    bool IsSubmitting() const { return submitting_; }

    quint64 GetTeam() const { return team_; }
    quint64 GetFeed() const { return feed_; }
    quint64 GetParentReply() const { return parentReply_; }
    QString GetMentionName() const { return mentionName_; }
    const reply_info& GetEditReply() const { return editReply_; }
    ContentsEdit* GetEdit() const { return inputEdit_; }
    FeedFileList* GetFileList() const { return fileList_; }
    QSkinButton* GetRegistButton() const { return registButton_; }
    QSkinButton* GetCloudButton() const { return cloudButton_; }
    MyCloudDlg* GetCloudDlg() const;
    ScreenCaptureWidget* GetCaptureWidget() const;
    PreViewDlg* GetPreViewDlg() const;
    EmojiPickWidget* GetEmojiPicker() const;

signals:
    void sig_ParentChage();
    void sig_AddedReply(qulonglong reply, bool scroll);
    void sig_ScrollToWidget(QWidget* widget);
    void sig_FileUploadComplete();

public slots:
    void SetEditFocus();
    void OnRegistButtonClicked();
    void OnFileItemRemoved();
    void OnFileUploadCancel(QModelIndex index);
    void OnFileButtonClicked();
    void OnDropFile(QList<QUrl>& urls);
    void OnCloudButtonClicked();
    void OnCloudAttach(QVector<file_info>& files);
    void OnCloudDlgDestroyed(QObject* obj);
    void OnCaptureButtonClicked();
    void OnCaptureImage(QPixmap captureImage);
    void OnCaptureDestroyed(QObject* obj);
    void OnPreViewDlgDestroyed(QObject* obj);
    void OnSendImageFile(QPixmap& pixmap);
    void OnEmojiPick();
    void OnEmojiDlgDestroyed(QObject* obj);

public:
    // The library's answers; `tag` of an upload or post carries the submission's generation.
    void _get_storage_finished_callback(const get_storage_Ret& ret);
    static void _post_files_premium_progress_callback(void* context, QString text, qint64 sent, qint64 total,
                                                      bool& abort);
    void _post_files_premium_finished_callback(const post_files_premium_Ret& ret);
    void _post_feed_reply_finished_callback(const post_feed_reply_Ret& ret);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildForm();
    void SetUpEditor();
    void SetUpButtons();
    // After the attachment list changed: the hosting reply row lays itself out, or the input's
    // least height follows the list (FitFileRows).
    void ReLayOutHostRow();
    void FitFileRows();
    // Empties and hides the attachment list.
    void HideFiles();
    void ShowFiles(const QVector<file_info>& files, const QString& localPath);
    bool IsFromCloudTree(const QDropEvent* event) const;
    quint64 MyUserIndex() const;
    void LetGoOf(QWidget* window);
    // Ends the running submission: its answers still on their way are dropped.
    void AbortSubmit();
    void EndSubmit();
    // A failure of the running submission: ends it, then shows the box once the library's
    // callback has returned, and enables the controls after it.
    void FailSubmit(const QString& title, const QString& text);

    Holvikapi api_;
    Holvikapi uploadApi_;
    FeedDetailView* detailView_ = nullptr;
    FeedHost* host_ = nullptr;
    quint64 team_ = 0;
    quint64 feedGroup_ = 0;
    QString groupName_;
    quint64 feed_ = 0;
    reply_info editReply_;
    quint64 parentReply_ = 0;
    bool borderVisible_ = false;
    bool askingCancel_ = false;
    QString mentionName_;
    QPointer<MyCloudDlg> cloudDlg_;
    QPointer<ScreenCaptureWidget> captureWidget_;
    QPointer<PreViewDlg> previewDlg_;
    QPointer<EmojiPickWidget> emojiPicker_;
    bool submitting_ = false;
    quint64 generation_ = 0;
    // What FitFileRows added to the form's least height for the attachment list.
    int filesExtra_ = 0;
    // Captured or pasted pictures this input wrote; deleted once uploaded.
    QStringList clipFiles_;

    QVBoxLayout* verticalLayout = nullptr;
    QWidget* widget_ = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QWidget* widget_3 = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    ContentsEdit* inputEdit_ = nullptr;
    QSkinButton* registButton_ = nullptr;
    QVBoxLayout* fileListLayout_ = nullptr;
    FeedFileList* fileList_ = nullptr;
    QFrame* line = nullptr;
    QWidget* buttonsBase_ = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QSkinButton* fileButton_ = nullptr;
    QSkinButton* cloudButton_ = nullptr;
    QSkinButton* captureButton_ = nullptr;
    QSkinButton* emojiButton_ = nullptr;
    QAction* submitAction_ = nullptr;
};
