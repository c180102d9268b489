#pragma once

// How a transfer on the library's transfer lane ended, as the network access manager would have
// reported it: the transport's error (or none), the answer's status, reason and headers.

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtNetwork/QNetworkReply>

struct ApiTransferEnd
{
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QString errorText;
    QVariant status;
    QVariant reason;
    QList<QPair<QByteArray, QByteArray>> headers;
};
