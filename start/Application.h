#pragma once

#include "app/CommandSource.h"
#include "app/Presence.h"
#include "platform/IpcClient.h"
#include "platform/IpcMemory.h"
#include "platform/IpcServer.h"

#include <QtWidgets/QApplication>

#include <memory>

class InstanceLock;
class MainWindow;
class QTranslator;

// The one application object: brings the edition, the global settings, scaling and names up,
// owns the single-instance channel and the translator. It is the main window's command source.
class Application : public QApplication, public CommandSource
{
    Q_OBJECT

public:
    Application(int& argc, char** argv);
    ~Application() override;

    static const char* const kVersion;

    // Single instance: true when another instance runs (the command went to it).
    bool IsRunning();
    void WriteCommandArg(QString* command);
    bool ReadCommand(quint64* team, QString* account) override;
    void ClearCommand() override;
    // Test seam: the channel the other instances' messages come in on (handled as it signals one).
    const IpcServer& MessageServer() const { return ipcServer_; }

    void CreateGlobalConfig();
    // Also called by the preferences' language switch, through the meta-object.
    Q_INVOKABLE bool InitializeLanguage();
    bool InitializeFont();
    // True when an update took over and the program must end. While the check waits out its
    // pause, the windows of the login are made (PrepareLogin).
    bool RunUpdater();
    // Makes what the login needs ahead of it, once: the extra certificate authorities of the
    // edition, and the main and login windows, hidden. GetMainWindow makes what is still missing.
    void PrepareLogin();
    // False when the user refused the agreement.
    bool ShowAgreement();

    static Application* Instance();
    // The main window (created when missing), reading commands from this object.
    MainWindow* GetMainWindow();

signals:
    void sig_languageChanged();
    void sig_networkReset();

public slots:
    void OnIpcMessage(int message);

private:
    void LoadExtraCaFile();

    // The single-instance channel: per-user lock file, shared segments and local socket.
    std::unique_ptr<InstanceLock> mutexHandle_;
    IpcMemory singleMemory_;
    IpcMemory commandMemory_;
    IpcServer ipcServer_;
    IpcClient ipcClient_;

    bool extraCaLoaded_ = false;
    bool loginPrepared_ = false;

    static QTranslator translator_;
};
