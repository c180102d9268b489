/*
 * Runs the attached-files manager page: a team picker with the stash's used and remaining capacity
 * on the left, and a paged, sortable, searchable file list with download and delete on the right.
 * Every fresh listing goes through StartFirstPage, which empties the model and asks for the first
 * page; later pages are asked for when the list scrolls to its end, with the row count as offset.
 * Replies are dropped unless their team, keyword and order still match what the page shows. The
 * sort choice is stored in the user configuration and read back on first show.
 */
#include "storage/AttachFileView.h"

#include "api/ApiCallTo.h"
#include "api/StorageRecords.h"
#include "app/CommonUtilFormat.h"
#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilStyle.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "app/UserConfig.h"
#include "org/OrgSession.h"
#include "org/TeamComboBox.h"
#include "org/TeamPool.h"
#include "storage/AttachFileListHeaderView.h"
#include "storage/AttachFileListView.h"
#include "storage/AttachFileModel.h"
#include "storage/StorageListQuery.h"
#include "storage/StorageStyle.h"
#include "transfer/FileDownloadDlg.h"
#include "widgets/MsgBox.h"
#include "widgets/QSkinButton.h"
#include "widgets/SearchEdit.h"

#include <QtCore/QDateTime>
#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QIcon>
#include <QtGui/QPainter>
#include <QtWidgets/QActionGroup>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>

// Shared by every instance of the page: the time of the last accepted manage click, in
// milliseconds since the epoch.
qint64 AttachFileView::lastManageClickMs = 0;

namespace {

// A manage click within this many milliseconds of the last accepted one, or of the first show, is
// ignored.
constexpr int kManageGuardMs = 2000;
using StorageListQuery::ColumnOf;
using StorageListQuery::OrderOf;

OrgSessionProvider* Provider()
{
    return OrgSession::GetInstance()->GetProvider();
}

// Edition type 4 shows sizes in megabytes; any other edition, or none, uses the general file-size
// format.
QString CapacityText(quint64 bytes)
{
    const EditionConfig* edition = EditionConfig::GetInstance();
    if (edition && edition->editionType_ == 4)
        return CommonUtil::FormatSizeMB(qint64(bytes));
    return CommonUtil::FormatFileSize(qint64(bytes));
}

}  // namespace

AttachFileView::AttachFileView(QWidget* parent)
    : QWidget(parent)
{
    ui_.setupUi(this);
    ui_.splitter->setHandleWidth(DpiUtil::Scale(3));
    ui_.splitter->setStyleSheet(StorageStyle::SplitterSheet());
    CommonUtil::SetSplitterStyle(ui_.splitter);
    // Extra width goes almost wholly to the right pane: stretch 1 against 100.
    ui_.splitter->setStretchFactor(0, 1);
    ui_.splitter->setStretchFactor(1, 100);

    // Paint events of these widgets reach eventFilter, which draws the top, navigation and bottom
    // bars.
    for (QWidget* watched : {ui_.topWidget_, ui_.bottomWidget_, static_cast<QWidget*>(ui_.manageAttachFileButton_),
                             ui_.navigationBarWidget_})
        watched->installEventFilter(this);
    connect(ui_.manageAttachFileButton_, &QPushButton::clicked, this, &AttachFileView::OnClickedManageAttachFileButton);

    ui_.searchEdit_->guideText_ = tr("File search");
    connect(ui_.searchEdit_, &QLineEdit::returnPressed, this, &AttachFileView::OnSearchButtonClicked);
    connect(ui_.searchEdit_, &SearchEdit::sig_deleteClicked, this, &AttachFileView::OnSearchButtonClicked);

    // Each tool button gets its picture, a tooltip and no keyboard focus.
    const auto skin = [](QSkinButton* button, const char* picture, int y, const QString& tip) {
        button->SetSkinPixmap(CommonUtil::LoadScaledPixmap(QLatin1String(picture), 0, y, 99, 24), false);
        button->setToolTip(tip);
        button->setFocusPolicy(Qt::NoFocus);
    };
    skin(ui_.downloadButton_, StorageStyle::FileMenuPicture(), 25, tr("Download"));
    skin(ui_.trashButton_, StorageStyle::FileMenuPicture(), 100, tr("Trash"));
    skin(ui_.filterButton_, StorageStyle::FilterPicture(), 0, tr("Filter"));
    connect(ui_.filterButton_, &QPushButton::clicked, this, &AttachFileView::OnFilterButtonClicked);

    model_ = new AttachFileModel(this);
    ui_.fileList_->setModel(model_);
    // The list needs the header before its first paint, because the delegate draws nothing without
    // one.
    ui_.fileList_->SetHeaderView(ui_.fileListHeader_);
    connect(ui_.fileList_, &AttachFileListView::sig_scrollEnd, this, &AttachFileView::OnAttachFileViewScrollEnd);
    connect(ui_.fileList_, &AttachFileListView::sig_scrollStop, this, &AttachFileView::OnAttachFileViewScrollStop);
    connect(ui_.fileList_, &AttachFileListView::sig_OnItemContextMenuEvent, this,
            &AttachFileView::OnAttachFileContextMenu);
    connect(ui_.fileList_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &AttachFileView::OnFileSelectionChanged);

    // Columns 1 to 3 keep fixed widths and the name column takes the rest; only columns 0, 2 and 3
    // get a sort state, so the share column never sorts.
    AttachFileListHeaderView* header = ui_.fileListHeader_;
    header->setModel(model_);
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setMinimumSectionSize(DpiUtil::Scale(100));
    header->resizeSection(1, DpiUtil::Scale(150));
    header->resizeSection(2, DpiUtil::Scale(200));
    header->resizeSection(3, DpiUtil::Scale(100));
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column : {0, 2, 3})
        header->sortOrders_.insert(column, QSkinHeaderView::SortNone);
    connect(header, &QSkinHeaderView::sig_headerClicked, this, &AttachFileView::OnHeaderSectionClicked);

    connect(ui_.downloadButton_, &QPushButton::clicked, this, &AttachFileView::OnFileDownload);
    connect(ui_.trashButton_, &QPushButton::clicked, this, &AttachFileView::OnFileDelete);

    contextMenu_ = new QMenu(this);
    downloadAction_ = contextMenu_->addAction(tr("Download"));
    deleteAction_ = contextMenu_->addAction(tr("Delete"));
    connect(downloadAction_, &QAction::triggered, this, &AttachFileView::OnFileDownload);
    connect(deleteAction_, &QAction::triggered, this, &AttachFileView::OnFileDelete);

    sortMenu_ = new QMenu(this);
    auto* sortGroup = new QActionGroup(this);
    auto* orderGroup = new QActionGroup(this);
    // Each sort entry is checkable and joins its exclusive group, so only one column and one
    // direction are checked at a time.
    const auto checkable = [this](QActionGroup* group, const QString& text, const char* name) {
        QAction* action = sortMenu_->addAction(text);
        action->setObjectName(QLatin1String(name));
        action->setCheckable(true);
        group->addAction(action);
        return action;
    };
    sortByNameAction_ = checkable(sortGroup, tr("Sort by Name"), "sortByNameAction_");
    sortByDateAction_ = checkable(sortGroup, tr("Sort by Date"), "sortByDateAction_");
    sortBySizeAction_ = checkable(sortGroup, tr("Sort by File Size"), "sortBySizeAction_");
    sortMenu_->addSeparator();
    ascendingAction_ = checkable(orderGroup, tr("Ascending Order"), "ascendingAction_");
    descendingAction_ = checkable(orderGroup, tr("Descending Order"), "descendingAction_");
    connect(sortByNameAction_, &QAction::triggered, this, &AttachFileView::OnSortName);
    connect(sortByDateAction_, &QAction::triggered, this, &AttachFileView::OnSortDate);
    connect(sortBySizeAction_, &QAction::triggered, this, &AttachFileView::OnSortSize);
    connect(ascendingAction_, &QAction::triggered, this, &AttachFileView::OnAscendingOrder);
    connect(descendingAction_, &QAction::triggered, this, &AttachFileView::OnDescendingOrder);
    connect(sortMenu_, &QMenu::aboutToHide, this, &AttachFileView::OnFilterMenuHide);

    // Choosing another team lists that team's stash and shows its capacity.
    connect(ui_.teamCombo_, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] {
        // Ignored before the first show, which lists the chosen team itself, and while
        // InitOnFirstShow refills the combo, whose clear and inserts also change the index.
        if (shown_ && !fillingTeams_)
            StartFirstPage();
    });

    CommonUtil::SetMenuStyle(sortMenu_);
    CommonUtil::SetMenuStyle(contextMenu_);
    CommonUtil::SetScrollBarStyle(this);
    DpiUtil::ScaleWidgetTree(this);
}

AttachFileView::~AttachFileView()
{
    listApi_.Clear();
    api_.Clear();
}

void AttachFileView::ResetManageGuardForTest()
{
    lastManageClickMs = 0;
}

quint64 AttachFileView::CurrentTeam() const
{
    // Returns 0 when the combo is empty or the item's data does not convert to a number.
    if (ui_.teamCombo_->count() == 0)
        return 0;
    bool ok = false;
    const quint64 team = ui_.teamCombo_->currentData(Qt::UserRole).toULongLong(&ok);
    return ok ? team : 0;
}

void AttachFileView::showEvent(QShowEvent* event)
{
    // Only the first show builds the team list and starts the first page; later shows keep the
    // rows already listed.
    if (!shown_) {
        shown_ = true;
        InitOnFirstShow();
    }
    QWidget::showEvent(event);
}

void AttachFileView::InitOnFirstShow()
{
    // The combo is filled from TeamPool, selecting the item whose index equals teamIndex_, or the
    // first item when teamIndex_ is 0.
    teams_.clear();
    TeamPool::GetTeamList(teams_);
    fillingTeams_ = true;
    ui_.teamCombo_->clear();
    for (const team_info& team : teams_) {
        ui_.teamCombo_->insertItem(ui_.teamCombo_->count(), QIcon(), team.name, QVariant::fromValue(team.index));
        if (team.index == teamIndex_)
            ui_.teamCombo_->setCurrentIndex(ui_.teamCombo_->count() - 1);
    }
    if (teamIndex_ == 0 && ui_.teamCombo_->count() > 0)
        ui_.teamCombo_->setCurrentIndex(0);
    fillingTeams_ = false;

    UserConfig* config = UserConfig::GetInstance();
    // Without a user configuration the page sorts by column 3 (size) in order 2 (descending); the
    // same values are the defaults asked of the configuration.
    sortColumn_ = config ? config->AttachFileViewFilterOrderType(3) : 3;
    sortOrder_ = config ? config->AttachFileViewAscentType(2) : 2;
    ui_.fileListHeader_->SetSortOrder(sortColumn_, QSkinHeaderView::SkinSortOrder(sortOrder_));
    // Columns other than 0, 2 and 3 check no sort entry; orders other than 1 and 2 check no
    // direction.
    if (QAction* action = sortColumn_ == 0 ? sortByNameAction_
                          : sortColumn_ == 2 ? sortByDateAction_
                          : sortColumn_ == 3 ? sortBySizeAction_ : nullptr)
        action->setChecked(true);
    if (sortOrder_ == 1)
        ascendingAction_->setChecked(true);
    else if (sortOrder_ == 2)
        descendingAction_->setChecked(true);

    // The first page is not held back by the click guard, but it arms it.
    lastManageClickMs = QDateTime::currentMSecsSinceEpoch();
    ui_.searchEdit_->clear();
    ui_.fileList_->SetKeyword(QString());
    StartFirstPage();
}

void AttachFileView::OnClickedManageAttachFileButton()
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The difference is taken unsigned, so a clock that went back gives a huge value and lets the
    // click through. Example: last accepted at 10,000 and now 11,500 differ by 1,500, under 2,000,
    // so the click is ignored.
    if (quint64(now - lastManageClickMs) < quint64(kManageGuardMs))
        return;
    // An accepted click restarts the guard and drops any keyword before listing again.
    lastManageClickMs = now;
    ui_.searchEdit_->clear();
    ui_.fileList_->SetKeyword(QString());
    StartFirstPage();
}

void AttachFileView::StartFirstPage()
{
    // The model is emptied before RequestFiles, which reads the row count as its offset, so the
    // first page is always asked from offset 0.
    listApi_.Clear();
    model_->Clear();
    model_->ClearThumbs();
    // State 0 shows the loading picture until a reply sets 1 or 2.
    ui_.fileList_->SetDisplayState(0);
    ui_.fileList_->viewport()->update();
    ui_.navigationBarWidget_->update();
    RequestFiles();
    // Capacity is asked only when the team differs from the one last asked, so a sort or search
    // change keeps the capacity shown.
    if (CurrentTeam() != capacityTeam_)
        RequestCapacity();
}

void AttachFileView::OnSearchButtonClicked()
{
    const QString text = ui_.searchEdit_->text().trimmed();
    // A single character after trimming is refused with a message; an empty text clears the search
    // and lists the whole stash again.
    if (text.size() == 1) {
        MsgBox::Information(this, tr("Noti"), tr("One character searches are not supported."), QMessageBox::Ok);
        return;
    }
    ui_.fileList_->SetKeyword(text);
    StartFirstPage();
}

void AttachFileView::RequestFiles()
{
    // The offset is the number of rows already held, so each call after the first asks for the
    // next page; with 60 rows held it asks from offset 60.
    qint64 offset = 0;
    ui_.fileList_->GetFileCount(offset);
    const QString order = OrderOf(sortColumn_);
    // reverse is 1 only for order 2 (descending); OnFilesReceived maps it back to compare with
    // sortOrder_.
    const int reverse = sortOrder_ == 2 ? 1 : 0;
    const QString keyword = ui_.fileList_->GetKeyword();
    // An empty keyword lists the stash; otherwise the search call looks in the stash for that one
    // keyword.
    if (keyword.isEmpty()) {
        get_storage_stash_Arg arg;
        arg.team = CurrentTeam();
        arg.limit = StorageStyle::kPageLimit;
        arg.offset = int(offset);
        arg.order = order;
        arg.reverse = reverse;
        // The owner is set only when a session provider exists.
        if (OrgSessionProvider* provider = Provider())
            arg.owner = provider->GetMyUserIndex();
        ApiCallTo(&listApi_, &Holvikapi::get_storage_stash, arg, this, &AttachFileView::OnStorageStashFinished);
    } else {
        get_search_storage_Arg arg;
        arg.team = CurrentTeam();
        arg.limit = StorageStyle::kPageLimit;
        arg.offset = int(offset);
        arg.query = {keyword};
        arg.order = order;
        arg.reverse = reverse;
        arg.location = QStringLiteral("stash");
        if (OrgSessionProvider* provider = Provider())
            arg.owner = provider->GetMyUserIndex();
        ApiCallTo(&listApi_, &Holvikapi::get_search_storage, arg, this, &AttachFileView::OnSearchStorageFinished);
    }
}

void AttachFileView::OnStorageStashFinished(const get_storage_stash_Ret& ret)
{
    // A result of 6 is dropped without a message; any other non-zero result shows the error box.
    if (ret.http_result == 6)
        return;
    if (ret.http_result != 0) {
        ShowError();
        return;
    }
    // A page of another team or of a search is not this listing's.
    if (ret.arg.team != CurrentTeam() || !ui_.fileList_->GetKeyword().isEmpty())
        return;
    OnFilesReceived(ret.arg.reverse, ret.arg.order, ret.files);
    ui_.navigationBarWidget_->update();
}

void AttachFileView::OnSearchStorageFinished(const get_search_storage_Ret& ret)
{
    if (ret.http_result == 6)
        return;
    if (ret.http_result != 0) {
        ShowError();
        return;
    }
    const QString keyword = ui_.fileList_->GetKeyword();
    // A search page counts only if its query is exactly the current keyword and its team is still
    // the chosen one.
    if (ret.arg.team != CurrentTeam() || keyword.isEmpty() || ret.arg.query != QVector<QString>{keyword})
        return;
    OnFilesReceived(ret.arg.reverse, ret.arg.order, ret.files);
    ui_.navigationBarWidget_->update();
}

void AttachFileView::OnFilesReceived(int reverse, const QString& order, const QVector<file_info>& files)
{
    // A page is merged only when its order and direction still match the chosen sort, so a reply
    // to a query made before a sort change adds nothing. Example: reverse 1 gives direction 2,
    // which merges only while sortOrder_ is 2 and ColumnOf(order) equals sortColumn_.
    const int column = ColumnOf(order);
    const int direction = reverse == 1 ? 2 : 1;
    int appended = 0;
    if (!files.isEmpty() && column == sortColumn_ && direction == sortOrder_)
        appended = model_->AddFiles(files);
    // Even a dropped or empty page ends the loading state: 2 when the model holds rows, 1 for the
    // empty picture.
    ui_.fileList_->SetDisplayState(model_->rowCount() > 0 ? 2 : 1);
    ui_.fileList_->viewport()->update();
    if (appended > 0)
        ui_.fileList_->StartScrollTimer();
}

void AttachFileView::ApplySort(int column, int order)
{
    // A negative column or order leaves that part as it is; each part given is stored in the user
    // configuration when one exists.
    UserConfig* config = UserConfig::GetInstance();
    if (column >= 0) {
        sortColumn_ = column;
        if (config)
            config->SetAttachFileViewFilterOrderType(sortColumn_);
    }
    if (order >= 0) {
        sortOrder_ = order;
        if (config)
            config->SetAttachFileViewAscentType(sortOrder_);
    }
    ui_.fileListHeader_->SetSortOrder(sortColumn_, QSkinHeaderView::SkinSortOrder(sortOrder_));
    ui_.fileListHeader_->doItemsLayout();
    StartFirstPage();
}

void AttachFileView::OnSortName()
{
    ApplySort(0, -1);
}

void AttachFileView::OnSortDate()
{
    ApplySort(2, -1);
}

void AttachFileView::OnSortSize()
{
    ApplySort(3, -1);
}

void AttachFileView::OnAscendingOrder()
{
    ApplySort(-1, 1);
}

void AttachFileView::OnDescendingOrder()
{
    ApplySort(-1, 2);
}

void AttachFileView::OnHeaderSectionClicked(int logicalIndex, QSkinHeaderView::SkinSortOrder orderType)
{
    // Only sections with a sort state (0, 2 and 3) react, so a click on the share column does
    // nothing.
    if (!ui_.fileListHeader_->sortOrders_.contains(logicalIndex))
        return;
    if (QAction* action = logicalIndex == 0 ? sortByNameAction_
                          : logicalIndex == 2 ? sortByDateAction_
                          : logicalIndex == 3 ? sortBySizeAction_ : nullptr)
        action->setChecked(true);
    (orderType == QSkinHeaderView::SortAscending ? ascendingAction_ : descendingAction_)->setChecked(true);
    ApplySort(logicalIndex, int(orderType));
}

void AttachFileView::OnAttachFileViewScrollEnd()
{
    // Each scroll to the end asks for the page that follows the rows held.
    RequestFiles();
}

void AttachFileView::OnAttachFileViewScrollStop()
{
    int first = 0;
    int count = 0;
    ui_.fileList_->GetVisibleRange(first, count);
    model_->RequestThumbnails(first, count);
}

void AttachFileView::RequestCapacity()
{
    // The team is recorded when asked, so StartFirstPage does not ask again for the same team.
    capacityTeam_ = CurrentTeam();
    get_storage_Arg arg;
    arg.team = capacityTeam_;
    ApiCallTo(&api_, &Holvikapi::get_storage, arg, this, &AttachFileView::OnStorageFinished);
}

void AttachFileView::OnStorageFinished(const get_storage_Ret& ret)
{
    if (ret.http_result != 0) {
        ShowError();
        return;
    }
    // A reply for a team that is no longer chosen leaves the labels as they are.
    if (ret.arg.team != CurrentTeam())
        return;
    const OrgSessionProvider* provider = Provider();
    // A quota of 0, or no provider, shows the used size over a dash and a dash for the rest.
    // Otherwise the rest is quota minus used, floored at 0: 12 used against a quota of 10 shows 0.
    const quint64 quota = provider ? provider->GetTeamStorageCapacity(ret.arg.team) : 0;
    const QString used = CapacityText(ret.usesize);
    if (quota == 0) {
        ui_.usageCapacityLabel_->setText(QStringLiteral("%1 / -").arg(used));
        ui_.restCapacityLabel_->setText(QStringLiteral("-"));
    } else {
        ui_.usageCapacityLabel_->setText(QStringLiteral("%1 / %2").arg(used, CapacityText(quota)));
        ui_.restCapacityLabel_->setText(CapacityText(ret.usesize >= quota ? 0 : quota - ret.usesize));
    }
    // The left pane grows until both capacity lines show whole (a large quota did not fit its
    // first width); the user can still widen it.
    const auto widest = [](QLabel* first, QLabel* second) {
        return qMax(first->fontMetrics().horizontalAdvance(first->text()),
                    second->fontMetrics().horizontalAdvance(second->text()));
    };
    // The needed width is the left margin, the wider heading label, a 12 px gap, the wider value
    // label and the right margin; the minimum width only ever grows.
    const int needed = ui_.verticalLayout_4->contentsMargins().left() + widest(ui_.label_2, ui_.label_3) + 12 +
                       widest(ui_.usageCapacityLabel_, ui_.restCapacityLabel_) +
                       ui_.verticalLayout_5->contentsMargins().right();
    if (needed > ui_.leftWidget_->minimumWidth())
        ui_.leftWidget_->setMinimumWidth(needed);
    ui_.capacityWidget_->update();
}

void AttachFileView::ShowError()
{
    // The box opens from the event loop after the reply handler returns, not inside it.
    QTimer::singleShot(0, this, [this] {
        MsgBox::Information(this, tr("error"), tr("unknown error."), QMessageBox::Ok);
    });
}

void AttachFileView::ShowNoSelection()
{
    MsgBox::Information(this, tr("Notice"), tr("There is no selected item."), QMessageBox::Ok);
}

void AttachFileView::OnFileDownload()
{
    // Download and delete both act on the selected rows of column 0, one index per row, and show a
    // notice when none is chosen.
    const QModelIndexList rows = ui_.fileList_->selectionModel()->selectedRows(0);
    if (rows.isEmpty()) {
        ShowNoSelection();
        return;
    }
    DownloadFiles(rows, CurrentTeam(), false);
}

bool AttachFileView::DownloadFiles(const QModelIndexList& rows, quint64 teamIndex, bool open)
{
    file_download_info info;
    info.team = teamIndex;
    info.room = 0;
    info.open = open;
    // Rows without an id, or owned by kAllOnesId, are left out of the download.
    for (const QModelIndex& row : rows) {
        const file_info file = model_->GetFileInfo(row);
        if (!file.id.isEmpty() && file.owner != kAllOnesId)
            info.files.append(file);
    }
    OrgSessionProvider* provider = Provider();
    QString folder;
    // The page is checked to still exist after the folder choice returns; no provider, a false
    // choice or a deleted page means no dialog is made.
    const QPointer<AttachFileView> self(this);
    if (!provider || !provider->SelectDownloadFolder(this, &folder) || !self)
        return false;
    // The dialog has no parent and deletes itself when closed; it also closes when the feed tab
    // signals sig_close.
    auto* dialog = new FileDownloadDlg(nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (QObject* feedTab = provider->FeedTab())
        connect(feedTab, SIGNAL(sig_close()), dialog, SLOT(close()));
    dialog->SetDownloadInfo(info);
    if (dialog->SetDownloadPath(folder)) {
        dialog->show();
        return true;
    }
    // A refused download path closes the dialog at once, which deletes it.
    dialog->close();
    return false;
}

void AttachFileView::OnFileDelete()
{
    const QModelIndexList rows = ui_.fileList_->selectionModel()->selectedRows(0);
    if (rows.isEmpty()) {
        ShowNoSelection();
        return;
    }
    const QString question = tr("Are you sure you want to permanently delete the file?"
                                "                                                         "
                                "\n(No recovery after deletion)"
                                "                                                         "
                                "\n\nWhen deleting a file being shared"
                                "                                                         "
                                "\nOther users will not be able to see the file.");
    // Persistent indexes follow the rows while the question is open, so rows removed in the
    // meantime drop out and moved rows still point at the same files; the team is also taken
    // before asking.
    const QList<QPersistentModelIndex> kept(rows.begin(), rows.end());
    const quint64 team = CurrentTeam();
    const QPointer<AttachFileView> self(this);
    const int answer = MsgBox::QuestionWithTexts(this, tr("Notice"), question, tr("Delete"), tr("Cancel"));
    // Nothing happens if the page was deleted during the question or if the answer is not Yes.
    if (!self || answer != QMessageBox::Yes)
        return;
    QModelIndexList still;
    for (const QPersistentModelIndex& row : kept) {
        if (row.isValid())
            still << row;
    }
    // When no kept row still has an id, no call is made and the no-selection notice shows.
    if (!DeleteFiles(still, team))
        ShowNoSelection();
}

bool AttachFileView::DeleteFiles(const QModelIndexList& rows, quint64 teamIndex)
{
    delete_storage_Arg arg;
    arg.team = teamIndex;
    for (const QModelIndex& row : rows) {
        const QString id = model_->GetFileInfo(row).id;
        if (!id.isEmpty())
            arg.ids.append(id);
    }
    if (arg.ids.isEmpty())
        return false;
    return ApiCallTo(&api_, &Holvikapi::delete_storage, arg, this, &AttachFileView::OnDeleteStorageFinished);
}

void AttachFileView::OnDeleteStorageFinished(const delete_storage_Ret& ret)
{
    if (ret.http_result != 0) {
        ShowError();
        return;
    }
    // Rows are removed by the ids carried in the reply's argument, matched against the model as it
    // is now; ids no longer present are skipped.
    QVector<file_info> removed;
    for (const file_info& file : model_->GetFiles()) {
        if (ret.arg.ids.contains(file.id))
            removed.append(file);
    }
    if (!removed.isEmpty())
        model_->RemoveFiles(removed);
    ui_.fileList_->SetDisplayState(model_->rowCount() > 0 ? 2 : 1);
    ui_.fileList_->viewport()->update();
    // Capacity is asked for again after every successful delete, because the used size has
    // changed.
    RequestCapacity();
}

void AttachFileView::OnAttachFileContextMenu(QPoint globalPos)
{
    contextMenu_->popup(globalPos);
}

void AttachFileView::OnFilterButtonClicked()
{
    const QRect rect = ui_.filterButton_->rect();
    // The menu opens under the button, with its left edge 120 scaled px to the left of the
    // button's right edge.
    sortMenu_->popup(ui_.filterButton_->mapToGlobal(QPoint(rect.right() - DpiUtil::Scale(120), rect.bottom())));
}

void AttachFileView::OnFilterMenuHide()
{
    ui_.filterButton_->update();
}

void AttachFileView::OnFileSelectionChanged(const QItemSelection&, const QItemSelection&)
{
    ui_.bottomWidget_->update();
}

QString AttachFileView::NavigationTitle() const
{
    return ui_.fileList_->GetKeyword().isEmpty() ? tr("Manage attached files") : tr("Manage attached files search result");
}

QString AttachFileView::SelectionText() const
{
    // The count is of selected rows in column 0, so each row counts once.
    return tr("%0 item selected").replace(QLatin1String("%0"),
                                           QString::number(ui_.fileList_->selectionModel()->selectedRows(0).size()));
}

bool AttachFileView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        if (watched == ui_.topWidget_)
            PaintTopBar();
        else if (watched == ui_.navigationBarWidget_)
            PaintNavigationBar();
        else if (watched == ui_.bottomWidget_)
            PaintBottomBar();
    }
    // Returns false so each watched widget still runs its own paint handling after its bar is
    // drawn; the manage button is watched, but no branch here draws it.
    return false;
}

void AttachFileView::PaintTopBar()
{
    QPainter painter(ui_.topWidget_);
    const QRect r = ui_.topWidget_->rect();
    painter.fillRect(r, KitStyle::White());
    painter.setPen(StorageStyle::TopLine());
    painter.drawLine(r.left(), r.top(), r.right(), r.top());
    painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
}

void AttachFileView::PaintNavigationBar()
{
    QPainter painter(ui_.navigationBarWidget_);
    // The title reads as a search result while a keyword is set.
    CommonUtil::DrawText(&painter, ui_.navigationBarWidget_->rect().adjusted(20, 0, -10, 0),
                         Qt::AlignLeft | Qt::AlignVCenter, NavigationTitle(), 11, false, StorageStyle::BarText(), true);
}

void AttachFileView::PaintBottomBar()
{
    QPainter painter(ui_.bottomWidget_);
    const int margin = DpiUtil::Scale(10);
    CommonUtil::DrawText(&painter, ui_.bottomWidget_->rect().adjusted(margin, 0, -margin, 0),
                         Qt::AlignLeft | Qt::AlignVCenter, SelectionText(), 10, false, StorageStyle::CountText(), true);
}
