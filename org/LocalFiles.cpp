/*
 * Filters URLs down to those naming existing regular local files, keeping their given order.
 */
#include "org/LocalFiles.h"

#include <QtCore/QFileInfo>

namespace LocalFiles {

QList<QUrl> ExistingFiles(const QList<QUrl>& urls)
{
    QList<QUrl> files;
    for (const QUrl& url : urls) {
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile())
            files.append(url);
    }
    return files;
}

}  // namespace LocalFiles
