/*
 * Shows the "Program Info" dialog: the edition's artwork with the version text painted over it,
 * and a link that opens the licence window. The link is a push button whose painting and cursor
 * this dialog takes over through an event filter; its size and place are set once, on the first
 * show, after the layouts have run. The licence window is made on the first click, tracked in
 * licenseDlg_ until its destroyed() clears it, and closed along with this dialog. ShowFor keeps
 * one instance through the caller's QPointer.
 */
#include "login/VersionDlg.h"

#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilText.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "login/LicenseDlg.h"
#include "widgets/KitStyle.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QEvent>
#include <QtCore/QStringList>
#include <QtGui/QCloseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QVBoxLayout>

VersionDlg::VersionDlg(QWidget* parent)
    : QDialog(parent)
{
    BuildForm();
    // The image path depends on the edition's resource folder; if loading fails, background_ stays
    // null and paintEvent draws only the version text.
    background_ = CommonUtil::LoadScaledPixmap(
        QDir::cleanPath(QStringLiteral(":/Holvik/image/%1/bg_program_info.png")
                            .arg(EditionConfig::GetInstance()->GetResourceFolder())));
    // Lets eventFilter paint the button as underlined text and switch the cursor while the pointer
    // is over it.
    licenseButton_->installEventFilter(this);
    connect(licenseButton_, &QPushButton::clicked, this, &VersionDlg::OnLicenseButtonClicked);
    // Drops the title bar's context-help button and keeps the close button.
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowCloseButtonHint);
    setWindowTitle(tr("Program Info"));
    // Called last, once every child widget exists.
    DpiUtil::ScaleWidgetTree(this);
}

VersionDlg::~VersionDlg()
{
    // The licence window goes with its parent after this object is no longer a VersionDlg: its
    // destroyed() must not reach the slot then.
    if (licenseDlg_)
        disconnect(licenseDlg_, nullptr, this, nullptr);
}

void VersionDlg::BuildForm()
{
    setObjectName(QStringLiteral("VersionDlg"));
    setFixedSize(320, 240);
    auto* verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(6);
    const QMargins margins = verticalLayout->contentsMargins();
    // Only the bottom margin is changed, to 20; the expanding spacer above pushes the button row
    // down to it.
    verticalLayout->setContentsMargins(margins.left(), margins.top(), margins.right(), 20);
    verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    buttonWidget_ = new QWidget(this);
    buttonWidget_->setObjectName(QStringLiteral("widget"));
    auto* horizontalLayout = new QHBoxLayout(buttonWidget_);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(6);
    const QMargins inner = horizontalLayout->contentsMargins();
    horizontalLayout->setContentsMargins(9, inner.top(), 9, inner.bottom());
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    licenseButton_ = new QPushButton(buttonWidget_);
    licenseButton_->setObjectName(QStringLiteral("licenseButton_"));
    licenseButton_->setMinimumWidth(30);
    licenseButton_->setText(tr("Open Source Licenses"));
    horizontalLayout->addWidget(licenseButton_);
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout->addWidget(buttonWidget_);
}

VersionDlg* VersionDlg::ShowFor(QWidget* owner, QPointer<VersionDlg>& current)
{
    // The QPointer reads null once the earlier dialog has been deleted on close, so a live one is
    // only brought to the front.
    if (current) {
        current->raise();
        current->activateWindow();
        return current;
    }
    auto* dialog = new VersionDlg(owner);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    current = dialog;
    dialog->show();
    return dialog;
}

QString VersionDlg::VersionText()
{
    const QString version = QCoreApplication::applicationVersion();
    const QStringList parts = version.split(QLatin1Char('.'));
    if (EditionConfig::GetInstance()->editionType_ == 0 && !parts.isEmpty())
        return QStringLiteral("ver %1.0").arg(parts.first());
    return QStringLiteral("ver %1").arg(version);
}

void VersionDlg::OnLicenseButtonClicked()
{
    // Reused while it exists, so repeated clicks show the same window rather than new ones.
    if (!licenseDlg_) {
        licenseDlg_ = new LicenseDlg(this);
        licenseDlg_->setAttribute(Qt::WA_DeleteOnClose);
        // The licence window deletes itself on close; this slot then drops the pointer.
        connect(licenseDlg_, &QObject::destroyed, this, &VersionDlg::OnDestroyedLisenceDlg);
    }
    licenseDlg_->show();
}

void VersionDlg::OnDestroyedLisenceDlg(QObject* obj)
{
    if (obj == licenseDlg_)
        licenseDlg_ = nullptr;
}

void VersionDlg::closeEvent(QCloseEvent* event)
{
    if (licenseDlg_)
        licenseDlg_->close();
    // The pointer is dropped at once; with WA_DeleteOnClose the window itself is deleted later,
    // and its destroyed() then finds no match.
    licenseDlg_ = nullptr;
    QDialog::closeEvent(event);
}

void VersionDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!firstShow_)
        return;
    firstShow_ = false;
    // The text is set before measuring, so the width computed below fits this string.
    licenseButton_->setText(tr("opensource license"));
    // Lay out now, so that the placement below is not undone by the pending layout pass.
    buttonWidget_->layout()->activate();
    layout()->activate();
    // Measured in the same 9-point, non-bold font the filter paints with; the width is that text's
    // width plus 2 pixels.
    const QRect text = CommonUtil::TextBoundingRect(9, false, licenseButton_->rect(), Qt::AlignCenter,
                                                    licenseButton_->text());
    licenseButton_->resize(text.width() + 2, licenseButton_->height());
    // Centred, 175 pixels below the window's top (unscaled), given in the button's parent.
    const QRect area = rect();
    licenseButton_->move(buttonWidget_->mapFrom(
        this, QPoint((area.left() + area.right()) / 2 - licenseButton_->width() / 2, area.top() + 175)));
}

void VersionDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!background_.isNull())
        painter.drawPixmap(rect(), background_);
    // The version band spans scaled y 153 to 190 across the full width; the text is centred
    // horizontally and aligned to its top.
    const QRect area(QPoint(0, DpiUtil::Scale(153)), QPoint(rect().right(), DpiUtil::Scale(190)));
    CommonUtil::DrawText(&painter, area, Qt::AlignHCenter | Qt::AlignTop, VersionText(), 11, true,
                         KitStyle::White());
}

bool VersionDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != licenseButton_)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    // The Paint event is consumed, so the button's own look is never drawn, only the white text
    // and a white line along its bottom edge.
    case QEvent::Paint: {
        QPainter painter(licenseButton_);
        const QRect area = licenseButton_->rect();
        CommonUtil::DrawText(&painter, area, Qt::AlignCenter, licenseButton_->text(), 9, false,
                             KitStyle::White());
        painter.setPen(KitStyle::White());
        painter.drawLine(area.bottomLeft(), area.bottomRight());
        return true;
    }
    case QEvent::Enter:
        // The cursor is set on the dialog itself while the pointer is over the button, and reset
        // on Leave.
        setCursor(Qt::PointingHandCursor);
        break;
    case QEvent::Leave:
        setCursor(Qt::ArrowCursor);
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}
