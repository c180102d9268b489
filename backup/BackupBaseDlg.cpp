/*
 * Implements the shared export window. The constructor builds the info area, the progress bar and
 * two skinned buttons; the first show calls the subclass's StartBackup, and the subclass then
 * reports through SetProgressValue, SetStatusSuffix and FinishBackup, each of which repaints the
 * info area through UpdateStatus. The info area has no painting of its own: the event filter fills
 * its background and hands it to DrawInfo. File names, time stamps and request pauses come from
 * static helpers whose clock and pauses tests can replace through state kept in this file.
 */
#include "backup/BackupBaseDlg.h"

#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/DpiUtil.h"
#include "backup/BackupStyle.h"
#include "platform/DesktopShell.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QThread>
#include <QtCore/QUrl>
#include <QtGui/QPainter>
#include <QtWidgets/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QVBoxLayout>

#include <memory>

namespace {

// A function-local static, built on first use; it stays empty until SetClockForTest installs a
// clock, and MakeTimeStamp falls back to the system time while it is empty.
std::function<QDateTime()>& Clock()
{
    static std::function<QDateTime()> clock;
    return clock;
}

// Negative means the default: ReplyPauseMs gives 500 and PagePauseMs 1000 until SetPausesForTest
// stores zero or more.
int replyPauseMs = -1;
int pagePauseMs = -1;

// Gives a button the shared export look: fixed size, scaled skin pixmap with stretch widths 15, 1
// and 15, point size and text colour.
void SkinButton(QSkinButton* button, const char* skin, const QColor& textColor)
{
    button->setFixedSize(BackupStyle::kButtonWidth, BackupStyle::kButtonHeight);
    button->SetSkinPixmap(CommonUtil::LoadScaledPixmap(QLatin1String(skin)), false);
    button->SetStretchWidths(15, 1, 15);
    button->SetFontPointSize(BackupStyle::kButtonPointSize);
    button->SetTextColor(textColor);
}

}  // namespace

BackupBaseDlg::BackupBaseDlg(const QString& folder, QWidget* parent)
    : QWidget(parent), targetFolder_(folder)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("BackupBaseDlg"));
    resize(BackupStyle::kWidth, BackupStyle::kHeight);
    setFixedSize(BackupStyle::kWidth, BackupStyle::kHeight);
    setWindowTitle(QStringLiteral("BackupBaseDlg"));

    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(6);
    layout->setContentsMargins(11, 11, 11, 11);

    infoWidget_ = new QWidget(this);
    infoWidget_->setObjectName(QStringLiteral("infoWidget_"));
    layout->addWidget(infoWidget_, 1);

    progressBar_ = new QProgressBar(this);
    progressBar_->setObjectName(QStringLiteral("progressBar_"));
    progressBar_->setValue(24);
    progressBar_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    layout->addWidget(progressBar_);

    buttonWidget_ = new QWidget(this);
    buttonWidget_->setObjectName(QStringLiteral("buttonWidget_"));
    // Equal minimum and maximum heights pin the button row to the style's row height.
    buttonWidget_->setMinimumSize(0, BackupStyle::kButtonRowHeight);
    buttonWidget_->setMaximumSize(QWIDGETSIZE_MAX, BackupStyle::kButtonRowHeight);
    auto* buttons = new QHBoxLayout(buttonWidget_);
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    buttons->setSpacing(20);
    buttons->setContentsMargins(0, 0, 0, 15);
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    openButton_ = new QSkinButton(buttonWidget_);
    openButton_->setObjectName(QStringLiteral("openButton_"));
    buttons->addWidget(openButton_);
    cancelButton_ = new QSkinButton(buttonWidget_);
    cancelButton_->setObjectName(QStringLiteral("cancelButton_"));
    buttons->addWidget(cancelButton_);
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addWidget(buttonWidget_);

    openButton_->setText(tr("OpenFolder"));
    cancelButton_->setText(tr("Cancel"));

    SkinButton(openButton_, BackupStyle::kOpenButtonSkin, BackupStyle::OpenButtonText());
    // Stays disabled until FinishBackup, which enables it on success and on error alike.
    openButton_->setEnabled(false);
    connect(openButton_, &QAbstractButton::clicked, this, [this] { OpenTargetFolder(); });

    SkinButton(cancelButton_, BackupStyle::kCancelButtonSkin, BackupStyle::CancelButtonText());
    connect(cancelButton_, &QAbstractButton::clicked, this, &QWidget::close);

    // The info area's paint events are taken over by eventFilter, which paints the background and
    // calls the subclass's DrawInfo.
    infoWidget_->installEventFilter(this);

    // Each setWindowFlags call reads the flags the previous one left, so the three changes add up.
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* escape = new QAction(this);
    escape->setShortcut(Qt::Key_Escape);
    connect(escape, &QAction::triggered, this, &QWidget::close);
    addAction(escape);

    // Runs last so that every child created above is part of the tree it scales.
    DpiUtil::ScaleWidgetTree(this);
}

BackupBaseDlg::~BackupBaseDlg() = default;

bool BackupBaseDlg::BringUp(QWidget* window)
{
    // Null means the owner has no export window yet, so the caller goes on to create one.
    if (!window)
        return false;
    if (window->isMinimized())
        window->showNormal();
    else
        window->raise();
    window->activateWindow();
    // A timeout of 0 keeps the alert going until the window is activated.
    QApplication::alert(window, 0);
    return true;
}

BackupFile::Name BackupBaseDlg::MakeFileName(const QString& kind, const QString& team, const QString& part, quint64 id,
                                             const QString& extension)
{
    // One multi-argument arg(): a "%3" inside a team name, group, title or room name stays as typed.
    BackupFile::Name name;
    // Example: kind "Note", team "Sales", part "Plan", id 42 give base "[Note] Sales_Plan" and
    // tail "_#42_" followed by the time stamp.
    name.base = QStringLiteral("[%1] %2_%3").arg(kind, team, part);
    name.tail = QStringLiteral("_#%1_%2").arg(QString::number(id), MakeTimeStamp());
    name.extension = extension;
    return name;
}

QString BackupBaseDlg::HeaderDateText(quint64 secs)
{
    // Only the low 32 bits reach fromTime_t, which reads them as unsigned seconds since the epoch
    // and shows them in local time.
    return QDateTime::fromTime_t(uint(secs & 0xffffffffu)).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QString BackupBaseDlg::MakeTimeStamp()
{
    // A test clock, when set, wins over the system time.
    const QDateTime now = Clock() ? Clock()() : QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    const QLatin1Char zero('0');
    // Every field is base 10 and zero padded to its width, so 9:05:03 ends the stamp as
    // "09-05-03".
    return QStringLiteral("%1-%2-%3-%4-%5-%6")
        .arg(date.year(), 4, 10, zero)
        .arg(date.month(), 2, 10, zero)
        .arg(date.day(), 2, 10, zero)
        .arg(time.hour(), 2, 10, zero)
        .arg(time.minute(), 2, 10, zero)
        .arg(time.second(), 2, 10, zero);
}

void BackupBaseDlg::SetClockForTest(std::function<QDateTime()> clock)
{
    Clock() = std::move(clock);
}

void BackupBaseDlg::SetPausesForTest(int replyPause, int pagePause)
{
    replyPauseMs = replyPause;
    pagePauseMs = pagePause;
}

int BackupBaseDlg::ReplyPauseMs()
{
    return replyPauseMs < 0 ? 500 : replyPauseMs;
}

int BackupBaseDlg::PagePauseMs()
{
    return pagePauseMs < 0 ? 1000 : pagePauseMs;
}

void BackupBaseDlg::FinishBackup(const QString& error)
{
    // State changes first, then the buttons, then UpdateStatus, so the repaint already shows the
    // final status text and colour.
    finished_ = true;
    errorMessage_ = error;
    openButton_->setEnabled(true);
    cancelButton_->setText(tr("Close"));
    UpdateStatus();
}

void BackupBaseDlg::SetProgressRange(int minimum, int maximum)
{
    progressBar_->setRange(minimum, maximum);
}

void BackupBaseDlg::SetProgressValue(int value)
{
    progressBar_->setValue(value);
    UpdateStatus();
}

QString BackupBaseDlg::GetStatusText() const
{
    // An error wins over the completed or in-progress text, and the suffix follows either.
    if (!errorMessage_.isEmpty())
        return errorMessage_ + statusSuffix_;
    return (finished_ ? tr("Backup completed.") : tr("Backup is in progress.")) + statusSuffix_;
}

void BackupBaseDlg::SetStatusSuffix(const QString& suffix)
{
    statusSuffix_ = suffix;
    UpdateStatus();
}

void BackupBaseDlg::UpdateStatus()
{
    // repaint paints at once rather than scheduling a paint, so the new status shows even before
    // control returns to the event loop.
    infoWidget_->setAccessibleName(GetStatusText());
    infoWidget_->repaint();
}

void BackupBaseDlg::DrawStatus(QPainter* painter, const QRect& rect, const QString& upper) const
{
    const int margin = DpiUtil::Scale(BackupStyle::kInfoMargin);
    // Halves the area: the upper line sits in the top half and the status in the bottom, each
    // inset by the scaled margin except at the shared middle edge; with height 100 and margin 10
    // the top spans 10 to 50 and the bottom 50 to 90.
    const int half = rect.height() / 2;
    const QRect top = rect.adjusted(margin, margin, -margin, -half);
    const QRect bottom = rect.adjusted(margin, half, -margin, -margin);
    CommonUtil::DrawText(painter, top, Qt::AlignCenter, upper, BackupStyle::kInfoPointSize, true,
                         BackupStyle::FileNameColor(), true);
    const QColor color = errorMessage_.isEmpty() ? BackupStyle::StatusColor() : BackupStyle::ErrorColor();
    CommonUtil::DrawText(painter, bottom, Qt::AlignCenter, GetStatusText(), BackupStyle::kInfoPointSize, true, color,
                         true);
}

void BackupBaseDlg::WriteOffThread(const BackupFile::Name& name, std::function<QByteArray()> build,
                                   std::function<void(const QString&)> written)
{
    // Shared so that the worker can write the path and the finished handler, running later on this
    // window's thread, can read it after the worker's lambda is gone.
    auto path = std::make_shared<QString>();
    // A copy, so that the worker reads no member of the window.
    const QString folder = targetFolder_;
    QThread* thread = QThread::create([folder, name, build, path] {
        *path = BackupFile::WriteNewFile(folder, name, build());
    });
    // With this window as context, Qt drops the connection when the window is destroyed, and the
    // handler then never runs; finished is delivered to this window's thread.
    connect(thread, &QThread::finished, this, [this, path, written] {
        // An empty path means WriteNewFile wrote nothing, which ends the export with the file
        // error.
        if (path->isEmpty())
            FinishBackup(tr("Could not create file. Please check the download path."));
        else
            written(*path);
    });
    // The thread object deletes itself once its run has finished.
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

void BackupBaseDlg::RevealFile(const QString& filePath)
{
    // An empty path means no file was written, so the folder is opened instead.
    if (!filePath.isEmpty())
        DesktopShell::GetInstance()->ShowItem(filePath);
    else
        DesktopShell::GetInstance()->OpenUrl(QUrl::fromLocalFile(targetFolder_));
    close();
}

bool BackupBaseDlg::eventFilter(QObject* object, QEvent* event)
{
    if (object == infoWidget_) {
        // Events other than paint go on to the info widget unchanged.
        if (event->type() != QEvent::Paint)
            return false;
        QPainter painter(infoWidget_);
        painter.fillRect(infoWidget_->rect(), BackupStyle::Background());
        DrawInfo(&painter, infoWidget_->rect());
        painter.end();
        // Returning true stops the info widget's own paint handling from running after this.
        return true;
    }
    return QWidget::eventFilter(object, event);
}

void BackupBaseDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Only the background; the children paint themselves.
    painter.fillRect(rect(), BackupStyle::Background());
}

void BackupBaseDlg::showEvent(QShowEvent* event)
{
    // The flag makes a later hide and show start nothing new: StartBackup runs once per window.
    if (firstShow_) {
        firstShow_ = false;
        StartBackup();
    }
    QWidget::showEvent(event);
}
