/*
 * Shows one picture through the base viewer's ShowImage, with paging disabled and the download,
 * cloud and file-view buttons hidden once the base menu is built; the caption always reads
 * Profile.
 */
#include "image/ProfileImageViewer.h"

#include "widgets/QSkinButton.h"

ProfileImageViewer::ProfileImageViewer(QWidget* parent)
    : ImageViewer(parent)
{
}

void ProfileImageViewer::ShowPixmap(const file_info& file, const QPixmap& picture)
{
    ShowImage(file, picture);
}

void ProfileImageViewer::InitMenu()
{
    ImageViewer::InitMenu();
    prevButton_->setEnabled(false);
    nextButton_->setEnabled(false);
    downButton_->hide();
    cloudButton_->hide();
    fileViewButton_->hide();
}

void ProfileImageViewer::UpdateView()
{
    SetCaption(tr("Profile"));
}
