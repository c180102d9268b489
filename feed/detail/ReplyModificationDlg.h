#pragma once

// The window in which the author of a reply edits its text, mentions, post tags and attachment.
// A DetailReplyInput in its editing layout does the editing and the uploads; this window adds
// "Edit" and "Cancel", the save (put_feed_reply, one file id as "id"), the fetch of the whole text
// of a cut reply, the question before discarding, and the geometry kept in the user settings.
//
// A cut reply opens disabled until its whole text arrives; a refused or failed fetch enables the
// window again with "Unknown error has occurred.". A save that the input finishes while the
// discard question is open waits for the answer: No sends it, Yes drops it. A forced close by the
// owner (CloseWithoutAsking) drops a pending save: nothing is sent and then aborted. Boxes never
// run inside a library callback. GUI thread only.

#include "api/FeedRecords.h"
#include "api/Holvikapi.h"
#include "app/TagRange.h"

#include <QtWidgets/QDialog>

class DetailReplyInput;
class QSkinButton;
struct get_feed_reply_Ret;
struct put_feed_reply_Ret;

class ReplyModificationDlg : public QDialog
{
    Q_OBJECT

public:
    ReplyModificationDlg(quint64 team, quint64 feedGroup, const QString& groupName, quint64 feed,
                         const reply_info& reply, QWidget* parent = nullptr);

    quint64 GetReplyIndex() const { return reply_.reply; }
    // Closes without the question; false while a box of this window is still open (it tries
    // again every 100 ms until it can).
    bool CloseWithoutAsking();
    DetailReplyInput* GetReplyInput() const { return replyInput_; }
    QSkinButton* GetModifyButton() const { return modifyButton_; }
    QSkinButton* GetCancelButton() const { return cancelButton_; }

    void OnGetFeedReplyFinished(const get_feed_reply_Ret& ret);
    void OnPutFeedReplyFinished(const put_feed_reply_Ret& ret);

public slots:
    void OnModifyButtonClicked();
    void OnCancelButtonClicked();
    void GetMoreContents();
    void OnFileUploadComplete();

signals:
    void sig_FeedReplyChanged(qulonglong replyInfo, bool isScroll);
    void sig_ModifyReplyContinue();
    void sig_MsgBoxClose();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildForm();
    // The text trimmed with its ranges; false (and the notice shown) when it is blank.
    bool ReadText(QString& text, QVector<TagRange>& ranges);
    void ShowLater(const QString& title, const QString& text);

    DetailReplyInput* replyInput_ = nullptr;
    QWidget* buttonWidget_ = nullptr;
    QSkinButton* modifyButton_ = nullptr;
    QSkinButton* cancelButton_ = nullptr;
    reply_info reply_;
    quint64 feedIndex_ = 0;
    bool replyDone_ = false;
    bool askingClose_ = false;
    bool sendPending_ = false;
    bool forceClose_ = false;
    bool firstShow_ = true;
    Holvikapi api_;
};
