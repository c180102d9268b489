#pragma once

// The viewer of the files attached to a post, a reply or a note: the opener's fixed list, paged
// one file after another from the one clicked.

#include "image/ServerImageViewer.h"

#include <QtCore/QVector>

class FeedImageViewer : public ServerImageViewer
{
    Q_OBJECT

public:
    explicit FeedImageViewer(QWidget* parent = nullptr);

    // Nothing for an empty list; nothing shown when the file is not in it.
    void SetFiles(quint64 team, const QVector<file_info>& files, const file_info& first);

    int index_() const { return index_value_; }
    const QVector<file_info>& files_() const { return files_list_; }

protected:
    void UpdateView() override;
    void ShowPrevious() override;
    void ShowNext() override;
    void UpdateNavigation() override;

private:
    int index_value_ = -1;
    QVector<file_info> files_list_;
};
