/*
 * Holds the shared base of the notification popups: a frameless, always-on-top tool window that is
 * shown without taking the focus. At its first show, and only while someone is signed in, it moves
 * to the bottom-right corner of the primary screen and hands that rectangle to Raising for the
 * slide. Derived popups build their form with SetupPopupForm and ask once for the sender's photo
 * with RequestPhotoOnce. In their paint handlers they call PaintFrame first, then PaintPhoto and
 * PaintTeamLabel.
 */
#include "events/NotifyDlg.h"

#include "api/Holvikapi.h"
#include "app/CommonUtilPaint.h"
#include "app/DpiUtil.h"
#include "events/PushNotifier.h"
#include "image/PixPool.h"
#include "org/OrgSession.h"
#include "widgets/KitStyle.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QScreen>

NotifyDlg::NotifyDlg(QWidget* parent)
    : QDialog(parent),
      raising_(this)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
}

NotifyDlg::~NotifyDlg() = default;

void NotifyDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
}

void NotifyDlg::showEvent(QShowEvent* event)
{
    // The placement and slide run only at the first show, so showing the popup again after a hide
    // does not restart the slide.
    if (firstShow_) {
        StartRaising();
        firstShow_ = false;
    }
    QDialog::showEvent(event);
}

void NotifyDlg::StartRaising()
{
    if (!OrgSession::GetInstance()->IsSignedIn())
        return;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // The rectangle is the frame geometry, so the outer edges end 5 px inside the available area.
    // For example, an available right edge of 1919 gives a popup right edge of 1914.
    QRect rect = frameGeometry();
    rect.moveRight(available.right() - 5);
    rect.moveBottom(available.bottom() - 5);
    raising_.Prepare(rect, 7000);
    raising_.Start();
}

void NotifyDlg::SetupPopupForm(const QString& objectName, const QPixmap& background, const QPixmap& closePixmap)
{
    // An object name set earlier is kept; the caller's name only fills an empty one.
    if (this->objectName().isEmpty())
        setObjectName(objectName);
    setFixedSize(380, 90);
    // Every popup paints its opaque background over the whole form first (PaintFrame): the dialog's
    // own background fill under it would only double each repaint of the slide.
    setAttribute(Qt::WA_OpaquePaintEvent);
    xButton_ = new QSkinButton(this);
    xButton_->setObjectName(QStringLiteral("xButton_"));
    xButton_->setGeometry(357, 10, 13, 13);
    xButton_->setFixedSize(13, 13);
    xButton_->setText(QString());
    resize(background.size());
    DpiUtil::ScaleWidgetTree(this);
    xButton_->SetSkinPixmap(closePixmap, true);
    const QRect r = rect();
    // Placed again after scaling, from the scaled form and scaled margins: the right edge minus
    // the button width minus 10, and the top plus 11. This overrides the unscaled 357,10 geometry.
    xButton_->move(r.right() - xButton_->width() - DpiUtil::Scale(10), r.top() + DpiUtil::Scale(11));
}

void NotifyDlg::RequestPhotoOnce(quint64 team, quint64 user)
{
    // Paint handlers may call this on every repaint; the flag lets only the first call schedule a
    // request.
    if (!needPhoto_)
        return;
    needPhoto_ = false;
    // Asked in a later turn: the library object (the first one of a process also starts the network
    // stack) is not made while the popup is being shown.
    QTimer::singleShot(0, this, [this, team, user] {
        // The library object is made lazily and owned by the popup. Because the timer has this
        // popup as its context, the lambda does not run once the popup is destroyed.
        if (!api_)
            api_.reset(new Holvikapi);
        // The size 80 matches the URL that PaintPhoto looks up, so the thumbnail fetched here is
        // the one it finds in the cache.
        PixPool::GetInstance()->RequestProfileThumb(api_.get(), team, user, 80, this);
    });
}

void NotifyDlg::PaintFrame(QPainter* painter, const QPixmap& background)
{
    const QRect r = rect();
    painter->drawPixmap(r, background);
    painter->save();
    painter->setPen(KitStyle::Grey204());
    painter->drawRects(&r, 1);
    painter->restore();
}

void NotifyDlg::PaintPhoto(QPainter* painter, const QRect& rect, quint64 team, quint64 user,
                           const QPixmap& defaultPhoto, const QPixmap& lockedPhoto)
{
    QPixmap photo;
    if (PushNotifier::IsAppLocked())
        photo = lockedPhoto;
    else
        photo = PixPool::GetThumbPixmap(PixPool::GetProfileThumbUrl(team, user, 80), true);
    // Falls back to the default photo when the thumbnail is not cached yet, or when the locked
    // picture is null.
    if (photo.isNull())
        photo = defaultPhoto;
    CommonUtil::DrawCircularPixmap(painter, rect, photo);
}

QRect NotifyDlg::PaintTeamLabel(QPainter* painter, const QRect& rect, const QString& teamName, const QPixmap& label)
{
    const QRect bounds = CommonUtil::DrawText(painter, rect, Qt::AlignLeft | Qt::AlignTop, teamName, 8, false,
                                              KitStyle::SubText(), true, true);
    // The label picture is stretched around a badge rectangle derived from the text's painted
    // bounds, so the frame follows the team name's length.
    CommonUtil::DrawStretchedPixmap(painter, CommonUtil::TextBadgeRect(bounds), label, 10, 1, 10);
    return bounds;
}
