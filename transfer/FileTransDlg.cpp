/*
 * Holds what the send and receive windows share: the form, the socket and its codec, the frame
 * loop that hands each command to the subclass's HandleFrame, the progress and speed line, the
 * checks that keep received paths inside the save folder, and the closing protocol. BindSocket
 * feeds ReadFrames, which stops as soon as ForceClose has run; SendCommand packs and writes one
 * frame at a time. Closing goes through MayCloseNow, which turns the first close of an unfinished
 * transfer into a cancel and holds the window while a box is open, with the close timer asking
 * again. file_, currentItem_, doneSize_, the flags and boxesOpen_ are the state both sides update.
 */
#include "transfer/FileTransDlg.h"

#include "app/CommonUtilFolders.h"
#include "app/CommonUtilFormat.h"
#include "app/CommonUtilPaint.h"
#include "app/CommonUtilWindow.h"
#include "app/DpiUtil.h"
#include "base/Log.h"
#include "transfer/FileTreeThread.h"
#include "transfer/FileTreeWidget.h"
#include "transfer/FileTreeWidgetItem.h"
#include "transfer/P2P_SessionManager.h"
#include "transfer/TransferStyle.h"
#include "widgets/ElidedLabel.h"
#include "widgets/MsgBox.h"
#include "widgets/QSkinButton.h"
#include "widgets/QSkinCheckButton.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtGui/QPainter>
#include <QtNetwork/QAbstractSocket>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QVBoxLayout>

namespace S = FileTransStyle;

namespace {

// Set only through SetClockForTest; while it is empty Now uses the real elapsed-time clock.
FileTransDlg::Clock g_clock;

// Every button gets the same fixed size and takes keyboard focus.
QSkinButton* NewButton(QWidget* parent, const char* name)
{
    auto* button = new QSkinButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(S::ButtonSize());
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

}  // namespace

FileTransDlg::FileTransDlg(QWidget* parent) : QDialog(parent)
{
    BuildForm();
    // The bar holds a percentage; PaintProgressBar scales by its maximum.
    progressBar_->setRange(0, 100);
    progressBar_->setValue(0);
    // The filter lets eventFilter draw the bar in place of the style's painting.
    progressBar_->installEventFilter(this);
    KitStyle::ApplySkin(cancelButton_, S::CancelSkin());
    cancelButton_->setText(tr("Cancel"));
    connect(cancelButton_, &QAbstractButton::clicked, this, &FileTransDlg::OnButtonCancel);
    // The title bar has no close or help button, so ending a transfer goes through the Cancel
    // button.
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint & ~Qt::WindowCloseButtonHint)
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    DpiUtil::ScaleWidgetTree(this);
}

FileTransDlg::~FileTransDlg()
{
    StopTreeThread();
    CloseFileObject();
}

void FileTransDlg::BuildForm()
{
    setObjectName(QStringLiteral("FileTransDlg"));
    resize(S::WindowSize());
    setMinimumSize(S::MinimumSize());
    auto* verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(S::kSpacing);
    verticalLayout->setContentsMargins(10, 10, 10, 20);

    fileTreeWidget_ = new FileTreeWidget(this);
    verticalLayout->addWidget(fileTreeWidget_);
    // A long status line shows its end (the rate and the time left), never both ends cut.
    infoLabel_ = new ElidedLabel(this);
    infoLabel_->setObjectName(QStringLiteral("infoLabel_"));
    infoLabel_->setFixedHeight(S::kInfoHeight);
    infoLabel_->setAlignment(Qt::AlignCenter);
    infoLabel_->setTextFormat(Qt::PlainText);
    verticalLayout->addWidget(infoLabel_);
    progressBar_ = new QProgressBar(this);
    progressBar_->setObjectName(QStringLiteral("progressBar_"));
    progressBar_->setMinimumHeight(S::kBarHeight);
    progressBar_->setSizeIncrement(0, S::kBarHeight);
    verticalLayout->addWidget(progressBar_);
    verticalLayout->addItem(new QSpacerItem(20, 1, QSizePolicy::Minimum, QSizePolicy::Fixed));

    buttonWidget_ = new QWidget(this);
    buttonWidget_->setObjectName(QStringLiteral("buttonWidget_"));
    auto* horizontalLayout = new QHBoxLayout(buttonWidget_);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(S::kSpacing);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    autoAcceptCheck_ = new QSkinCheckButton(buttonWidget_);
    autoAcceptCheck_->setObjectName(QStringLiteral("autoAcceptCheck_"));
    autoAcceptCheck_->setMinimumSize(S::CheckMinSize());
    autoAcceptCheck_->setMaximumSize(S::CheckMaxSize());
    autoAcceptCheck_->setFocusPolicy(Qt::StrongFocus);
    autoAcceptCheck_->setText(tr("Auto Accept"));
    horizontalLayout->addWidget(autoAcceptCheck_);
    acceptButton_ = NewButton(buttonWidget_, "acceptButton_");
    acceptButton_->setText(tr("Accept"));
    horizontalLayout->addWidget(acceptButton_);
    openButton_ = NewButton(buttonWidget_, "openButton_");
    openButton_->setText(tr("Open"));
    horizontalLayout->addWidget(openButton_);
    cancelButton_ = NewButton(buttonWidget_, "cancelButton_");
    horizontalLayout->addWidget(cancelButton_);
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout->addWidget(buttonWidget_);
}

// ---- binding ----

void FileTransDlg::BindSocket(QAbstractSocket* socket, bool relay, const QByteArray& pending)
{
    // A relayed connection carries plain frames, a direct one encrypted frames.
    codec_.SetMode(relay ? P2P_PacketCodec::mode_plain : P2P_PacketCodec::mode_encrypted);
    socket_ = socket;
    // pending_ holds bytes that arrived before this window took the socket; ReadFrames puts them
    // in front of whatever the socket has next.
    pending_ = pending;
    // One frame waits for the other side's answer: small frames must not wait for more bytes.
    if (socket)
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // Frames that came with the hand-over are handled once the opener has finished.
    if (!pending_.isEmpty() || (socket && socket->bytesAvailable() > 0))
        QTimer::singleShot(0, this, [this] { ReadFrames(); });
}

void FileTransDlg::BindPeerName(const QString& name, const QString& caption)
{
    // The name is used again in the status line and in the closed-connection title.
    peerName_ = name;
    setWindowTitle(QStringLiteral("%1 (%2)").arg(caption, tr("Connected to %0.").replace(QLatin1String("%0"), name)));
}

void FileTransDlg::SetSession(P2P_SessionManager* sessionWidget, const QString& sessionString)
{
    // Kept for OnComplete's session lookup and for MayCloseNow, which marks the request for
    // removal.
    sessionWidget_ = sessionWidget;
    sessionString_ = sessionString;
}

// ---- frames ----

void FileTransDlg::ReadFrames()
{
    // Pending bytes go first so frames that straddle the hand-over come out whole and in order.
    QByteArray bytes = pending_;
    pending_.clear();
    QByteArray read;
    if (socket_ && P2P_PacketCodec::ReadSocket(socket_, read))
        bytes += read;
    while (codec_.ReadFrame(bytes, false)) {
        QByteArray command, body;
        codec_.Unpack(bytes, command, body);
        bytes.clear();
        // Checked before every frame, so after ForceClose no frame reaches the handler, even one
        // already unpacked in this loop.
        if (forceClose_)
            return;
        HandleFrame(P2P_PacketCodec::CommandNumber(command), body);
    }
}

qint64 FileTransDlg::SendCommand(int command, const QByteArray& body)
{
    // -1 for no socket or a failed pack; otherwise the written count from WriteSocket.
    if (!socket_)
        return -1;
    QByteArray commandBytes, frame;
    P2P_PacketCodec::FromCommand(commandBytes, command);
    if (!codec_.Pack(commandBytes, body, frame))
        return -1;
    return P2P_PacketCodec::WriteSocket(socket_, frame);
}

void FileTransDlg::SendCancel()
{
    SendCommand(P2P_PacketCodec::cmd_file_request_cancel);
}

void FileTransDlg::OnSocketErrorCommon(int socketError, const QString& caption, const char* className)
{
    WriteLog(1, QLatin1String(className) + QLatin1String("::OnSocketError"),
             "[ERROR] %s OnSocketError [ecode:%d, socket_estring:%ls]\n", className, socketError,
             qUtf16Printable(socket_ ? socket_->errorString() : QString()));
    // Only the peer closing before completion changes the button to Close and the title; every
    // other error is just logged.
    if (socketError == QAbstractSocket::RemoteHostClosedError && !completed_) {
        cancelButton_->setText(tr("Close"));
        setWindowTitle(QStringLiteral("%1 (%2)").arg(
            caption, tr("Closed the connection with %0.").replace(QLatin1String("%0"), peerName_)));
    }
}

// ---- boxes ----

void FileTransDlg::ShowBoxLater(const QString& title, const QString& text, std::function<void()> then)
{
    // The box runs its own event loop, and the window may be deleted meanwhile; the guarded
    // pointer shows that.
    QPointer<FileTransDlg> self(this);
    // Deferred to the next turn of the event loop, so a box never opens in the middle of a frame
    // handler.
    QTimer::singleShot(0, this, [self, title, text, then] {
        // While this count is above zero MayCloseNow keeps the window open.
        ++self->boxesOpen_;
        // A hidden window, such as one already cancelled, gets a box without a parent.
        MsgBox::Information(self->isVisible() ? self.data() : nullptr, title, text);
        if (!self)
            return;
        --self->boxesOpen_;
        if (then)
            then();
    });
}

// ---- progress ----

qint64 FileTransDlg::Now() const
{
    // A test clock, when set, replaces the real one for every window.
    if (g_clock)
        return g_clock();
    // One static clock for all windows, started on first use; values are milliseconds.
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

void FileTransDlg::SetClockForTest(Clock clock)
{
    g_clock = std::move(clock);
}

void FileTransDlg::UpdateProgress()
{
    const qint64 total = nodes_.totalSize_;
    // Integer percent: 150000 of 600000 bytes gives 25.
    if (total > 0)
        progressBar_->setValue(int(qBound<qint64>(0, doneSize_ * 100 / total, 100)));
    // Column 2 of the current item shows its own percent.
    if (currentItem_ && currentItem_->size_ > 0) {
        const QString text =
            QStringLiteral("%1 %").arg(qBound<qint64>(0, currentItem_->doneSize_ * 100 / currentItem_->size_, 100));
        // Set only when it changes: the item repaints at most a hundred times.
        if (currentItem_->text(2) != text)
            currentItem_->setText(2, text);
    }
    UpdateSpeedInfo(doneSize_, total);
}

void FileTransDlg::UpdateSpeedInfo(qint64 done, qint64 total)
{
    const qint64 now = Now();
    // The last update skips the interval so the final figures always appear; lastInfoMs_ below
    // zero means nothing was shown yet.
    const bool finished = done >= total;
    if (!finished && lastInfoMs_ >= 0 && now - lastInfoMs_ < S::kInfoIntervalMs)
        return;
    lastInfoMs_ = now;
    qint64 elapsed = now - startMs_;
    // Ten milliseconds stands in for a zero or negative span so the division below never divides
    // by zero.
    if (elapsed <= 0)
        elapsed = 10;
    // Bytes per millisecond, shown as k/s. 6000000 bytes in 3000 ms is 2000, and 12000000 bytes
    // left gives 12000000 / (2000 * 1000) = 6 seconds; a speed of 0 keeps the previous time left.
    speed_ = done / elapsed;
    if (speed_ != 0)
        remainSeconds_ = (total - done) / (speed_ * 1000);
    infoLabel_->setText(tr("user : %0, size : %1 / %2, speed : %3, remain time : %4")
                            .replace(QLatin1String("%0"), peerName_)
                            .replace(QLatin1String("%1"), CommonUtil::FormatFileSize(done))
                            .replace(QLatin1String("%2"), CommonUtil::FormatFileSize(total))
                            .replace(QLatin1String("%3"), QStringLiteral("%1 k/s").arg(speed_))
                            .replace(QLatin1String("%4"), FormatRemainTime(quint64(remainSeconds_))));
}

// 3725 seconds gives 62 minutes and 1 hour, shown as 1 hours, 2 minutes (62 % 60), 5 seconds.
QString FileTransDlg::FormatRemainTime(quint64 seconds)
{
    const quint64 minutes = seconds / 60;
    const quint64 hours = minutes / 60;
    const QString m = QString::number(minutes % 60);
    const QString s = QString::number(seconds % 60);
    if (hours > 0) {
        return tr("%0 hours %1 minutes %2 seconds")
            .replace(QLatin1String("%0"), QString::number(hours))
            .replace(QLatin1String("%1"), m)
            .replace(QLatin1String("%2"), s);
    }
    if (minutes > 0)
        return tr("%0 minutes %1 seconds").replace(QLatin1String("%0"), m).replace(QLatin1String("%1"), s);
    return tr("%0 seconds").replace(QLatin1String("%0"), s);
}

void FileTransDlg::SetItemDone()
{
    if (currentItem_)
        currentItem_->setText(2, QStringLiteral("100 %"));
}

void FileTransDlg::SetComplete()
{
    // With completed_ set, the button reads Complete and OnButtonCancel closes at once without
    // sending a cancel.
    completed_ = true;
    cancelButton_->setText(tr("Complete"));
    // Nothing moves the bar when the total is zero, so it is set to 100 here.
    if (nodes_.totalSize_ == 0)
        progressBar_->setValue(100);
    // A timeout of 0 keeps the alert until the window is activated.
    QApplication::alert(this, 0);
}

// ---- files ----

void FileTransDlg::CloseFileObject()
{
    // Called from many closing paths, so an already closed file is a no-op.
    if (!file_) {
        WriteLog(2, "FileTransDlg::CloseFileObject", "CloseFileObject 0 return\n");
        return;
    }
    WriteLog(2, "FileTransDlg::CloseFileObject", "CloseFileObject [%ls]\n", qUtf16Printable(file_->fileName()));
    file_->close();
    delete file_;
    file_ = nullptr;
}

// Joins the names from the top item down, e.g. docs, sub and a.txt as "docs/sub/a.txt".
QString FileTransDlg::RelativeItemPath(const FileTreeWidgetItem* item)
{
    QStringList names;
    for (const QTreeWidgetItem* at = item; at; at = at->parent())
        names.prepend(at->text(0));
    return names.join(QLatin1Char('/'));
}

QString FileTransDlg::ItemTargetPath(const FileTreeWidgetItem* item) const
{
    QString folder = saveFolder_;
    CommonUtil::EnsureTrailingSlash(folder);
    const QString path = folder + RelativeItemPath(item);
    // Empty when the joined path would leave the save folder; callers treat empty as refused.
    return IsInsideFolder(saveFolder_, path) ? path : QString();
}

bool FileTransDlg::IsInsideFolder(const QString& folder, const QString& path)
{
    // Below `outer` (the root folder "/" already ends in its separator).
    const auto below = [](const QString& inner, const QString& outer) {
        // The outer path must be followed by a separator: "/data/inbox/x" is not below "/data/in",
        // since "/data/in/" is required.
        return inner.size() > outer.size()
               && inner.startsWith(outer.endsWith(QLatin1Char('/')) ? outer : outer + QLatin1Char('/'));
    };
    // cleanPath resolves ".." in the text, so "/data/in/../x" becomes "/data/x" and fails the
    // check.
    const QString root = QDir::cleanPath(folder);
    const QString clean = QDir::cleanPath(path);
    if (root.isEmpty() || !below(clean, root))
        return false;
    // A folder on the way that leads elsewhere (a link made before the transfer) does not count.
    const QString realRoot = QFileInfo(root).canonicalFilePath();
    QString existing = clean;
    // The target usually does not exist yet, so the check climbs to its nearest existing ancestor,
    // not above the root's length.
    while (!QFileInfo::exists(existing) && existing.size() > root.size())
        existing = QFileInfo(existing).path();
    const QString real = QFileInfo(existing).canonicalFilePath();
    // When the root itself does not exist the textual check stands alone.
    return realRoot.isEmpty() || real == realRoot || below(real, realRoot);
}

bool FileTransDlg::RenameRecvFile()
{
    if (!file_ || !currentItem_)
        return false;
    const QString target = ItemTargetPath(currentItem_);
    // MakeUniqueFilePath picks a name not yet taken beside the target.
    const QString unique = target.isEmpty() ? QString() : CommonUtil::MakeUniqueFilePath(target);
    // The file is closed before it is renamed.
    file_->close();
    // The unique name is checked again, since it can differ from the target that passed
    // ItemTargetPath.
    if (!unique.isEmpty() && IsInsideFolder(saveFolder_, unique) && file_->rename(unique))
        return true;
    ShowBoxLater(tr("Error"), tr("file rename error."));
    return false;
}

// ---- closing ----

void FileTransDlg::CloseDialogTimer(const QString& caller)
{
    WriteLog(2, "FileTransDlg::CloseDialogTimer", "- %ls -> CloseDialogTimer\n", qUtf16Printable(caller));
    // One timer at a time: repeated calls neither restart nor postpone it.
    if (closeTimer_)
        return;
    closeTimer_ = new QTimer(this);
    closeTimer_->setSingleShot(true);
    connect(closeTimer_, &QTimer::timeout, this, &FileTransDlg::OnTimerClose);
    closeTimer_->start(S::kCloseDelayMs);
}

void FileTransDlg::OnTimerClose()
{
    // Cleared so that a refused close can arm a fresh timer through CloseDialogTimer.
    if (closeTimer_) {
        closeTimer_->stop();
        closeTimer_->deleteLater();
        closeTimer_ = nullptr;
    }
    // close() goes through closeEvent and therefore MayCloseNow, which may refuse again.
    close();
}

void FileTransDlg::ForceClose()
{
    // forceClose_ makes MayCloseNow accept at once and stops ReadFrames.
    forceClose_ = true;
    cancelled_ = true;
    if (!completed_)
        SendCancel();
    // The request deletes its sockets next: nothing of theirs may reach a window on its way out.
    if (socket_)
        socket_->disconnect(this);
    close();
}

void FileTransDlg::OnButtonCancel()
{
    // The cancel command goes out only on the first cancel, however often the button is pressed.
    const bool first = !cancelled_;
    cancelled_ = true;
    // The window disappears at once; the close timer does the actual closing.
    hide();
    if (completed_) {
        close();
        return;
    }
    if (first)
        SendCancel();
    CloseDialogTimer(QStringLiteral("FileTransDlg::OnButtonCancel"));
}

void FileTransDlg::StopTreeThread()
{
    if (!treeThread_)
        return;
    treeThread_->Abandon();
    treeThread_ = nullptr;
}

bool FileTransDlg::MayCloseNow(const char* caller)
{
    // A forced close skips the cancel handshake, the box wait and the request removal.
    if (forceClose_) {
        StopTreeThread();
        CloseFileObject();
        return true;
    }
    // The first close of an unfinished transfer becomes a cancel and is refused; the timer closes
    // the window later.
    if (!completed_ && !cancelled_) {
        cancelled_ = true;
        SendCancel();
        CloseDialogTimer(QLatin1String(caller));
        return false;
    }
    // A box still open holds the window until it closes (the close timer asks again).
    if (boxesOpen_ > 0) {
        CloseDialogTimer(QLatin1String(caller));
        return false;
    }
    // Releases the thread and the file, then asks the session manager to drop the request.
    StopTreeThread();
    CloseFileObject();
    if (sessionWidget_)
        sessionWidget_->SetRequestMustRemove(sessionString_);
    return true;
}

void FileTransDlg::closeEvent(QCloseEvent* event)
{
    if (MayCloseNow("FileTransDlg::closeEvent"))
        event->accept();
    else
        event->ignore();
}

void FileTransDlg::reject()
{
    // Escape takes the same path as the window's close.
    if (MayCloseNow("FileTransDlg::reject"))
        QDialog::reject();
}

// ---- painting ----

bool FileTransDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true keeps the style's own painting from drawing over the bar.
    if (watched == progressBar_ && event->type() == QEvent::Paint) {
        PaintProgressBar();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void FileTransDlg::PaintProgressBar()
{
    QPainter painter(progressBar_);
    const QRect area = progressBar_->rect();
    painter.fillRect(area, S::BarBack());
    const int value = progressBar_->value();
    const double width = area.width();
    // Width 200 at value 37 fills to left + 74 - 1; at value 0 right is left - 1 and nothing is
    // filled. qMax guards a zero maximum.
    const int right = area.left() + int(value * (width / qMax(1, progressBar_->maximum()))) - 1;
    if (right >= area.left())
        painter.fillRect(QRect(QPoint(area.left(), area.top()), QPoint(right, area.bottom())), S::BarFill());
    CommonUtil::DrawText(&painter, area, Qt::AlignCenter, QStringLiteral("%1%").arg(value), S::kBarPointSize, false,
                         S::BarText());
}

void FileTransDlg::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // The background is painted first, then the dialog's own painting.
    painter.fillRect(rect(), S::Background());
    painter.end();
    QDialog::paintEvent(event);
}

void FileTransDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show brings the window to the front, e.g. when it appears after the unlock.
    if (!firstShow_)
        return;
    firstShow_ = false;
    CommonUtil::BringWindowToFront(this, true);
}

// ---- what tests read ----

QString FileTransDlg::InfoText() const
{
    return infoLabel_->text();
}

int FileTransDlg::ProgressValue() const
{
    return progressBar_->value();
}

QString FileTransDlg::CancelText() const
{
    return cancelButton_->text();
}
