#pragma once

#include <QtCore/QString>

// Reaching outside the program: the file manager and the web browser. GUI thread only.
namespace CommonUtil {

// Shows "<folder>/<fileName>" selected in the file manager (after a download or an export).
void SelectFileInExplorer(const QString& folder, const QString& fileName);

// Opens a file-manager window on the folder. False when the path is not an existing folder or
// no handler took it; callers then tell the user to check the folder setting.
bool OpenExplorerAtPath(const QString& path);

// Opens an http, https or mailto page in the user's browser. The desktop's browser cannot be
// handed a form to post, so with form data nothing is opened and false is returned: the data is
// never moved into the address. hideBars has no effect on a desktop browser.
bool OpenUrlOnIE(const QString& url, const QString& data, bool hideBars);

}  // namespace CommonUtil
