#pragma once

#include "image/ImageViewerHost.h"

// The top bar's side of ImageViewerHost: the folder choice and the download window, the tray
// message and the shared-files window for the image viewers (and the chat list's file actions).
// The main window owns it and installs it while it lives.
class MainImageHost : public ImageViewerHost
{
public:
    MainImageHost();
    ~MainImageHost() override;

    bool DownloadFiles(QWidget* parent, quint64 team, quint64 room, bool open,
                       const QVector<file_info>& files) override;
    void ShowTrayMessage(const QString& title, const QString& text) override;
    void ShowSharedFiles(quint64 team, quint64 feedGroup, quint64 room, const QString& fileId) override;
};
