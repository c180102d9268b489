/*
 * Shared building blocks of the profile pages. A picture file is decoded on a pool thread, handed
 * back on the GUI thread, and can then be cut out in a modal crop dialog. Labels and the one-line
 * status edit get a common setup. A save turns the current photo into upload fields by comparing
 * it with the image loaded at start, which separates unchanged, removed and new photos.
 */
#include "profile/ProfilePageKit.h"

#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilStyle.h"
#include "profile/ProfileStyle.h"
#include "image/ImageCropDlg.h"
#include "widgets/ContentsEdit.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QPointer>
#include <QtCore/QThreadPool>
#include <QtGui/QImageReader>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>

namespace {

// Any thread.
QImage ReadChosenPicture(const QString& path)
{
    // The format is taken from the file's bytes rather than its suffix, and the orientation stored
    // in the image is applied before any scaling.
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // Only oversized pictures are shrunk, keeping the aspect ratio: a 4000 x 3000 file is decoded
    // as 1024 x 768 and an 800 x 600 one as it is. When the size cannot be read beforehand, the
    // picture is decoded at full size.
    if (size.isValid() && (size.width() > ProfileStyle::kChosenPictureSide || size.height() > ProfileStyle::kChosenPictureSide))
        reader.setScaledSize(size.scaled(ProfileStyle::kChosenPictureSide, ProfileStyle::kChosenPictureSide,
                                         Qt::KeepAspectRatio));
    QImage image;
    // A file that fails to decode gives a null image, which `done` receives as no picture.
    if (!reader.read(&image))
        return QImage();
    return image;
}

}  // namespace

namespace ProfilePageKit {

using namespace ProfileStyle;

void ReadPictureLater(const QString& path, QObject* receiver, std::function<void(const QImage&)> done)
{
    const QPointer<QObject> guard(receiver);
    // The receiver is held by QPointer and checked only on the GUI thread, where it is destroyed.
    // When no application object exists, `done` is never called.
    QThreadPool::globalInstance()->start([path, guard, done] {
        const QImage picture = ReadChosenPicture(path);
        if (QCoreApplication* app = QCoreApplication::instance()) {
            // Queuing on the application object makes the callback run on that object's thread,
            // not on the pool thread that decoded the picture.
            QMetaObject::invokeMethod(
                app, [guard, done, picture] {
                    if (guard)
                        done(picture);
                },
                Qt::QueuedConnection);
        }
    });
}

bool RunCropDialog(QWidget* parent, const QPixmap& picture, QPixmap* cropped)
{
    QPointer<QWidget> owner(parent);
    auto* crop = new ImageCropDlg(parent);
    crop->SetImage(picture);
    crop->setWindowModality(Qt::WindowModal);
    crop->setModal(true);
    // exec runs a nested event loop in which the parent can be destroyed. In that case false is
    // returned without touching the dialog again, and `cropped` stays as it was.
    const int result = crop->exec();
    if (!owner)
        return false;
    // The dialog reports acceptance as QMessageBox::Ok; any other result leaves `cropped`
    // unchanged.
    const bool accepted = result == QMessageBox::Ok;
    if (accepted)
        *cropped = crop->GetPixmap();
    delete crop;
    return accepted;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    return label;
}

void SetupOneLineEdit(ContentsEdit* edit, QWidget* tagParent, const QString& placeholder)
{
    edit->viewport()->setCursor(Qt::IBeamCursor);
    edit->setFocusPolicy(Qt::StrongFocus);
    edit->setFrameShape(QFrame::NoFrame);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setLineWrapMode(QTextEdit::NoWrap);
    edit->setAcceptRichText(false);
    edit->SetTagWidgetParent(tagParent);
    edit->SetIgnoreTextScale(false);
    // Sets no tags, one line and the typing limit. A caller that shows a longer stored message
    // raises maxLength_ afterwards.
    edit->tagTypes_ = 0;
    edit->singleLine_ = true;
    edit->maxLength_ = kMessageLimit;
    edit->setPlaceholderText(placeholder);
    CommonUtil::SetBaseColorAndMargins(edit, PanelFill(), 10, 5, 10, 5);
}

EncodedPhoto EncodeForUpload(QPixmap& photo)
{
    const QDateTime now = QDateTime::currentDateTime();
    EncodedPhoto encoded;
    // The parts are unpadded numbers, so a time of 9:05:07 ends the name in "9/5/7.png". Two
    // photos encoded in the same second get the same name.
    encoded.name = QStringLiteral("%1/%2/%3/%4/%5/%6.png")
                       .arg(now.date().year())
                       .arg(now.date().month())
                       .arg(now.date().day())
                       .arg(now.time().hour())
                       .arg(now.time().minute())
                       .arg(now.time().second());
    // The caller's photo is replaced by the scaled-down copy, so it keeps exactly the version that
    // was sent.
    photo = CommonUtil::ScaleDownPixmap(photo, QSize(kUploadSide, kUploadSide));
    encoded.base64 = CommonUtil::ImageToBase64(photo.toImage());
    return encoded;
}

bool PhotoFields(QPixmap& photo, const QImage& loaded, QString& name, QString& base64)
{
    // Equal images mean no change, and this includes both being null: a page that never had a
    // photo and still has none sends nothing.
    if (photo.toImage() == loaded)
        return false;
    // A null photo that differs from the loaded image means the photo was removed. In that case
    // base64 is left untouched.
    if (photo.isNull()) {
        name = QStringLiteral("delete_image");
        return true;
    }
    const EncodedPhoto encoded = EncodeForUpload(photo);
    name = encoded.name;
    base64 = encoded.base64;
    return true;
}

}  // namespace ProfilePageKit
