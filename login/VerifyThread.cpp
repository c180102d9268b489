/*
 * Runs the signature check of one downloaded setup off the GUI thread. SetFilePath stores the path
 * together with the edition's CA file and signer name; run() passes all three to
 * SignVerifier::VerifyFile, logs start and outcome, and emits 0 or -1.
 */
#include "login/VerifyThread.h"

#include "app/EditionConfig.h"
#include "base/Log.h"
#include "login/SignVerifier.h"


namespace {
// Set before the thread starts, read by it.
std::function<void()> g_afterSignalHook;
}  // namespace

VerifyThread::VerifyThread(QObject* parent)
    : QThread(parent)
{
}

void VerifyThread::SetFilePath(const QString& path)
{
    filePath_ = path;
    // Read here, on the caller's thread, so run() only touches members that were fixed before
    // start().
    const EditionConfig* edition = EditionConfig::GetInstance();
    caFile_ = edition->GetUpdateCaFile();
    signerName_ = edition->GetSetupSignerName();
}

QString VerifyThread::GetFilePath() const
{
    return filePath_;
}

void VerifyThread::SetAfterSignalHookForTest(std::function<void()> hook)
{
    g_afterSignalHook = std::move(hook);
}

void VerifyThread::run()
{
    // Kept alive as a local so the %s argument points at valid UTF-8 for the whole log call.
    const QByteArray path = filePath_.toUtf8();
    WriteLog(1, "VerifyThread::run", "Verify Signature start : %s", path.constData());
    const bool ok = SignVerifier::VerifyFile(filePath_, caFile_, signerName_);
    WriteLog(1, "VerifyThread::run", "Verify Signature finish : %s", ok ? "success" : "fail");
    emit sig_VerifyThreadFinish(ok ? 0 : -1);
    if (g_afterSignalHook)
        g_afterSignalHook();
}
