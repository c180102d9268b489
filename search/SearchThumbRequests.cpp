/*
 * Queues row ranges and asks the picture pool for the thumbnail of each shown hit in them.
 */
#include "search/SearchThumbRequests.h"

#include "image/PixPool.h"
#include "search/SearchStyle.h"

#include <QtWidgets/QListWidget>

SearchThumbRequests::SearchThumbRequests(QListWidget* list, HitOfRow hitOfRow)
    : list_(list)
    , hitOfRow_(std::move(hitOfRow))
{
}

void SearchThumbRequests::Add(const QModelIndex& first, const QModelIndex& last)
{
    if (!first.isValid())
        return;
    ranges_.append(qMakePair(first.row(), last.isValid() ? last.row() : -1));
    // A call made while the loop below runs only queues its range; the running loop takes it
    // before returning.
    if (busy_)
        return;
    busy_ = true;
    while (!ranges_.isEmpty()) {
        const QPair<int, int> range = ranges_.takeFirst();
        const int count = list_->count();
        // A negative or too large last row means the end: with 50 rows, (45, -1) and (45, 80) both
        // cover 45 to 49.
        const int end = range.second < 0 || range.second >= count ? count - 1 : range.second;
        for (int row = range.first; row <= end; ++row) {
            const QListWidgetItem* item = list_->item(row);
            quint64 team = 0;
            quint64 user = 0;
            if (!item || item->isHidden() || !hitOfRow_(row, &team, &user))
                continue;
            PixPool::GetInstance()->RequestProfileThumb(&api_, team, user, SearchStyle::kProfileThumbSize,
                                                        list_->viewport());
        }
    }
    busy_ = false;
}
