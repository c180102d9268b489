#pragma once

#include <QtCore/QVector>

#include <algorithm>

// Takes every occurrence of the refused ids out of `ids`; the others keep their order. The
// creation and member dialogs send the rest again after the service refused some invitees.
inline void RemoveIndexes(QVector<quint64>& ids, const QVector<quint64>& refused)
{
    ids.erase(std::remove_if(ids.begin(), ids.end(), [&refused](quint64 id) { return refused.contains(id); }),
              ids.end());
}
