#pragma once

// The "Manage attached files" window: the signed-in user's stash of one team, page by page
// (100 files), searched, sorted (remembered per user), downloaded and deleted, with the storage
// used and left.
//
// The list calls go through their own library object: a fresh first page (another team, keyword
// or sort) drops the pages still on their way, and a page that does not match what is shown now
// (team, keyword, order, direction) is never added. Boxes that follow an answer are shown after
// the answer's callback has returned.

#include "api/Holvikapi.h"
#include "api/TeamRecords.h"
#include "storage/Ui_AttachFileView.h"
#include "widgets/QSkinHeaderView.h"

#include <QtCore/QItemSelection>
#include <QtCore/QList>
#include <QtWidgets/QWidget>

class AttachFileModel;
class QAction;
class QMenu;
struct common_Ret;
struct delete_storage_Ret;
struct file_info;
struct get_search_storage_Ret;
struct get_storage_Ret;
struct get_storage_stash_Ret;

class AttachFileView : public QWidget
{
    Q_OBJECT

public:
    explicit AttachFileView(QWidget* parent = nullptr);
    ~AttachFileView() override;

    // The team to select at the first show (written by the opener before showing).
    quint64 teamIndex_ = 0;

    // The current team of the selector; 0 without one.
    quint64 CurrentTeam() const;
    int SortColumn() const { return sortColumn_; }
    int SortOrder() const { return sortOrder_; }
    AttachFileModel* Model() const { return model_; }
    const Ui_AttachFileView& Form() const { return ui_; }
    QString NavigationTitle() const;
    QString SelectionText() const;
    // Forgets the last accepted click of the manage button (tests).
    static void ResetManageGuardForTest();

public slots:
    void OnClickedManageAttachFileButton();
    void OnAttachFileViewScrollStop();
    void OnAttachFileViewScrollEnd();
    void OnSortName();
    void OnSortDate();
    void OnSortSize();
    void OnAscendingOrder();
    void OnDescendingOrder();
    void OnFilterButtonClicked();
    void OnHeaderSectionClicked(int logicalIndex, QSkinHeaderView::SkinSortOrder orderType);
    void OnFileSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void OnFileDownload();
    void OnFileDelete();
    void OnAttachFileContextMenu(QPoint globalPos);
    void OnSearchButtonClicked();
    void OnFilterMenuHide();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void InitOnFirstShow();
    // Empties the list and asks for the first page of what is to be shown now.
    void StartFirstPage();
    void RequestFiles();
    void OnFilesReceived(int reverse, const QString& order, const QVector<file_info>& files);
    void RequestCapacity();
    bool DeleteFiles(const QModelIndexList& rows, quint64 teamIndex);
    bool DownloadFiles(const QModelIndexList& rows, quint64 teamIndex, bool open);
    void ApplySort(int column, int order);
    void ShowError();
    void ShowNoSelection();

    void OnStorageStashFinished(const get_storage_stash_Ret& ret);
    void OnSearchStorageFinished(const get_search_storage_Ret& ret);
    void OnStorageFinished(const get_storage_Ret& ret);
    void OnDeleteStorageFinished(const delete_storage_Ret& ret);

    void PaintTopBar();
    void PaintNavigationBar();
    void PaintBottomBar();

    Ui_AttachFileView ui_;
    bool shown_ = false;
    int sortColumn_ = 0;
    int sortOrder_ = 0;
    QList<team_info> teams_;
    AttachFileModel* model_ = nullptr;
    QMenu* sortMenu_ = nullptr;
    QAction* sortByNameAction_ = nullptr;
    QAction* sortByDateAction_ = nullptr;
    QAction* sortBySizeAction_ = nullptr;
    QAction* ascendingAction_ = nullptr;
    QAction* descendingAction_ = nullptr;
    QMenu* contextMenu_ = nullptr;
    QAction* downloadAction_ = nullptr;
    QAction* deleteAction_ = nullptr;
    // Capacity and deletes; the list pages go through listApi_.
    Holvikapi api_{nullptr};
    Holvikapi listApi_{nullptr};
    // The team whose capacity the labels show (or were last asked for).
    quint64 capacityTeam_ = 0;
    bool fillingTeams_ = false;

    static qint64 lastManageClickMs;
};
