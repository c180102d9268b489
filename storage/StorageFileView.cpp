/*
 * Shows the files of a team's feed groups and chat rooms in one dialog, with paging, search,
 * filters, sorting and two view modes. The constructor builds the skins, menus, model and header
 * and makes the connections, but nothing is requested until the first show. On that first show,
 * InitOnFirstShow restores the saved filter, sort and view settings and fills the team combo.
 * Choosing a team, tab, source or search resets the shared StorageFileModel and calls
 * LoadFirstPage; scrolling asks for further pages through RequestPage. The request methods send
 * calls through listApi_. The On*Files callbacks keep a reply only if it still matches the current
 * source, search and sort, then HandleFileListResult appends its rows. Filter and sort changes are
 * saved to UserConfig and reload the list, and eventFilter paints the bars and side buttons.
 */
#include "storage/StorageFileView.h"

#include "api/ApiCallTo.h"
#include "api/StorageRecords.h"
#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilStyle.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "app/UserConfig.h"
#include "org/TeamComboBox.h"
#include "org/TeamPool.h"
#include "storage/StorageChatRoomListWidget.h"
#include "storage/StorageChatRoomListWidgetItem.h"
#include "storage/StorageFeedGroupListWidget.h"
#include "storage/StorageFeedGroupListWidgetItem.h"
#include "storage/StorageFileListHeaderView.h"
#include "storage/StorageFileListView.h"
#include "storage/StorageFileModel.h"
#include "storage/StorageListQuery.h"
#include "storage/StorageStyle.h"
#include "widgets/MsgBox.h"
#include "widgets/QSkinButton.h"
#include "widgets/QSkinTabButton.h"
#include "widgets/SearchEdit.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtGui/QCloseEvent>
#include <QtGui/QFontMetrics>
#include <QtGui/QIcon>
#include <QtGui/QPainter>
#include <QtWidgets/QAction>
#include <QtWidgets/QActionGroup>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>

namespace {

// View mode values passed to the list's SetViewMode; OnClickViewModeBtn picks the other one by
// checking whether the list currently reports QListView::IconMode.
constexpr int kListMode = 0;
constexpr int kIconMode = 1;

using StorageListQuery::ColumnOf;
using StorageListQuery::FillPage;
using StorageListQuery::OrderOf;

// Resource pictures: the constructor cuts the tab picture into 90 by 30 pieces, one row per tab,
// while the other two are drawn whole beside the captions of the two side buttons.
const char kTabPicture[] = ":/Holvik/image/btn_tab_file_chat.png";
const char kCloudLinkPicture[] = ":/Holvik/image/btn_cloud_link.png";
const char kAttachPicture[] = ":/Holvik/image/icon_attach_file.png";

// The shared edition value, or 4 when there is no EditionConfig instance; the constructor and
// UpdateTexts compare it with 1, 3 and 4.
int EditionType()
{
    const EditionConfig* edition = EditionConfig::GetInstance();
    return edition ? edition->editionType_ : 4;
}

// False without an EditionConfig instance; otherwise its personalCloud_ flag decides whether the
// save-to-cloud button shows and whether the context menu gets a save-to-cloud action.
bool PersonalCloud()
{
    const EditionConfig* edition = EditionConfig::GetInstance();
    return edition && edition->personalCloud_;
}

}  // namespace

// Requests nothing itself; the first page is asked for only after InitOnFirstShow has run on the
// first show and a source or search has been chosen.
StorageFileView::StorageFileView(QWidget* parent)
    : QDialog(parent)
{
    ui_.setupUi(this);
    // Clears the window type bits and the help button, then makes the dialog a top-level Window
    // with system menu, minimise and maximise buttons.
    setWindowFlags((windowFlags() & ~Qt::WindowType_Mask & ~Qt::WindowContextHelpButtonHint) | Qt::Window
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    // With factors 1 and 100, nearly all the extra width from resizing goes to the second pane of
    // the splitter, the file view, rather than the source lists.
    ui_.splitter->setStretchFactor(0, 1);
    ui_.splitter->setStretchFactor(1, 100);
    // eventFilter paints all of these widgets itself and gives the two side buttons a hand cursor
    // on hover, so each one must be watched here.
    for (QWidget* watched : {ui_.titleWidget_, ui_.comboWidget_, ui_.tabWidget_,
                             static_cast<QWidget*>(ui_.cloudButton_), static_cast<QWidget*>(ui_.manageAttachFileButton_),
                             ui_.navigationBarWidget_, ui_.cloudBtns_, ui_.filterBtns_, ui_.fileViewWidget_,
                             ui_.infoWidget_})
        watched->installEventFilter(this);
    // Hidden by default; only edition 4 shows it, and hides the cloud button in its place.
    ui_.manageAttachFileButton_->hide();

    // Each tab takes its own row of the tab picture: the group tab row 0, the chat tab row 31.
    // Both states are cut from x 273 and x 0 of that row.
    int tabY = 0;
    for (QSkinTabButton* tab : {ui_.tabGroupBtn_, ui_.tabChatBtn_}) {
        tab->SetTextVisible(true);
        tab->SetTextPointSize(9);
        tab->SetTextAlignment(Qt::AlignCenter);
        tab->SetCheckedTextColor(StorageStyle::BarText());
        tab->SetUncheckedTextColor(StorageStyle::BarText());
        tab->SetTextBold(false, true);
        tab->SetSkinPixmapPair(CommonUtil::LoadScaledPixmap(QLatin1String(kTabPicture), 273, tabY, 90, 30),
                               CommonUtil::LoadScaledPixmap(QLatin1String(kTabPicture), 0, tabY, 90, 30));
        tab->setFixedSize(DpiUtil::Scale(90), DpiUtil::Scale(30));
        tab->setFocusPolicy(Qt::NoFocus);
        tabY += 31;
    }
    // Runs after the captions are set, so the tab widths follow the caption widths.
    FitTabs();
    // The ids set here are what CurrentKind returns: 0 for the feed group tab, 1 for the chat tab.
    // Every branch on kind 1 means rooms.
    viewButtonGroup_ = new QButtonGroup(this);
    viewButtonGroup_->setObjectName(QStringLiteral("viewButtonGroup_"));
    viewButtonGroup_->addButton(ui_.tabGroupBtn_, 0);
    viewButtonGroup_->addButton(ui_.tabChatBtn_, 1);
    for (QWidget* widget : {static_cast<QWidget*>(ui_.cloudButton_), ui_.navigationBarWidget_, ui_.fileViewWidget_,
                            ui_.cloudBtns_, ui_.filterBtns_})
        widget->setFocusPolicy(Qt::NoFocus);
    // The feed group list is shown first; OnSelectView swaps the two lists when the tab changes.
    ui_.chatRoomList_->hide();

    // Each button's skin is a 99 by 24 cut of the menu picture at the given row, as SetSkinRow
    // shows.
    SetSkinRow(ui_.linkBtn_, StorageStyle::FileMenuPicture(), 75);
    SetSkinRow(ui_.openBtn_, StorageStyle::FileMenuPicture(), 0);
    SetSkinRow(ui_.saveBtn_, StorageStyle::FileMenuPicture(), 25);
    SetSkinRow(ui_.saveCloudBtn_, StorageStyle::FileMenuPicture(), 50);
    ui_.saveCloudBtn_->setVisible(PersonalCloud());
    // Stays hidden until OnFileSelectionChanged sees at least one selected row.
    ui_.cloudBtns_->hide();

    filterMenu_ = new QMenu(this);
    // Adds a checkable item to the filter menu and, when a group is given, puts it in that group.
    // The exclusive groups below keep one type, one sort key and one order checked. The my-files
    // item has no group and toggles on its own.
    const auto checkable = [this](const QString& text, QActionGroup* group) {
        QAction* action = filterMenu_->addAction(text);
        action->setCheckable(true);
        if (group)
            group->addAction(action);
        return action;
    };
    myFilesOnlyAction_ = checkable(tr("My File Only"), nullptr);
    filterMenu_->addSeparator();
    auto* typeGroup = new QActionGroup(this);
    allFilesAction_ = checkable(tr("All Files"), typeGroup);
    onlyMediaAction_ = checkable(tr("Only Media"), typeGroup);
    onlyNormalFilesAction_ = checkable(tr("Only Normal Files"), typeGroup);
    filterMenu_->addSeparator();
    auto* sortGroup = new QActionGroup(this);
    sortByNameAction_ = checkable(tr("Sort by Name"), sortGroup);
    sortByDateAction_ = checkable(tr("Sort by Date"), sortGroup);
    filterMenu_->addSeparator();
    auto* orderGroup = new QActionGroup(this);
    ascendingAction_ = checkable(tr("Ascending Order"), orderGroup);
    descendingAction_ = checkable(tr("Descending Order"), orderGroup);

    // The view mode button starts on row 25; OnViewModeChanged later switches it between rows 50
    // and 25.
    SetSkinRow(ui_.filterBtn_, StorageStyle::FilterPicture(), 0);
    SetSkinRow(ui_.viewModeBtn_, StorageStyle::FilterPicture(), 25);
    ui_.viewModeBtn_->setCheckable(true);
    ui_.viewModeBtn_->setChecked(false);

    // The list and its header share one model. Every section gets a fixed width first, then
    // section 0 is set to stretch, so it takes whatever width the other three leave.
    model_ = new StorageFileModel(this);
    ui_.fileList_->setModel(model_);
    ui_.fileList_->SetHeaderView(ui_.fileListHeader_);
    StorageFileListHeaderView* header = ui_.fileListHeader_;
    header->setModel(model_);
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setMinimumSectionSize(DpiUtil::Scale(100));
    header->resizeSection(1, DpiUtil::Scale(150));
    header->resizeSection(2, DpiUtil::Scale(200));
    header->resizeSection(3, SizeColumnWidth(ui_.fileList_->font()));
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    // Only columns 0 and 2 are sortable. OnHeaderSectionClicked ignores clicks on the other
    // columns, and InitOnFirstShow falls back to column 2 when a saved column is not in this map.
    for (int column : {0, 2})
        header->sortOrders_.insert(column, QSkinHeaderView::SortNone);

    contextMenu_ = new QMenu(this);
    copyFeedNumberAction_ = contextMenu_->addAction(tr("Copy Feed number to clipboard"));
    gotoAction_ = contextMenu_->addAction(tr("Goto Feed"));
    openAction_ = contextMenu_->addAction(tr("Open"));
    downloadAction_ = contextMenu_->addAction(tr("Download"));
    // Without personal cloud this action is never created and stays null, so every later use
    // checks it first.
    if (PersonalCloud())
        saveToCloudAction_ = contextMenu_->addAction(tr("Save to cloud"));

    // F5 reloads the current source or search from its first page through OnRefresh. Escape first
    // clears a selection and closes the dialog only when nothing is selected.
    auto* refresh = new QAction(this);
    refresh->setShortcut(QKeySequence(Qt::Key_F5));
    connect(refresh, &QAction::triggered, this, &StorageFileView::OnRefresh);
    addAction(refresh);
    auto* escape = new QAction(this);
    escape->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(escape, &QAction::triggered, this, &StorageFileView::OnEscapeKeyPressed);
    addAction(escape);

    UpdateTexts();
    // In edition 4 the attachment button takes the place of the cloud button.
    if (EditionType() == 4) {
        ui_.cloudButton_->hide();
        ui_.manageAttachFileButton_->show();
    }
    // Loaded once here and drawn by PaintSideButton on every paint of the two side buttons.
    cloudLinkPixmap_ = CommonUtil::LoadScaledPixmap(QLatin1String(kCloudLinkPicture));
    attachPixmap_ = CommonUtil::LoadScaledPixmap(QLatin1String(kAttachPicture));

    CommonUtil::SetMenuStyle(filterMenu_);
    CommonUtil::SetMenuStyle(contextMenu_);
    CommonUtil::SetScrollBarStyle(this);
    // Runs after every child is built and styled, so the whole tree is scaled at once.
    DpiUtil::ScaleWidgetTree(this);

    // OnSelChangeTeam ignores these changes while FillTeams is rebuilding the combo, which it
    // marks with fillingTeams_.
    connect(ui_.teamCombo_, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &StorageFileView::OnSelChangeTeam);
    connect(viewButtonGroup_, QOverload<int, bool>::of(&QButtonGroup::buttonToggled), this,
            &StorageFileView::OnSelectView);
    connect(ui_.feedGroupList_, &QListWidget::itemSelectionChanged, this, &StorageFileView::OnSelChangeGroupFeed);
    connect(ui_.chatRoomList_, &QListWidget::itemSelectionChanged, this, &StorageFileView::OnSelChangeChatRoom);
    connect(ui_.searchEdit_, &QLineEdit::returnPressed, this, &StorageFileView::OnSearchButtonClicked);
    connect(ui_.fileList_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &StorageFileView::OnFileSelectionChanged);
    connect(header, &QSkinHeaderView::sig_headerClicked, this, &StorageFileView::OnHeaderSectionClicked);
    connect(ui_.filterBtn_, &QPushButton::clicked, this, &StorageFileView::OnFilterBtnClicked);
    connect(filterMenu_, &QMenu::aboutToHide, this, &StorageFileView::OnFilterMenuHide);
    connect(myFilesOnlyAction_, &QAction::triggered, this, &StorageFileView::OnFilterOnlyMyFiles);
    connect(allFilesAction_, &QAction::triggered, this, &StorageFileView::OnFilterAllFiles);
    connect(onlyMediaAction_, &QAction::triggered, this, &StorageFileView::OnFilterOnlyMedia);
    connect(onlyNormalFilesAction_, &QAction::triggered, this, &StorageFileView::OnFilterOnlyNormalFiles);
    connect(sortByNameAction_, &QAction::triggered, this, &StorageFileView::OnSortName);
    connect(sortByDateAction_, &QAction::triggered, this, &StorageFileView::OnSortDate);
    connect(ascendingAction_, &QAction::triggered, this, &StorageFileView::OnAscendingOrder);
    connect(descendingAction_, &QAction::triggered, this, &StorageFileView::OnDescendingOrder);
    connect(ui_.viewModeBtn_, &QPushButton::clicked, this, &StorageFileView::OnClickViewModeBtn);
    connect(ui_.fileList_, &StorageFileListView::sig_OnViewModeChanged, this, &StorageFileView::OnViewModeChanged);
    connect(ui_.fileList_, &StorageFileListView::sig_scrollStop, this, &StorageFileView::OnFileViewScrollStop);
    connect(ui_.fileList_, &StorageFileListView::sig_scrollEnd, this, &StorageFileView::OnFileViewScrollEnd);
    connect(ui_.fileList_, &StorageFileListView::sig_scrollTop, this, &StorageFileView::OnFileViewScrollTop);
    connect(ui_.fileList_, &StorageFileListView::sig_OnItemContextMenuEvent, this,
            &StorageFileView::OnFileViewContextMenu);
    ConnectActions();
    // The application object offers the signal when it is the program's own.
    QObject* app = QCoreApplication::instance();
    // The string-based connect is used because the signal is looked up at run time rather than
    // through a known class; checking its index first means no connection is tried when the signal
    // is absent.
    if (app && app->metaObject()->indexOfSignal("sig_languageChanged()") >= 0)
        connect(app, SIGNAL(sig_languageChanged()), this, SLOT(OnLanguageChanged()));
}

// Saves the current team so that the next FillTeams selects it again; CurrentTeam gives 0 when the
// combo is empty. Both wait cursors are stopped only if they were started.
StorageFileView::~StorageFileView()
{
    StopListCursor();
    if (actionWaitCursor_.IsStarted())
        actionWaitCursor_.Stop();
    if (UserConfig* config = UserConfig::GetInstance())
        config->SetFileViewSelectedTeam(CurrentTeam());
    if (imageViewer_)
        imageViewer_->close();
    listApi_.Clear();
    fileApi_.Clear();
    model_->Clear();
    model_->ClearThumbnails();
}

// The cast assumes every button passed here is a QSkinButton. It cuts a 99 by 24 strip at x 0 and
// the given row, and takes the button out of the focus chain.
void StorageFileView::SetSkinRow(QWidget* button, const char* picture, int y)
{
    auto* skin = static_cast<QSkinButton*>(button);
    skin->SetSkinPixmap(CommonUtil::LoadScaledPixmap(QLatin1String(picture), 0, y, 99, 24), false);
    skin->setFocusPolicy(Qt::NoFocus);
}

// The Ctrl multi-select hint appears only in edition 1 and only before the first show has set
// initialized_; after that the guide text is always the plain search text.
void StorageFileView::UpdateTexts()
{
    // The field paints its guide text after its magnifier (a placeholder would sit under it).
    ui_.searchEdit_->guideText_ = EditionType() == 1 && !initialized_
                                      ? tr("You can select multiple files by holding down the Ctrl key.")
                                      : tr("File search");
    ui_.searchEdit_->update();
    ui_.openBtn_->setToolTip(tr("Open"));
    ui_.saveBtn_->setToolTip(tr("Download"));
    ui_.saveCloudBtn_->setToolTip(tr("Save to cloud"));
    ui_.filterBtn_->setToolTip(tr("Filter"));
    ui_.viewModeBtn_->setToolTip(tr("Change view mode"));
    ui_.linkBtn_->setToolTip(CurrentKind() == 1 ? tr("Goto Chat") : tr("Goto Feed"));
    if (EditionType() == 3) {
        ui_.cloudButton_->setText(tr("Open VORN folder"));
        ui_.cloudButton_->setToolTip(tr("Open VORN folder"));
    }
}

// The tabs' skin is 90 px wide: a caption wider than that in the font it is painted in (bold when
// checked) widens its tab and the skin drawn in it, so that the caption shows whole.
void StorageFileView::FitTabs()
{
    for (QSkinTabButton* tab : {ui_.tabGroupBtn_, ui_.tabChatBtn_}) {
        // The width is the larger of the 90 px skin and the caption plus 12 px. At scale 1, a 100
        // px caption gives max(90, 112) = 112; a 60 px caption keeps 90.
        const int width = qMax(DpiUtil::Scale(90), tab->CaptionWidth() + DpiUtil::Scale(12));
        tab->setFixedWidth(width);
        tab->SetImageSize(width, DpiUtil::Scale(30));
    }
}

// retranslateUi resets the form's texts, so the tab widths, header titles and tooltips are worked
// out again afterwards.
void StorageFileView::OnLanguageChanged()
{
    ui_.retranslateUi(this);
    FitTabs();
    model_->UpdateHeaderTitles();
    ui_.fileListHeader_->viewport()->update();
    UpdateTexts();
    // Sets the plain guide text after UpdateTexts, so the edition 1 Ctrl hint never comes back
    // after a change of language.
    ui_.searchEdit_->guideText_ = tr("File search");
    openAction_->setText(tr("Open"));
    downloadAction_->setText(tr("Download"));
    if (saveToCloudAction_)
        saveToCloudAction_->setText(tr("Save to cloud"));
}

// Gives 0 when the combo is empty, has no current item, or holds data that is not a number.
// StartSearch treats 0 as no team and requests nothing.
quint64 StorageFileView::CurrentTeam() const
{
    if (ui_.teamCombo_->count() == 0)
        return 0;
    bool ok = false;
    const quint64 team = ui_.teamCombo_->currentData(Qt::UserRole).toULongLong(&ok);
    return ok ? team : 0;
}

// Gives -1 when no tab is checked; that value matches neither the feed group branches nor the room
// branches.
int StorageFileView::CurrentKind() const
{
    return viewButtonGroup_ ? viewButtonGroup_->checkedId() : -1;
}

// The setup runs on the first show only. initialized_ is set after it, so anything InitOnFirstShow
// triggers still sees the dialog as not yet initialized.
void StorageFileView::showEvent(QShowEvent* event)
{
    if (!initialized_) {
        InitOnFirstShow();
        initialized_ = true;
    }
    QDialog::showEvent(event);
}

// Restores the saved settings with fallbacks. No config means list mode and all files. A type
// filter other than "media" or "normal" checks All Files. An unsortable saved column becomes
// column 2, and an order other than 1 or 2 becomes 2.
void StorageFileView::InitOnFirstShow()
{
    ui_.splitter->setHandleWidth(DpiUtil::Scale(3));
    ui_.splitter->setStyleSheet(StorageStyle::SplitterSheet());
    CommonUtil::SetSplitterStyle(ui_.splitter);
    // Checking the feed group tab emits buttonToggled if it was unchecked, which runs OnSelectView
    // for kind 0 and resets the list.
    ui_.tabGroupBtn_->setChecked(true);

    UserConfig* config = UserConfig::GetInstance();
    ui_.fileList_->SetViewMode(!config || config->FileViewListMode() ? kListMode : kIconMode);
    fileTypeFilter_ = config ? config->FileViewFilterFileType() : QString();
    if (fileTypeFilter_ == QLatin1String("media"))
        onlyMediaAction_->setChecked(true);
    else if (fileTypeFilter_ == QLatin1String("normal"))
        onlyNormalFilesAction_->setChecked(true);
    else
        allFilesAction_->setChecked(true);
    sortColumn_ = config ? config->FileViewFilterOrderType(2) : 2;
    if (!ui_.fileListHeader_->sortOrders_.contains(sortColumn_))
        sortColumn_ = 2;
    myFilesOnly_ = config && config->FileViewFilterOwner(false);
    myFilesOnlyAction_->setChecked(myFilesOnly_);
    sortOrder_ = config ? config->FileViewAscentType(2) : 2;
    if (sortOrder_ != 1 && sortOrder_ != 2)
        sortOrder_ = 2;
    // Applies the restored sort through the same path as a header click. Because sortColumn_
    // already equals the column passed, the saved order is kept: saved (2, 2) becomes StoreSort(2,
    // 2). No source is set yet, so its LoadFirstPage returns false.
    OnHeaderSectionClicked(sortColumn_, QSkinHeaderView::SkinSortOrder(sortOrder_));
    // Filled last, so that choosing the team runs OnSelChangeTeam with the filters and sort
    // already in place.
    FillTeams();
    ui_.searchEdit_->setFocus();
}

// Rebuilds the combo and selects the remembered team by position. For example, with teams A, B, C
// and B remembered, current becomes 1. With no match, current keeps the old index, and -1 from an
// empty combo becomes 0.
void StorageFileView::FillTeams()
{
    teamList_.clear();
    TeamPool::GetTeamList(teamList_);
    int current = ui_.teamCombo_->currentIndex();
    const quint64 remembered = UserConfig::GetInstance() ? UserConfig::GetInstance()->FileViewSelectedTeam() : 0;
    fillingTeams_ = true;
    ui_.teamCombo_->clear();
    for (const team_info& team : qAsConst(teamList_)) {
        if (team.index == remembered)
            current = ui_.teamCombo_->count();
        ui_.teamCombo_->insertItem(ui_.teamCombo_->count(), QIcon(), team.name, QVariant::fromValue(team.index));
    }
    // Setting -1 before the target index makes currentIndexChanged fire even when the target
    // equals the old index, so OnSelChangeTeam always runs once the filling ends.
    fillingTeams_ = false;
    ui_.teamCombo_->setCurrentIndex(-1);
    ui_.teamCombo_->setCurrentIndex(current < 0 ? 0 : current);
}

// Each argument is applied only when it is nonzero or non-blank. If both a feed group and a room
// are given, the chat tab is checked last and stays current.
void StorageFileView::SetCurrentSource(quint64 team, quint64 feedGroup, quint64 room, const QString& text)
{
    for (int i = 0; i < ui_.teamCombo_->count(); ++i) {
        bool ok = false;
        const quint64 index = ui_.teamCombo_->itemData(i, Qt::UserRole).toULongLong(&ok);
        if (ok && index != 0 && index == team)
            ui_.teamCombo_->setCurrentIndex(i);
    }
    if (feedGroup != 0) {
        ui_.tabGroupBtn_->setChecked(true);
        ui_.feedGroupList_->SelectFeedGroup(feedGroup);
    }
    if (room != 0) {
        ui_.tabChatBtn_->setChecked(true);
        ui_.chatRoomList_->SelectRoom(room);
    }
    // The text is set last because ShowSource, which the list selection slots call, clears the
    // search edit.
    if (!text.trimmed().isEmpty()) {
        ui_.searchEdit_->setText(text);
        OnSearchButtonClicked();
    }
}

// Passes the new team to both source lists, drops the listing, and repeats any search that is in
// the edit for the new team.
void StorageFileView::OnSelChangeTeam(int)
{
    if (fillingTeams_)
        return;
    const quint64 team = CurrentTeam();
    ui_.feedGroupList_->SetTeam(team);
    ui_.chatRoomList_->SetTeam(team);
    ResetFileList();
    if (!ui_.searchEdit_->text().trimmed().isEmpty())
        StartSearch();
}

// Drops the rows, thumbnails and list calls but keeps the source ids, so a following LoadFirstPage
// reloads the same source.
void StorageFileView::ClearFileList()
{
    listApi_.Clear();
    StopListCursor();
    model_->Clear();
    model_->ClearThumbnails();
}

// Unlike ClearFileList it also zeroes the room and feed group, so LoadFirstPage returns false
// until a source or a search is chosen.
void StorageFileView::ResetFileList()
{
    ClearFileList();
    model_->roomId_ = 0;
    model_->feedGroupId_ = 0;
    ui_.fileList_->loadState_ = 0;
    ui_.fileList_->viewport()->update();
    ui_.navigationBarWidget_->update();
}

// A tab switch emits once for the button being unchecked and once for the one being checked; only
// the checked one is handled. Ids other than 0 and 1 return after the reset.
void StorageFileView::OnSelectView(int buttonId, bool checked)
{
    if (!checked)
        return;
    ResetFileList();
    if (buttonId == 1) {
        ui_.feedGroupList_->hide();
        ui_.chatRoomList_->show();
    } else if (buttonId == 0) {
        ui_.chatRoomList_->hide();
        ui_.feedGroupList_->show();
    } else {
        return;
    }
    ui_.linkBtn_->setToolTip(buttonId == 1 ? tr("Goto Chat") : tr("Goto Feed"));
    // With a blank search, the item already selected in the list now shown is loaded again;
    // otherwise the search is repeated for the new kind.
    if (ui_.searchEdit_->text().trimmed().isEmpty()) {
        if (buttonId == 1)
            OnSelChangeChatRoom();
        else
            OnSelChangeGroupFeed();
    } else {
        StartSearch();
    }
}

// Only the first selected item counts; a key with a zero team or feed group is ignored.
void StorageFileView::OnSelChangeGroupFeed()
{
    const QList<QListWidgetItem*> selected = ui_.feedGroupList_->selectedItems();
    if (selected.isEmpty())
        return;
    const feedgroups_info key = static_cast<StorageFeedGroupListWidgetItem*>(selected.first())->GetFeedGroupKey();
    if (key.team == 0 || key.feedgroup == 0)
        return;
    ShowSource(key.team, key.feedgroup, 0);
}

// Like OnSelChangeGroupFeed, but for the room list, and it passes the room with feed group 0.
void StorageFileView::OnSelChangeChatRoom()
{
    const QList<QListWidgetItem*> selected = ui_.chatRoomList_->selectedItems();
    if (selected.isEmpty())
        return;
    const room_info key = static_cast<StorageChatRoomListWidgetItem*>(selected.first())->GetRoomKey();
    if (key.team == 0 || key.room == 0)
        return;
    ShowSource(key.team, 0, key.room);
}

// A chosen feed group or room: its files from the first page, without a search.
void StorageFileView::ShowSource(quint64 team, quint64 feedGroup, quint64 room)
{
    ui_.searchEdit_->clear();
    ui_.fileList_->searchKeyword_.clear();
    ClearFileList();
    model_->teamId_ = team;
    model_->feedGroupId_ = feedGroup;
    model_->roomId_ = room;
    LoadFirstPage();
    ui_.navigationBarWidget_->update();
}

// ---- loading

bool StorageFileView::LoadFirstPage()
{
    if (model_->roomId_ == 0 && model_->feedGroupId_ == 0 && ui_.searchEdit_->text().trimmed().isEmpty())
        return false;
    qint64 offset = 0;
    int count = 0;
    ui_.fileList_->GetPageRequest(StorageStyle::kPageLimit, offset, count);
    if (count <= 0)
        return false;
    // Load state 1 is set only here, for the first page; later pages from RequestPage leave the
    // state as it is.
    ui_.fileList_->loadState_ = 1;
    ui_.fileList_->viewport()->update();
    PageRequest page;
    page.offset = offset;
    page.count = count;
    page.source = CurrentKind() == 1 ? model_->roomId_ : model_->feedGroupId_;
    page.type = fileTypeFilter_;
    page.sortColumn = sortColumn_;
    // Order 2 is sent as reverse; the reply's reverse flag is compared back against sortOrder_ in
    // HandleFileListResult.
    page.reverse = sortOrder_ == 2;
    page.own = myFilesOnly_;
    return CurrentKind() == 1 ? RequestRoomFiles(page) : RequestFeedGroupFiles(page);
}

bool StorageFileView::LoadNextPage()
{
    return RequestPage(false);
}

bool StorageFileView::LoadVisibleRows()
{
    return RequestPage(true);
}

// With visibleRows true, the list gives the rows now on screen after scrolling stops; otherwise it
// gives the page after the loaded rows once the end is reached.
bool StorageFileView::RequestPage(bool visibleRows)
{
    if (model_->roomId_ == 0 && model_->feedGroupId_ == 0 && ui_.searchEdit_->text().trimmed().isEmpty())
        return false;
    PageRequest page;
    if (visibleRows)
        ui_.fileList_->GetVisibleRequest(StorageStyle::kPageLimit, page.offset, page.count);
    else
        ui_.fileList_->GetPageRequest(StorageStyle::kPageLimit, page.offset, page.count);
    if (page.count <= 0)
        return false;
    page.source = CurrentKind() == 1 ? model_->roomId_ : model_->feedGroupId_;
    page.type = fileTypeFilter_;
    page.sortColumn = sortColumn_;
    page.reverse = sortOrder_ == 2;
    page.own = myFilesOnly_;
    return CurrentKind() == 1 ? RequestRoomFiles(page) : RequestFeedGroupFiles(page);
}

// Both cursor helpers check IsStarted, so repeated requests start the cursor once, and a stop with
// nothing started does nothing.
void StorageFileView::StartListCursor()
{
    if (!listWaitCursor_.IsStarted())
        listWaitCursor_.Start();
}

void StorageFileView::StopListCursor()
{
    if (listWaitCursor_.IsStarted())
        listWaitCursor_.Stop();
}

// Search text means a team-wide search; otherwise the feed group is listed by id with replies set
// to 1. The count is capped at kPageLimit. OrderOf turns the column into the order string that
// ColumnOf reads back from the reply.
bool StorageFileView::RequestFeedGroupFiles(const PageRequest& page)
{
    StartListCursor();
    const QString text = ui_.searchEdit_->text().trimmed();
    bool issued = false;
    if (!text.isEmpty()) {
        get_feedgroup_files_search_Arg arg;
        arg.team = CurrentTeam();
        arg.query = text;
        FillPage(arg, std::min(page.count, StorageStyle::kPageLimit), quint64(page.offset), page.type,
                 OrderOf(page.sortColumn), page.reverse ? 1 : 0, page.own ? 1 : 0);
        issued = ApiCallTo(&listApi_, &Holvikapi::get_feedgroup_files_search, arg, this,
                           &StorageFileView::OnFeedGroupFilesSearch);
    } else {
        get_feedgroup_files_Arg arg;
        arg.feedgroup = page.source;
        FillPage(arg, std::min(page.count, StorageStyle::kPageLimit), quint64(page.offset), page.type,
                 OrderOf(page.sortColumn), page.reverse ? 1 : 0, page.own ? 1 : 0);
        arg.replies = 1;
        issued = ApiCallTo(&listApi_, &Holvikapi::get_feedgroup_files, arg, this, &StorageFileView::OnFeedGroupFiles);
    }
    // The cursor stops at once when no call was made; otherwise it is stopped when the reply
    // arrives.
    if (!issued)
        StopListCursor();
    return issued;
}

// Same as RequestFeedGroupFiles, but for rooms: a team-wide room search, or the room listed by id.
bool StorageFileView::RequestRoomFiles(const PageRequest& page)
{
    StartListCursor();
    const QString text = ui_.searchEdit_->text().trimmed();
    bool issued = false;
    if (!text.isEmpty()) {
        get_room_files_search_Arg arg;
        arg.team = CurrentTeam();
        arg.query = text;
        FillPage(arg, std::min(page.count, StorageStyle::kPageLimit), quint64(page.offset), page.type,
                 OrderOf(page.sortColumn), page.reverse ? 1 : 0, page.own ? 1 : 0);
        issued = ApiCallTo(&listApi_, &Holvikapi::get_room_files_search, arg, this,
                           &StorageFileView::OnRoomFilesSearch);
    } else {
        get_room_files_Arg arg;
        arg.room = page.source;
        FillPage(arg, std::min(page.count, StorageStyle::kPageLimit), quint64(page.offset), page.type,
                 OrderOf(page.sortColumn), page.reverse ? 1 : 0, page.own ? 1 : 0);
        issued = ApiCallTo(&listApi_, &Holvikapi::get_room_files, arg, this, &StorageFileView::OnRoomFiles);
    }
    if (!issued)
        StopListCursor();
    return issued;
}

// A listing reply is current only on the feed group tab, for the feed group still in the model,
// and with no search in effect.
void StorageFileView::OnFeedGroupFiles(const get_feedgroup_files_Ret& ret)
{
    const bool matches = CurrentKind() == 0 && ret.arg.feedgroup == model_->feedGroupId_
                         && ui_.fileList_->searchKeyword_.isEmpty();
    HandleFileListResult(ret.http_result, matches, ret.arg.reverse, ret.arg.order, qint64(ret.arg.offset), ret.cnt,
                         ret.files);
}

// A search reply is current only on the feed group tab, for the model's team, and with a query
// equal to the keyword that StartSearch stored.
void StorageFileView::OnFeedGroupFilesSearch(const get_feedgroup_files_search_Ret& ret)
{
    const bool matches = CurrentKind() == 0 && ret.arg.team == model_->teamId_
                         && ret.arg.query == ui_.fileList_->searchKeyword_;
    HandleFileListResult(ret.http_result, matches, ret.arg.reverse, ret.arg.order, qint64(ret.arg.offset), ret.cnt,
                         ret.files);
}

// A room listing reply, kept only on the chat tab, for the model's room, and with no search in
// effect.
void StorageFileView::OnRoomFiles(const get_room_files_Ret& ret)
{
    const bool matches = CurrentKind() == 1 && ret.arg.room == model_->roomId_
                         && ui_.fileList_->searchKeyword_.isEmpty();
    HandleFileListResult(ret.http_result, matches, ret.arg.reverse, ret.arg.order, qint64(ret.arg.offset), ret.cnt,
                         ret.files);
}

// A room search reply, matched on the chat tab by team and keyword.
void StorageFileView::OnRoomFilesSearch(const get_room_files_search_Ret& ret)
{
    const bool matches = CurrentKind() == 1 && ret.arg.team == model_->teamId_
                         && ret.arg.query == ui_.fileList_->searchKeyword_;
    HandleFileListResult(ret.http_result, matches, ret.arg.reverse, ret.arg.order, qint64(ret.arg.offset), ret.cnt,
                         ret.files);
}

// A reply also has to match the current sort. For example, a descending request sends reverse 1,
// so expectedOrder is 2; if the user has switched to ascending since then, sortOrder_ is 1 and the
// rows are dropped.
void StorageFileView::HandleFileListResult(int httpResult, bool matchesSource, int reverse, const QString& order,
                                           qint64 offset, int total, QVector<file_info> files)
{
    StopListCursor();
    const int expectedOrder = reverse == 1 ? 2 : 1;
    int appended = 0;
    const bool current = matchesSource && ColumnOf(order) == sortColumn_ && expectedOrder == sortOrder_;
    if (current && !files.isEmpty())
        appended = model_->AppendFiles(int(offset), files, total);
    // State 3 means rows are shown. State 4 means a current reply with a nonzero http_result left
    // the model empty. Every other case, including stale replies, gives state 2.
    if (model_->rowCount() > 0)
        ui_.fileList_->loadState_ = 3;
    else if (current && httpResult != 0)
        ui_.fileList_->loadState_ = 4;  // F5 asks again
    else
        ui_.fileList_->loadState_ = 2;
    ui_.fileList_->viewport()->update();
    // The scroll timer starts only when rows were added.
    if (appended > 0)
        ui_.fileList_->StartScrollTimer();
}

void StorageFileView::OnFileViewScrollEnd()
{
    LoadNextPage();
}

void StorageFileView::OnFileViewScrollTop()
{
}

// After scrolling stops, any visible rows that are not loaded are requested, and the visible range
// is passed to the model along with the viewport.
void StorageFileView::OnFileViewScrollStop()
{
    LoadVisibleRows();
    int first = 0;
    int count = 0;
    ui_.fileList_->GetVisibleRange(first, count);
    model_->SetVisibleRange(first, count, ui_.fileList_->viewport());
}

// ---- search

void StorageFileView::OnSearchButtonClicked()
{
    if (ui_.searchEdit_->text().trimmed().isEmpty())
        return;
    ResetFileList();
    StartSearch();
}

// The signal blockers stop itemSelectionChanged from reaching ShowSource, which would clear the
// search text and load the old source.
void StorageFileView::SetSourceSelectionSilently()
{
    for (QListWidget* list : {static_cast<QListWidget*>(ui_.feedGroupList_), static_cast<QListWidget*>(ui_.chatRoomList_)}) {
        const QSignalBlocker blocker(list);
        list->clearSelection();
        list->viewport()->update();
    }
}

// The team and the trimmed text must both be present, and a single character is refused with a
// message. The keyword and teamId_ are set before LoadFirstPage because the search callbacks
// compare replies against them.
void StorageFileView::StartSearch()
{
    SetSourceSelectionSilently();
    const quint64 team = CurrentTeam();
    const QString text = ui_.searchEdit_->text().trimmed();
    if (team == 0 || text.isEmpty()) {
        ui_.fileList_->searchKeyword_.clear();
        return;
    }
    if (text.size() == 1) {
        ui_.fileList_->searchKeyword_.clear();
        MsgBox::Information(this, tr("Noti"), tr("One character searches are not supported."), QMessageBox::Ok);
        return;
    }
    ui_.fileList_->searchKeyword_ = text;
    model_->teamId_ = team;
    LoadFirstPage();
    ui_.navigationBarWidget_->update();
}

// ---- filter, sort, view mode

void StorageFileView::ReloadAfterFilter()
{
    ClearFileList();
    LoadFirstPage();
}

void StorageFileView::OnFilterOnlyMyFiles()
{
    // The triggered action has already toggled its own check; flipping the flag and setting the
    // check keeps the two in step.
    myFilesOnly_ = !myFilesOnly_;
    myFilesOnlyAction_->setChecked(myFilesOnly_);
    if (UserConfig* config = UserConfig::GetInstance())
        config->SetFileViewFilterOwner(myFilesOnly_);
    ReloadAfterFilter();
}

void StorageFileView::OnFilterAllFiles()
{
    fileTypeFilter_.clear();
    if (UserConfig* config = UserConfig::GetInstance())
        config->SetFileViewFilterFileType(fileTypeFilter_);
    ReloadAfterFilter();
}

void StorageFileView::OnFilterOnlyMedia()
{
    fileTypeFilter_ = QStringLiteral("media");
    if (UserConfig* config = UserConfig::GetInstance())
        config->SetFileViewFilterFileType(fileTypeFilter_);
    ReloadAfterFilter();
}

void StorageFileView::OnFilterOnlyNormalFiles()
{
    fileTypeFilter_ = QStringLiteral("normal");
    if (UserConfig* config = UserConfig::GetInstance())
        config->SetFileViewFilterFileType(fileTypeFilter_);
    ReloadAfterFilter();
}

// The single path for every sort change, from the menu, a header click or the restore on first
// show. It checks the menu items (column 0 is name, anything else is date), saves both values,
// updates the header arrow and reloads.
void StorageFileView::StoreSort(int column, int order)
{
    sortColumn_ = column;
    sortOrder_ = order;
    (sortColumn_ == 0 ? sortByNameAction_ : sortByDateAction_)->setChecked(true);
    (sortOrder_ == 1 ? ascendingAction_ : descendingAction_)->setChecked(true);
    if (UserConfig* config = UserConfig::GetInstance()) {
        config->SetFileViewFilterOrderType(sortColumn_);
        config->SetFileViewAscentType(sortOrder_);
    }
    ClearFileList();
    ui_.fileListHeader_->SetSortOrder(sortColumn_, QSkinHeaderView::SkinSortOrder(sortOrder_));
    ui_.fileListHeader_->doItemsLayout();
    LoadFirstPage();
}

void StorageFileView::OnSortName()
{
    StoreSort(0, sortOrder_);
}

void StorageFileView::OnSortDate()
{
    StoreSort(2, sortOrder_);
}

void StorageFileView::OnAscendingOrder()
{
    StoreSort(sortColumn_, 1);
}

void StorageFileView::OnDescendingOrder()
{
    StoreSort(sortColumn_, 2);
}

// A new column starts in its own default order: name ascending (1), date descending (2). Clicking
// the current column uses the order the header gives. Any value other than 1 or 2 becomes 2.
void StorageFileView::OnHeaderSectionClicked(int logicalIndex, QSkinHeaderView::SkinSortOrder orderType)
{
    if (!ui_.fileListHeader_->sortOrders_.contains(logicalIndex))
        return;
    int order = int(orderType);
    if (logicalIndex != sortColumn_) {
        if (logicalIndex == 0)
            order = 1;
        else if (logicalIndex == 2)
            order = 2;
    }
    if (order != 1 && order != 2)
        order = 2;
    StoreSort(logicalIndex, order);
}

void StorageFileView::OnFilterBtnClicked()
{
    // Opens the menu below the button, with its left edge 150 scaled px left of the button's right
    // edge.
    const QRect rect = ui_.filterBtn_->rect();
    filterMenu_->popup(ui_.filterBtn_->mapToGlobal(QPoint(rect.right() - DpiUtil::Scale(150), rect.bottom())));
}

void StorageFileView::OnFilterMenuHide()
{
    ui_.filterBtn_->update();
}

// Switches the list to the other view mode and gives it focus.
void StorageFileView::OnClickViewModeBtn()
{
    ui_.fileList_->SetViewMode(ui_.fileList_->viewMode() == QListView::IconMode ? kListMode : kIconMode);
    ui_.fileList_->setFocus();
}

// Saves the mode and shows row 50 of the picture in list mode and row 25 in icon mode.
void StorageFileView::OnViewModeChanged()
{
    const bool list = ui_.fileList_->viewMode() != QListView::IconMode;
    if (UserConfig* config = UserConfig::GetInstance())
        config->SetFileViewListMode(list);
    SetSkinRow(ui_.viewModeBtn_, StorageStyle::FilterPicture(), list ? 50 : 25);
    ui_.viewModeBtn_->update();
}

// ---- selection, keys

void StorageFileView::OnFileSelectionChanged(const QItemSelection&, const QItemSelection&)
{
    const QModelIndexList rows = ui_.fileList_->selectionModel()->selectedRows(0);
    if (rows.isEmpty()) {
        ui_.cloudBtns_->hide();
    } else {
        ui_.cloudBtns_->show();
        const bool ok = !model_->HasDeletedFile(rows);
        const bool one = rows.size() == 1;
        for (QWidget* single : {static_cast<QWidget*>(ui_.linkBtn_)})
            single->setEnabled(one);
        gotoAction_->setEnabled(one);
        ui_.openBtn_->setEnabled(one && ok);
        openAction_->setEnabled(one && ok);
        for (QWidget* button : {ui_.saveBtn_, ui_.saveCloudBtn_})
            button->setEnabled(ok);
        downloadAction_->setEnabled(ok);
        if (saveToCloudAction_)
            saveToCloudAction_->setEnabled(ok);
        copyFeedNumberAction_->setVisible(one && CurrentKind() == 0);
    }
    ui_.infoWidget_->update();
}

// The first Escape clears a selection, and the next one closes the dialog.
void StorageFileView::OnEscapeKeyPressed()
{
    if (!ui_.fileList_->selectionModel()->selectedRows(0).isEmpty())
        ui_.fileList_->clearSelection();
    else
        close();
}

// The same reload as a filter change: same source and search, from the first page.
void StorageFileView::OnRefresh()
{
    ClearFileList();
    LoadFirstPage();
}

void StorageFileView::closeEvent(QCloseEvent* event)
{
    if (attachFileView_)
        attachFileView_->close();
    QDialog::closeEvent(event);
}

// ---- painting

// The size column: 100 (scaled) at the least, wider when the longest size text ("1023.00bytes")
// and the row's insets (5 on the left, 35 on the right) need more in the list's font.
int StorageFileView::SizeColumnWidth(const QFont& font)
{
    const int text = QFontMetrics(font).horizontalAdvance(QStringLiteral("1023.00bytes"));
    // The extra 2 px go on top of the insets. A 80 px size text gives 80 + 42 = 122, which beats
    // the 100 px minimum at scale 1.
    return qMax(DpiUtil::Scale(100), text + 5 + 35 + 2);
}

// Always two entries: the kind, then "Search Results" while a search is in effect, or else the
// name selected in the list now shown. That name may be empty.
QStringList StorageFileView::NavigationTexts() const
{
    const bool chat = CurrentKind() == 1;
    QStringList texts{chat ? tr("Chat") : tr("GroupFeed")};
    if (!ui_.fileList_->searchKeyword_.isEmpty())
        texts << tr("Search Results");
    else
        texts << (chat ? ui_.chatRoomList_->GetSelectedName() : ui_.feedGroupList_->GetSelectedName());
    return texts;
}

QString StorageFileView::InfoText() const
{
    // The count replaces "%0" in the translated text instead of going through arg.
    return tr("%0 item selected")
        .replace(QLatin1String("%0"), QString::number(ui_.fileList_->selectionModel()->selectedRows(0).size()));
}

// Gives a location only for search results with exactly one selected row. The file's room or feed
// group is looked up in the list of the current kind, and a name and a picture are both required.
bool StorageFileView::SelectionLocation(QString* name, QPixmap* picture) const
{
    if (ui_.fileList_->searchKeyword_.isEmpty())
        return false;
    const QModelIndexList rows = ui_.fileList_->selectionModel()->selectedRows(0);
    if (rows.size() != 1)
        return false;
    const file_info file = model_->GetFileInfo(rows.first());
    const bool found = CurrentKind() == 1 ? ui_.chatRoomList_->FindLocation(file.room, name, picture)
                                          : ui_.feedGroupList_->FindLocation(file.feedgroup, name, picture);
    return found && !name->isEmpty() && !picture->isNull();
}

// For the side buttons the paint event is consumed, so only the custom drawing shows. For the
// other widgets the background is drawn and false is returned, so their own painting still
// follows.
bool StorageFileView::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == ui_.cloudButton_ || watched == ui_.manageAttachFileButton_) {
        auto* button = static_cast<QPushButton*>(watched);
        if (type == QEvent::Enter)
            button->setCursor(Qt::PointingHandCursor);
        else if (type == QEvent::Leave)
            button->setCursor(Qt::ArrowCursor);
        else if (type == QEvent::Paint) {
            if (button == ui_.cloudButton_)
                PaintSideButton(button, cloudLinkPixmap_, 20);
            else
                PaintSideButton(button, attachPixmap_, 17);
            return true;
        }
        return false;
    }
    if (type != QEvent::Paint)
        return false;
    if (watched == ui_.titleWidget_)
        PaintTitle();
    else if (watched == ui_.comboWidget_)
        PaintBar(ui_.comboWidget_, false, false);
    else if (watched == ui_.tabWidget_)
        PaintBar(ui_.tabWidget_, true, true);
    else if (watched == ui_.fileViewWidget_)
        PaintBar(ui_.fileViewWidget_, true, false);
    else if (watched == ui_.cloudBtns_ || watched == ui_.filterBtns_) {
        auto* widget = static_cast<QWidget*>(watched);
        QPainter painter(widget);
        painter.fillRect(widget->rect(), KitStyle::White());
        painter.setPen(KitStyle::Grey242());
        painter.drawLine(widget->rect().topLeft(), widget->rect().bottomLeft());
    } else if (watched == ui_.navigationBarWidget_)
        PaintNavigationBar();
    else if (watched == ui_.infoWidget_)
        PaintInfoBar();
    return false;
}

// Fills the widget white and draws a bar line along its top edge, its bottom edge, or both.
void StorageFileView::PaintBar(QWidget* widget, bool top, bool bottom)
{
    QPainter painter(widget);
    const QRect r = widget->rect();
    painter.fillRect(r, KitStyle::White());
    painter.setPen(StorageStyle::BarLine());
    if (top)
        painter.drawLine(r.left(), r.top(), r.right(), r.top());
    if (bottom)
        painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
}

// The bar is drawn first and the window title goes over it, 20 px in from the left.
void StorageFileView::PaintTitle()
{
    PaintBar(ui_.titleWidget_, true, true);
    QPainter painter(ui_.titleWidget_);
    CommonUtil::DrawText(&painter, ui_.titleWidget_->rect().adjusted(20, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         windowTitle(), 10, true, StorageStyle::BarText());
}

// The caption is centred and the icon sits 5 px to its left, 2 px below centre. At scale 1 with
// side 20 and the text starting at x 60, the icon spans x 35 to 55.
void StorageFileView::PaintSideButton(QPushButton* button, const QPixmap& picture, int side)
{
    QPainter painter(button);
    const QRect r = button->rect();
    painter.fillRect(r, KitStyle::White());
    const QRect text = CommonUtil::DrawText(&painter, r, Qt::AlignCenter, button->text(), 9, false, KitStyle::Grey75(),
                                            false, true);
    const int s = DpiUtil::Scale(side);
    painter.drawPixmap(QRect(text.left() - 5 - s, r.center().y() - s / 2 + 2, s, s), picture);
    painter.setPen(StorageStyle::BarLine());
    painter.drawLine(r.left(), r.top(), r.right(), r.top());
}

// Whichever of the two button groups on the right is visible narrows the area for the texts.
// Painting stops after the kind when the second text is empty.
void StorageFileView::PaintNavigationBar()
{
    QPainter painter(ui_.navigationBarWidget_);
    QRect area = ui_.navigationBarWidget_->rect().adjusted(20, 0, -10, 0);
    if (ui_.cloudBtns_->isVisible())
        area.setRight(area.right() - ui_.cloudBtns_->width());
    if (ui_.filterBtns_->isVisible())
        area.setRight(area.right() - ui_.filterBtns_->width());
    const QStringList texts = NavigationTexts();
    const QRect kind = CommonUtil::DrawText(&painter, area, Qt::AlignLeft | Qt::AlignVCenter, texts.at(0), 11, false,
                                            StorageStyle::BarText(), true, true);
    if (texts.at(1).isEmpty())
        return;
    // A search uses a plain space and the normal bar text colour for "Search Results"; a listing
    // uses " > " and grey for the source name.
    const bool search = !ui_.fileList_->searchKeyword_.isEmpty();
    QRect rest = area;
    rest.setLeft(kind.right() + 1);
    const QRect separator = CommonUtil::DrawText(&painter, rest, Qt::AlignLeft | Qt::AlignVCenter,
                                                 search ? QStringLiteral(" ") : QStringLiteral(" > "), 11, false,
                                                 KitStyle::Grey165(), false, true);
    rest.setLeft(separator.right() + 1);
    CommonUtil::DrawText(&painter, rest, Qt::AlignLeft | Qt::AlignVCenter, texts.at(1), 11, false,
                         search ? StorageStyle::BarText() : KitStyle::Grey165(), true);
}

// Shows the selection count, or, when SelectionLocation finds one, a "Location : " label, the
// source picture in a circle and its name after a 10 scaled px gap.
void StorageFileView::PaintInfoBar()
{
    PaintBar(ui_.infoWidget_, true, false);
    QPainter painter(ui_.infoWidget_);
    const int margin = DpiUtil::Scale(10);
    QRect area = ui_.infoWidget_->rect().adjusted(margin, 0, -margin, 0);
    QString name;
    QPixmap picture;
    if (!SelectionLocation(&name, &picture)) {
        CommonUtil::DrawText(&painter, area, Qt::AlignLeft | Qt::AlignVCenter, InfoText(), 10, false,
                             StorageStyle::CountText(), true);
        return;
    }
    const QString label = tr("%0 : ").replace(QLatin1String("%0"), tr("Location"));
    const QRect drawn = CommonUtil::DrawText(&painter, area, Qt::AlignLeft | Qt::AlignVCenter, label, 10, false,
                                             StorageStyle::CountText(), true, true);
    const int side = DpiUtil::Scale(DpiUtil::Scale(25));
    const QRect circle(drawn.right() + 1, area.center().y() - side / 2, side, side);
    CommonUtil::DrawCircularPixmap(&painter, circle, picture);
    area.setLeft(circle.right() + 1 + DpiUtil::Scale(10));
    CommonUtil::DrawText(&painter, area, Qt::AlignLeft | Qt::AlignVCenter, name, 10, false, StorageStyle::CountText(), true);
}
