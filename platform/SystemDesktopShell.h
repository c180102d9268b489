#pragma once

#include "platform/DesktopShell.h"

#include <QtCore/QObject>

// The desktop of a freedesktop session: QDesktopServices for URLs and the
// org.freedesktop.FileManager1 "ShowItems" call for selecting a file.
class SystemDesktopShell : public DesktopShell
{
public:
    SystemDesktopShell();
    ~SystemDesktopShell() override;

    bool OpenUrl(const QUrl& url) override;
    void ShowItem(const QString& filePath) override;

    // Milliseconds the file manager may take to answer before the folder is opened instead.
    static constexpr int kShowItemTimeoutMs = 5000;
    // Test seam: ShowItem calls whose answer (or failure) has not been handled yet.
    int CallsUnderWay() const { return callsUnderWay_; }

protected:
    // Opens the folder of the file when it exists (the file manager did not answer).
    void OpenContainingFolder(const QString& filePath);

private:
    QObject context_;  // parent of the pending calls: they end with the shell
    int callsUnderWay_ = 0;
    Q_DISABLE_COPY(SystemDesktopShell)
};
