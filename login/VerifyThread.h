#pragma once

#include <QtCore/QString>
#include <QtCore/QThread>

#include <functional>

// Checks the signature of one downloaded setup on its own thread and reports 0 (genuine) or -1
// (not genuine). The updater sets the path before start() and reads it back after the signal;
// the edition's CA file and signer name are taken with the path, on the caller's thread.
class VerifyThread : public QThread
{
    Q_OBJECT

public:
    explicit VerifyThread(QObject* parent = nullptr);

    void SetFilePath(const QString& path);
    QString GetFilePath() const;

    // Test seam: called in run() after the thread has signalled (a test holds the thread there);
    // empty (the default): nothing.
    static void SetAfterSignalHookForTest(std::function<void()> hook);

signals:
    void sig_VerifyThreadFinish(int value);

protected:
    void run() override;

private:
    QString filePath_;
    QString caFile_;
    QString signerName_;
};
