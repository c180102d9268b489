/*
 * Opens URLs through QDesktopServices and asks the session's file manager over D-Bus to select a
 * file. When there is no bus, or the file manager reports an error or times out, the file's folder
 * is opened instead.
 */
#include "platform/SystemDesktopShell.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusPendingCallWatcher>
#include <QtGui/QDesktopServices>

namespace {
const char kFileManagerService[] = "org.freedesktop.FileManager1";
const char kFileManagerPath[] = "/org/freedesktop/FileManager1";
const char kFileManagerInterface[] = "org.freedesktop.FileManager1";
}  // namespace

SystemDesktopShell::SystemDesktopShell() = default;

SystemDesktopShell::~SystemDesktopShell() = default;

bool SystemDesktopShell::OpenUrl(const QUrl& url)
{
    // An invalid URL is refused here and never reaches QDesktopServices.
    if (!url.isValid())
        return false;
    return QDesktopServices::openUrl(url);
}

void SystemDesktopShell::ShowItem(const QString& filePath)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        OpenContainingFolder(filePath);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kFileManagerService),
        QString::fromLatin1(kFileManagerPath), QString::fromLatin1(kFileManagerInterface),
        QStringLiteral("ShowItems"));
    // ShowItems takes a list of URIs and a startup id, which is left empty here.
    call << QStringList{QUrl::fromLocalFile(filePath).toString(QUrl::FullyEncoded)} << QString();
    // Parenting the watcher to context_ destroys it, and disconnects its lambda, when the shell is
    // destroyed, so the lambda never touches a shell that is gone.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kShowItemTimeoutMs), &context_);
    ++callsUnderWay_;
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &context_,
        [this, watcher, filePath](QDBusPendingCallWatcher*) {
            watcher->deleteLater();
            // isError also covers the call running past kShowItemTimeoutMs, so a slow file manager
            // falls back to opening the folder.
            if (watcher->isError())
                OpenContainingFolder(filePath);
            --callsUnderWay_;
        });
}

void SystemDesktopShell::OpenContainingFolder(const QString& filePath)
{
    const QString folder = QFileInfo(filePath).absolutePath();
    // A folder that no longer exists is not opened.
    if (QFileInfo(folder).isDir())
        OpenUrl(QUrl::fromLocalFile(folder));
}
