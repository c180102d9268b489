#pragma once

#include <QtCore/QList>
#include <QtCore/QUrl>

// Files that reach the colleague windows from outside (drops): only URLs of existing, regular
// local files are kept, in the order given.
namespace LocalFiles {

QList<QUrl> ExistingFiles(const QList<QUrl>& urls);

}  // namespace LocalFiles
