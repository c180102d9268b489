/*
 * A text document that answers image requests its base leaves null with a 1×1 transparent image,
 * and passes every other lookup through unchanged.
 */
#include "widgets/ContentsDocument.h"

#include <QtCore/QUrl>
#include <QtCore/QVariant>
#include <QtGui/QColor>
#include <QtGui/QImage>

ContentsDocument::ContentsDocument(QObject* parent) : ResourceTextDocument(parent) {}

QVariant ContentsDocument::loadResource(int type, const QUrl& name)
{
    const QVariant found = ResourceTextDocument::loadResource(type, name);
    if (!found.isNull() || type != QTextDocument::ImageResource)
        return found;
    QImage nothing(1, 1, QImage::Format_ARGB32_Premultiplied);
    nothing.fill(Qt::transparent);
    return nothing;
}
