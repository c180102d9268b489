#pragma once

#include <QtCore/QString>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtWidgets/QListWidgetItem>

// One tile of the attachment list: a local file the user picked, or a file of the service that a
// post or note already carries. Its 60 x 60 picture is prepared once when it is filled.
class ImageAttachListItem : public QListWidgetItem
{
public:
    // Kinds of file (CommonUtil::GetFileType, file_info::type).
    enum Kind { kNone = 0, kFile = 1, kImage = 2, kVideo = 3 };

    ImageAttachListItem();
    ~ImageAttachListItem() override;

    // A local image's picture is decoded by the list on a worker (ImagePicture): until it arrives
    // (SetDecodedPicture) the tile shows the file-type icon and PicturePending() is true.
    void SetLocalFile(const QString& path, qint64 size, int kind);
    void SetServerFile(const QString& name, qint64 size, int kind, const QString& fileId, qint64 owner,
                       const QPixmap& thumbnail);

    // A file the composer has sent: it is now the service's file `fileId` of `owner`.
    void SetUploaded(const QString& fileId, qint64 owner);

    QString GetFileName() const;
    QString GetFileId() const { return fileId_; }
    qint64 GetFileSize() const { return size_; }
    int GetFileType() const { return kind_; }
    qint64 GetOwner() const { return owner_; }
    QImage GetPicture() const { return picture_; }

    // The edition marks images with a watermark: their tiles show the file icon, never the image.
    static bool WatermarkOn();

    bool PicturePending() const { return picturePending_; }
    // The decoded picture of a pending local image (null when the file holds no picture).
    void SetDecodedPicture(const QImage& picture);
    // A local image decoded straight to 60 x 60 (a photo is not decoded at full size first). Any
    // thread.
    static QImage ImagePicture(const QString& path);

    // The full path of a local file; the file name of a server file.
    QString pathOrName_;
    // The id of a server file; empty for a local file.
    QString fileId_;

private:
    // The file-type icon of the name at the largest size up to the first one wider than 60.
    static QImage IconPicture(const QString& path);
    qint64 owner_ = -1;  // -1: a deleted server file; local files keep it
    int kind_ = kNone;
    qint64 size_ = 0;
    bool picturePending_ = false;
    QImage picture_;
};
