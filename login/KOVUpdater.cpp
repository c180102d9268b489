/*
 * Runs the update check as a small always-on-top progress dialog whose result tells the caller how
 * the update ended. On its first show it schedules OnBeginUpdate. That step fetches the JSON
 * manifest with retries, compares its productversion to the running version, asks the user,
 * downloads the setup into the user data folder, and passes it to VerifyThread. OnVerifyFinish
 * then starts the verified setup detached, or removes it and reports the failure. state_ records
 * the step reached (1 scheduled, 2 checking, 3 downloading, 4 verifying, 5 launching), and
 * reject() uses it to allow cancelling only during the download. Process-wide test values can fix
 * the result or shorten the timings.
 */
#include "login/KOVUpdater.h"

#include "app/CommonUtilFolders.h"
#include "app/CommonUtilStyle.h"
#include "app/CommonUtilWindow.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "app/HttpTransfer.h"
#include "base/Log.h"
#include "login/VerifyThread.h"
#include "widgets/MsgBox.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QStringList>
#include <QtCore/QTimer>
#include <QtCore/QVariant>
#include <QtNetwork/QSslSocket>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QVBoxLayout>

namespace {

// These globals affect every KOVUpdater built afterwards; a negative timing value keeps the
// default in the helpers below.
int g_updaterResultForTest = -1;
int g_firstDelayMs = -1;
int g_retryDelayMs = -1;
int g_manifestTimeoutMs = -1;

// Defaults: 300 ms before the first check, 3000 ms between retries, 10000 ms per manifest request.
int FirstDelayMs() { return g_firstDelayMs >= 0 ? g_firstDelayMs : 300; }
int RetryDelayMs() { return g_retryDelayMs >= 0 ? g_retryDelayMs : 3000; }
int ManifestTimeoutMs() { return g_manifestTimeoutMs >= 0 ? g_manifestTimeoutMs : 10000; }

// The latest the transfer waits for the dialog's first paint.
const int kTransferLatestMs = 100;

// Failed manifest requests retried before giving up: six attempts in all.
const int kMaxRetries = 5;

}  // namespace

KOVUpdater::KOVUpdater(QWidget* parent)
    : QDialog(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("KOVUpdaterClass"));
    setFixedSize(400, 100);
    ui_.verticalLayout = new QVBoxLayout(this);
    ui_.verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    ui_.verticalLayout->setSpacing(6);
    ui_.verticalLayout->setContentsMargins(11, 11, 11, 11);
    ui_.label = new QLabel(this);
    ui_.label->setObjectName(QStringLiteral("label"));
    ui_.verticalLayout->addWidget(ui_.label);
    ui_.progressBar = new QProgressBar(this);
    ui_.progressBar->setObjectName(QStringLiteral("progressBar"));
    ui_.progressBar->setMaximumHeight(15);
    ui_.progressBar->setRange(0, 100);
    ui_.progressBar->setValue(0);
    ui_.verticalLayout->addWidget(ui_.progressBar);

    // Removing the close button, together with reject() below, keeps the user from dismissing the
    // dialog except during a download.
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint & ~Qt::WindowCloseButtonHint)
                   | Qt::WindowStaysOnTopHint);
    CommonUtil::SetWidgetFont(ui_.label, 0, false, true);
    setWindowTitle(EditionConfig::GetProductName());

    verifyThread_ = new VerifyThread(this);
    // The signal arrives here across threads, so OnVerifyFinish runs on this dialog's thread.
    connect(verifyThread_, &VerifyThread::sig_VerifyThreadFinish, this, &KOVUpdater::OnVerifyFinish);
    DpiUtil::ScaleWidgetTree(this);

    if (g_updaterResultForTest >= 0) {
        const int result = g_updaterResultForTest;
        // From the event loop, so that the caller's wait for finished() sees it.
        QTimer::singleShot(0, this, [this, result] { done(result); });
    }
}

KOVUpdater::~KOVUpdater()
{
    // The thread signals before it returns from run(): it may still be running here.
    verifyThread_->wait();
}

void KOVUpdater::SetResultForTest(int result)
{
    g_updaterResultForTest = result;
}

void KOVUpdater::SetTimingsForTest(int firstDelayMs, int retryDelayMs, int manifestTimeoutMs)
{
    g_firstDelayMs = firstDelayMs;
    g_retryDelayMs = retryDelayMs;
    g_manifestTimeoutMs = manifestTimeoutMs;
}

void KOVUpdater::showEvent(QShowEvent* event)
{
    // The work starts only on the first show; in test mode the dialog just ends with the preset
    // result.
    if (firstShow_) {
        firstShow_ = false;
        if (g_updaterResultForTest < 0)
            InitOnce();
    }
    QDialog::showEvent(event);
}

void KOVUpdater::InitOnce()
{
    WriteLog(2, "KOVUpdater::InitOnce", "SSLSock support: %d", QSslSocket::supportsSsl() ? 1 : 0);
    // Done during the pause below rather than in the first request.
    if (EditionConfig::GetInstance()->IsUpdateEnabled()) {
        HttpTransfer::PrepareTrust();
        // The transfer object is created after the first paint or after at most 100 ms, whichever
        // comes first, so the dialog appears before any network setup.
        CommonUtil::RunAfterFirstPaint(this, this, [this] { Transfer(); }, kTransferLatestMs);
    }
    // OnBeginUpdate runs even when updates are disabled, and then ends the dialog with 0.
    QTimer::singleShot(FirstDelayMs(), Qt::PreciseTimer, this, &KOVUpdater::OnBeginUpdate);
    state_ = 1;
}

HttpTransfer* KOVUpdater::Transfer()
{
    // Created lazily and parented to the dialog, so InitOnce and the first request may each be the
    // one that creates it.
    if (!httpTransfer_)
        httpTransfer_ = new HttpTransfer(this);
    return httpTransfer_;
}

void KOVUpdater::reject()
{
    // Only a download can be cancelled; the interrupted download then ends the dialog.
    if (state_ != 3)
        return;
    // Aborting makes the pending Download in OnBeginUpdate return false, which leads to
    // EndWithDownloadFailure.
    Transfer()->Abort();
    QDialog::reject();
}

void KOVUpdater::OnBeginUpdate()
{
    ui_.label->setText(tr("Checking the versions..."));
    state_ = 2;
    if (!EditionConfig::GetInstance()->IsUpdateEnabled()) {
        done(0);
        return;
    }

    const QByteArray body = GetVersionInfo();
    if (body.isEmpty()) {
        WriteLog(1, "KOVUpdater::OnBeginUpdate", "[ERROR] Getting version info fail_ [try:%d]",
                 tryCount_);
        // Each failure increments tryCount_; while its value before incrementing is below
        // kMaxRetries, another attempt is scheduled instead of giving up.
        if (tryCount_++ < kMaxRetries) {
            QTimer::singleShot(RetryDelayMs(), Qt::PreciseTimer, this, &KOVUpdater::OnBeginUpdate);
            return;
        }
        MsgBox::Information(this, tr("Error"), tr("Don't download version info file."),
                            QMessageBox::Ok);
        done(0);
        return;
    }
    if (!ParsingVersionInfo(body)) {
        WriteLog(1, "KOVUpdater::OnBeginUpdate", "[ERROR] Parsing fail_");
        done(0);
        return;
    }
    if (!IsNewVersion()) {
        done(0);
        return;
    }

    // For a mandatory update, refusing the question ends with 1 rather than 0; the later failure
    // paths use the same mapping.
    const bool mandatory = updateInfo_.updateforce == 1;
    const QString question =
        mandatory ? tr("It must be updated..\nIf you do not update, you should normally use.\n"
                       "Do you want to update?")
                  : tr("Needs to be updated.\nDo you want to update?");
    if (MsgBox::Question(this, tr("Notice"), question, QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes) {
        done(mandatory ? 1 : 0);
        return;
    }

    ui_.progressBar->setValue(0);
    // From here until the download ends, Esc or reject() can cancel.
    state_ = 3;
    ui_.label->setText(tr("Downloading setup file."));
    const QString path = DownloadSetupFile();
    if (path.isEmpty()) {
        WriteLog(1, "KOVUpdater::OnBeginUpdate", "[ERROR] Setup file downloading fail_");
        EndWithDownloadFailure();
        return;
    }
    state_ = 4;
    ui_.label->setText(tr("Verify setup file."));
    verifyThread_->SetFilePath(path);
    // Verification runs off the GUI thread; the dialog stays open until OnVerifyFinish ends it.
    verifyThread_->start(QThread::InheritPriority);
}

void KOVUpdater::EndWithDownloadFailure()
{
    if (updateInfo_.updateforce == 1) {
        MsgBox::Information(this, tr("Error"),
                            tr("Application will be terminated because no update has been completed."),
                            QMessageBox::Ok);
        done(1);
    } else {
        MsgBox::Information(this, tr("Error"), tr("Update file download failed."), QMessageBox::Ok);
        done(0);
    }
}

void KOVUpdater::OnVerifyFinish(int value)
{
    const QString path = verifyThread_->GetFilePath();
    if (value != 0) {
        // Gone before the box shows, whatever happens while it is open.
        QFile::remove(path);
        MsgBox::Information(this, tr("Error"),
                            tr("Update file download failed.\nDownload it from our website."),
                            QMessageBox::Ok);
        done(updateInfo_.updateforce == 1 ? 1 : 0);
        return;
    }
    // A setup that fails to start is removed and reported the same way as a failed download.
    if (!ExecuteSetup(path)) {
        QFile::remove(path);
        EndWithDownloadFailure();
        return;
    }
    done(1);
}

QByteArray KOVUpdater::GetVersionInfo()
{
    EditionConfig* edition = EditionConfig::GetInstance();
    if (!edition->IsUpdateEnabled())
        return QByteArray();
    const QString url = edition->GetVersionInfoUrl();
    WriteLog(2, "KOVUpdater::GetVersionInfo", "verInfoURL: %ls", qUtf16Printable(url));
    QByteArray body;
    // Waits at most ManifestTimeoutMs for the body; an empty body counts as a failure in
    // OnBeginUpdate and triggers a retry.
    if (Transfer()->Get(url, body, ManifestTimeoutMs())) {
        WriteLog(2, "KOVUpdater::GetVersionInfo", "VersionInfo.dat: \n%s\n", body.constData());
        return body;
    }
    WriteLog(1, "KOVUpdater::GetVersionInfo", "[ERROR] Don't download version info file_ [%ls]",
             qUtf16Printable(url));
    return QByteArray();
}

bool KOVUpdater::ParsingVersionInfo(const QByteArray& body)
{
    if (body.isEmpty()) {
        WriteLog(1, "KOVUpdater::ParsingVersionInfo", "[ERROR] Data is empty_");
        return false;
    }
    const QJsonObject info =
        QJsonDocument::fromJson(body).object().value(QLatin1String("updateinfo")).toObject();
    if (info.isEmpty()) {
        WriteLog(1, "KOVUpdater::ParsingVersionInfo", "[ERROR] Invalid Json");
        return false;
    }
    const auto text = [&info](const char* key) { return info.value(QLatin1String(key)).toString(); };
    updateInfo_.productversion = text("productversion");
    updateInfo_.setupname = text("setupname");
    // updateforce changes only when the key is present, so an absent key keeps the value from an
    // earlier parse.
    if (info.contains(QLatin1String("updateforce")))
        updateInfo_.updateforce = int(info.value(QLatin1String("updateforce")).toVariant().toUInt());
    updateInfo_.mac_cur_ver = text("mac_cur_ver");
    updateInfo_.mac_min_ver = text("mac_min_ver");
    updateInfo_.deb_cur_ver = text("deb_cur_ver");
    updateInfo_.deb_min_ver = text("deb_min_ver");
    return true;
}

bool KOVUpdater::IsNewVersion()
{
    ui_.progressBar->setRange(0, 100);
    const int comparison =
        CompareVersion(updateInfo_.productversion, QCoreApplication::applicationVersion());
    ui_.progressBar->setValue(100);
    return comparison > 0;
}

int KOVUpdater::CompareVersion(const QString& a, const QString& b)
{
    const QStringList left = a.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    const QStringList right = b.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    // Anything other than exactly four non-empty parts compares as equal, so no update is offered;
    // non-numeric parts count as 0.
    if (left.size() != 4 || right.size() != 4)
        return 0;
    for (int i = 0; i < 4; ++i) {
        const qint64 difference = qint64(left.at(i).toInt()) - qint64(right.at(i).toInt());
        if (difference != 0)
            return int(qBound(qint64(-0x7fffffff), difference, qint64(0x7fffffff)));
    }
    return 0;
}

QString KOVUpdater::SafeSetupName(const QString& name)
{
    // Keeps only the text after the last slash or backslash, then drops every character outside
    // letters, digits, '.', '_' and '-'. For example, "../x/Setup v2.exe" becomes "Setupv2.exe".
    const int slash = qMax(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    const QString last = name.mid(slash + 1);
    QString safe;
    safe.reserve(last.size());
    for (const QChar c : last) {
        const ushort u = c.unicode();
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '.'
            || u == '_' || u == '-')
            safe.append(c);
    }
    // A name that reduces to "." or ".." would point at a folder, so it is rejected as empty.
    if (safe == QLatin1String(".") || safe == QLatin1String(".."))
        return QString();
    return safe;
}

QString KOVUpdater::DownloadSetupFile()
{
    EditionConfig* edition = EditionConfig::GetInstance();
    if (!edition->IsUpdateEnabled())
        return QString();
    const QString name = SafeSetupName(updateInfo_.setupname);
    if (name.isEmpty()) {
        WriteLog(1, "KOVUpdater::DownloadSetupFile", "Setup file name is empty_");
        return QString();
    }
    const QString url = edition->GetSetupUrl();
    WriteLog(2, "KOVUpdater::DownloadSetupFile", "setupURL: %ls", qUtf16Printable(url));
    if (url.isEmpty())
        return QString();
    const QString folder = TempDirPath();
    if (folder.isEmpty())
        return QString();
    // The progress bar is passed in so the transfer can move it during the download.
    if (!Transfer()->Download(url, folder, name, ui_.progressBar))
        return QString();
    const QString target = folder + QLatin1Char('/') + name;
    WriteLog(2, "KOVUpdater::DownloadSetupFile", "targetPath: %ls", qUtf16Printable(target));
    // Success from Download is not enough; the file must also exist at the expected path.
    if (QFileInfo(target).isFile())
        return target;
    WriteLog(1, "KOVUpdater::DownloadSetupFile", "[ERROR] Download file is not exist_");
    return QString();
}

QString KOVUpdater::TempDirPath()
{
    const QString folder = CommonUtil::GetUserDataRoot();
    if (folder.isEmpty()) {
        WriteLog(1, "KOVUpdater::TempDirPath", "[ERROR] Temp directory create fail_");
        return QString();
    }
    return folder;
}

bool KOVUpdater::ExecuteSetup(const QString& path)
{
    state_ = 5;
    if (path.isEmpty()) {
        WriteLog(1, "KOVUpdater::ExecuteSetup", "[ERROR] File path is empty_");
        return false;
    }
    // The verified file itself, in the private folder: made runnable by its owner only and
    // started on its own, without a shell, so that it outlives this program.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                    | QFileDevice::ExeOwner);
    qint64 pid = 0;
    // The setup gets the "/silent" argument and its own folder as working directory.
    const bool started = QProcess::startDetached(path, {QStringLiteral("/silent")},
                                                 QFileInfo(path).absolutePath(), &pid);
    if (started)
        WriteLog(2, "KOVUpdater::ExecuteSetup", "started (pid %lld)", pid);
    else
        WriteLog(1, "KOVUpdater::ExecuteSetup", "[ERROR] Setup did not start_ [%ls]",
                 qUtf16Printable(path));
    return started;
}
