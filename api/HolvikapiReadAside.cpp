// Answers read on a worker thread: the GUI thread only takes the body off the reply and, later,
// hands the records read to the caller.

#include "api/ApiHandoff.h"
#include "api/ApiReply.h"
#include "api/Holvikapi.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QThreadPool>
#include <QtNetwork/QNetworkReply>

bool Holvikapi::ReadJsonAside(Holvikapi* api, QNetworkReply* reply, ApiReply* apiReply, qint64 minBytes,
                              std::function<void(const QJsonObject&)> read,
                              std::function<void(const QJsonObject&)> finish)
{
    if (!reply->isOpen() || reply->error() != QNetworkReply::NoError ||
        reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200 ||
        reply->bytesAvailable() < minBytes)
        return false;
    QByteArray body = reply->readAll();
    apiReply->finishesLater_ = true;
    const ApiHandoff handoff(apiReply);
    QThreadPool::globalInstance()->start([api, reply, apiReply, handoff, body = std::move(body), read = std::move(read),
                                          finish = std::move(finish)]() mutable {
        QJsonObject error;  // the answer's object when it names an error; otherwise nothing is kept
        {
            const QJsonObject object = QJsonDocument::fromJson(body).object();
            body.clear();
            read(object);
            if (object.contains(QLatin1String("error")))
                error = object;  // judged on the thread of the call, as a reply read there is
        }  // the document goes here, on the worker
        handoff.Post([api, reply, apiReply, error, finish = std::move(finish)] {
            apiReply->finishesLater_ = false;
            api->FinishLater(reply, [&] { finish(error); });
        });
    });
    return true;
}
