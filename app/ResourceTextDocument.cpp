#include "app/ResourceTextDocument.h"

#include <QtCore/QUrl>

ResourceTextDocument::ResourceTextDocument(QObject* parent) : QTextDocument(parent) {}

QVariant ResourceTextDocument::loadResource(int type, const QUrl& name)
{
    const bool compiledIn = name.scheme() == QLatin1String("qrc") ||
                            (name.scheme().isEmpty() && name.path().startsWith(QLatin1String(":/")));
    if (!compiledIn)
        return QVariant();
    return QTextDocument::loadResource(type, name);
}
