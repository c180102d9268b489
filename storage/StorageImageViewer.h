#pragma once

// The viewer of the shared-files window: it steps through the window's list (images and all
// other files) and past its end loads further pages of the same listing, 20 at a time, until the
// server has no more; an end marker (type 4) then closes the list.
//
// The position moves only when the page it waits for has arrived, and stays on a real entry when
// a page fails or cannot be asked for; after three pages in a row that bring nothing new, or once
// the offset reaches the reported total, the list is closed. One page request at a time.
//
//     auto* viewer = new StorageImageViewer(nullptr);
//     viewer->setAttribute(Qt::WA_DeleteOnClose);
//     viewer->SetFiles(team, filter, model->GetFileList(), clickedFile);
//     viewer->show();

#include "image/ServerImageViewer.h"
#include "storage/StorageFileFilter.h"

#include "app/WaitCursor.h"

#include <memory>

class Holvikapi;
struct get_feedgroup_files_Ret;
struct get_feedgroup_files_search_Ret;
struct get_room_files_Ret;
struct get_room_files_search_Ret;

class StorageImageViewer : public ServerImageViewer
{
    Q_OBJECT

public:
    static constexpr int kPageCount = 20;
    static constexpr int kDuplicatePageLimit = 3;

    explicit StorageImageViewer(QWidget* parent = nullptr);
    ~StorageImageViewer() override;

    void SetFiles(quint64 team, const StorageFileFilter& filter, QVector<file_info> files, const file_info& current);

    const QVector<file_info>& Files() const { return files_; }
    int CurrentIndex() const { return currentIndex_; }
    int SkippedCount() const { return skippedCount_; }
    bool IsListBusy() const { return listWaitCursor_.IsStarted(); }
    bool HasEndMarker() const { return !files_.isEmpty() && files_.last().type == 4 && files_.last().id.isEmpty(); }

protected:
    void InitMenu() override;
    void UpdateView() override;
    void ShowPrevious() override;
    void ShowNext() override;
    void UpdateNavigation() override;

private:
    void ShowCurrent(bool advance);
    bool RequestPage(const file_info& anchor);
    void OnPage(int result, int requested, int total, QVector<file_info> page);
    void MergePage(int requested, int total, QVector<file_info>& page);
    bool Contains(const file_info& file) const;
    void ShowAtPosition();
    QString SourceName(const file_info& file) const;

    void OnFeedGroupFiles(const get_feedgroup_files_Ret& ret);
    void OnFeedGroupFilesSearch(const get_feedgroup_files_search_Ret& ret);
    void OnRoomFiles(const get_room_files_Ret& ret);
    void OnRoomFilesSearch(const get_room_files_search_Ret& ret);

    StorageFileFilter query_;
    int currentIndex_ = -1;
    QVector<file_info> files_;
    file_info endMarker_;
    WaitCursor listWaitCursor_{true};
    std::unique_ptr<Holvikapi> listApi_;
    int skippedCount_ = 0;
    // A step forward waiting for its page.
    bool pendingAdvance_ = false;
    int duplicatePages_ = 0;
};
