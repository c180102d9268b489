#pragma once

// A text document that never reaches outside the program for a picture or style sheet: it
// answers only from its own resources and the compiled-in ones (":/" and "qrc:"). Used for
// every scratch document that lays out text of other people.

#include <QtGui/QTextDocument>

class ResourceTextDocument : public QTextDocument
{
    Q_OBJECT

public:
    explicit ResourceTextDocument(QObject* parent = nullptr);

protected:
    QVariant loadResource(int type, const QUrl& name) override;
};
