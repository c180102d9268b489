// The favourites of DepartmentDlg: loading the stored document after every reload of the tree,
// saving it 10 s after the last change, and the editing actions of the context menu.

#include "org/DepartmentDlg.h"

#include "api/ApiCallTo.h"
#include "api/Holvikapi.h"
#include "api/UserRecords.h"
#include "app/EditionConfig.h"
#include "base/Log.h"
#include "app/UserConfig.h"
#include "org/DepartmentFavoritesNameDlg.h"
#include "org/DepartmentTree.h"
#include "org/DepartmentTreeItem.h"
#include "org/DepartmentTreeRows.h"
#include "org/FavoritesReader.h"
#include "org/OrgSession.h"
#include "org/UserBookmarkFolderDlg.h"
#include "widgets/MsgBox.h"
#include "widgets/SimpleTextEditDlg.h"

#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <QtCore/QTimerEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

namespace {

int g_saveDelayMs = 10000;
int g_loadRetryMs = 5000;
const int kSaveWaitMs = 3000;
const int kMaxLoadRetries = 10;

}  // namespace

void DepartmentDlg::SetFavoritesTimersForTest(int saveMs, int retryMs)
{
    g_saveDelayMs = saveMs;
    g_loadRetryMs = retryMs;
}

QVector<DepartmentItemInfo> DepartmentDlg::GetFavoritesList() const
{
    QVector<DepartmentItemInfo> leaves;
    depTree_->CollectFavorites(nullptr, leaves);
    return leaves;
}

// ---- loading ----

void DepartmentDlg::LoadFavorites()
{
    const char* const tag = "DepartmentDlg::LoadFavorites";
    WriteLog(2, tag, "%s", "");
    // Returns silently while favourites are off or a fetch is already running, so overlapping
    // calls (a retry timer and a reload of the tree) send a single request.
    if (!DepartmentTreeRows::UserFavoritesOn() || depTree_->GetFavoritesState() == DepartmentTree::kFavoritesLoading)
        return;
    // This method schedules no retry of its own when it skips here.
    if (QApplication::activeModalWidget()) {
        WriteLog(2, tag, "load skip!! active modal exist");
        return;
    }
    // The earlier state is kept so that a request which cannot be sent restores it. Otherwise the
    // tree would stay in loading and every later load would return at the first check.
    const int before = depTree_->GetFavoritesState();
    if (!depTree_->SetFavoritesState(DepartmentTree::kFavoritesLoading, QLatin1String(tag)))
        return;
    if (!ApiCallTo(api_.get(), &Holvikapi::get_user_bookmark, get_user_bookmark_Arg(), this,
                   &DepartmentDlg::OnGetUserBookmark))
        depTree_->SetFavoritesState(before, QLatin1String(tag));
}

void DepartmentDlg::OnGetUserBookmark(const get_user_bookmark_Ret& result)
{
    const QString tag = QStringLiteral("DepartmentDlg::_get_user_bookmark_finished_callback");
    // A late answer (the tree was cleared meanwhile) changes nothing.
    if (depTree_->GetFavoritesState() != DepartmentTree::kFavoritesLoading)
        return;
    // Before the first good load, a failure falls back to none, and SaveFavorites refuses to save
    // in that state. After a good load it falls back to idle, keeping the favourites already
    // shown.
    const int fallback = favoritesLoaded_ ? DepartmentTree::kFavoritesIdle : DepartmentTree::kFavoritesNone;
    if (!OrgSession::GetInstance()->IsSignedIn()) {
        depTree_->SetFavoritesState(fallback, tag);
        return;
    }
    if (result.http_result != 0) {
        depTree_->SetFavoritesState(fallback, tag);
        // Retries happen only until the first good load. With the defaults that is at most 10
        // tries 5000 ms apart, about 50 s. loadRetries_ is never reset here, so the count covers
        // the whole life of the dialog.
        if (!favoritesLoaded_ && loadRetries_ < kMaxLoadRetries) {
            ++loadRetries_;
            QTimer::singleShot(g_loadRetryMs, this, &DepartmentDlg::LoadFavorites);
        }
        return;
    }
    QVector<DepartmentItemInfo> leaves;
    QString why;
    if (!FavoritesReader::Read(result.folders, leaves, &why)) {
        // Beyond what editing can make: nothing of it is shown, and with the state at none no
        // edit (and so no save) replaces the stored document until a readable one is loaded.
        WriteLog(1, tag, "favorites document refused: %ls", qUtf16Printable(why));
        depTree_->SetFavoritesState(DepartmentTree::kFavoritesNone, tag);
        return;
    }
    // From here on, failed fetches fall back to idle and no longer schedule retries.
    favoritesLoaded_ = true;
    depTree_->SetFavorites(leaves);
    depTree_->SetFavoritesState(DepartmentTree::kFavoritesIdle, tag);
}

// ---- saving ----

void DepartmentDlg::SaveFavorites(bool wait)
{
    const char* const tag = "DepartmentDlg::SaveFavorites";
    WriteLog(2, tag, "%s", "");
    if (!DepartmentTreeRows::UserFavoritesOn())
        return;
    // Only a state other than these three goes on, such as the editing state that the actions
    // below set.
    switch (depTree_->GetFavoritesState()) {
    case DepartmentTree::kFavoritesNone:
        WriteLog(2, tag, "save skip!! favorites status is none");
        return;
    case DepartmentTree::kFavoritesIdle:
        WriteLog(2, tag, "save skip!! favorites status is idle");
        return;
    case DepartmentTree::kFavoritesLoading:
        WriteLog(1, tag, "favorites status is loading! unexpected state!!");
        return;
    default:
        break;
    }
    // The timer tries again later; a caller that waits (the window closes, the setting goes off)
    // saves now.
    if (!wait && QApplication::activeModalWidget()) {
        WriteLog(2, tag, "save skip!! active modal exist");
        return;
    }
    // A waiting caller sends even while an earlier save is unanswered. The timer path leaves that
    // case to the next tick.
    if (!wait && savePending_) {
        WriteLog(2, tag, "save skip!! a save is on its way");
        return;
    }

    put_user_bookmark_Arg arg;
    const QVector<DepartmentItemInfo> leaves = GetFavoritesList();
    // Consecutive leaves with the same path share one folder. Paths A, A, B give folder A with two
    // users and folder B. Two separate runs of A would give two A folders. A leaf whose teamId or
    // id is 0 still makes its folder but adds no user.
    for (int i = 0; i < leaves.size(); ++i) {
        const DepartmentItemInfo& leaf = leaves.at(i);
        if (i == 0 || leaves.at(i - 1).path != leaf.path) {
            bookmark_folder_info folder;
            folder.path = leaf.path;
            arg.folders.append(folder);
        }
        if (leaf.teamId != 0 && leaf.id != 0)
            arg.folders.last().users.append(bookmark_user_info{leaf.teamId, leaf.id, leaf.memo});
    }
    // Bookkeeping changes only when the call was sent. savedEditCount_ records how many edits this
    // save covers, so OnPutUserBookmark can tell whether more came later. The timer stops because
    // this save already carries its edits.
    if (ApiCallTo(api_.get(), &Holvikapi::put_user_bookmark, arg, this, &DepartmentDlg::OnPutUserBookmark)) {
        StopSaveTimer();
        savePending_ = true;
        savedEditCount_ = editCount_;
    }
    if (!wait)
        return;
    // The local loop ends on sig_put_user_bookmark or after kSaveWaitMs (3000 ms), whichever comes
    // first. User input is excluded, so no new edit starts while the answer is awaited.
    QEventLoop loop;
    connect(this, &DepartmentDlg::sig_put_user_bookmark, &loop, &QEventLoop::quit);
    QTimer::singleShot(kSaveWaitMs, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void DepartmentDlg::OnPutUserBookmark(const put_user_bookmark_Ret& result)
{
    // Cleared first, so a save from a restarted timer is not skipped as already on its way.
    savePending_ = false;
    if (depTree_->GetFavoritesState() == DepartmentTree::kFavoritesEditing) {
        // Done only when the server has what is shown; a failed save, or edits made while it was
        // on its way, go with the next tick of the save timer.
        if (result.http_result == 0 && editCount_ == savedEditCount_) {
            depTree_->SetFavoritesState(DepartmentTree::kFavoritesIdle,
                                        QStringLiteral("DepartmentDlg::_put_user_bookmark_finished_callback"));
        } else {
            WriteLog(2, "DepartmentDlg::_put_user_bookmark_finished_callback", "save again later [result:%d]",
                     result.http_result);
            // A timer that an edit already restarted is left alone rather than pushed back.
            if (saveTimerId_ == 0)
                StartSaveTimer();
        }
    }
    // Emitted on every answer, including when the state is no longer editing, so a waiting
    // SaveFavorites always returns early.
    emit sig_put_user_bookmark();
}

// A successful edit counts and restarts the full save delay. A failed edit with no timer and no
// save pending returns the tree to idle. A failed edit with a timer running restarts it.
void DepartmentDlg::OnFavoritesChanged(bool success)
{
    if (depTree_->GetFavoritesState() != DepartmentTree::kFavoritesEditing)
        return;
    if (success)
        ++editCount_;
    if (!success && saveTimerId_ == 0 && !savePending_) {
        depTree_->SetFavoritesState(DepartmentTree::kFavoritesIdle, QStringLiteral("DepartmentDlg::OnFavoritesChanged"));
        return;
    }
    if (!success && saveTimerId_ == 0)
        return;  // the pending save's answer decides
    StartSaveTimer();
}

void DepartmentDlg::StartSaveTimer()
{
    // Stopping first keeps at most one save timer alive.
    StopSaveTimer();
    saveTimerId_ = startTimer(g_saveDelayMs, Qt::CoarseTimer);
}

void DepartmentDlg::StopSaveTimer()
{
    if (saveTimerId_ != 0)
        killTimer(saveTimerId_);
    // Zero means no timer. timerEvent, StartSaveTimer's callers and OnPutUserBookmark all test for
    // it.
    saveTimerId_ = 0;
}

void DepartmentDlg::timerEvent(QTimerEvent* event)
{
    // The timer repeats. A tick skipped for a modal dialog or a pending save is retried one delay
    // later, until a sent save stops it.
    if (saveTimerId_ != 0 && event->timerId() == saveTimerId_)
        SaveFavorites(false);
    QWidget::timerEvent(event);
}

// ---- editing actions ----

bool DepartmentDlg::InFavorites(QTreeWidgetItem* item) const
{
    // Membership is judged by the top item that GetTeamItem returns, not by the row itself.
    QTreeWidgetItem* top = depTree_->GetTeamItem(item);
    return top && DepartmentTreeItem::InfoOf(top).favorite;
}

QTreeWidgetItem* DepartmentDlg::SingleSelectedFavoritesGroup(bool rootAllowed) const
{
    QTreeWidgetItem* row = SingleSelectedRow();
    if (!row || !DepartmentTreeItem::InfoOf(row).favorite)
        return nullptr;
    const int kind = DepartmentTreeItem::InfoOf(row).kind;
    // Kind 1 passes only with rootAllowed. Adding a group may target that row, renaming may not.
    return kind == 2 || (rootAllowed && kind == 1) ? row : nullptr;
}

void DepartmentDlg::OnAddFavoritesAction()
{
    const QList<QTreeWidgetItem*> selected = depTree_->selectedItems();
    // Each action does nothing when SetFavoritesState refuses the switch to editing, for example
    // while a fetch runs.
    if (selected.isEmpty()
        || !depTree_->SetFavoritesState(DepartmentTree::kFavoritesEditing,
                                        QStringLiteral("DepartmentDlg::OnAddFavoritesAction")))
        return;
    UserBookmarkFolderDlg dialog(this);
    dialog.SetInitData(GetFavoritesList());
    const int result = dialog.exec();
    // Groups made, renamed or deleted in the dialog stand, whatever its outcome.
    depTree_->SetFavorites(dialog.GetFavorites());
    if (result == QDialog::Accepted) {
        QTreeWidgetItem* target = depTree_->GetFavoritesRoot();
        // Walks the chosen path down from the root. It stops at the first name with no matching
        // group, so the rows go into the deepest group found.
        for (const QString& name : dialog.GetSelectedPath()) {
            QTreeWidgetItem* group = depTree_->FindFavoritesGroup(name, target);
            if (!group)
                break;
            target = group;
        }
        // The selection is read again because the tree may have changed while the dialog ran.
        depTree_->AddToFavorites(depTree_->selectedItems(), target, false, QPoint(0, 0));
    }
    emit depTree_->sig_FavoritesEditEnded(true);
}

void DepartmentDlg::OnAddFavoritesGroupAction()
{
    QTreeWidgetItem* parent = SingleSelectedFavoritesGroup(true);
    // The depth check runs before the state switch, so a refused group leaves the state untouched.
    if (!parent || !DepartmentFavoritesNameDlg::CheckGroupLevel(this, depTree_, parent))
        return;
    if (!depTree_->SetFavoritesState(DepartmentTree::kFavoritesEditing,
                                     QStringLiteral("DepartmentDlg::OnAddFavoritesGroupAction")))
        return;
    DepartmentFavoritesNameDlg::AskNewGroup(this, depTree_, parent);
    emit depTree_->sig_FavoritesEditEnded(false);
}

void DepartmentDlg::OnRenameFavoritesAction()
{
    QTreeWidgetItem* group = SingleSelectedFavoritesGroup(false);
    // A group must have a parent, so top-level rows cannot be renamed here.
    if (!group || !group->parent())
        return;
    if (!depTree_->SetFavoritesState(DepartmentTree::kFavoritesEditing,
                                     QStringLiteral("DepartmentDlg::OnRenameFavoritesAction")))
        return;
    DepartmentFavoritesNameDlg::AskRename(this, depTree_, group);
    emit depTree_->sig_FavoritesEditEnded(false);
}

void DepartmentDlg::OnMemoFavoritesAction()
{
    QTreeWidgetItem* row = SingleSelectedRow();
    if (!row || !DepartmentTreeItem::InfoOf(row).favorite || DepartmentTreeItem::InfoOf(row).kind != 3)
        return;
    if (!depTree_->SetFavoritesState(DepartmentTree::kFavoritesEditing,
                                     QStringLiteral("DepartmentDlg::OnMemoFavoritesAction")))
        return;
    // The row may go while the dialog runs (a reload of the section): find it again afterwards.
    const QStringList path = depTree_->ItemPathList(row, false);
    const quint64 team = DepartmentTreeItem::InfoOf(row).teamId;
    const quint64 user = DepartmentTreeItem::InfoOf(row).id;
    SimpleTextEditDlg dialog(this);
    dialog.setWindowTitle(QStringLiteral("%1 (%2)").arg(tr("Favorites memo"), DepartmentTreeItem::InfoOf(row).name));
    dialog.caption_ = tr("Please enter a favorites memo.");
    dialog.SetText(DepartmentTreeItem::InfoOf(row).memo);
    if (dialog.exec() == QMessageBox::Ok) {
        if (QTreeWidgetItem* current = depTree_->FindFavoritesItem(path, team, user))
            depTree_->SetFavoriteMemo(current, dialog.GetText());
    }
    emit depTree_->sig_FavoritesEditEnded(false);
}

void DepartmentDlg::OnDelFavoritesAction()
{
    const QList<QTreeWidgetItem*> selected = depTree_->selectedItems();
    // Only the first selected row is checked for membership and kind. The removal then takes the
    // whole selection.
    if (selected.isEmpty() || !InFavorites(selected.first()) || DepartmentTreeItem::InfoOf(selected.first()).kind == 1)
        return;
    if (!depTree_->SetFavoritesState(DepartmentTree::kFavoritesEditing,
                                     QStringLiteral("DepartmentDlg::OnDelFavoritesAction")))
        return;
    const QMessageBox::StandardButton answer = MsgBox::Question(
        this, tr("Notice"),
        tr("Are you sure you want to delete it from your favorites?\n\nWhen you delete a group, all of it's "
           "children are also deleted."),
        QMessageBox::Yes | QMessageBox::No);
    // Any answer other than No or Cancel deletes, and the selection is read again after the
    // question.
    if (answer != QMessageBox::No && answer != QMessageBox::Cancel)
        depTree_->RemoveFavoritesItems(depTree_->selectedItems());
    emit depTree_->sig_FavoritesEditEnded(false);
}
