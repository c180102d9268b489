#pragma once

// What the tests of bodies share: tag ranges in one call, a small emoji set written to a folder,
// and the outside resources that a shown body must never load (a marked local picture and a
// loopback listener that counts connections), with a count of the marked pixels in a grab.

#include "app/TagRange.h"

#include <QtCore/QFile>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>
#include <QtWidgets/QWidget>

inline TagRange MakeTagRange(int kind, int start, int end, const QString& text, quint64 id)
{
    TagRange range;
    range.kind = kind;
    range.start = start;
    range.end = end;
    range.text = text;
    range.id = id;
    return range;
}

// Writes the emoji list and one 24 x 24 picture per file name (without ".png") into the folder.
inline bool WriteEmojiSet(const QString& folder, const QByteArray& list, const QStringList& pictures)
{
    QFile file(folder + QStringLiteral("/emoji.dat"));
    if (!file.open(QIODevice::WriteOnly) || file.write(list) != list.size())
        return false;
    file.close();
    QImage picture(24, 24, QImage::Format_ARGB32);
    picture.fill(QColor(250, 200, 0));
    for (const QString& name : pictures) {
        if (!picture.save(folder + QLatin1Char('/') + name + QStringLiteral(".png")))
            return false;
    }
    return true;
}

class OutsideResources
{
public:
    OutsideResources()
    {
        QImage picture(60, 60, QImage::Format_RGB32);
        picture.fill(mark_);
        localPicture_ = dir_.filePath(QStringLiteral("local.png"));
        ready_ = dir_.isValid() && picture.save(localPicture_) && listener_.listen(QHostAddress::LocalHost);
        QObject::connect(&listener_, &QTcpServer::newConnection, [this] { ++connections_; });
    }

    bool Ready() const { return ready_; }
    QString LocalPicture() const { return localPicture_; }
    QString Remote() const { return QStringLiteral("http://127.0.0.1:%1/").arg(listener_.serverPort()); }
    int Connections() const { return connections_; }

    // Pixels of the local picture's colour in a grab of the widget.
    int MarkedPixels(QWidget& widget) const
    {
        const QImage image = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                count += (image.pixel(x, y) & 0xFFFFFF) == (mark_ & 0xFFFFFF) ? 1 : 0;
        }
        return count;
    }

private:
    QTemporaryDir dir_;
    QString localPicture_;
    QRgb mark_ = qRgb(1, 2, 3);
    QTcpServer listener_;
    int connections_ = 0;
    bool ready_ = false;
};
