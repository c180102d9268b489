/*
 * Lets the user pick files from their own cloud or their stash in one team, page by page, and
 * emits the picked files through sig_cloudAttach before closing. The first show builds the view
 * menu and, for a non-zero team, switches to the cloud view; SwitchView, WithPath and the header
 * all call RequestFiles, whose answer goes through OnListFinished into AddFiles. The wait cursor
 * doubles as the in-flight mark, so only one list request runs at a time and any refused call
 * leaves view, path and sort as they were. path_ holds the breadcrumb from the root; PaintPathBar
 * stores each step's hit rect in it, and eventFilter uses those rects for hover and clicks.
 * Thumbnails are asked through the separate thumbApi_ for the rows shown when scrolling stops.
 */
#include "storage/MyCloudDlg.h"

#include "api/ApiCallTo.h"
#include "api/StorageRecords.h"
#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilStyle.h"
#include "app/CommonUtilWindow.h"
#include "app/DpiUtil.h"
#include "image/PixPool.h"
#include "org/OrgSession.h"
#include "org/TeamPool.h"
#include "storage/MyCloudTreeWidget.h"
#include "storage/StorageStyle.h"
#include "widgets/KitStyle.h"
#include "widgets/MsgBox.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QDateTime>
#include <QtCore/QMimeData>
#include <QtCore/QSet>
#include <QtCore/QTimer>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QAction>
#include <QtWidgets/QActionGroup>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSpacerItem>

// Shared by every dialog of this class, so F5 is throttled across instances;
// ResetRefreshGuardForTest sets it back to 0.
qint64 MyCloudDlg::lastRefreshMs = 0;

namespace {

// Example: with the last accepted refresh at 5000 ms, a press at 5600 ms gives 600 < 1000 and is
// dropped.
constexpr int kRefreshGuardMs = 1000;
// The MIME type that Qt item views put on dragged rows; IsCloudDrop checks for it.
const char kRowsMime[] = "application/x-qabstractitemmodeldatalist";

// The root step of a path: type 4 is what this file treats as a folder, and every other field
// keeps its default, so the root names no parent folder.
file_info Root(const QString& name)
{
    file_info root;
    root.type = 4;
    root.name = name;
    return root;
}

// Steps match on id, msg, feed, reply and note; the name is not compared, so two steps with the
// same ids but different names still match.
bool SameStep(const file_info& a, const file_info& b)
{
    return a.id == b.id && a.msg == b.msg && a.feed == b.feed && a.reply == b.reply && a.note == b.note;
}

// Sent as the owner of every list request; 0 when the session has no provider.
quint64 MyUser()
{
    const OrgSessionProvider* provider = OrgSession::GetInstance()->GetProvider();
    return provider ? provider->GetMyUserIndex() : 0;
}

}  // namespace

// Builds the form and sets the tree up for dragging rows out only, with multi-row selection. No
// list is requested here; the first one waits for the first show.
MyCloudDlg::MyCloudDlg(QWidget* owner, quint64 team, QWidget* parent)
    : QDialog(parent)
    , team_(team)
    , owner_(owner)
{
    setObjectName(QStringLiteral("MyCloudDlg"));
    BuildForm();
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(QStringLiteral("%1 - %2").arg(TeamPool::GetTeamName(team_), tr("attach from cloud")));

    cloudTreeWidget_->setDragEnabled(true);
    cloudTreeWidget_->setDragDropMode(QAbstractItemView::DragOnly);
    cloudTreeWidget_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    cloudTreeWidget_->setSelectionBehavior(QAbstractItemView::SelectRows);

    // Only sections 0 and 1 get sort entries, and OnHeaderSectionClicked ignores every other
    // section. The header starts with the arrow on date, descending.
    header_ = new QSkinHeaderView(Qt::Horizontal, cloudTreeWidget_);
    header_->sectionHeight_ = DpiUtil::Scale(35);
    header_->backgroundColor_ = KitStyle::White();
    header_->textBold_ = true;
    header_->textPointSize_ = 10;
    header_->textColor_ = StorageStyle::HeaderText();
    header_->setSectionsClickable(true);
    header_->sortOrders_.insert(0, QSkinHeaderView::SortNone);
    header_->sortOrders_.insert(1, QSkinHeaderView::SortNone);
    header_->SetSortOrder(1, QSkinHeaderView::SortDescending);
    connect(header_, &QSkinHeaderView::sig_headerClicked, this, &MyCloudDlg::OnHeaderSectionClicked);
    cloudTreeWidget_->setHeader(header_);
    cloudTreeWidget_->setColumnCount(3);
    cloudTreeWidget_->setHeaderLabels({tr("name"), tr("date"), tr("size")});
    header_->setStretchLastSection(false);
    // The name column takes the width that is left; date and size stay fixed at the scaled 180 and
    // 100.
    header_->setSectionResizeMode(0, QHeaderView::Stretch);
    header_->setSectionResizeMode(1, QHeaderView::Fixed);
    header_->setSectionResizeMode(2, QHeaderView::Fixed);
    header_->resizeSection(1, DpiUtil::Scale(180));
    header_->resizeSection(2, DpiUtil::Scale(100));

    connect(cloudTreeWidget_, &QTreeWidget::itemDoubleClicked, this, &MyCloudDlg::OnTreeItemDoubleClicked);
    connect(cloudTreeWidget_, &QTreeWidget::itemSelectionChanged, this, &MyCloudDlg::OnTreeItemSelectionChanged);
    connect(cloudTreeWidget_, &MyCloudTreeWidget::sig_scrollStop, this, &MyCloudDlg::OnTreeScrollStop);
    connect(cloudTreeWidget_, &MyCloudTreeWidget::sig_scrollEnd, this, &MyCloudDlg::OnTreeScrollEnd);
    connect(cloudTreeWidget_, &MyCloudTreeWidget::sig_backSpaceKey, this, &MyCloudDlg::OnTreeBackSpaceKey);

    navigateButton_->SetSkinPixmap(CommonUtil::LoadScaledPixmap(QLatin1String(StorageStyle::DirectoryPicture())),
                                   false);
    connect(navigateButton_, &QSkinButton::clicked, this, &MyCloudDlg::OnNavigateButton);
    KitStyle::ApplySkin(attachButton_, KitStyle::WithPointSize(KitStyle::RoundBlueSmall(), 9));
    attachButton_->SetFontBold(true);
    connect(attachButton_, &QSkinButton::clicked, this, &MyCloudDlg::OnAttachButtonClicked);
    KitStyle::ApplySkin(cancelButton_, KitStyle::WithPointSize(KitStyle::RoundWhiteSmall(), 9));
    cancelButton_->SetFontBold(true);
    connect(cancelButton_, &QSkinButton::clicked, this, &MyCloudDlg::OnCancelButtonClicked);

    // Mouse tracking gives the path bar MouseMove events without a pressed button, which it needs
    // for the hover underline and the hand cursor. Both bars are painted by eventFilter.
    topWidget_->setMouseTracking(true);
    topWidget_->installEventFilter(this);
    bottomWidget_->installEventFilter(this);

    // F5 is a window action, so it works wherever focus is inside the dialog; OnRefresh throttles
    // it.
    auto* refresh = new QAction(this);
    refresh->setShortcut(Qt::Key_F5);
    addAction(refresh);
    connect(refresh, &QAction::triggered, this, &MyCloudDlg::OnRefresh);

    DpiUtil::ScaleWidgetTree(this);
}

// Lays out the path bar, the tree and the selection bar. The attach button starts disabled until
// OnTreeItemSelectionChanged sees a selection.
void MyCloudDlg::BuildForm()
{
    resize(700, 520);
    setMinimumSize(700, 400);
    auto* verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    topWidget_ = new QWidget(this);
    topWidget_->setObjectName(QStringLiteral("topWidget_"));
    topWidget_->setMinimumHeight(50);
    auto* top = new QHBoxLayout(topWidget_);
    top->setObjectName(QStringLiteral("horizontalLayout_2"));
    top->setSpacing(10);
    top->setContentsMargins(10, 10, 10, 10);
    navigateButton_ = new QSkinButton(topWidget_);
    navigateButton_->setObjectName(QStringLiteral("navigateButton_"));
    navigateButton_->setFixedSize(40, 30);
    top->addWidget(navigateButton_);
    top->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout->addWidget(topWidget_);

    cloudTreeWidget_ = new MyCloudTreeWidget(this);
    cloudTreeWidget_->setObjectName(QStringLiteral("cloudTreeWidget_"));
    cloudTreeWidget_->setFrameShape(QFrame::NoFrame);
    verticalLayout->addWidget(cloudTreeWidget_);

    bottomWidget_ = new QWidget(this);
    bottomWidget_->setObjectName(QStringLiteral("bottomWidget_"));
    bottomWidget_->setMinimumHeight(60);
    auto* bottom = new QHBoxLayout(bottomWidget_);
    bottom->setObjectName(QStringLiteral("horizontalLayout"));
    bottom->setSpacing(10);
    // Keeps the layout's default left, top and bottom margins and sets only the right one to 20.
    const QMargins margins = bottom->contentsMargins();
    bottom->setContentsMargins(margins.left(), margins.top(), 20, margins.bottom());
    bottom->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    attachButton_ = new QSkinButton(bottomWidget_);
    attachButton_->setObjectName(QStringLiteral("attachButton_"));
    cancelButton_ = new QSkinButton(bottomWidget_);
    cancelButton_->setObjectName(QStringLiteral("cancelButton_"));
    for (QSkinButton* button : {attachButton_, cancelButton_}) {
        button->setFixedSize(80, 30);
        // With auto-default and default off, Enter in the dialog presses neither attach nor
        // cancel.
        button->setAutoDefault(false);
        button->setDefault(false);
        bottom->addWidget(button);
    }
    attachButton_->setText(tr("attach"));
    attachButton_->setEnabled(false);
    cancelButton_->setText(tr("cancel"));
    verticalLayout->addWidget(bottomWidget_);
    // The constructor overwrites this title with the team name as soon as BuildForm returns.
    setWindowTitle(QStringLiteral("MyCloudDlg"));
}

MyCloudDlg::~MyCloudDlg()
{
    // Only a started guard gives its cursor back: another window's wait cursor stays.
    if (waitCursor_.IsStarted())
        waitCursor_.Stop();
    api_.Clear();
    thumbApi_.Clear();
}

void MyCloudDlg::ResetRefreshGuardForTest()
{
    lastRefreshMs = 0;
}

QTreeView* MyCloudDlg::GetFileTree() const
{
    return cloudTreeWidget_;
}

// Folders (type 4) only set folder to true and are never added; the flag is never reset to false,
// so the caller must set it first. Entries already in files are kept.
void MyCloudDlg::GetSelectedFiles(QVector<file_info>& files, bool& folder)
{
    for (QTreeWidgetItem* item : cloudTreeWidget_->selectedItems()) {
        const file_info file = cloudTreeWidget_->FileOf(item);
        if (file.type == 4)
            folder = true;
        else
            files.append(file);
    }
}

QVector<file_info> MyCloudDlg::GetSelectedFiles(bool& folder)
{
    QVector<file_info> files;
    GetSelectedFiles(files, folder);
    return files;
}

void MyCloudDlg::SetSingleSelection(bool single)
{
    cloudTreeWidget_->setSelectionMode(single ? QAbstractItemView::SingleSelection
                                              : QAbstractItemView::ExtendedSelection);
}

// A drop counts as coming from this dialog only when its source is this tree and its data carries
// item-view rows. A null source or null data gives false.
bool MyCloudDlg::IsCloudDrop(const QObject* source, const QMimeData* data) const
{
    return source && source == cloudTreeWidget_ && data && data->hasFormat(QLatin1String(kRowsMime));
}

// The menu is built only once, on the first show. With team 0 no list is requested, and the tree
// stays empty until a view is picked from the menu.
void MyCloudDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!firstShow_)
        return;
    firstShow_ = false;
    CommonUtil::MoveIntoScreen(this);
    viewMenu_ = new QMenu(this);
    auto* group = new QActionGroup(this);
    group->setExclusive(true);
    myCloudAction_ = viewMenu_->addAction(tr("my cloud"));
    stashAction_ = viewMenu_->addAction(tr("stash"));
    for (QAction* action : {myCloudAction_, stashAction_}) {
        action->setCheckable(true);
        group->addAction(action);
    }
    myCloudAction_->setChecked(true);
    connect(myCloudAction_, &QAction::triggered, this, &MyCloudDlg::OnMyCloudView);
    connect(stashAction_, &QAction::triggered, this, &MyCloudDlg::OnStashView);
    CommonUtil::SetMenuStyle(viewMenu_);
    if (team_ != 0)
        OnMyCloudView();
}

// view_ and path_ must be set before RequestFiles, because it reads both. When the request is not
// sent (one is in flight, or sending fails), the old view and path come back and the returned
// value is false.
bool MyCloudDlg::SwitchView(int view)
{
    const int previous = view_;
    const QVector<cloud_path_info> previousPath = path_;
    view_ = view;
    path_.clear();
    path_.append({Root(view == 0 ? tr("my cloud") : tr("stash")), QRect()});
    if (RequestFiles(sortColumn_, sortOrder_, true))
        return true;
    view_ = previous;
    path_ = previousPath;
    // The menu keeps showing the view that is shown.
    if (myCloudAction_ && stashAction_)
        (view_ == 0 ? myCloudAction_ : stashAction_)->setChecked(true);
    return false;
}

void MyCloudDlg::OnMyCloudView()
{
    SwitchView(0);
}

void MyCloudDlg::OnStashView()
{
    SwitchView(1);
}

// Nothing is sent without a path or while a request is in flight. Columns map to "name" and
// "created"; any other column sends an empty order. The offset skips what is shown plus the
// duplicates skipped so far: with 100 rows and 3 skipped, it is 103. The stash request names no
// parent folder.
bool MyCloudDlg::RequestFiles(int sortColumn, QSkinHeaderView::SkinSortOrder sortOrder, bool reload)
{
    if (path_.isEmpty() || waitCursor_.IsStarted())
        return false;
    const file_info folder = path_.last().info;
    waitCursor_.Start();
    // state_ 1 holds while the reload answer is on its way; AddFiles then sets it to 2 for an
    // empty page, 0 otherwise.
    if (reload) {
        skipped_ = 0;
        cloudTreeWidget_->state_ = 1;
        cloudTreeWidget_->viewport()->update();
    }
    const QString order = sortColumn == 0 ? QStringLiteral("name")
                          : sortColumn == 1 ? QStringLiteral("created") : QString();
    const int offset = reload ? 0 : cloudTreeWidget_->topLevelItemCount() + skipped_;
    const int reverse = sortOrder == QSkinHeaderView::SortDescending ? 1 : 0;
    bool sent = false;
    if (view_ == 0) {
        get_storage_files_Arg arg;
        arg.team = team_;
        arg.limit = StorageStyle::kPageLimit;
        arg.offset = offset;
        arg.parent = folder.id;
        arg.order = order;
        arg.reverse = reverse;
        arg.owner = MyUser();
        arg.reload = reload;
        sent = ApiCallTo(&api_, &Holvikapi::get_storage_files, arg, this, &MyCloudDlg::OnStorageFilesFinished);
    } else {
        get_storage_stash_Arg arg;
        arg.team = team_;
        arg.limit = StorageStyle::kPageLimit;
        arg.offset = offset;
        arg.order = order;
        arg.reverse = reverse;
        arg.owner = MyUser();
        arg.reload = reload;
        sent = ApiCallTo(&api_, &Holvikapi::get_storage_stash, arg, this, &MyCloudDlg::OnStorageStashFinished);
    }
    // Stopping the cursor on a failed send frees the next request. reload_ is only written once a
    // request has gone out, so it always describes the pending answer.
    if (!sent) {
        waitCursor_.Stop();
        return false;
    }
    reload_ = reload;
    topWidget_->update();
    return true;
}

// Both kinds of answer share one handler and pass the limit echoed back in ret.arg.
void MyCloudDlg::OnStorageFilesFinished(const get_storage_files_Ret& ret)
{
    OnListFinished(ret, ret.arg.limit, ret.files);
}

void MyCloudDlg::OnStorageStashFinished(const get_storage_stash_Ret& ret)
{
    OnListFinished(ret, ret.arg.limit, ret.files);
}

// The cursor is stopped first, whatever the result, so RequestFiles is free again. Result 6 ends
// silently and leaves the list as it is. Any other error posts its box with a zero timer, so the
// box opens after this callback has returned.
void MyCloudDlg::OnListFinished(const common_Ret& ret, int requested, const QVector<file_info>& files)
{
    if (waitCursor_.IsStarted())
        waitCursor_.Stop();
    if (ret.http_result == 6)
        return;
    if (ret.http_result != 0) {
        QTimer::singleShot(0, this, [this] {
            MsgBox::Information(this, tr("error"), tr("unknown error."), QMessageBox::Ok);
        });
        return;
    }
    AddFiles(requested, files, reload_);
}

// Files already in the tree are skipped, and skipped_ grows so the next offset moves past them. If
// a whole page is duplicates, the next page is asked for at once, and atEnd_ is left unchanged.
// Otherwise a short page marks the end: 100 requested and 40 received gives atEnd_ true, while 100
// received keeps paging.
void MyCloudDlg::AddFiles(int requested, const QVector<file_info>& files, bool reload)
{
    if (reload) {
        cloudTreeWidget_->scrollToTop();
        cloudTreeWidget_->Clear();
        cloudTreeWidget_->state_ = files.isEmpty() ? 2 : 0;
        cloudTreeWidget_->viewport()->update();
    }
    int duplicates = 0;
    for (const file_info& file : files) {
        if (cloudTreeWidget_->Contains(file))
            ++duplicates;
        else
            cloudTreeWidget_->AddFile(file);
    }
    if (duplicates > 0) {
        skipped_ += duplicates;
        if (duplicates == files.size()) {
            RequestFiles(sortColumn_, sortOrder_, false);
            return;
        }
    }
    atEnd_ = requested > files.size();
    cloudTreeWidget_->StartScrollTimer();
    bottomWidget_->update();
}

// RequestFiles refuses while a page is in flight, so repeated scroll-end signals do not stack
// requests.
void MyCloudDlg::OnTreeScrollEnd()
{
    if (!atEnd_)
        RequestFiles(sortColumn_, sortOrder_, false);
}

// Only name (0) and date (1) sort. Switching columns starts name ascending and date descending; a
// click on the same column uses the order the header gives. The stored sort and the arrow change
// only once the request is sent, so a refused click keeps the old arrow.
void MyCloudDlg::OnHeaderSectionClicked(int logicalIndex, QSkinHeaderView::SkinSortOrder orderType)
{
    if (logicalIndex != 0 && logicalIndex != 1)
        return;
    QSkinHeaderView::SkinSortOrder order = orderType;
    if (logicalIndex != sortColumn_)
        order = logicalIndex == 0 ? QSkinHeaderView::SortAscending : QSkinHeaderView::SortDescending;
    if (!RequestFiles(logicalIndex, order, true))
        return;
    sortColumn_ = logicalIndex;
    sortOrder_ = order;
    header_->SetSortOrder(sortColumn_, sortOrder_);
    header_->viewport()->update();
}

// The trial path must be set first, because RequestFiles lists the last step of path_. It is put
// back when the request is not sent.
bool MyCloudDlg::WithPath(const QVector<cloud_path_info>& path)
{
    const QVector<cloud_path_info> previous = path_;
    path_ = path;
    if (RequestFiles(sortColumn_, sortOrder_, true))
        return true;
    path_ = previous;
    return false;
}

bool MyCloudDlg::OpenFolder(const file_info& folder)
{
    // The stash request names no folder: its folders are listed but not opened.
    if (folder.type != 4 || view_ != 0)
        return false;
    // The folder becomes the new last step; its hit rect stays empty until the next paint.
    QVector<cloud_path_info> path = path_;
    path.append({folder, QRect()});
    return WithPath(path);
}

// The root is never removed: a path of one step gives false and sends nothing.
bool MyCloudDlg::GoUp()
{
    if (path_.size() <= 1)
        return false;
    QVector<cloud_path_info> path = path_;
    path.removeLast();
    return WithPath(path);
}

// Keeps every step up to and including the first one matching step and drops the deeper ones.
// Example: root > A > B, clicking A gives root > A. Clicking the last step reloads the same
// folder, and no match sends nothing.
bool MyCloudDlg::NavigateTo(const file_info& step)
{
    QVector<cloud_path_info> path;
    for (const cloud_path_info& entry : path_) {
        if (SameStep(entry.info, step)) {
            path.append({entry.info, QRect()});
            return WithPath(path);
        }
        path.append(entry);
    }
    return false;
}

void MyCloudDlg::OnTreeBackSpaceKey()
{
    if (path_.size() > 1)
        GoUp();
}

// Types 1 to 3 attach the whole current selection, which includes the double-clicked row. Type 4
// opens the folder, and any other type does nothing.
void MyCloudDlg::OnTreeItemDoubleClicked(QTreeWidgetItem* item, int)
{
    if (!item)
        return;
    const file_info file = cloudTreeWidget_->FileOf(item);
    if (file.type >= 1 && file.type <= 3)
        OnAttachButtonClicked();
    else if (file.type == 4)
        OpenFolder(file);
}

// The text turns to "open" when any selected item is a folder, because OnAttachButtonClicked then
// opens that folder instead of attaching.
void MyCloudDlg::OnTreeItemSelectionChanged()
{
    const QList<QTreeWidgetItem*> selected = cloudTreeWidget_->selectedItems();
    attachButton_->setEnabled(!selected.isEmpty());
    bool folder = false;
    for (QTreeWidgetItem* item : selected)
        folder = folder || cloudTreeWidget_->FileOf(item).type == 4;
    attachButton_->setText(folder ? tr("open") : tr("attach"));
    bottomWidget_->update();
}

// The first folder met in selection order wins: it is opened and nothing is attached or closed.
// Otherwise every selected file is emitted and the dialog closes.
void MyCloudDlg::OnAttachButtonClicked()
{
    QVector<file_info> files;
    for (QTreeWidgetItem* item : cloudTreeWidget_->selectedItems()) {
        const file_info file = cloudTreeWidget_->FileOf(item);
        if (file.type == 4) {
            OpenFolder(file);
            return;
        }
        files.append(file);
    }
    emit sig_cloudAttach(files);
    close();
}

void MyCloudDlg::OnCancelButtonClicked()
{
    close();
}

// Walks from the first visible row to the row at the viewport bottom, or to the last row when
// nothing is there. Only types 2 and 3 whose owner is not kAllOnesId are asked for. Each URL is
// asked once per pass and skipped when PixPool already has it; spare1 carries the URL so the
// callback knows the cache key.
void MyCloudDlg::OnTreeScrollStop(QModelIndex first, QModelIndex)
{
    const int count = cloudTreeWidget_->topLevelItemCount();
    if (!first.isValid() || count == 0)
        return;
    const QModelIndex lastIndex =
        cloudTreeWidget_->indexAt(QPoint(1, cloudTreeWidget_->viewport()->rect().bottom() - 1));
    const int last = lastIndex.isValid() ? lastIndex.row() : count - 1;
    QSet<QString> asked;
    for (int row = first.row(); row <= last && row < count; ++row) {
        const file_info file = cloudTreeWidget_->FileOf(cloudTreeWidget_->topLevelItem(row));
        if ((file.type != 2 && file.type != 3) || file.owner == kAllOnesId)
            continue;
        const QString url =
            PixPool::MakeThumbUrl(file.thumbnail.host, file.thumbnail.path, StorageStyle::kChooserThumbSize);
        if (url.isEmpty() || asked.contains(url) || PixPool::HasThumb(url))
            continue;
        asked.insert(url);
        get_thumb_file_Arg arg;
        arg.request_url = url;
        arg.info.spare1 = url;
        thumbApi_.get_thumb_file(arg, this, &MyCloudDlg::_get_thumb_file_finished_callback);
    }
}

// context is cast back to the dialog. Failed answers and answers without a URL are ignored. The
// data is decoded and cached under the URL, and the viewport is repainted so rows pick the
// thumbnail up; the repaint happens even when decoding fails.
void MyCloudDlg::_get_thumb_file_finished_callback(void* context, common_Ret* result)
{
    auto* dialog = static_cast<MyCloudDlg*>(context);
    auto* ret = static_cast<get_thumb_file_Ret*>(result);
    if (ret->http_result != 0 || ret->arg.info.spare1.isEmpty())
        return;
    QPixmap pixmap;
    if (pixmap.loadFromData(ret->data))
        PixPool::StorePixmap(ret->arg.info.spare1, pixmap, true, false);
    dialog->cloudTreeWidget_->viewport()->update();
}

// Reloads the current folder with the current sort; the guard is shared with every other dialog of
// this class.
void MyCloudDlg::OnRefresh()
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now - lastRefreshMs < kRefreshGuardMs)
        return;
    lastRefreshMs = now;
    RequestFiles(sortColumn_, sortOrder_, true);
}

// Example: a 40 px wide button has rect 0 to 39, so x = 39 / 4 + 7 = 16 scaled px, and the menu
// opens 5 scaled px below the button.
void MyCloudDlg::OnNavigateButton()
{
    if (!viewMenu_)
        return;
    const QRect r = navigateButton_->rect();
    viewMenu_->popup(
        navigateButton_->mapToGlobal(QPoint((r.left() + r.right()) / 4 + DpiUtil::Scale(7), r.bottom() + DpiUtil::Scale(5))));
}

// The count replaces the literal "%0": three rows give "3 item selected".
QString MyCloudDlg::SelectionText() const
{
    return tr("%0 item selected").replace(QLatin1String("%0"), QString::number(cloudTreeWidget_->selectedItems().size()));
}

// Paint events of both bars are fully handled here and return true. On the path bar, hover and
// clicks use the step rects saved by the last paint. A click counts only when the left button is
// pressed and released at the same point; every other event goes on to QDialog's filter.
bool MyCloudDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == bottomWidget_ && event->type() == QEvent::Paint) {
        PaintSelectionBar();
        return true;
    }
    if (watched != topWidget_)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Paint:
        PaintPathBar();
        return true;
    case QEvent::MouseMove: {
        const QPoint pos = static_cast<QMouseEvent*>(event)->pos();
        bool over = false;
        for (const cloud_path_info& step : path_)
            over = over || step.rect.contains(pos);
        setCursor(over ? Qt::PointingHandCursor : Qt::ArrowCursor);
        topWidget_->update();
        break;
    }
    case QEvent::Leave:
        setCursor(Qt::ArrowCursor);
        topWidget_->update();
        break;
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            pressPos_ = static_cast<QMouseEvent*>(event)->pos();
        break;
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || mouse->pos() != pressPos_)
            break;
        for (const cloud_path_info& step : path_) {
            if (step.rect.contains(mouse->pos())) {
                // The step is copied before NavigateTo, because NavigateTo replaces path_ while
                // this loop is still walking it; the break leaves the loop at once.
                const file_info target = step.info;
                setCursor(Qt::ArrowCursor);
                NavigateTo(target);
                break;
            }
        }
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

// Steps are drawn left to right, starting 20 px right of the navigate button, with " > " between
// them, and the width is clamped at 0 once text reaches the right edge. Each step's hit rect, 2 px
// wider on each side and 1 px shorter, is written back into path_. Steps added since the last
// paint carry an empty QRect, which contains no point.
void MyCloudDlg::PaintPathBar()
{
    QPainter painter(topWidget_);
    const QRect r = topWidget_->rect();
    painter.fillRect(r, KitStyle::White());
    const QPoint mouse = topWidget_->mapFromGlobal(QCursor::pos());
    int x = r.left() + navigateButton_->width() + 20;
    const int right = r.right() - 10;
    for (int i = 0; i < path_.size(); ++i) {
        if (i > 0) {
            const QRect separator = CommonUtil::DrawText(&painter, QRect(x, r.top(), right - x, r.height()),
                                                         Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral(" > "), 10,
                                                         false, StorageStyle::HeaderText(), false, true);
            x = separator.right() + 1;
        }
        // Folder names are plain text.
        const QRect drawn = CommonUtil::DrawText(&painter, QRect(x, r.top(), std::max(0, right - x), r.height()),
                                                 Qt::AlignLeft | Qt::AlignVCenter, path_.at(i).info.name, 10, false,
                                                 KitStyle::Black(), true, true);
        path_[i].rect = drawn.adjusted(-2, 0, 2, -1);
        if (path_.at(i).rect.contains(mouse)) {
            painter.setPen(KitStyle::Black());
            painter.drawLine(path_.at(i).rect.bottomLeft(), path_.at(i).rect.bottomRight());
        }
        x = drawn.right() + 1;
    }
    painter.setPen(StorageStyle::BarLine());
    painter.drawLine(r.left(), r.top(), r.right(), r.top());
    painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
}

// Shows the selected count 20 px from the left, above a top border line.
void MyCloudDlg::PaintSelectionBar()
{
    QPainter painter(bottomWidget_);
    const QRect r = bottomWidget_->rect();
    painter.fillRect(r, KitStyle::White());
    CommonUtil::DrawText(&painter, r.adjusted(20, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, SelectionText(), 10,
                         false, StorageStyle::BarText(), false);
    painter.setPen(StorageStyle::BarLine());
    painter.drawLine(r.left(), r.top(), r.right(), r.top());
}
