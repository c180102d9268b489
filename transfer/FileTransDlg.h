#pragma once

// What the send and the receive window of a direct transfer share: the form (tree, info line,
// progress bar, buttons), the socket binding and its frame codec, the node model, the file being
// read or written, progress with speed and remaining time, the complete and cancelled states,
// cancelling, the delayed close and the hand-back of the session when the window closes.
//
// The session request opens the window (FileTransDialogFactory): WA_DeleteOnClose, SetPeerName,
// SetSocket, SetSession. The socket stays the request's; the window holds it in a QPointer.
// Every complete frame is handled at each data notification (HandleFrame of the subclass).
// Message boxes open after the slot that asked for them has returned; the window is held in a
// QPointer across them.

#include "transfer/FileNodeModel.h"
#include "transfer/P2P_PacketCodec.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtWidgets/QDialog>

#include <functional>

class FileTreeThread;
class FileTreeWidget;
class FileTreeWidgetItem;
class P2P_SessionManager;
class QAbstractSocket;
class QFile;
class QLabel;
class QProgressBar;
class QSkinButton;
class QSkinCheckButton;
class QTimer;

class FileTransDlg : public QDialog
{
    Q_OBJECT

public:
    explicit FileTransDlg(QWidget* parent = nullptr);
    ~FileTransDlg() override;

    void SetSession(P2P_SessionManager* sessionWidget, const QString& sessionString);
    void SendCancel();
    void UpdateProgress();
    void UpdateSpeedInfo(qint64 done, qint64 total);
    static QString FormatRemainTime(quint64 seconds);
    void SetItemDone();
    void SetComplete();
    void CloseFileObject();
    bool RenameRecvFile();
    // The names of the item's ancestors and its own, joined by "/".
    static QString RelativeItemPath(const FileTreeWidgetItem* item);
    // Whether `path` lies below `folder`, also once links on the way are resolved.
    static bool IsInsideFolder(const QString& folder, const QString& path);
    void CloseDialogTimer(const QString& caller);
    // The session goes first: close without handing it back.
    void ForceClose();

    // What tests read.
    bool IsCompleted() const { return completed_; }
    bool IsCancelled() const { return cancelled_; }
    const FileNodeModel& Nodes() const { return nodes_; }
    FileTreeWidget* Tree() const { return fileTreeWidget_; }
    QString InfoText() const;
    int ProgressValue() const;
    QString CancelText() const;
    QString SaveFolder() const { return saveFolder_; }
    // The frames travel plain over the relay's TLS connection.
    bool IsRelayed() const { return codec_.GetMode() == P2P_PacketCodec::mode_plain; }

    // Test seam: the millisecond clock of every transfer window; null restores the system's.
    using Clock = std::function<qint64()>;
    static void SetClockForTest(Clock clock);

public slots:
    void OnButtonCancel();
    void OnTimerClose();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

    // Binds the socket (mode 3 on the relay, else 2), reads `pending` first; the subclass
    // connects the socket's signals to its slots.
    void BindSocket(QAbstractSocket* socket, bool relay, const QByteArray& pending);
    void BindPeerName(const QString& name, const QString& caption);
    // Reads everything the socket has and handles each complete frame.
    void ReadFrames();
    virtual void HandleFrame(int command, const QByteArray& body) = 0;
    // One frame; the socket's write result (-1 without a socket or when it cannot be packed).
    qint64 SendCommand(int command, const QByteArray& body = QByteArray());
    void OnSocketErrorCommon(int socketError, const QString& caption, const char* className);
    // An information box once the current slot has returned; `then` runs after it closes, while
    // the window lives.
    void ShowBoxLater(const QString& title, const QString& text, std::function<void()> then = nullptr);
    // Ends the walk without waiting for it.
    void StopTreeThread();
    // The close rules of both windows (the receiver puts its own checks in front).
    bool MayCloseNow(const char* caller);
    qint64 Now() const;
    // The save folder joined with the item's relative path; empty when that would lie outside it.
    QString ItemTargetPath(const FileTreeWidgetItem* item) const;
    void PaintProgressBar();

    FileTreeWidget* fileTreeWidget_ = nullptr;
    QLabel* infoLabel_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    QWidget* buttonWidget_ = nullptr;
    QSkinCheckButton* autoAcceptCheck_ = nullptr;
    QSkinButton* acceptButton_ = nullptr;
    QSkinButton* openButton_ = nullptr;
    QSkinButton* cancelButton_ = nullptr;

    QPointer<QAbstractSocket> socket_;
    QString sessionString_;
    QPointer<P2P_SessionManager> sessionWidget_;
    FileNodeModel nodes_;
    bool completed_ = false;
    bool cancelled_ = false;
    QString peerName_;
    QFile* file_ = nullptr;
    FileTreeWidgetItem* currentItem_ = nullptr;
    qint64 doneSize_ = 0;
    qint64 startMs_ = 0;
    P2P_PacketCodec codec_;
    QString saveFolder_;
    FileTreeThread* treeThread_ = nullptr;
    QTimer* closeTimer_ = nullptr;
    bool firstShow_ = true;
    bool forceClose_ = false;

private:
    void BuildForm();

    // Speed and remaining time of this window (bytes per ms, seconds).
    QByteArray pending_;
    qint64 speed_ = 0;
    qint64 remainSeconds_ = 0;
    qint64 lastInfoMs_ = -1;
    int boxesOpen_ = 0;
};
