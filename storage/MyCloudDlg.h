#pragma once

// The cloud file chooser of one team: the user's folders ("my cloud", browsed one folder at a time
// with a path bar) or the stash, 100 rows a page sorted by the server by name or date, with
// thumbnails of the visible images and videos. The attach button hands the chosen files over
// (sig_cloudAttach) and closes the chooser; with a folder among them it opens the folder instead.
// The list is a drag source: a caller's drop handler takes rows only when the drop's source is the
// open chooser's list (IsCloudDrop) and then asks GetSelectedFiles.
//
// One list request at a time: while one is on its way (the wait cursor runs) paging, sorting,
// refresh, navigation and view switches are refused and change nothing. The reload flag of the
// request in flight is kept here.

#include "api/FileRecords.h"
#include "api/Holvikapi.h"
#include "app/WaitCursor.h"
#include "widgets/QSkinHeaderView.h"

#include <QtCore/QModelIndex>
#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtCore/QVector>
#include <QtWidgets/QDialog>

class MyCloudTreeWidget;
class QAction;
class QMimeData;
class QMenu;
class QSkinButton;
class QTreeView;
class QTreeWidgetItem;
struct get_storage_files_Ret;
struct get_storage_stash_Ret;

// One step of the path bar: the folder and where its name was last painted (for hit-testing).
struct cloud_path_info
{
    file_info info;
    QRect rect;
};

class MyCloudDlg : public QDialog
{
    Q_OBJECT

public:
    MyCloudDlg(QWidget* owner, quint64 team, QWidget* parent = nullptr);
    ~MyCloudDlg() override;

    // The list the user drags files from.
    QTreeView* GetFileTree() const;
    // The selected files (never folders) in selection order; `folder` is set when a folder was
    // among the selected rows.
    QVector<file_info> GetSelectedFiles(bool& folder);
    void GetSelectedFiles(QVector<file_info>& files, bool& folder);
    void SetSingleSelection(bool single);
    // A drop whose source is this chooser's list and that carries item rows (callers pass the
    // drop event's source and data); the MIME type alone is not enough.
    bool IsCloudDrop(const QObject* source, const QMimeData* data) const;

    quint64 Team() const { return team_; }
    QWidget* Owner() const { return owner_; }
    int View() const { return view_; }
    const QVector<cloud_path_info>& Path() const { return path_; }
    bool IsRequestInFlight() const { return waitCursor_.IsStarted(); }
    QAction* MyCloudAction() const { return myCloudAction_; }
    QAction* StashAction() const { return stashAction_; }
    QSkinButton* AttachButton() const { return attachButton_; }
    MyCloudTreeWidget* Tree() const { return cloudTreeWidget_; }
    QString SelectionText() const;
    // Forgets the last refresh (tests).
    static void ResetRefreshGuardForTest();

    bool RequestFiles(int sortColumn, QSkinHeaderView::SkinSortOrder sortOrder, bool reload);
    bool OpenFolder(const file_info& folder);
    bool GoUp();
    bool NavigateTo(const file_info& step);

signals:
    void sig_cloudAttach(QVector<file_info> files);

public slots:
    void OnMyCloudView();
    void OnStashView();
    void OnHeaderSectionClicked(int logicalIndex, QSkinHeaderView::SkinSortOrder orderType);
    void OnTreeItemDoubleClicked(QTreeWidgetItem* item, int column);
    void OnTreeItemSelectionChanged();
    void OnTreeScrollStop(QModelIndex first, QModelIndex last);
    void OnTreeScrollEnd();
    void OnTreeBackSpaceKey();
    void OnRefresh();
    void OnNavigateButton();
    void OnAttachButtonClicked();
    void OnCancelButtonClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildForm();
    bool SwitchView(int view);
    // Runs a request with the path changed, and puts the path back when it did not go out.
    bool WithPath(const QVector<cloud_path_info>& path);
    void AddFiles(int requested, const QVector<file_info>& files, bool reload);
    void OnListFinished(const common_Ret& ret, int requested, const QVector<file_info>& files);
    void OnStorageFilesFinished(const get_storage_files_Ret& ret);
    void OnStorageStashFinished(const get_storage_stash_Ret& ret);
    void PaintPathBar();
    void PaintSelectionBar();
    static void _get_thumb_file_finished_callback(void* context, common_Ret* result);

    QWidget* topWidget_ = nullptr;
    QSkinButton* navigateButton_ = nullptr;
    MyCloudTreeWidget* cloudTreeWidget_ = nullptr;
    QWidget* bottomWidget_ = nullptr;
    QSkinButton* attachButton_ = nullptr;
    QSkinButton* cancelButton_ = nullptr;
    QSkinHeaderView* header_ = nullptr;

    int sortColumn_ = 1;
    QSkinHeaderView::SkinSortOrder sortOrder_ = QSkinHeaderView::SortDescending;
    quint64 team_ = 0;
    bool firstShow_ = true;
    bool atEnd_ = false;
    WaitCursor waitCursor_{true};
    bool reload_ = false;
    QVector<cloud_path_info> path_;
    int skipped_ = 0;
    Holvikapi api_{nullptr};
    Holvikapi thumbApi_{nullptr};
    int view_ = 0;
    QMenu* viewMenu_ = nullptr;
    QAction* myCloudAction_ = nullptr;
    QAction* stashAction_ = nullptr;
    QPointer<QWidget> owner_;
    QPoint pressPos_;

    static qint64 lastRefreshMs;
};
