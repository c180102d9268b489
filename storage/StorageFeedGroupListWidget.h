#pragma once

// The feed groups of one team as the shared-files window's source list, taken from the feed
// tab's group list (through the top bar's session provider), each group once. 500 ms after
// scrolling the covers of the visible rows that are not cached are fetched (without a token: the
// addresses come from server data). A cover that failed is not asked again by this list until
// its team changes; the shared pool takes the default cover only for a cover that is gone (404).

#include "api/FeedGroupRecords.h"
#include "api/Holvikapi.h"
#include "storage/StorageSourceListBase.h"

#include <QtCore/QSet>
#include <QtCore/QVector>
#include <QtGui/QPixmap>

struct common_Ret;

class StorageFeedGroupListWidget : public StorageSourceListBase
{
    Q_OBJECT

public:
    explicit StorageFeedGroupListWidget(QWidget* parent = nullptr);
    ~StorageFeedGroupListWidget() override;

    void SetTeam(quint64 team);
    void SelectFeedGroup(quint64 feedGroup);
    QString GetSelectedName() const;
    QPixmap CoverPixmap() const { return coverPixmap_; }
    QPixmap StarPixmap() const { return starPixmap_; }
    bool HasFailed(const QString& url) const { return failedCovers_.contains(url); }
    static QString CoverUrl(const feedgroups_info& info);
    // The group's cover once the pool holds it, else the default cover.
    QPixmap CoverOf(const feedgroups_info& info) const;
    // The name and cover of a listed group; false when the list does not hold it.
    bool FindLocation(quint64 feedGroup, QString* name, QPixmap* picture) const;

public slots:
    void UpdateThumbnail(QModelIndex firstIndex, QModelIndex lastIndex) override;

private:
    static void _get_thumb_file_finished_callback(void* context, common_Ret* result);

    QVector<feedgroups_info> feedGroups_;
    Holvikapi api_{nullptr};
    QPixmap coverPixmap_;
    QPixmap starPixmap_;
    QSet<QString> failedCovers_;
    quint64 team_ = 0;
    bool updating_ = false;
};
