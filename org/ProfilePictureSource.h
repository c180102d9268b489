#pragma once

// Where the organisation rows get colleagues' profile pictures. The picture pool (image/PixPool)
// sits above this folder (it reads the picture addresses from TeamPool); the program installs it
// here at start. Without a source the rows show the default photo and expansions request no
// picture.

#include <QtGui/QPixmap>

class Holvikapi;
class QWidget;

class ProfilePictureSource
{
public:
    // The size of the profile thumbnails that rows and hit lists ask for.
    static constexpr int kThumbSize = 80;

    virtual ~ProfilePictureSource();

    // The user's thumbnail at that size if it is held (memory or disk); null otherwise. Never
    // fetches.
    virtual QPixmap GetProfileThumb(quint64 team, quint64 user, int size) = 0;
    // Fetches the thumbnail through `api` unless it is held or on its way, then repaints `widget`.
    virtual void RequestProfileThumb(Holvikapi* api, quint64 team, quint64 user, int size, QWidget* widget) = 0;

    static ProfilePictureSource* Get();
    // Not owned; null removes the source.
    static void Install(ProfilePictureSource* source);
};
