#pragma once

// The profile pictures of the hits that came to rest in view, asked for through a request object
// of their own (so that they never hold back a search). Each pane keeps one: the row ranges it is
// told about are row numbers, checked against the list's row count when they are handled, and
// forgotten when the list is filled anew.

#include "api/Holvikapi.h"

#include <QtCore/QModelIndex>
#include <QtCore/QPair>
#include <QtCore/QVector>

#include <functional>

class QListWidget;

class SearchThumbRequests
{
public:
    // For every row that exists and is not hidden: ask for its (team, user) picture.
    using HitOfRow = std::function<bool(int row, quint64* team, quint64* user)>;

    SearchThumbRequests(QListWidget* list, HitOfRow hitOfRow);

    // The hits of a list with HitAt(row) (SearchRetFeedList, SearchRetMsgList).
    template <class List>
    static HitOfRow HitsOf(List* list)
    {
        return [list](int row, quint64* team, quint64* user) {
            const auto* hit = list->HitAt(row);
            if (!hit)
                return false;
            *team = hit->team;
            *user = hit->user;
            return true;
        };
    }

    // The rows from first to last (to the end when last is invalid); nothing for an invalid first.
    void Add(const QModelIndex& first, const QModelIndex& last);
    void Clear() { ranges_.clear(); }
    Holvikapi& Api() { return api_; }

private:
    QListWidget* list_;
    HitOfRow hitOfRow_;
    QVector<QPair<int, int>> ranges_;
    bool busy_ = false;
    Holvikapi api_;
};
