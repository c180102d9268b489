/*
 * Fetches a profile thumbnail for one team member. A non-null picture cached in the picture pool
 * is emitted at once; otherwise the service is called. The callback accepts only the answer for
 * the address stored by the latest Load, caches a picture that decodes, and signals success or
 * failure.
 */
#include "profile/ProfilePhotoLoader.h"

#include "api/ApiCallTo.h"
#include "api/Holvikapi.h"
#include "api/StorageRecords.h"
#include "image/PixPool.h"

#include <QtCore/QUrl>

ProfilePhotoLoader::ProfilePhotoLoader(Holvikapi* api, int size, QObject* parent)
    : QObject(parent), api_(api), size_(size)
{
}

void ProfilePhotoLoader::Load(quint64 team, quint64 user, bool hasPhoto)
{
    if (!hasPhoto)
        return;
    const QString key = PixPool::GetProfileThumbUrl(team, user, size_);
    // An empty address stops here with no signal, so the caller keeps whatever picture it already
    // shows.
    if (key.isEmpty())
        return;
    if (PixPool::HasThumb(key)) {
        const QPixmap cached = PixPool::GetThumbPixmap(key, true);
        // A cached entry that yields a null pixmap is fetched again instead of being emitted.
        if (!cached.isNull()) {
            emit sig_PhotoLoaded(cached);
            return;
        }
    }
    key_ = key;
    get_thumb_profile_Arg arg;
    arg.request_url = key;
    ApiCallTo(api_, &Holvikapi::get_thumb_profile, arg, this, &ProfilePhotoLoader::_get_thumb_profile_finished_callback);
}

void ProfilePhotoLoader::_get_thumb_profile_finished_callback(const get_thumb_profile_Ret& ret)
{
    // Addresses are compared as URLs. An answer for an address that a later Load replaced is
    // ignored, with no signal.
    if (QUrl(ret.arg.request_url) != QUrl(key_))
        return;
    QPixmap pixmap;
    // An HTTP error and undecodable data both end in sig_PhotoFailed, and the pool is left
    // untouched.
    if (ret.http_result != 0 || !pixmap.loadFromData(ret.data)) {
        emit sig_PhotoFailed();
        return;
    }
    PixPool::StorePixmap(key_, pixmap, true, true);
    emit sig_PhotoLoaded(pixmap);
}
