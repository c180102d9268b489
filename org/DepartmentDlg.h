#pragma once

// The colleague page of the colleagues/conversations window: the organisation tree under a search
// line. Typed text searches the tree and lists the hits in a floating list over the tree; a chosen
// hit selects its row or opens a chat (DepartmentDlgSearch.cpp). The page keeps the user's
// favourites in step with the server: loaded after every reload of the tree, saved 10 s after the
// last change (DepartmentDlgFavorites.cpp); and it turns the selection into actions through a
// context menu (DepartmentDlgActions.cpp).
//
// Favourites edits are counted: a save is done only when the server took it and nothing was
// changed since it was sent; otherwise the save timer tries again, so no edit is lost to a failed
// or overtaken save. The hit list, the chat and the usage event come from the windows above
// through OrgSession's host; the profile, note and feed pages through its top bar.

#include "org/DepartmentItemInfo.h"
#include "org/PendingMessage.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QModelIndex>
#include <QtCore/QPoint>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>
#include <QtCore/QVector>
#include <QtWidgets/QWidget>

#include <memory>

class ColleagueSearchLine;
class DepartmentTree;
class Holvikapi;
class QAction;
class QCloseEvent;
class QEvent;
class QHideEvent;
class QKeyEvent;
class QLineEdit;
class QListWidgetItem;
class QMenu;
class QResizeEvent;
class QTimerEvent;
class QTreeWidgetItem;
struct TreeItemState;
struct get_user_bookmark_Ret;
struct put_user_bookmark_Ret;

class DepartmentDlg : public QWidget
{
    Q_OBJECT

public:
    explicit DepartmentDlg(QWidget* parent = nullptr);
    ~DepartmentDlg() override;

    // Fills the tree from TeamPool (the organisation was loaded or changed) and loads the
    // favourites.
    void ReloadTree();
    // Log-out: hides the hits, empties the tree and forgets a pending save.
    void ClearTree();
    bool IsSearchEmpty() const;
    bool HasTreeItems() const;
    void FocusSearchEdit(bool clear);
    void RepaintTree();
    void GetVisibleUsers(QMap<quint64, QSet<quint64>>& users) const;
    QStringList GetDepartmentPath(quint64 team, quint64 department) const;
    QString GetDepartmentPathText(quint64 team, quint64 department) const;
    DepartmentTree* GetTree() const { return depTree_; }

    // The user of the team whose account is exactly `text` (favourites left out); 0 when none.
    static quint64 FindUserByAccount(DepartmentTree* tree, quint64 team, const QString& text);
    // Appends the rows that the text finds (departments only when not `usersOnly`), sorted with
    // hits in the name first; at most 301. The pointers are the rows' own records: use them at
    // once.
    static void SearchTree(DepartmentTree* tree, const QString& text, QList<DepartmentItemInfo*>& users,
                           QList<DepartmentItemInfo*>& departments, bool usersOnly);
    // The hint of an empty search line, built once per language into `cache`.
    static QString GetSearchPlaceholderText(QString& cache);

    // Saves the favourites being edited; `wait` also saves under a modal window and returns after
    // the answer, or after 3000 ms.
    void SaveFavorites(bool wait);
    // A favourites' save is on its way (sig_put_user_bookmark follows with its answer).
    bool IsSavePending() const { return savePending_; }
    QVector<DepartmentItemInfo> GetFavoritesList() const;
    // A chat with the user of the team, or (both 0) with the selection's colleagues.
    void OpenChatting(quint64 team, quint64 user, const PendingMessage& message);
    // The selection's colleagues without the own user, and their common team; false (after a
    // message) when they span teams or nobody is left.
    bool GetSelectedInviteUsers(quint64& team, QVector<quint64>& users);

    // Test seams: the save delay (10000 ms) and the load retry delay (5000 ms).
    static void SetFavoritesTimersForTest(int saveMs, int retryMs);
    // Test seams: how many retries of the first load were scheduled; whether a save is timed.
    int GetLoadRetriesForTest() const { return loadRetries_; }
    bool IsSaveTimedForTest() const { return saveTimerId_ != 0; }

signals:
    void sig_put_user_bookmark();

public slots:
    void OnProfileAction();
    void OnChattingSinlgeUser(qulonglong team, qulonglong user);
    void OnChattingSelectedUser();
    void OnSelectedNote();
    void OnSelectedMail();
    void OnDropFile(QList<QUrl>& urls);
    void OnFavoritesChanged(bool success);
    void OnPersonalFeedPageAction();
    void OnTeamPageAction();
    void OnAddFavoritesAction();
    void OnAddFavoritesGroupAction();
    void OnRenameFavoritesAction();
    void OnMemoFavoritesAction();
    void OnDelFavoritesAction();
    void OnCallHotlineAction();
    void OnCallMobileAction();
    void LoadFavorites();
    void OnDepartmentRButtonClick(QPoint globalPt, QTreeWidgetItem* item);
    void OnItemDoubleClicked(QTreeWidgetItem* item, int column);
    void OnItemDoubleClicked(QTreeWidgetItem* item);
    void OnSearchEditTextChanged(QString text);
    void OnSearchEditReturnPressed();
    void OnSearchListScrollStop(QModelIndex firstIndex, QModelIndex lastIndex);
    void OnSearchListItemSelected(QListWidgetItem* item);
    void OnSearchListItemProfileClicked(qulonglong team, qulonglong user, qulonglong organization);
    void OnLanguageChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildForm();
    void CreateActions();
    void RetranslateActions();
    void ApplySearchHit(const TreeItemState& hit);
    void HideSearchList();
    void PaintSearchWidget();
    // The answers of the favourites calls (logged as _get/_put_user_bookmark_finished_callback).
    void OnGetUserBookmark(const get_user_bookmark_Ret& result);
    void OnPutUserBookmark(const put_user_bookmark_Ret& result);
    void StartSaveTimer();
    void StopSaveTimer();
    // The one selected row, or null.
    QTreeWidgetItem* SingleSelectedRow() const;
    QTreeWidgetItem* SingleSelectedFavoritesGroup(bool rootAllowed) const;
    bool InFavorites(QTreeWidgetItem* item) const;
    void CallPhone(bool hotline);

    QMenu* menu_ = nullptr;
    QAction* profileAction_ = nullptr;
    QAction* chattingAction_ = nullptr;
    QAction* noteAction_ = nullptr;
    QAction* mailAction_ = nullptr;
    QAction* personalFeedAction_ = nullptr;
    QAction* teamPageAction_ = nullptr;
    QAction* addFavoritesAction_ = nullptr;
    QAction* addGroupAction_ = nullptr;
    QAction* renameGroupAction_ = nullptr;
    QAction* memoAction_ = nullptr;
    QAction* deleteAction_ = nullptr;
    QAction* hotlineAction_ = nullptr;
    QAction* mobileAction_ = nullptr;
    std::unique_ptr<Holvikapi> api_;
    int saveTimerId_ = 0;
    bool favoritesLoaded_ = false;
    int loadRetries_ = 0;
    // Edits counted while editing; the count a pending save was taken at.
    quint64 editCount_ = 0;
    quint64 savedEditCount_ = 0;
    bool savePending_ = false;

    QWidget* searchWidget_ = nullptr;
    QLineEdit* searchEdit_ = nullptr;
    DepartmentTree* depTree_ = nullptr;
    // The search line's behaviour, the hit list and its state.
    ColleagueSearchLine* searchLine_ = nullptr;
};
