#pragma once

// The chat window's in-room search is a window of the search folder, which sits beside this one
// and builds on it; the main window installs its maker at start-up. The maker returns the new
// window, not shown yet, deleted when it closes, with the room copied in and Escape closing it.
// Without a maker the room-search action opens nothing.

class QWidget;
struct room_info;

namespace RoomSearchOpener {

using Maker = QWidget* (*)(const room_info& room);

void SetMaker(Maker maker);
// Null without a maker.
QWidget* Make(const room_info& room);

}  // namespace RoomSearchOpener
