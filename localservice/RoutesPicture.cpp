// Scaled pictures of the file server: "/r<w>x<h>/<path>[?query]" answers a w x h PNG whose colour
// follows the path, as the service's image scaler would answer for a profile picture or a file
// thumbnail. Sample users whose "profile_image" starts with "{file}" get the file listener's own
// address there once it listens (FillPictureAddresses). Uploaded feed-group covers
// ("feedgroup_covers" by path) and small uploaded pictures are answered as stored.

#include "localservice/LocalService.h"
#include "localservice/Routes.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QString>
#include <QtCore/QVector>
#include <QtCore/QtEndian>

namespace {

using Request = LocalService::Request;
using Response = LocalService::Response;

const QString kFileMarker = QStringLiteral("{file}");
// The largest profile picture (1024) on a screen of twice the usual density.
const int kLargestSide = 2048;

quint32 Crc32(const QByteArray& data)
{
    static const auto table = [] {
        QVector<quint32> entries(256);
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[int(n)] = c;
        }
        return entries;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : data)
        crc = table[int((crc ^ quint8(byte)) & 0xFF)] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

QByteArray BigEndian(quint32 value)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray Chunk(const char* type, const QByteArray& data)
{
    const QByteArray body = QByteArray(type, 4) + data;
    return BigEndian(quint32(data.size())) + body + BigEndian(Crc32(body));
}

// An RGB PNG of one colour (the service has no image library; zlib comes with Qt).
QByteArray SolidPng(int width, int height, quint32 rgb)
{
    QByteArray header = BigEndian(quint32(width)) + BigEndian(quint32(height));
    header.append(char(8)).append(char(2)).append(char(0)).append(char(0)).append(char(0));
    QByteArray row(1 + width * 3, Qt::Uninitialized);
    row[0] = 0;  // no filter
    for (int x = 0; x < width; ++x) {
        row[1 + x * 3] = char((rgb >> 16) & 0xFF);
        row[2 + x * 3] = char((rgb >> 8) & 0xFF);
        row[3 + x * 3] = char(rgb & 0xFF);
    }
    const QByteArray pixels = row.repeated(height);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", header) + Chunk("IDAT", qCompress(pixels).mid(4)) +
           Chunk("IEND", QByteArray());
}

Response Scaled(const Request& request, ServiceState& state)
{
    const int width = request.captures.value(0).toInt();
    const int height = request.captures.value(1).toInt();
    if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide)
        return Response::Error(400, "invalid_size");
    // An uploaded feed-group cover is answered as it was stored (the caller scales it).
    const QString path = QString::fromLatin1(request.path);
    const QString picture = path.mid(path.indexOf(QLatin1Char('/'), 1));
    const QJsonValue cover = state.Value(QStringLiteral("feedgroup_covers")).toObject().value(picture);
    if (cover.isString())
        return Response::Text(QByteArray::fromBase64(cover.toString().toLatin1()), 200, "image/jpeg");
    // So is an uploaded picture small enough to be its own thumbnail.
    Response uploaded;
    if (AnswerUploadedThumbnail(state, picture, &uploaded))
        return uploaded;
    const quint32 rgb = qHash(request.path) & 0x7F7F7F;  // darker half: a white row text stays readable
    return Response::Text(SolidPng(width, height, rgb | 0x404040), 200, "image/png");
}

QString Filled(const QString& address, const QString& base)
{
    return address.startsWith(kFileMarker) ? base + address.mid(kFileMarker.size()) : address;
}

// The entries of `key` whose thumbnail host is "{thumbs}" get `host` there.
void FillThumbnailHosts(QJsonObject& data, const QString& key, const QString& host)
{
    QJsonArray entries = data.value(key).toArray();
    for (int i = 0; i < entries.size(); ++i) {
        QJsonObject entry = entries.at(i).toObject();
        QJsonObject thumbnail = entry.value(QStringLiteral("thumbnail")).toObject();
        if (thumbnail.value(QStringLiteral("host")).toString() == QLatin1String("{thumbs}")) {
            thumbnail.insert(QStringLiteral("host"), host);
            entry.insert(QStringLiteral("thumbnail"), thumbnail);
            entries.replace(i, entry);
        }
    }
    data.insert(key, entries);
}

}  // namespace

void RegisterPictureRoutes(LocalService& service)
{
    // Public addresses, like the pictures themselves: no token needed.
    service.Route(LocalService::Role::File, "GET", QStringLiteral("/r([0-9]+)x([0-9]+)/.+"), Scaled);
}

void FillPictureAddresses(LocalService& service)
{
    const QString base = service.BaseUrl(LocalService::Role::File);
    const QString key = QStringLiteral("profile_image");
    service.State().Update([&](QJsonObject& data) {
        QJsonArray users = data.value(QStringLiteral("users")).toArray();
        for (int i = 0; i < users.size(); ++i) {
            QJsonObject user = users.at(i).toObject();
            if (user.contains(key))
                user.insert(key, Filled(user.value(key).toString(), base));
            QJsonArray teams = user.value(QStringLiteral("teams")).toArray();
            for (int t = 0; t < teams.size(); ++t) {
                QJsonObject membership = teams.at(t).toObject();
                if (membership.contains(key)) {
                    membership.insert(key, Filled(membership.value(key).toString(), base));
                    teams.replace(t, membership);
                }
            }
            user.insert(QStringLiteral("teams"), teams);
            users.replace(i, user);
        }
        data.insert(QStringLiteral("users"), users);
        // Thumbnails of post pictures: "{thumbs}" is the file listener by name, "{thumbs2}" the
        // same listener by address (another host than the service's, which gets no token).
        const QString port = QString::number(service.Port(LocalService::Role::File));
        QJsonArray files = data.value(QStringLiteral("files")).toArray();
        for (int i = 0; i < files.size(); ++i) {
            QJsonObject file = files.at(i).toObject();
            QJsonObject thumbnail = file.value(QStringLiteral("thumbnail")).toObject();
            const QString host = thumbnail.value(QStringLiteral("host")).toString();
            if (host == QLatin1String("{thumbs}") || host == QLatin1String("{thumbs2}")) {
                thumbnail.insert(QStringLiteral("host"), (host == QLatin1String("{thumbs}") ? QStringLiteral("localhost:")
                                                                                              : QStringLiteral("127.0.0.1:")) +
                                                             port);
                file.insert(QStringLiteral("thumbnail"), thumbnail);
                files.replace(i, file);
            }
        }
        data.insert(QStringLiteral("files"), files);
        // Cloud and stash entries and feed-group covers carry their thumbnails the same way;
        // uploaded covers name the file listener too.
        const QString local = QStringLiteral("localhost:") + port;
        FillThumbnailHosts(data, QStringLiteral("storage"), local);
        FillThumbnailHosts(data, QStringLiteral("feedgroups"), local);
        data.insert(QStringLiteral("file_host"), local);
    });
}
