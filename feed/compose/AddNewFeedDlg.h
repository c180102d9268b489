#pragma once

// The post composer: a feed-group chooser, a formatted body with mentions and post tags, the
// attachments (files, the personal cloud, captures, pasted pictures), the forced-notification
// toggle and Post. A top-level window that deletes itself on close. The main window opens it for
// a new post (SetModifyMode(false), SetFeedGroups, show); the post detail opens it in modify mode
// (SetModifyMode(true), SetFeedGroups with the post's group, SetFeed, show).
//
// Post checks the form, asks the service for the team's storage use, checks the local files
// against the team's limits, uploads them one at a time under a progress row each (the button
// reads "Cancel" meanwhile and aborts the running upload at once), and sends the post or its
// change. On success it emits sig_PostFeed or sig_PutFeed and closes. The service calls live in a
// FeedPostSender below the window. Message boxes after a library answer open once the answer's
// callback has returned, and nothing touches the window after a box when it is gone.

#include "api/FeedGroupRecords.h"
#include "api/StorageRecords.h"
#include "feed/list/Feed.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtCore/QUrl>
#include <QtCore/QVector>
#include <QtGui/QPixmap>
#include <QtGui/QTextCharFormat>
#include <QtWidgets/QWidget>

#include <memory>

class ColorPickWidget;
class ContentsEdit;
class EmojiPickWidget;
class FeedHost;
class FeedPostSender;
class ImageAttachList;
class ImageAttachListItem;
class MyCloudDlg;
class PreViewDlg;
class QSkinButton;
class QSkinColorButton;
class QSkinComboBox;
class QSkinToggleButton;
class QSpacerItem;
class ScreenCaptureWidget;
class TabCountButton;
class TeamComboBox;

class AddNewFeedDlg : public QWidget
{
    Q_OBJECT

public:
    // Every widget of the form, by the name it carries as object name.
    struct Form
    {
        TeamComboBox* teamCombo_ = nullptr;
        QWidget* inputWidget_ = nullptr;
        QWidget* toolWidget_ = nullptr;
        QSkinComboBox* cbSize_ = nullptr;
        QSkinColorButton* btnColor_ = nullptr;
        QSkinToggleButton* btnBold_ = nullptr;
        QSkinToggleButton* btnUnderLine_ = nullptr;
        QSkinToggleButton* btnStrikeOut_ = nullptr;
        QSkinButton* emojiButton_ = nullptr;
        QSkinButton* clearButton_ = nullptr;
        ContentsEdit* inputEdit_ = nullptr;
        QSkinToggleButton* imageWidgetToggleBtn_ = nullptr;
        QWidget* imageWidget_ = nullptr;
        ImageAttachList* imageList_ = nullptr;
        QWidget* buttonWidget_ = nullptr;
        TabCountButton* imageButton_ = nullptr;
        TabCountButton* cloudButton_ = nullptr;
        QSkinButton* captureButton_ = nullptr;
        QSkinToggleButton* forcingPushButton_ = nullptr;
        QSpacerItem* pushLabelSpacer_ = nullptr;
        QSkinButton* writetButton_ = nullptr;
    };

    explicit AddNewFeedDlg(QWidget* parent = nullptr);
    ~AddNewFeedDlg() override;

    void SetModifyMode(bool modify);
    void SetFeedGroups(const QVector<feedgroups_info>& groups, quint64 selected);
    // Modify mode: the post being changed (set before the window is shown).
    void SetFeed(const Feed& feed);
    // The feed tab's host, used while the tab lives: it takes the analytics events and reloads the
    // group list. The tab wires its closing and sig_PostFeed and sig_PutFeed itself
    // (MainFeedWidget::ConnectComposer).
    void SetTabHost(QObject* tab, FeedHost* host);
    // The host when there is no feed tab (a window with a host of its own, tests); it must
    // outlive the composer.
    void SetHost(FeedHost* host) { host_ = host; }

    const Form& GetForm() const { return ui_; }
    bool IsModifyMode() const { return modifyMode_; }
    bool IsPosting() const { return posting_; }
    // The record of the combo's current entry (ids 0 for "Select group.").
    feedgroups_info SelectedGroup() const;
    const Feed& feed_() const { return feed_record_; }
    const QStringList& uploadedFileIds_() const { return uploadedFileIds_list_; }
    MyCloudDlg* GetCloudDlg() const;
    PreViewDlg* GetPreViewDlg() const;
    EmojiPickWidget* GetEmojiPicker() const;
    ColorPickWidget* GetColorPicker() const;
    ScreenCaptureWidget* GetCaptureWidget() const;

signals:
    // A new post was sent to the feed group; a post was changed.
    void sig_PostFeed(qlonglong feedgroup);
    void sig_PutFeed(qulonglong feed);
    void sig_DropFile(QList<QUrl>& urls);

public slots:
    // Closes the composer without asking (after a post, or the feed tab is going); an open box
    // of the window is closed first and the window 100 ms later.
    void forceClose();

    void OnWriteFeedButtonClicked();
    void OnStartWrite();
    void OnGroupComboChanged(int index);
    void OnEditEscape();
    void OnForcingPushButtonClicked();
    void OnLanguageChanged();

    void OnToolSize(QString p);
    void OnToolColor();
    void OnApplyColor(QColor col);
    void OnToolBold();
    void OnToolUnderline();
    void OnToolStrikeOut();
    void CurrentCharFormatChanged(QTextCharFormat format);
    void OnEmojiPick();

    void AdjustControl();
    void OnShowListWidget();
    void OnImageWidgetToggled();
    void OnImageButtonClicked();
    void OnEditDropFile(QList<QUrl>& urls);
    void OnCloudButtonClicked();
    void OnCloudAttach(QVector<file_info>& files);
    void OnCaptureButtonClicked();
    void OnCaptureImage(QPixmap captureImage);
    void OnAttachImage(QPixmap& pix);
    void AttachCapturedImage(QPixmap& image);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setupUi();
    void SetUpToolRow();
    void SetUpButtonRow();
    void SetUpEditor();
    void SetUpShortcuts();
    void InitOnFirstShow();
    void LoadFeedContents();
    void RefreshPlaceholder();
    void RevertGroupChoice();
    void PaintPushLabel(QPainter& painter);
    FeedHost* Host() const;

    void MergeFormat(const QTextCharFormat& format);
    void ShowImagePreview(QPixmap& image);
    // Writes the picture into the clip folder (owner-only) and attaches it.
    bool SaveAndAttach(const QPixmap& image);
    void ClosePickers();
    void RemoveClipFiles();

    // Posting.
    void SetPostingState(bool on);
    bool UploadNextFile();
    void SendPost();
    void OnStorageFinished(int code, quint64 usesize, quint64 team);
    void OnUploadFinished(int code, const QString& fileId);
    void OnPostFinished(int code, quint64 team, quint64 feedgroup);
    void OnPutFinished(int code, quint64 feed);
    void ShowCapacityMessage(bool usedOverQuota, quint64 team);
    // A refused post or change: the message for the code (403 also reloads the group list).
    void ShowSendFailure(int code, const QString& otherText);
    // A box once the library's callback has returned; nothing when the window is gone by then.
    void InformLater(const QString& title, const QString& text, bool withIcon = false);

    Form ui_;
    QPointer<ColorPickWidget> colorPicker_;
    QPixmap dividerOnPixmap_;
    QPixmap dividerOffPixmap_;
    bool modifyMode_ = false;
    bool posting_ = false;
    // An upload was issued and its answer has not come.
    bool uploadRunning_ = false;
    QVector<ImageAttachListItem*> uploadQueue_;
    QStringList uploadedFileIds_list_;
    QPointer<ScreenCaptureWidget> captureWidget_;
    QPointer<PreViewDlg> previewDlg_;
    bool firstShow_ = true;
    bool forceClose_ = false;
    bool closeQuestionOpen_ = false;
    bool postDeferred_ = false;
    Feed feed_record_;
    QPointer<EmojiPickWidget> emojiPicker_;
    int groupIndex_ = 0;
    QPointer<MyCloudDlg> cloudDlg_;
    QPointer<QObject> tab_;
    FeedHost* tabHost_ = nullptr;
    FeedHost* host_ = nullptr;
    // The pictures this window wrote into the clip folder; removed after a post and at close.
    QStringList clipFiles_;
    // Destroyed first, so that no upload outlives the rows it reports to.
    std::unique_ptr<FeedPostSender> sender_;
};
