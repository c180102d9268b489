/*
 * Finds resource folders by trying each search root in turn. A function-local static list of test
 * roots, when it is not empty, replaces the normal roots entirely.
 */
#include "app/ResourceFolders.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>

namespace {

QStringList& TestRoots()
{
    static QStringList roots;
    return roots;
}

}  // namespace

QStringList ResourceFolders::SearchRoots()
{
    if (!TestRoots().isEmpty())
        return TestRoots();
    QStringList roots;
    // applicationDirPath needs an application object; without one, only the data folders are
    // searched.
    if (QCoreApplication::instance())
        roots << QCoreApplication::applicationDirPath();
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        roots << data + QStringLiteral("/holvik");
    return roots;
}

QString ResourceFolders::Locate(const QString& relative)
{
    for (const QString& root : SearchRoots()) {
        const QString folder = QDir(root).filePath(relative);
        // A plain file with that name does not count; only a directory ends the search.
        if (QFileInfo(folder).isDir())
            return QDir::cleanPath(folder);
    }
    return QString();
}

void ResourceFolders::SetRootsForTest(const QStringList& roots)
{
    TestRoots() = roots;
}
