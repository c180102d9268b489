#pragma once

#include "login/UpdateInfo.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtWidgets/QDialog>

class HttpTransfer;
class QLabel;
class QProgressBar;
class QShowEvent;
class QVBoxLayout;
class VerifyThread;

// The small dialog that runs at every start before the agreement and the login: it fetches the
// edition's version manifest, asks whether to update to a newer version, downloads the setup into
// the private folder, has its signature checked on VerifyThread and starts it. Accepted tells the
// start-up to end the program (the setup took over, or a mandatory update was refused or
// failed); Rejected lets start-up go on. Esc works only while the setup downloads.
class KOVUpdater : public QDialog
{
    Q_OBJECT

public:
    explicit KOVUpdater(QWidget* parent = nullptr);
    ~KOVUpdater() override;

    // Compares two four-part versions part by part: > 0 when a is newer; 0 unless both have
    // exactly four parts.
    static int CompareVersion(const QString& a, const QString& b);
    // The private folder the setup goes to; empty when it cannot be made.
    static QString TempDirPath();
    // One plain file name of [A-Za-z0-9._-] from the manifest's "setupname" (its last path
    // component, other characters dropped); empty for nothing usable, "." or "..".
    static QString SafeSetupName(const QString& name);

    // 0 constructed, 1 check scheduled, 2 checking, 3 downloading, 4 verifying, 5 starting.
    int GetState() const { return state_; }

    // Test seams. A result >= 0 ends every new dialog with that result as soon as it runs (the
    // start-up tests); -1 restores the check. Timings below 0 restore 300 ms before the first
    // check, 3000 ms between failed manifest requests and a 10000 ms manifest time-out.
    static void SetResultForTest(int result);
    static void SetTimingsForTest(int firstDelayMs, int retryDelayMs, int manifestTimeoutMs);

public slots:
    void OnBeginUpdate();
    void OnVerifyFinish(int value);

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    struct Form
    {
        QVBoxLayout* verticalLayout = nullptr;
        QLabel* label = nullptr;
        QProgressBar* progressBar = nullptr;
    };

    void InitOnce();
    // Made on first use, or once the dialog is on screen (its network stack takes a while to
    // start, better spent in the pause than before the dialog shows).
    HttpTransfer* Transfer();
    QByteArray GetVersionInfo();
    bool ParsingVersionInfo(const QByteArray& body);
    bool IsNewVersion();
    QString DownloadSetupFile();
    bool ExecuteSetup(const QString& path);
    // The messages and the result of a setup that did not arrive or did not start.
    void EndWithDownloadFailure();

    Form ui_;
    bool firstShow_ = true;
    HttpTransfer* httpTransfer_ = nullptr;
    UpdateInfo updateInfo_;
    VerifyThread* verifyThread_ = nullptr;
    int tryCount_ = 0;
    int state_ = 0;
};
