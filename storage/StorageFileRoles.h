#pragma once

// What the storage file lists read of their models besides the four columns: the record of a row
// by role, and the source and paging figures of the shared-files model as properties of the model
// object (the model of the shared-files window declares them as Q_PROPERTY).

#include <QtCore/Qt>

namespace StorageFileRoles {

// The row's file_info (a default record with owner -1 for a row out of range).
constexpr int FileRole = Qt::UserRole + 1;

// Properties of the shared-files model: the room and feed group listed (at most one of them not
// 0), the total the server reported and the files received so far.
constexpr const char* kRoomId = "roomId_";
constexpr const char* kFeedGroupId = "feedGroupId_";
constexpr const char* kTotalCount = "totalCount_";
constexpr const char* kLoadedCount = "loadedCount_";

}  // namespace StorageFileRoles
