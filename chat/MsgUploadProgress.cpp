/*
 * Keeps one upload's byte counts and its binding to a delegate's upload list. Start drops any
 * earlier binding before adding itself, and Detach and the destructor remove it again.
 */
#include "chat/MsgUploadProgress.h"

#include "chat/MsgListItemDelegate.h"

#include <limits>

MsgUploadProgress::~MsgUploadProgress()
{
    Detach();
}

void MsgUploadProgress::Start(MsgListItemDelegate* delegate, const QModelIndex& row)
{
    Detach();
    delegate_ = delegate;
    row_ = row;
    sent_ = 0;
    total_ = 0;
    canceled_ = false;
    if (delegate_)
        delegate_->uploads_.append(this);
}

void MsgUploadProgress::Detach()
{
    if (delegate_)
        delegate_->uploads_.removeAll(this);
    delegate_ = nullptr;
    row_ = QPersistentModelIndex();
}

MsgListItemDelegate* MsgUploadProgress::Delegate() const
{
    return delegate_;
}

int MsgUploadProgress::Percent() const
{
    if (total_ == 0)
        return -1;
    quint64 percent = 100;
    // Example: 1 of 1000 bytes gives 100 / 1000 = 0, shown as 1; sent equal to or above total
    // gives 100.
    if (sent_ < total_) {
        // Byte counts of files beyond 32 bits; the product stays in range below 2^64 / 100.
        percent = sent_ <= std::numeric_limits<quint64>::max() / 100 ? sent_ * 100 / total_ : sent_ / (total_ / 100);
    }
    return percent == 0 ? 1 : int(percent);
}
