#pragma once

// The note viewer: one note with its sender (picture, department, team), date or reservation
// state, read count, title, recipients, body (mentions, post tags, links; another user's markup
// reduced to what the pasted-HTML rules keep), images and attachments, and the buttons that
// reply, reply to all, forward, resend, cancel a reservation or delete. As a window of its own
// (view mode 0) or embedded in the note search (view mode 1). The note is fetched on ShowNote or,
// for a viewer made with SetNoteInfo, on its first activation; a quicker ShowNote drops the
// request before it, and an answer for another note than the last asked is ignored.

#include "api/EventRecords.h"
#include "api/FeedRecords.h"
#include "api/Holvikapi.h"
#include "api/NoteRecords.h"
#include "app/TagRange.h"

#include <QtCore/QPointer>
#include <QtCore/QUrl>
#include <QtGui/QFont>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

class ContentImageListWidget;
class ContentsBrowser;
class DialogPositioner;
class FeedPeopleDetailView;
class FeedFileList;
class FeedImageViewer;
class QAction;
class QLabel;
class QListWidgetItem;
class QPushButton;
class QScrollArea;
class QSkinButton;
class QTextBrowser;
class QTextDocument;
struct delete_note_Ret;
struct get_feed_summary_Ret;
struct get_note_Ret;
struct post_storage_files_Ret;

class NoteWidget : public QWidget
{
    Q_OBJECT

public:
    struct Form
    {
        QWidget* baseWidget_ = nullptr;
        QWidget* widget_1 = nullptr;
        QPushButton* profile_ = nullptr;
        QPushButton* nameWidget_ = nullptr;
        QLabel* departmentLabel_ = nullptr;
        QWidget* teamWidget_ = nullptr;
        QLabel* dateWidget_ = nullptr;
        QLabel* statusWidget_ = nullptr;
        QLabel* readWidgetBar_ = nullptr;
        QPushButton* readWidget_ = nullptr;
        QPushButton* goButton_ = nullptr;
        QPushButton* backupButton_ = nullptr;
        QPushButton* deleteButton_ = nullptr;
        QScrollArea* scrollArea = nullptr;
        QTextBrowser* title_ = nullptr;
        QLabel* label = nullptr;
        QPushButton* toWidget_ = nullptr;
        ContentsBrowser* contentsBrowser_ = nullptr;
        ContentImageListWidget* imageListWidget_ = nullptr;
        FeedFileList* fileListWidget_ = nullptr;
        QWidget* widget_2 = nullptr;
        QSkinButton* reserveCancelButton_ = nullptr;
        QSkinButton* resendButton_ = nullptr;
        QSkinButton* replyAllButton_ = nullptr;
        QSkinButton* replyButton_ = nullptr;
        QSkinButton* forwardButton_ = nullptr;
        QLabel* errorMsgLabel_ = nullptr;
    };

    explicit NoteWidget(QWidget* parent = nullptr);
    ~NoteWidget() override;

    const Form& GetForm() const { return ui_; }
    // Asks the server for the note and shows it; index 0 does nothing.
    void ShowNote(quint64 note);
    // A listed note to show later: fetched on the first activation of the window.
    void SetNoteInfo(const notes_info& note);
    quint64 GetNoteIndex() const { return note_.note; }
    const note_info& GetNote() const { return note_; }
    // 0 a window of its own, 1 embedded in the note search.
    void SetViewMode(int mode);
    int ViewMode() const { return viewMode_; }
    void SetMessage(const QString& text);
    void SetSearchKeyword(const QString& word) { searchKeyword_ = word; }
    // The first show places the window first (see RestorePlacement).
    void setVisible(bool visible) override;

    // The recipients' names as one line and as a tooltip of ten names a line (the composer's
    // MakeRecipientNames).
    static void MakeRecipientsText(quint64 team, const QVector<note_to_info>& to, int limit, QString& text,
                                   QString& toolTip);

signals:
    void sig_NoteDeleted(const get_events_Ret::Event_Note* e);

public slots:
    void OnUserProfileClicked();
    void OnContentsAnchorClicked(QUrl link);
    void OnTagClicked(TagRange tag);
    void OnTagOver(QPoint pt, TagRange tag);
    void OnScrollShowHide();
    void OnScrollVisibleRect(QRect viewRC);
    void OnImageClicked(QListWidgetItem* item);
    void OnSaveCloudFiles(QVector<file_info>& files);
    void OnShowReadUsersWidget();
    void OnShowRecipientsWidget();
    void OnResendButtonClicked();
    void OnReplyAllButtonClicked();
    void OnReplyButtonClicked();
    void OnForwardButtonClicked();
    void OnReserveCancelButtonClicked();
    // Exports the note into a folder the user picks; one export window at a time.
    void OnBackupButtonClicked();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildForm();
    void BuildHeader();
    void BuildButtons();
    // The first show: the menu style, an alert for a minimised window, the place on the screen.
    void RestorePlacement();
    void UpdateView();
    void ClearView();
    void UpdateHeaderLayout();
    void UpdateTitle();
    void UpdateRecipientsLine();
    void AdjustContentsHeight();
    void AdjustImageListHeight();
    void AdjustFileListHeight();
    void SetBody();
    // The search word picked out in a document of the viewer (the title's, the body's).
    void HighlightKeyword(QTextDocument* document) const;
    bool PaintProfilePicture();
    bool PaintTeamLabel();
    void RequestThumbnail(const file_info& file);
    void ConfirmDelete();
    void DeleteNote();
    bool IsOwnNote() const;
    get_events_Ret::Event_Note NoteEvent(quint64 user) const;

    void OnNoteLoaded(const get_note_Ret& ret);
    // The answer of the asked note, its markup body (if any) cleaned already.
    void TakeNote(const get_note_Ret& ret);
    void OnNoteDeleted(const delete_note_Ret& ret);
    void OnFeedSummary(const get_feed_summary_Ret& ret);
    void OnCloudSaved(const post_storage_files_Ret& ret);
    void OnBackupPermission(const get_internal_permission_check_Ret& ret);
    void OpenBackupDialog();
    // Replaces the window of `slot` with a new people window of the note's team.
    void ShowPeople(QPointer<FeedPeopleDetailView>& slot, const QList<people_info>& first,
                    const QList<people_info>& second, const QString& title, bool tabs);

    Form ui_;
    note_info note_;
    Holvikapi api_;
    int viewMode_ = 0;
    QAction* closeAction_ = nullptr;
    QFont teamFont_;
    QString teamName_;
    QPixmap teamLabelPixmap_;
    QPixmap defaultProfilePixmap_;
    bool tooltipBusy_ = false;
    quint64 tooltipFeedIndex_ = 0;
    QString tooltipText_;
    QString searchKeyword_;
    bool placed_ = false;
    // The viewer of the note's pictures this window opened; one at a time.
    QPointer<FeedImageViewer> imageViewer_;
    // The export of this note; one at a time. It goes with the viewer's window.
    QPointer<QWidget> backupDialog_;
    // Who read the note (read and unread, with read times), and its recipients; one of each.
    QPointer<FeedPeopleDetailView> readersView_;
    QPointer<FeedPeopleDetailView> recipientsView_;
    // The geometry shared by all viewer windows: a new one opens 25 px right of and below the last
    // one still open.
    static QRect lastGeometry_;
    DialogPositioner* positioner_ = nullptr;
    bool requested_ = false;
    // The note whose answer is awaited; answers for another note are dropped.
    quint64 askedNote_ = 0;
    // A markup body cleaned beside the GUI thread, for SetBody: the body as received, and what the
    // pasted-HTML rules kept of it (parsed false: the cleaner could not read it).
    struct CleanBody
    {
        QString source;
        QString stripped;
        QString clean;
        bool parsed = false;
        bool ready = false;
    };
    CleanBody cleanBody_;
};
