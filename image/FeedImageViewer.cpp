/*
 * Pages through a fixed list of feed files on top of ServerImageViewer. SetFiles finds the clicked
 * file's position, ShowPrevious and ShowNext step it and show that file, and UpdateNavigation
 * enables the arrows according to the ends of the list.
 */
#include "image/FeedImageViewer.h"

#include "widgets/QSkinButton.h"

FeedImageViewer::FeedImageViewer(QWidget* parent)
    : ServerImageViewer(parent)
{
    setObjectName(QStringLiteral("FeedImageViewer"));
}

void FeedImageViewer::SetFiles(quint64 team, const QVector<file_info>& files, const file_info& first)
{
    if (files.isEmpty())
        return;
    SetTeam(team);
    files_list_ = files;
    // The list is replaced before the search, so when first is not found nothing new is shown, and
    // paging stops while the index stays -1.
    index_value_ = -1;
    for (int i = 0; i < files_list_.size(); ++i) {
        if (IsSameFile(files_list_.at(i), first)) {
            index_value_ = i;
            break;
        }
    }
    if (index_value_ < 0)
        return;
    ShowFile(first);
    UpdateNavigation();
}

void FeedImageViewer::ShowPrevious()
{
    if (index_value_ < 1)
        return;
    --index_value_;
    ShowFile(files_list_.at(index_value_));
    UpdateNavigation();
}

void FeedImageViewer::ShowNext()
{
    // With three files, index 2 is the last one, so paging stops here.
    if (index_value_ < 0 || index_value_ >= files_list_.size() - 1)
        return;
    ++index_value_;
    ShowFile(files_list_.at(index_value_));
    UpdateNavigation();
}

void FeedImageViewer::UpdateNavigation()
{
    prevButton_->setEnabled(index_value_ > 0);
    nextButton_->setEnabled(index_value_ + 1 < files_list_.size());
}

void FeedImageViewer::UpdateView()
{
    ServerImageViewer::UpdateView();
    SetCaption(tr("Feed"));
}
