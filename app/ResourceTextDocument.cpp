/*
 * Narrows a text document's resource loading. A "qrc:" URL is rewritten to its ":/" path form, and
 * a schemeless ":/" path passes through unchanged. Anything else yields an empty QVariant.
 */
#include "app/ResourceTextDocument.h"

#include <QtCore/QUrl>

ResourceTextDocument::ResourceTextDocument(QObject* parent) : QTextDocument(parent) {}

QVariant ResourceTextDocument::loadResource(int type, const QUrl& name)
{
    if (name.scheme() == QLatin1String("qrc"))
        return QTextDocument::loadResource(type, QUrl(QLatin1Char(':') + name.path()));
    if (name.scheme().isEmpty() && name.path().startsWith(QLatin1String(":/")))
        return QTextDocument::loadResource(type, name);
    return QVariant();
}
