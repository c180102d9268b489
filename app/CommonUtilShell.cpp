/*
 * Hands folders, files and web addresses to the desktop through DesktopShell, for showing a file,
 * opening a folder or opening a web page. Each function first builds an absolute path or checks
 * the URL, and refuses, with a log line for a page, whatever the shell should not be given.
 */
#include "app/CommonUtilShell.h"

#include "app/WaitCursor.h"
#include "base/Log.h"
#include "platform/DesktopShell.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>

namespace CommonUtil {

void SelectFileInExplorer(const QString& folder, const QString& fileName)
{
    // QString::arg with two strings fills the lowest marker (%0) with folder and the next with
    // fileName; a relative folder is resolved against the current directory, and cleanPath removes
    // doubled separators and "..".
    const QString path = QFileInfo(QStringLiteral("%0/%1").arg(folder, fileName)).absoluteFilePath();
    DesktopShell::GetInstance()->ShowItem(QDir::cleanPath(path));
}

bool OpenExplorerAtPath(const QString& path)
{
    WaitCursor wait(false);
    const QFileInfo folder(path.trimmed());
    if (path.trimmed().isEmpty() || !folder.isDir())
        return false;
    return DesktopShell::GetInstance()->OpenUrl(QUrl::fromLocalFile(folder.absoluteFilePath()));
}

bool OpenUrlOnIE(const QString& url, const QString& data, bool hideBars)
{
    Q_UNUSED(hideBars)
    const QUrl page(url, QUrl::StrictMode);
    const QString scheme = page.scheme().toLower();
    if (!page.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")
                               && scheme != QLatin1String("mailto"))) {
        WriteLog(1, "OpenUrlOnIE", "not a web page");
        return false;
    }
    if (!data.isEmpty()) {
        WriteLog(1, "OpenUrlOnIE", "form data cannot be posted through the desktop browser");
        return false;
    }
    const bool opened = DesktopShell::GetInstance()->OpenUrl(page);
    if (!opened)
        WriteLog(1, "OpenUrlOnIE", "no handler opened the page");
    return opened;
}

}  // namespace CommonUtil
