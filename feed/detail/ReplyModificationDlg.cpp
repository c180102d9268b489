/*
 * Opens an editing dialog for one reply and sends the edited reply. The dialog builds its form,
 * passes the reply to a DetailReplyInput, and first fetches the full text when the reply is cut.
 * Pressing Edit only checks that the text is not blank and then starts the input's register step.
 * The save itself starts when the input emits sig_FileUploadComplete: OnFileUploadComplete reads
 * the text again, sends put_feed_reply, and a success posts a close. The flags replyDone_,
 * askingClose_, sendPending_ and forceClose_ coordinate that save with closeEvent's discard
 * question. Every notice box goes through a zero-delay timer and checks a QPointer afterwards.
 */
#include "feed/detail/ReplyModificationDlg.h"

#include "api/ApiCallTo.h"
#include "api/FeedCallRecords.h"
#include "app/CommonUtilWindow.h"
#include "app/DpiUtil.h"
#include "app/UserConfig.h"
#include "feed/detail/DetailReplyInput.h"
#include "feed/detail/DetailReplyStyle.h"
#include "feed/detail/FetchedReply.h"
#include "widgets/ContentsEdit.h"
#include "widgets/KitStyle.h"
#include "widgets/MsgBox.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QAction>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

ReplyModificationDlg::ReplyModificationDlg(quint64 team, quint64 feedGroup, const QString& groupName, quint64 feed,
                                           const reply_info& reply, QWidget* parent)
    : QDialog(parent), reply_(reply), feedIndex_(feed)
{
    // BuildForm creates replyInput_ and both buttons, and every line below dereferences them, so
    // it must run first.
    BuildForm();
    KitStyle::ApplySkin(modifyButton_, KitStyle::WithPointSize(KitStyle::RoundBlueSmall(), 9));
    modifyButton_->SetFontBold(true);
    connect(modifyButton_, &QPushButton::clicked, this, &ReplyModificationDlg::OnModifyButtonClicked);
    KitStyle::ApplySkin(cancelButton_, KitStyle::WithPointSize(KitStyle::RoundWhiteSmall(), 9));
    cancelButton_->SetFontBold(true);
    connect(cancelButton_, &QPushButton::clicked, this, &ReplyModificationDlg::OnCancelButtonClicked);

    replyInput_->SetTeam(team);
    replyInput_->SetFeedGroup(feedGroup, groupName);
    replyInput_->SetFeed(feed);
    // The input may get a cut text here; when the full text arrives, OnGetFeedReplyFinished loads
    // it again through the same call.
    replyInput_->SetEditReply(reply_);
    replyInput_->SetBorderVisible(true);
    replyInput_->SetLayoutMode(0);
    connect(replyInput_, &DetailReplyInput::sig_FileUploadComplete, this, &ReplyModificationDlg::OnFileUploadComplete);

    auto* escape = new QAction(this);
    escape->setShortcut(Qt::Key_Escape);
    // Escape goes through close(), so the tag-popup check and the discard question in closeEvent
    // run for it as well.
    connect(escape, &QAction::triggered, this, &QWidget::close);
    addAction(escape);

    // Removes the context-help button from the title bar and keeps the close button.
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowCloseButtonHint);
    setWindowTitle(tr("Modification Reply"));
    // Scaling runs after BuildForm, so the 458x235 base size and the fixed button and bar sizes
    // are scaled together with the rest of the tree.
    DpiUtil::ScaleWidgetTree(this);
    // A cut reply leaves the window disabled from here until the fetch answers.
    if (reply_.cut)
        GetMoreContents();
}

void ReplyModificationDlg::BuildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ReplyModificationDlg"));
    resize(458, 235);
    setStyleSheet(QStringLiteral("background: %1").arg(KitStyle::Sheet(DetailReplyStyle::ReplyWindowFill())));
    auto* verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(2);
    verticalLayout->setContentsMargins(10, 10, 10, 10);
    replyInput_ = new DetailReplyInput(this);
    replyInput_->setObjectName(QStringLiteral("replyInput_"));
    replyInput_->setStyleSheet(QString());
    verticalLayout->addWidget(replyInput_);
    buttonWidget_ = new QWidget(this);
    buttonWidget_->setObjectName(QStringLiteral("buttonWidget_"));
    buttonWidget_->setFixedHeight(40);
    auto* horizontalLayout = new QHBoxLayout(buttonWidget_);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(10);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    // A stretch on each side centres the two buttons, with Edit to the left of Cancel.
    horizontalLayout->addStretch();
    modifyButton_ = new QSkinButton(buttonWidget_);
    modifyButton_->setObjectName(QStringLiteral("modifyButton_"));
    cancelButton_ = new QSkinButton(buttonWidget_);
    cancelButton_->setObjectName(QStringLiteral("cancelButton_"));
    for (QSkinButton* button : {modifyButton_, cancelButton_}) {
        button->setFixedSize(80, 30);
        horizontalLayout->addWidget(button);
    }
    horizontalLayout->addStretch();
    verticalLayout->addWidget(buttonWidget_);
    modifyButton_->setText(tr("Edit"));
    cancelButton_->setText(tr("Cancel"));
}

void ReplyModificationDlg::ShowLater(const QString& title, const QString& text)
{
    // The zero timer runs the box after the current call has returned, so it never opens inside
    // the caller's own stack.
    QTimer::singleShot(0, this, [this, title, text] {
        // The modal box runs a nested event loop in which the dialog can be deleted, so members
        // are touched only if the pointer is still alive.
        const QPointer<ReplyModificationDlg> alive(this);
        MsgBox::Information(this, title, text, QMessageBox::Ok);
        // Input is enabled again only after the user has dismissed the notice.
        if (alive)
            replyInput_->SetInputEnabled(true);
    });
}

// ---- The whole text of a cut reply ----

void ReplyModificationDlg::GetMoreContents()
{
    // With all set, the request asks for the reply's full content, identified by the reply and its
    // feed.
    get_feed_reply_Arg arg;
    arg.reply = reply_.reply;
    arg.all = true;
    arg.feed = feedIndex_;
    const bool issued =
        ApiCallTo(&api_, &Holvikapi::get_feed_reply, arg, this, &ReplyModificationDlg::OnGetFeedReplyFinished);
    // The window is disabled whether or not the call was issued; either the answer or the timer
    // below enables it again.
    setEnabled(false);
    if (!issued) {
        // A window that stays disabled is of no use: it opens again with the text it has.
        QTimer::singleShot(0, this, [this] {
            const QPointer<ReplyModificationDlg> alive(this);
            MsgBox::Information(this, tr("Error"), tr("Unknown error has occurred."), QMessageBox::Ok);
            if (alive)
                setEnabled(true);
        });
    }
}

void ReplyModificationDlg::OnGetFeedReplyFinished(const get_feed_reply_Ret& ret)
{
    // Any nonzero http_result counts as failure; the window comes back with the cut text it
    // already shows.
    if (ret.http_result != 0) {
        QTimer::singleShot(0, this, [this] {
            const QPointer<ReplyModificationDlg> alive(this);
            MsgBox::Information(this, tr("Error"), tr("Unknown error has occurred."), QMessageBox::Ok);
            if (alive)
                setEnabled(true);
        });
        return;
    }
    // The fetched record is written into reply_, and the input is then reloaded from reply_.
    ApplyFetchedReply(ret, reply_);
    replyInput_->SetEditReply(reply_);
    setEnabled(true);
}

// ---- Saving ----

bool ReplyModificationDlg::ReadText(QString& text, QVector<TagRange>& ranges)
{
    // The text is trimmed before the check: "  hi \n" becomes "hi" and is accepted, while "   "
    // becomes empty, shows the notice later and returns false.
    replyInput_->GetContents(text, ranges);
    text = text.trimmed();
    if (!text.isEmpty())
        return true;
    ShowLater(tr("notice"), tr("Please enter a comment."));
    return false;
}

void ReplyModificationDlg::OnModifyButtonClicked()
{
    QString text;
    QVector<TagRange> ranges;
    // Only the blank check matters here; the text read is discarded, and OnFileUploadComplete
    // reads it again once the input's register step signals completion.
    if (!ReadText(text, ranges))
        return;
    replyInput_->OnRegistButtonClicked();
}

void ReplyModificationDlg::OnCancelButtonClicked()
{
    close();
}

void ReplyModificationDlg::OnFileUploadComplete()
{
    // While closeEvent's question is open, the save is parked; closeEvent resumes it if the answer
    // is No and drops it otherwise.
    if (askingClose_) {
        sendPending_ = true;
        return;
    }
    QString text;
    QVector<TagRange> ranges;
    if (!ReadText(text, ranges))
        return;
    put_feed_reply_Arg arg;
    arg.reply = reply_.reply;
    arg.content = text;
    // Range kinds 1 and 2 become user tags and kind 3 a feed tag; other kinds are not sent. For
    // example, ranges {kind 1 id 7, kind 3 id 9, kind 4 id 2} give tagusers [7] and tagfeeds [9].
    for (const TagRange& range : ranges) {
        if (range.kind == 1 || range.kind == 2)
            arg.tagusers << qint64(range.id);
        else if (range.kind == 3)
            arg.tagfeeds << qint64(range.id);
    }
    arg.ids = replyInput_->GetFileIds();
    // A call that could not be issued gets the same deferred error notice as a failed one.
    if (!ApiCallTo(&api_, &Holvikapi::put_feed_reply, arg, this, &ReplyModificationDlg::OnPutFeedReplyFinished))
        ShowLater(tr("Error"), tr("Unknown error has occurred."));
}

void ReplyModificationDlg::OnPutFeedReplyFinished(const put_feed_reply_Ret& ret)
{
    switch (ret.http_result) {
    case 0:
        // replyDone_ is set before the close so that closeEvent skips the discard question.
        emit sig_FeedReplyChanged(reply_.reply, true);
        replyDone_ = true;
        // The close is posted, so it runs after this callback has returned.
        QCoreApplication::postEvent(this, new QCloseEvent());
        return;
    case 403:
        ShowLater(tr("Error"), tr("this group has no permission."));
        return;
    case 413:
        ShowLater(tr("Notice"), tr("Cannot send because contents is too much."));
        return;
    default:
        ShowLater(tr("Error"), tr("Write fail. Please try again."));
        return;
    }
}

// ---- Closing ----

bool ReplyModificationDlg::CloseWithoutAsking()
{
    // The owner's close means discard: a save parked behind the question is dropped, also when
    // the question is the box closed here.
    forceClose_ = true;
    sendPending_ = false;
    if (CommonUtil::CloseActiveModalChild(this)) {
        QTimer::singleShot(100, this, &ReplyModificationDlg::CloseWithoutAsking);
        return false;
    }
    // forceClose_ makes closeEvent skip the tag-popup check and the question; it still saves the
    // geometry.
    return close();
}

void ReplyModificationDlg::closeEvent(QCloseEvent* event)
{
    if (!forceClose_) {
        if (ContentsEdit* edit = replyInput_->GetEdit()) {
            // When the edit reports that it hid its tag widgets, the close is refused, so a first
            // Escape only closes that popup.
            if (edit->HideTagWidgets()) {
                event->ignore();
                return;
            }
        }
        if (!replyDone_) {
            // This flag tells OnFileUploadComplete to park a save that finishes while the box is
            // open.
            askingClose_ = true;
            const QPointer<ReplyModificationDlg> alive(this);
            const QMessageBox::StandardButton answer =
                MsgBox::Question(this, tr("Notice"), tr("Do you want to cancel your comment?"),
                                 QMessageBox::Yes | QMessageBox::No);
            // The dialog may have been deleted during the box; in that case nothing of it may be
            // touched.
            if (!alive)
                return;
            askingClose_ = false;
            // The owner closing the window meanwhile answers for the user: discard.
            if (!forceClose_ && answer != QMessageBox::Yes) {
                // The flag is cleared before the save resumes, so a stale pending save never
                // survives this answer.
                const bool pending = sendPending_;
                sendPending_ = false;
                if (pending)
                    OnFileUploadComplete();
                event->ignore();
                return;
            }
            // A Yes answer or a forced close drops the parked save, and the close goes ahead.
            sendPending_ = false;
        }
    }
    UserConfig* config = UserConfig::GetInstance();
    // Geometry is stored only while the user setting keeps layouts; showEvent reads it back.
    if (config && config->MaintainLayout())
        config->SetReplyModificationGeometry(saveGeometry());
    QDialog::closeEvent(event);
}

void ReplyModificationDlg::showEvent(QShowEvent* event)
{
    // Only the first show restores the saved geometry; later shows keep where the window already
    // is.
    if (firstShow_) {
        firstShow_ = false;
        UserConfig* config = UserConfig::GetInstance();
        if (config && config->MaintainLayout()) {
            const QByteArray saved = config->ReplyModificationGeometry();
            if (!saved.isEmpty()) {
                CommonUtil::RestoreGeometry(this, saved);
                // Runs after the restore so that a saved position outside the current screens is
                // brought back onto one.
                CommonUtil::MoveIntoScreen(this);
            }
        }
    }
    QDialog::showEvent(event);
}
