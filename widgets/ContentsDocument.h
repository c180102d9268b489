#pragma once

// The document behind the body editor and viewer. Like every scratch document it answers only
// from its own resources and the compiled-in ones; a picture it refuses is answered with an empty
// one, because Qt reads the named file itself when a document gives no picture at all.

#include "app/ResourceTextDocument.h"

class ContentsDocument : public ResourceTextDocument
{
    Q_OBJECT

public:
    explicit ContentsDocument(QObject* parent = nullptr);

protected:
    QVariant loadResource(int type, const QUrl& name) override;
};
