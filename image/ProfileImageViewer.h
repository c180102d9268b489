#pragma once

// One colleague's profile picture in the image viewer: fitted, at its own size, zoomed, rotated
// and copied; nothing to page through, open, save or look up. The opener makes the file record
// (owner 0, kind 2, the person's display name as its name) and passes the picture it holds.

#include "image/ImageViewer.h"

class ProfileImageViewer : public ImageViewer
{
    Q_OBJECT

public:
    explicit ProfileImageViewer(QWidget* parent = nullptr);

    void ShowPixmap(const file_info& file, const QPixmap& picture);

protected:
    void InitMenu() override;
    void UpdateView() override;
    void OpenFile() override {}
    void GoNext() override {}
    void GoPrevious() override {}
};
