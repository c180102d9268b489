/*
 * Lists one team's feed groups, taken from the organisation session's provider, as a source list
 * with one item per distinct group, and fetches the covers of rows that come into view. SetTeam
 * rebuilds the items from a fresh copy of the provider's groups. UpdateThumbnail requests covers
 * that are neither cached nor marked failed, and the static callback stores each result in the
 * shared pixmap pool or records the failure, then repaints. The delegate reads covers back through
 * CoverOf. failedCovers_ and team_ are shared between the request side and the callback.
 */
#include "storage/StorageFeedGroupListWidget.h"

#include "api/StorageRecords.h"
#include "app/CommonUtilPixmap.h"
#include "image/PixPool.h"
#include "org/OrgSession.h"
#include "storage/StorageFeedGroupListItemDelegate.h"
#include "storage/StorageFeedGroupListWidgetItem.h"
#include "storage/StorageStyle.h"

#include <QtCore/QSet>

StorageFeedGroupListWidget::StorageFeedGroupListWidget(QWidget* parent)
    : StorageSourceListBase(parent)
    , coverPixmap_(CommonUtil::LoadScaledPixmap(QLatin1String(StorageStyle::CoverPicture())))
    , starPixmap_(CommonUtil::LoadScaledPixmap(QLatin1String(StorageStyle::StarPicture()), 0, 0, 12, 12))
{
    setItemDelegate(new StorageFeedGroupListItemDelegate(this));
}

StorageFeedGroupListWidget::~StorageFeedGroupListWidget()
{
    api_.Clear();
}

QString StorageFeedGroupListWidget::CoverUrl(const feedgroups_info& info)
{
    return PixPool::MakeThumbUrl(info.thumbnail.host, info.thumbnail.path, StorageStyle::kCoverSize);
}

void StorageFeedGroupListWidget::SetTeam(quint64 team)
{
    // Failed covers are forgotten only when the team changes, so listing the same team again keeps
    // skipping covers that already failed.
    if (team != team_)
        failedCovers_.clear();
    team_ = team;
    const OrgSessionProvider* provider = OrgSession::GetInstance()->GetProvider();
    // The full provider copy is kept, groups of every team included; FindLocation searches it.
    feedGroups_ = provider ? provider->GetFeedGroups() : QVector<feedgroups_info>();
    clear();
    QSet<quint64> listed;
    for (const feedgroups_info& info : feedGroups_) {
        // Groups with a zero team or id, of another team, or already listed are skipped; e.g. two
        // records with feed group 7 give one row, built from the first of them.
        if (info.team == 0 || info.feedgroup == 0 || info.team != team || listed.contains(info.feedgroup))
            continue;
        listed.insert(info.feedgroup);
        addItem(new StorageFeedGroupListWidgetItem(info));
    }
}

void StorageFeedGroupListWidget::SelectFeedGroup(quint64 feedGroup)
{
    Reselect([feedGroup](QListWidgetItem* row) {
        const feedgroups_info info = static_cast<StorageFeedGroupListWidgetItem*>(row)->GetFeedGroupKey();
        // The predicate never matches a record with a zero team or id.
        return info.team != 0 && info.feedgroup != 0 && info.feedgroup == feedGroup;
    });
}

QString StorageFeedGroupListWidget::GetSelectedName() const
{
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? QString()
                              : static_cast<StorageFeedGroupListWidgetItem*>(selected.first())->GetFeedGroupKey().groupname;
}

QPixmap StorageFeedGroupListWidget::CoverOf(const feedgroups_info& info) const
{
    // The pool is looked up by the same kCoverSize thumbnail URL that UpdateThumbnail requests and
    // the callback stores under; an empty pool entry yields the default cover.
    const QPixmap cover = PixPool::GetThumbPixmap(CoverUrl(info), true);
    return cover.isNull() ? coverPixmap_ : cover;
}

bool StorageFeedGroupListWidget::FindLocation(quint64 feedGroup, QString* name, QPixmap* picture) const
{
    // The search runs over every group from the provider, not only the listed rows, and the first
    // record with the id wins; name and picture must point to valid objects.
    for (const feedgroups_info& listed : feedGroups_) {
        if (listed.feedgroup != feedGroup)
            continue;
        *name = listed.groupname;
        *picture = CoverOf(listed);
        return true;
    }
    return false;
}

void StorageFeedGroupListWidget::UpdateThumbnail(QModelIndex firstIndex, QModelIndex lastIndex)
{
    // The updating_ flag stops a call that arrives while requests are being issued from issuing
    // them again.
    if (updating_ || !firstIndex.isValid() || !lastIndex.isValid())
        return;
    updating_ = true;
    for (int row = firstIndex.row(); row <= lastIndex.row(); ++row) {
        const auto* entry = static_cast<StorageFeedGroupListWidgetItem*>(item(row));
        if (!entry || entry->GetFeedGroupKey().feedgroup == 0)
            continue;
        const QString url = CoverUrl(entry->GetFeedGroupKey());
        // Skips rows with no URL, covers already failed for this team and covers the pool already
        // holds.
        if (url.isEmpty() || failedCovers_.contains(url) || PixPool::HasThumb(url))
            continue;
        get_thumb_file_Arg arg;
        arg.request_url = url;
        // The URL travels in spare1 so the callback can key the pool by it; the team in user_data
        // lets the callback drop a failure that arrives after the team changed.
        arg.info.spare1 = url;
        arg.user_data = team_;
        api_.get_thumb_file(arg, this, &StorageFeedGroupListWidget::_get_thumb_file_finished_callback);
    }
    updating_ = false;
}

void StorageFeedGroupListWidget::_get_thumb_file_finished_callback(void* context, common_Ret* result)
{
    auto* list = static_cast<StorageFeedGroupListWidget*>(context);
    auto* ret = static_cast<get_thumb_file_Ret*>(result);
    const QString url = ret->arg.info.spare1;
    // A success whose body does not decode still counts as a failure for the current team.
    if (ret->http_result == 0) {
        QPixmap cover;
        if (cover.loadFromData(ret->data))
            PixPool::StorePixmap(url, cover, true, true);
        else if (ret->arg.user_data == list->team_)
            list->failedCovers_.insert(url);
    } else {
        if (ret->arg.user_data == list->team_)
            list->failedCovers_.insert(url);
        // Only a 404 stores the default cover under the URL, so CoverOf then finds it in the pool;
        // other errors just mark the URL failed for this team.
        if (ret->http_result == 404)
            PixPool::StorePixmap(url, list->coverPixmap_, false, true);
    }
    // The viewport is repainted whatever the outcome, so the delegate picks up a new cover.
    list->viewport()->update();
}
