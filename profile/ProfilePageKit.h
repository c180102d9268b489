#pragma once

// What the own profile editor and its per-team page build alike: plain-text labels, the one-line
// status message field, the reading and cropping of a chosen picture, and the encoding of a new
// photo for upload.

#include <QtCore/QString>
#include <QtGui/QImage>
#include <QtGui/QPixmap>

#include <functional>

class ContentsEdit;
class QLabel;
class QObject;
class QWidget;

namespace ProfilePageKit {

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text = QString());
// One line, plain text, no tags, at most the message limit while typing, on the panel colour.
void SetupOneLineEdit(ContentsEdit* edit, QWidget* tagParent, const QString& placeholder);

// Decodes the picture file off the GUI thread, at most kChosenPictureSide on its long side, the
// format taken from the content; `done` gets it on the GUI thread (a null image when the file is no
// picture) unless `receiver` has gone by then.
void ReadPictureLater(const QString& path, QObject* receiver, std::function<void(const QImage&)> done);
// The crop dialog, modal over `parent`, on the picture: true, with the cut-out in `cropped`, when
// the user cropped and `parent` still exists.
bool RunCropDialog(QWidget* parent, const QPixmap& picture, QPixmap* cropped);

// A photo to upload: fitted into the upload side (replacing `photo`), named after the local time
// "Y/M/D/h/m/s.png" without leading zeros, its data JPEG in Base64.
struct EncodedPhoto
{
    QString name;
    QString base64;
};
EncodedPhoto EncodeForUpload(QPixmap& photo);
// The photo fields of a save: none when the photo is the loaded one, "delete_image" when it was
// removed, else the encoded upload. True when the photo changed.
bool PhotoFields(QPixmap& photo, const QImage& loaded, QString& name, QString& base64);

}  // namespace ProfilePageKit
