#pragma once

// What the image viewers need of the windows above them: the download of files stored on the
// service (the folder choice, then the download window), the tray message and the shared-files
// window. The main window registers its host at start with Set and removes it at the end;
// without a host nothing downloads and no tray message shows.

#include "api/FileRecords.h"

#include <QtCore/QString>
#include <QtCore/QVector>

class QWidget;

class ImageViewerHost
{
public:
    virtual ~ImageViewerHost();

    // Asks for the folder (open: the private file folder) and shows a download window for the
    // files; false when nothing was started (no folder, refused).
    virtual bool DownloadFiles(QWidget* parent, quint64 team, quint64 room, bool open,
                               const QVector<file_info>& files) = 0;
    virtual void ShowTrayMessage(const QString& title, const QString& text) = 0;
    virtual void ShowSharedFiles(quint64 team, quint64 feedGroup, quint64 room, const QString& fileId) = 0;

    static void Set(ImageViewerHost* host);
    static ImageViewerHost* Get();
};
