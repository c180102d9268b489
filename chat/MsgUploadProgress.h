#pragma once

// The progress of one upload that a chat window runs. The window owns the record and hands it
// to the library's file upload as the context of MsgListItemDelegate::OnUploadProgress; the
// upload row (kind -4 or -5) that Start binds it to paints its bar from it. Every upload has its
// own record, so two windows uploading at once never see each other's progress or cancel. The
// record unbinds itself when it is destroyed, and forgets a delegate that is destroyed first.

#include <QtCore/QPersistentModelIndex>
#include <QtCore/QPointer>

class MsgListItemDelegate;

class MsgUploadProgress
{
public:
    MsgUploadProgress() = default;
    ~MsgUploadProgress();

    // Binds the record to the upload row of the delegate's list and clears progress and cancel.
    void Start(MsgListItemDelegate* delegate, const QModelIndex& row);
    // Unbinds the record; the row paints an empty bar again.
    void Detach();
    QModelIndex Row() const { return row_; }
    MsgListItemDelegate* Delegate() const;

    // The done part in percent, 1 to 100 (an upload that has begun shows at least 1); -1 while
    // no total is known.
    int Percent() const;

    // Bytes as last reported.
    quint64 sent_ = 0;
    quint64 total_ = 0;
    // Set by the window when the user cancels the upload or the window closes during it.
    bool canceled_ = false;

private:
    Q_DISABLE_COPY(MsgUploadProgress)

    QPersistentModelIndex row_;
    QPointer<MsgListItemDelegate> delegate_;
};
