/*
 * Steps through shared files one at a time, starting from the rows the list window hands over and
 * fetching later pages on demand with that list's filter. files_ holds every file known so far in
 * list order; once no more pages are expected it ends with endMarker_, a type-4 entry that is
 * never shown and that navigation stops before. The wait cursor doubles as the
 * one-request-at-a-time flag, and pendingAdvance_ carries a forward step across the wait.
 * skippedCount_ counts rows dropped as duplicates so that page offsets stay aligned.
 */
#include "storage/StorageImageViewer.h"

#include "api/ApiCallTo.h"
#include "api/Holvikapi.h"
#include "api/StorageRecords.h"
#include "org/OrgSession.h"
#include "storage/StorageListQuery.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QCoreApplication>

StorageImageViewer::StorageImageViewer(QWidget* parent)
    : ServerImageViewer(parent)
    , listApi_(std::make_unique<Holvikapi>())
{
    setObjectName(QStringLiteral("StorageImageViewer"));
    endMarker_.type = 4;
}

StorageImageViewer::~StorageImageViewer()
{
    // A page request still waiting holds the cursor; apart from a failed request, its answer is
    // the only other place that stops it.
    if (listWaitCursor_.IsStarted())
        listWaitCursor_.Stop();
    listApi_.reset();
}

void StorageImageViewer::SetFiles(quint64 team, const StorageFileFilter& filter, QVector<file_info> files,
                                  const file_info& current)
{
    if (files.isEmpty())
        return;
    SetTeam(team);
    // A new list starts fresh counts of skipped duplicates and duplicate-only pages.
    skippedCount_ = 0;
    duplicatePages_ = 0;
    files_ = std::move(files);
    currentIndex_ = -1;
    for (int i = 0; i < files_.size(); ++i) {
        if (IsSameFile(files_.at(i), current)) {
            currentIndex_ = i;
            break;
        }
    }
    // A current file that is not in the list leaves the viewer showing nothing; the filter is
    // stored only once the file is found.
    if (currentIndex_ < 0)
        return;
    query_ = filter;
    ShowCurrent(false);
}

bool StorageImageViewer::Contains(const file_info& file) const
{
    for (const file_info& known : files_) {
        if (IsSameFile(known, file))
            return true;
    }
    return false;
}

void StorageImageViewer::ShowAtPosition()
{
    if (currentIndex_ >= 0 && currentIndex_ < files_.size())
        ShowFile(files_.at(currentIndex_));
    UpdateNavigation();
}

void StorageImageViewer::ShowCurrent(bool advance)
{
    const int n = files_.size();
    if (currentIndex_ < 0 || currentIndex_ >= n)
        return;
    const bool nextIsReal = currentIndex_ + 1 < n && files_.at(currentIndex_ + 1).type != 4;
    // With 50 entries and no marker: at index 47, 49 < 50, so it steps locally; at index 48 it
    // first asks for the next page and takes the step once it arrives.
    if (currentIndex_ + 2 < n || HasEndMarker()) {
        if (advance && nextIsReal)
            ++currentIndex_;
        ShowAtPosition();
        return;
    }
    // Only one page request at a time: a second step while waiting is dropped.
    if (listWaitCursor_.IsStarted())
        return;
    pendingAdvance_ = advance;
    listWaitCursor_.Start();
    if (!RequestPage(files_.at(currentIndex_))) {
        // Not asked: stay where we are, on a real entry.
        listWaitCursor_.Stop();
        pendingAdvance_ = false;
        ShowAtPosition();
    }
}

bool StorageImageViewer::RequestPage(const file_info& anchor)
{
    // The offset counts duplicates dropped earlier, e.g. 3 skipped and 50 held give 53, so paging
    // continues after the last row already received.
    const quint64 offset = quint64(skippedCount_) + quint64(files_.size());
    // The source comes from the anchor file: a feed-group file pages through its group's listing
    // with replies, or the team-wide feed-group search when a keyword is set; any other file uses
    // its room's listing or the team-wide room search.
    if (anchor.feedgroup != 0 && query_.keyword.isEmpty()) {
        get_feedgroup_files_Arg arg;
        arg.feedgroup = anchor.feedgroup;
        StorageListQuery::FillPage(arg, kPageCount, offset, query_.type, query_.order, query_.reverse, query_.own);
        arg.replies = 1;
        return ApiCallTo(listApi_.get(), &Holvikapi::get_feedgroup_files, arg, this, &StorageImageViewer::OnFeedGroupFiles);
    }
    if (anchor.feedgroup != 0) {
        get_feedgroup_files_search_Arg arg;
        arg.team = Team();
        arg.query = query_.keyword;
        StorageListQuery::FillPage(arg, kPageCount, offset, query_.type, query_.order, query_.reverse, query_.own);
        return ApiCallTo(listApi_.get(), &Holvikapi::get_feedgroup_files_search, arg, this,
                         &StorageImageViewer::OnFeedGroupFilesSearch);
    }
    if (query_.keyword.isEmpty()) {
        get_room_files_Arg arg;
        arg.room = anchor.room;
        StorageListQuery::FillPage(arg, kPageCount, offset, query_.type, query_.order, query_.reverse, query_.own);
        return ApiCallTo(listApi_.get(), &Holvikapi::get_room_files, arg, this, &StorageImageViewer::OnRoomFiles);
    }
    get_room_files_search_Arg arg;
    arg.team = Team();
    arg.query = query_.keyword;
    StorageListQuery::FillPage(arg, kPageCount, offset, query_.type, query_.order, query_.reverse, query_.own);
    return ApiCallTo(listApi_.get(), &Holvikapi::get_room_files_search, arg, this, &StorageImageViewer::OnRoomFilesSearch);
}

void StorageImageViewer::OnFeedGroupFiles(const get_feedgroup_files_Ret& ret)
{
    // All four answers funnel into OnPage, each with the limit it was asked for.
    OnPage(ret.http_result, ret.arg.limit, ret.cnt, ret.files);
}

void StorageImageViewer::OnFeedGroupFilesSearch(const get_feedgroup_files_search_Ret& ret)
{
    OnPage(ret.http_result, ret.arg.limit, ret.cnt, ret.files);
}

void StorageImageViewer::OnRoomFiles(const get_room_files_Ret& ret)
{
    OnPage(ret.http_result, ret.arg.limit, ret.cnt, ret.files);
}

void StorageImageViewer::OnRoomFilesSearch(const get_room_files_search_Ret& ret)
{
    OnPage(ret.http_result, ret.arg.limit, ret.cnt, ret.files);
}

void StorageImageViewer::OnPage(int result, int requested, int total, QVector<file_info> page)
{
    if (listWaitCursor_.IsStarted())
        listWaitCursor_.Stop();
    if (result != 0) {
        // The step waits for nothing any more; the next forward step asks again.
        pendingAdvance_ = false;
        ShowAtPosition();
        return;
    }
    MergePage(requested, total, page);
}

void StorageImageViewer::MergePage(int requested, int total, QVector<file_info>& page)
{
    int duplicates = 0;
    int added = 0;
    for (const file_info& file : qAsConst(page)) {
        // Rows already held, by IsSameFile, are not added again but are counted, so the next
        // offset still moves past them.
        if (Contains(file)) {
            ++duplicates;
        } else {
            files_.append(file);
            ++added;
        }
    }
    skippedCount_ += duplicates;
    const bool onlyDuplicates = !page.isEmpty() && added == 0;
    duplicatePages_ = onlyDuplicates ? duplicatePages_ + 1 : 0;
    const qint64 reached = qint64(skippedCount_) + files_.size();
    // A page of nothing but duplicates fetches the next page at once, up to kDuplicatePageLimit
    // pages in a row, while the total is unknown (0 or less) or not yet reached.
    // ShowCurrent(false) resets pendingAdvance_, so a forward step still waiting is restored.
    if (onlyDuplicates && duplicatePages_ < kDuplicatePageLimit && (total <= 0 || reached < total)) {
        const bool advance = pendingAdvance_;
        ShowCurrent(false);
        pendingAdvance_ = pendingAdvance_ || advance;
        return;
    }
    // Otherwise the marker closes the list when the page added fewer rows than asked for, held
    // only duplicates, or reached the total; e.g. a request for 30 that adds 12 new rows ends the
    // list.
    if (added < requested || onlyDuplicates || (total > 0 && reached >= total))
        files_.append(endMarker_);
    // The waiting step is taken only when a real entry follows.
    if (pendingAdvance_ && currentIndex_ + 1 < files_.size() && files_.at(currentIndex_ + 1).type != 4)
        ++currentIndex_;
    pendingAdvance_ = false;
    ShowAtPosition();
}

void StorageImageViewer::ShowPrevious()
{
    // Going back is blocked while a page loads, so the index cannot move under a pending step.
    if (currentIndex_ < 1 || listWaitCursor_.IsStarted())
        return;
    --currentIndex_;
    ShowAtPosition();
}

void StorageImageViewer::ShowNext()
{
    // Follows the button state from UpdateNavigation, which is off on the last entry and before
    // the marker.
    if (nextButton_->isEnabled())
        ShowCurrent(true);
}

void StorageImageViewer::UpdateNavigation()
{
    prevButton_->setEnabled(currentIndex_ > 0);
    nextButton_->setEnabled(currentIndex_ >= 0 && currentIndex_ + 1 < files_.size() &&
                            files_.at(currentIndex_ + 1).type != 4);
}

void StorageImageViewer::InitMenu()
{
    ServerImageViewer::InitMenu();
    fileViewButton_->hide();
}

QString StorageImageViewer::SourceName(const file_info& file) const
{
    const OrgSessionProvider* provider = OrgSession::GetInstance()->GetProvider();
    if (!provider)
        return QString();
    // A feed-group file is named by its group; any other file by the display name of its room
    // among the viewer's team's rooms; empty when nothing matches or there is no provider.
    if (file.feedgroup != 0) {
        for (const feedgroups_info& group : provider->GetFeedGroups()) {
            if (group.feedgroup == file.feedgroup)
                return group.groupname;
        }
        return QString();
    }
    for (const room_info& room : provider->GetTeamRooms(Team())) {
        if (room.room == file.room)
            return provider->GetRoomDisplayName(room);
    }
    return QString();
}

void StorageImageViewer::UpdateView()
{
    ServerImageViewer::UpdateView();
    const file_info& file = CurrentFile();
    // Without a current file name, the title stays as the base class set it.
    if (file.name.isEmpty())
        return;
    // The title reads caption, source name in parentheses, fit mode in brackets, then the file
    // name; FitMode 1 shows the FitScaled text.
    const QString mode = FitMode() == 1 ? QCoreApplication::translate("ImageViewer", "FitScaled")
                                        : QCoreApplication::translate("ImageViewer", "OriginalScaled");
    setWindowTitle(tr("DetailViewerCaption") + QStringLiteral(" ( %1 )").arg(SourceName(file)) +
                   QStringLiteral(" [ %1 ] - %2").arg(mode, file.name));
}
