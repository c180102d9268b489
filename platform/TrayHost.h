#pragma once

// What kind of host shows the tray icon. A StatusNotifierItem host (over D-Bus) reports one
// activation per click and never a double click; an XEmbed host (the classic system tray) reports
// single and double clicks apart. Qt picks the StatusNotifierItem host when the session bus has a
// watcher with a registered host; this answers the same question.
namespace TrayHost {

bool ReportsDoubleClicks();
// Test seam: 1 yes, 0 no, -1 asks the session bus again.
void SetReportsDoubleClicksForTest(int answer);

}  // namespace TrayHost
