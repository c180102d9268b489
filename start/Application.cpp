#include "start/Application.h"

#include "api/Holvikapi.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilWindow.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "app/FontHelper.h"
#include "app/GlobalConfig.h"
#include "app/SoapSslInitializer.h"
#include "base/Log.h"
#include "login/AgreementDlg.h"
#include "login/KOVUpdater.h"
#include "main/MainWindow.h"
#include "platform/InstanceLock.h"
#include "platform/UserIpcPath.h"

#include <QtCore/QDir>
#include <QtCore/QEventLoop>
#include <QtCore/QLocale>
#include <QtCore/QTranslator>
#include <QtGui/QIcon>

const char* const Application::kVersion = "3.9.17.2";

QTranslator Application::translator_;

namespace {
// Marks the command segment as holding no command.
const QString COMMAND_PLACEHOLDER = QStringLiteral("dummy");
// The latest the login's windows wait for the updater's first paint.
const int kPrepareLoginLatestMs = 100;
// OpenSSL is started before any thread of the program exists.
const SoapSslInitializer sslInitializer_;
}  // namespace

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
    EditionConfig::CreateInstance();
    EditionConfig* edition = EditionConfig::GetInstance();
    CreateGlobalConfig();
    GlobalConfig* config = GlobalConfig::GetInstance();

    // A text scale that is not a positive number would make every size and font 0.
    int textScale = config->TextScale();
    if (textScale <= 0)
        textScale = 100;
    DpiUtil::Initialize();
    DpiUtil::ApplyTextScale(textScale);
    FontHelper::SetTextScale(textScale);

    setQuitOnLastWindowClosed(false);
    setWindowIcon(CommonUtil::LoadIcoIcon(QDir::cleanPath(QStringLiteral(":/Holvik/image/%1/icon_main.ico")
                                                              .arg(edition->GetResourceFolder()))));
    setApplicationVersion(QString::fromLatin1(kVersion));
    setOrganizationName(edition->GetOrganizationName());
    setApplicationName(edition->GetApplicationName());

    LoadTraceSettings();
    WriteLog(1, "start", "%s", kVersion);

    singleMemory_.SetKey(edition->GetAppGuid() + QStringLiteral("_Single"));
    commandMemory_.SetKey(edition->GetAppGuid() + QStringLiteral("_Command"));

    // This edition never starts at login, whatever was chosen before.
    const bool autoRun = edition->editionType_ == 4 ? false : config->AutoRunOnBoot();
    config->SetAutoRunOnBoot(autoRun);
}

Application::~Application()
{
    WriteLog(1, "Terminated", "%s", kVersion);
    if (mutexHandle_)
        mutexHandle_->Unlock();
}

Application* Application::Instance()
{
    return qobject_cast<Application*>(QCoreApplication::instance());
}

MainWindow* Application::GetMainWindow()
{
    LoadExtraCaFile();
    MainWindow* window = MainWindow::GetInstance();
    window->SetCommandSource(this);
    return window;
}

void Application::PrepareLogin()
{
    if (loginPrepared_)
        return;
    loginPrepared_ = true;
    LoadExtraCaFile();
    MainWindow::PrepareInstance()->SetCommandSource(this);
}

void Application::LoadExtraCaFile()
{
    // Extra certificate authorities of the edition settings (the local service's test CA), before
    // the library's first request.
    if (extraCaLoaded_)
        return;
    extraCaLoaded_ = true;
    const QString path = EditionConfig::GetInstance()->GetExtraCaFile();
    if (!path.isEmpty() && !Holvikapi::SetExtraCaFile(path))
        WriteLog(1, "Application::LoadExtraCaFile", "extra CA file not loaded");
}

void Application::CreateGlobalConfig()
{
    GlobalConfig::CreateInstance(this);
}

void Application::WriteCommandArg(QString* command)
{
    const QStringList args = arguments();
    if (args.size() != 2)
        return;
    const QString argument = args.at(1);
    WriteLog(1, "Application::WriteCommandArg", "[argument:%ls]", qUtf16Printable(argument));
    const QString prefix = EditionConfig::GetInstance()->GetUrlScheme() + QStringLiteral("//");
    if (!argument.startsWith(prefix, Qt::CaseInsensitive))
        return;
    const QString text = argument.mid(prefix.size());
    commandMemory_.Write(text.toUtf8());
    if (command)
        *command = text;
}

bool Application::IsRunning()
{
    QString command;
    WriteCommandArg(&command);

    const QString guid = EditionConfig::GetInstance()->GetAppGuid();
    if (ipcClient_.CanConnect(guid)) {
        ipcClient_.SendMessage(guid, command.isEmpty() ? 1 : 2);
        WriteLog(1, "Application::IsRunning", "return true 1");
        return true;
    }

    // The lock file tells whether an instance is alive: when it is, that instance did not answer
    // (it is starting or busy). A socket or segment left by a crashed instance is cleared by the
    // channel itself, so that this start can take over.
    const QString lockPath = UserIpcPath::ForName(QStringLiteral("lock-"), guid);
    bool noneAlive = true;
    if (lockPath.isEmpty()) {
        WriteLog(1, "Application::IsRunning", "no private runtime folder: lock skipped");
    } else {
        mutexHandle_.reset(new InstanceLock(lockPath));
        noneAlive = mutexHandle_->TryLock();
    }
    if (!noneAlive) {
        mutexHandle_.reset();
        WriteLog(1, "Application::IsRunning", "return true 2");
        return true;
    }
    if (!ipcServer_.Listen(guid))
        WriteLog(1, "Application::IsRunning", "local server listen error");
    connect(&ipcServer_, &IpcServer::sig_ipcMessage, this, &Application::OnIpcMessage,
            Qt::UniqueConnection);

    QByteArray single;
    if (singleMemory_.Read(single) && QString::fromUtf8(single) == guid) {
        // Without the lock, the segment is the only sign of a live instance. With the lock ours,
        // the instance that wrote it has ended: a killed process's hold on its segments can
        // outlast the process for a moment, so the segment was not emptied on attach.
        if (!mutexHandle_) {
            WriteLog(1, "Application::IsRunning", "return true 2");
            return true;
        }
        WriteLog(1, "Application::IsRunning", "segment of an ended instance taken over");
    }
    singleMemory_.Write(guid.toUtf8());
    // The running instance holds the command segment for its whole life, so that a command
    // written by a later start survives that start's exit. A stale command is dropped.
    if (command.isEmpty())
        ClearCommand();
    return false;
}

void Application::OnIpcMessage(int message)
{
    WriteLog(1, "Application::OnIpcMessage", "message:%d", message);
    if (message == 1)
        GetMainWindow()->ShowMainWindow(1);
    else if (message == 2)
        GetMainWindow()->ProcessCommand();
}

bool Application::ReadCommand(quint64* team, QString* account)
{
    QByteArray bytes;
    if (!commandMemory_.Read(bytes))
        return false;
    const QString text = QString::fromUtf8(bytes);
    if (text == COMMAND_PLACEHOLDER)
        return false;

    QString word, query;
    const QStringList parts = text.split(QStringLiteral("/?"), Qt::SkipEmptyParts);
    if (parts.size() == 2) {
        word = parts.at(0);
        query = parts.at(1);
    }
    if (word == QLatin1String("chat")) {
        const QStringList pairs = query.split(QLatin1Char('&'), Qt::SkipEmptyParts);
        for (const QString& pair : pairs) {
            const QStringList kv = pair.split(QLatin1Char('='), Qt::SkipEmptyParts);
            if (kv.size() != 2)
                continue;
            if (kv.at(0) == QLatin1String("team")) {
                if (team)
                    *team = kv.at(1).toULongLong();
            } else if (kv.at(0) == QLatin1String("account")) {
                if (account)
                    *account = kv.at(1);
            }
        }
    }
    return true;
}

void Application::ClearCommand()
{
    commandMemory_.Write(COMMAND_PLACEHOLDER.toUtf8());
}

bool Application::InitializeLanguage()
{
    const QLocale locale = QLocale::system();
    WriteLog(1, "Application::InitializeLanguage", "language:%d,country:%d,name:%ls,bcp47Name:%ls",
             int(locale.language()), int(locale.country()), qUtf16Printable(locale.name()),
             qUtf16Printable(locale.bcp47Name()));
    GlobalConfig* config = GlobalConfig::GetInstance();
    QString code = config->Language();
    if (code.isEmpty())
        code = locale.bcp47Name();

    const QString empty = QLatin1String("");
    bool loaded = translator_.load(QStringLiteral(":/Holvik/Holvik_%1.qm").arg(code), empty, empty,
                                   empty);
    if (!loaded) {
        code = QStringLiteral("en");
        loaded = translator_.load(QStringLiteral(":/Holvik/Holvik_en.qm"), empty, empty, empty);
    }
    if (!loaded)
        return false;
    config->SetLanguage(code);
    return QCoreApplication::installTranslator(&translator_);
}

bool Application::InitializeFont()
{
    QFont font = QApplication::font();
    font.setFamily(QString::fromUtf8("맑은 고딕"));
    font.setStyleStrategy(QFont::PreferAntialias);
    QApplication::setFont(font);
    return true;
}

bool Application::RunUpdater()
{
    auto* updater = new KOVUpdater(nullptr);
    QEventLoop loop;
    bool finished = false;
    const QMetaObject::Connection connection =
        connect(updater, &QDialog::finished, &loop, [&loop, &finished] {
            finished = true;
            loop.quit();
        });
    updater->show();
    updater->raise();
    updater->activateWindow();
    // The check waits some 300 ms before its request: the login's windows are made then, once the
    // updater is on screen, so that the login window follows the check at once.
    CommonUtil::RunAfterFirstPaint(updater, updater, [this] { PrepareLogin(); }, kPrepareLoginLatestMs);
    // An updater that decides while being shown has finished already.
    if (!finished)
        loop.exec();
    disconnect(connection);
    const int result = updater->result();
    updater->close();
    delete updater;
    return result == QDialog::Accepted;
}

bool Application::ShowAgreement()
{
    if (EditionConfig::GetInstance()->editionType_ != 3)
        return true;
    AgreementDlg dialog(nullptr);
    return dialog.exec() != 0;
}
