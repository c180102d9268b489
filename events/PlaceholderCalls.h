#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

// The calls that the recording placeholders of the windows not built yet have received, in the
// order they came, across all of them (e.g. "RoomListDlg::OnEventUpdateRoomMsg:501"). GUI thread.
namespace PlaceholderCalls
{
void Record(const QString& call);
QStringList All();
// Returns the calls so far and forgets them.
QStringList Take();
}  // namespace PlaceholderCalls
