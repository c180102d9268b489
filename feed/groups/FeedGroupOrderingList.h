#pragma once

#include "api/FeedGroupRecords.h"

#include <QtCore/QVector>
#include <QtWidgets/QListWidget>

// The reorderable list of the favourite ordering dialog: rows are moved by dragging inside the
// list only; the drop marker is drawn by TestStyle.
class FeedGroupOrderingList : public QListWidget
{
    Q_OBJECT

public:
    explicit FeedGroupOrderingList(QWidget* parent = nullptr);

    void AddFeedGroup(const feedgroups_info& info);
    // The rows' group ids from top to bottom.
    QVector<quint64> FeedGroupIds() const;
    // Moves the selected rows to a drop at `position` (viewport): above a row's middle before it,
    // below it after it, below the last row to the end. False with nothing selected.
    bool MoveSelectedTo(const QPoint& position);

protected:
    // Internal moves carry the row itself (its record), not a copy of its display data.
    void dropEvent(QDropEvent* event) override;
};
