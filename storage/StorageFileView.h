#pragma once

// The shared-files window: the files shared in the feed groups or chat rooms of one team, or
// found by a name search over them, in a list or icon view, loaded page by page; filter and sort
// are remembered per user. The top bar owns the one window (Qt::WA_DeleteOnClose).
//
// The list calls go through listApi_: every new listing (source, kind, team, search, filter,
// sort, F5) drops the pages still on their way, and a page that does not match the listing shown
// (source, order, direction) is never added. The list wait cursor is started at most once and
// stopped on every way a request ends (answer, reset, destruction). A failed listing shows
// "unknown error." in the list; F5 asks again.

#include "api/Holvikapi.h"
#include "api/TeamRecords.h"
#include "app/WaitCursor.h"
#include "storage/Ui_StorageFileView.h"
#include "widgets/QSkinHeaderView.h"

#include <QtCore/QItemSelection>
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtWidgets/QDialog>

class QAction;
class QButtonGroup;
class QMenu;
class StorageFileModel;
struct file_info;
struct get_feedgroup_files_Ret;
struct get_feedgroup_files_search_Ret;
struct get_room_files_Ret;
struct get_room_files_search_Ret;
struct post_storage_files_Ret;

class StorageFileView : public QDialog
{
    Q_OBJECT

public:
    explicit StorageFileView(QWidget* parent = nullptr);
    ~StorageFileView() override;

    // Selects the team, then the feed group or the chat room that is not 0 (0 leaves that part
    // alone); a text not empty is then searched in the chosen kind.
    void SetCurrentSource(quint64 team, quint64 feedGroup, quint64 room, const QString& text);

    const Ui_StorageFileView& Form() const { return ui_; }
    StorageFileModel* Model() const { return model_; }
    quint64 CurrentTeam() const;
    // 0 feed groups, 1 chat rooms.
    int CurrentKind() const;
    int SortColumn() const { return sortColumn_; }
    int SortOrder() const { return sortOrder_; }
    QString FileTypeFilter() const { return fileTypeFilter_; }
    bool MyFilesOnly() const { return myFilesOnly_; }
    // What the navigation bar shows: the kind, then "" or the source's name or "Search Results".
    QStringList NavigationTexts() const;
    QString InfoText() const;
    static int SizeColumnWidth(const QFont& font);
    // While search results show and one row is selected: the name and picture of the room or
    // feed group that holds the file; false otherwise (the bar then counts the selection).
    bool SelectionLocation(QString* name, QPixmap* picture) const;
    QMenu* FilterMenu() const { return filterMenu_; }
    QMenu* ContextMenu() const { return contextMenu_; }

    QWidget* AttachFileWindow() const { return attachFileView_; }
    QWidget* ImageViewerWindow() const { return imageViewer_; }

    // Downloads the rows' files that have an id and an owner (open: into the private file folder,
    // then opened); true when a download window was shown.
    bool DownloadFiles(const QModelIndexList& indexes, quint64 team, bool open);
    // Copies the rows' files into the user's cloud; one save at a time.
    void SaveFilesToCloud(const QModelIndexList& indexes);

    bool LoadFirstPage();
    void ShowSource(quint64 team, quint64 feedGroup, quint64 room);
    bool LoadNextPage();
    bool LoadVisibleRows();

public slots:
    void OnSelChangeTeam(int index);
    void OnSelectView(int buttonId, bool checked);
    void OnSelChangeGroupFeed();
    void OnSelChangeChatRoom();
    void OnSearchButtonClicked();
    void OnFileSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void OnHeaderSectionClicked(int logicalIndex, QSkinHeaderView::SkinSortOrder orderType);
    void OnFilterBtnClicked();
    void OnFilterMenuHide();
    void OnFilterOnlyMyFiles();
    void OnFilterAllFiles();
    void OnFilterOnlyMedia();
    void OnFilterOnlyNormalFiles();
    void OnSortName();
    void OnSortDate();
    void OnAscendingOrder();
    void OnDescendingOrder();
    void OnClickViewModeBtn();
    void OnViewModeChanged();
    void OnFileViewScrollStop();
    void OnFileViewScrollEnd();
    void OnFileViewScrollTop();
    void OnRefresh();
    void OnEscapeKeyPressed();
    void OnLanguageChanged();
    void OnFileViewContextMenu(QPoint globalPos);
    void OnRunFile(QModelIndex index);
    void OnFileOpen();
    void OnFileSave();
    void OnFileSaveToCloud();
    void OnFeedCopy();
    void OnLinkOpen();
    void OnCloudButtonClicked();
    void OnManageAttachFileButtonClicked();
    void OnStorageImageViewerDestroyed(QObject* obj);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FitTabs();

    struct PageRequest
    {
        quint64 source = 0;
        int count = 0;
        qint64 offset = 0;
        QString type;
        int sortColumn = 0;
        bool reverse = false;
        bool own = false;
    };

    void InitOnFirstShow();
    void FillTeams();
    void ResetFileList();
    void ClearFileList();
    void StartSearch();
    void ReloadAfterFilter();
    void StoreSort(int column, int order);
    bool RequestPage(bool visibleRows);
    bool RequestFeedGroupFiles(const PageRequest& page);
    bool RequestRoomFiles(const PageRequest& page);
    void HandleFileListResult(int httpResult, bool matchesSource, int reverse, const QString& order, qint64 offset,
                              int total, QVector<file_info> files);
    void StartListCursor();
    void StopListCursor();
    void SetSkinRow(QWidget* button, const char* picture, int y);
    void SetSourceSelectionSilently();
    void UpdateTexts();

    void OnFeedGroupFiles(const get_feedgroup_files_Ret& ret);
    void OnFeedGroupFilesSearch(const get_feedgroup_files_search_Ret& ret);
    void OnRoomFiles(const get_room_files_Ret& ret);
    void OnRoomFilesSearch(const get_room_files_search_Ret& ret);
    void OnSaveToCloudFinished(const post_storage_files_Ret& ret);
    void ConnectActions();
    QModelIndexList SelectedRows() const;

    void PaintTitle();
    void PaintNavigationBar();
    void PaintInfoBar();
    void PaintBar(QWidget* widget, bool top, bool bottom);
    void PaintSideButton(QPushButton* button, const QPixmap& picture, int side);

    Ui_StorageFileView ui_;
    bool initialized_ = false;
    QList<team_info> teamList_;
    Holvikapi listApi_{nullptr};
    Holvikapi fileApi_{nullptr};
    QMenu* filterMenu_ = nullptr;
    QAction* myFilesOnlyAction_ = nullptr;
    QAction* allFilesAction_ = nullptr;
    QAction* onlyMediaAction_ = nullptr;
    QAction* onlyNormalFilesAction_ = nullptr;
    QAction* sortByNameAction_ = nullptr;
    QAction* sortByDateAction_ = nullptr;
    QAction* ascendingAction_ = nullptr;
    QAction* descendingAction_ = nullptr;
    QString fileTypeFilter_;
    int sortColumn_ = 0;
    bool myFilesOnly_ = false;
    int sortOrder_ = 0;
    StorageFileModel* model_ = nullptr;
    QMenu* contextMenu_ = nullptr;
    QAction* copyFeedNumberAction_ = nullptr;
    QAction* gotoAction_ = nullptr;
    QAction* openAction_ = nullptr;
    QAction* downloadAction_ = nullptr;
    QAction* saveToCloudAction_ = nullptr;
    QPointer<QWidget> imageViewer_;
    QButtonGroup* viewButtonGroup_ = nullptr;
    WaitCursor listWaitCursor_{true};
    WaitCursor actionWaitCursor_{true};
    QPointer<QWidget> attachFileView_;
    QPixmap cloudLinkPixmap_;
    QPixmap attachPixmap_;
    bool fillingTeams_ = false;
};
