#pragma once

// One colleague's profile photo for a window: from the picture pool when it holds it, else from the
// service, storing the answer in the pool. A refused or failed fetch stores nothing under the address,
// so that the next window asks again; an answer for an address that a later Load replaced is dropped.

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtGui/QPixmap>

class Holvikapi;
struct get_thumb_profile_Ret;

class ProfilePhotoLoader : public QObject
{
    Q_OBJECT
public:
    // The calls go through `api`, which outlives the loader (the owning window's own).
    ProfilePhotoLoader(Holvikapi* api, int size, QObject* parent);

    // Emits sig_PhotoLoaded at once when the pool holds the photo; asks nothing without a photo.
    void Load(quint64 team, quint64 user, bool hasPhoto);
    QString PendingKey() const { return key_; }

signals:
    void sig_PhotoLoaded(QPixmap photo);
    // The fetch for the current address failed or brought no picture; nothing was stored.
    void sig_PhotoFailed();

private:
    void _get_thumb_profile_finished_callback(const get_thumb_profile_Ret& ret);

    Holvikapi* api_;
    int size_;
    QString key_;
};
