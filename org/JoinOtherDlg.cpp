/*
 * Builds the chooser's three panes in a grid and ties the department tree's check notices to the
 * chosen list. Each notice is turned into person rows by UserRowsOf, then AddUserRow or
 * RemoveUserRow update the list; entries_ maps a user index to its one list entry, and each
 * entry's treeItems records every tree row standing for that person, so one uncheck or close click
 * can uncheck all of them. The tree and favourites load only on the first show, and each change
 * ends with UpdateTitle. Search typing and navigation are forwarded to ColleagueSearchLine.
 */
#include "org/JoinOtherDlg.h"

#include "api/Holvikapi.h"
#include "api/TeamRecords.h"
#include "app/CommonUtilStyle.h"
#include "app/DpiUtil.h"
#include "org/ChooserForm.h"
#include "org/ColleagueHitList.h"
#include "org/ColleagueSearchLine.h"
#include "org/DepartmentItemInfo.h"
#include "org/DepartmentTree.h"
#include "org/DepartmentTreeItem.h"
#include "org/JoinList.h"
#include "org/JoinListItem.h"
#include "org/OrgSession.h"
#include "org/TeamPool.h"
#include "widgets/KitStyle.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>

#include <algorithm>

namespace {

const DepartmentItemInfo& InfoOf(const QTreeWidgetItem* item)
{
    // Precondition: every item passed here is a DepartmentTreeItem, since the cast is static.
    return static_cast<const DepartmentTreeItem*>(item)->info_;
}

}  // namespace

JoinOtherDlg::JoinOtherDlg(quint64 team, QWidget* parent)
    : QDialog(parent),
      teamId_(team),
      api_(new Holvikapi)
{
    // The widgets must exist before anything below configures or connects them.
    BuildForm();
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    CommonUtil::SetWidgetFont(searchEdit_, 9, false, true);
    CommonUtil::SetLineEditStyle(searchEdit_, KitStyle::InputFillRgb(), 10, 5, 10, 5);
    connect(searchEdit_, &QLineEdit::returnPressed, this, &JoinOtherDlg::OnSearchEditReturnPressed);
    // The search line works on the edit and the tree and is handed api_, which the dialog owns
    // through a unique_ptr.
    searchLine_ = new ColleagueSearchLine(searchEdit_, depTree_, this, api_.get());
    connect(searchEdit_, &QLineEdit::textChanged, this, &JoinOtherDlg::OnTextChanged);
    connect(searchLine_, &ColleagueSearchLine::sig_HitChosen, this, &JoinOtherDlg::SelectSearchHit);

    joinList_->setMouseTracking(true);
    joinList_->setDragEnabled(false);
    connect(joinList_, &JoinList::sig_XRectClicked, this, &JoinOtherDlg::OnJoinItemRemoveClicked);
    // eventFilter draws this base widget's border lines.
    joinListBaseWidget_->installEventFilter(this);

    depTree_->setHeaderHidden(true);
    depTree_->SetMode(1);
    connect(depTree_, &DepartmentTree::sig_ItemChecked, this, &JoinOtherDlg::OnDepartmentTreeItemChecked);
    connect(depTree_, &DepartmentTree::sig_ItemUnchecked, this, &JoinOtherDlg::OnDepartmentTreeItemUnchecked);
    departmentTreeBaseWidget_->installEventFilter(this);

    ChooserForm::SkinOkCancel(okButton_, cancelButton_);
    connect(okButton_, &QAbstractButton::clicked, this, &JoinOtherDlg::OnOkButtonClicked);
    connect(cancelButton_, &QAbstractButton::clicked, this, &JoinOtherDlg::OnCancelButtonClicked);
    // A receiver of sig_JoinUsers ends the dialog by emitting sig_Done, which reaches done()
    // through OnDone.
    connect(this, &JoinOtherDlg::sig_Done, this, &JoinOtherDlg::OnDone);
    ChooserForm::AddFindShortcut(this, searchEdit_);
    DpiUtil::ScaleWidgetTree(this);
}

JoinOtherDlg::~JoinOtherDlg() = default;

void JoinOtherDlg::BuildForm()
{
    setObjectName(QStringLiteral("JoinOtherDlg"));
    resize(630, 420);
    setMinimumSize(560, 400);
    setStyleSheet(QStringLiteral("QDialog#JoinOtherDlg{ background-color: %1; }").arg(KitStyle::Sheet(KitStyle::White())));
    setSizeGripEnabled(true);
    // Grid: search at row 0 column 0, the tree below it in row 1, the chosen list in column 1
    // across both rows, and the buttons across both columns in row 2.
    auto* gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(0, 1, 0, 0);

    searchWidget_ = new QWidget(this);
    searchWidget_->setObjectName(QStringLiteral("searchWidget_"));
    searchWidget_->setStyleSheet(QStringLiteral("QWidget#searchWidget_{ background-color: %1; }").arg(KitStyle::Sheet(KitStyle::White())));
    auto* searchLayout = new QHBoxLayout(searchWidget_);
    searchLayout->setSpacing(6);
    searchLayout->setContentsMargins(10, 10, 10, 10);
    searchEdit_ = new QLineEdit(searchWidget_);
    searchEdit_->setObjectName(QStringLiteral("searchEdit_"));
    searchEdit_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    searchEdit_->setMinimumSize(260, 30);
    searchEdit_->setFrame(false);
    searchLayout->addWidget(searchEdit_);
    gridLayout->addWidget(searchWidget_, 0, 0);

    joinListBaseWidget_ = new QWidget(this);
    joinListBaseWidget_->setObjectName(QStringLiteral("joinListBaseWidget_"));
    auto* listLayout = new QVBoxLayout(joinListBaseWidget_);
    listLayout->setSpacing(0);
    // The 1-pixel left and bottom margins leave room for the lines eventFilter draws on this base
    // widget.
    listLayout->setContentsMargins(1, 0, 0, 1);
    joinList_ = new JoinList(joinListBaseWidget_);
    joinList_->setObjectName(QStringLiteral("joinList_"));
    joinList_->setFrameShape(QFrame::NoFrame);
    joinList_->setFrameShadow(QFrame::Plain);
    joinList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    joinList_->setViewMode(QListView::ListMode);
    listLayout->addWidget(joinList_);
    gridLayout->addWidget(joinListBaseWidget_, 0, 1, 2, 1);

    departmentTreeBaseWidget_ = new QWidget(this);
    departmentTreeBaseWidget_->setObjectName(QStringLiteral("departmentTreeBaseWidget_"));
    auto* treeLayout = new QVBoxLayout(departmentTreeBaseWidget_);
    treeLayout->setSpacing(0);
    // The 1-pixel top and bottom margins leave room for the lines eventFilter draws here.
    treeLayout->setContentsMargins(0, 1, 0, 1);
    depTree_ = new DepartmentTree(departmentTreeBaseWidget_);
    depTree_->setObjectName(QStringLiteral("depTree_"));
    depTree_->setFrameShape(QFrame::NoFrame);
    depTree_->setFrameShadow(QFrame::Plain);
    depTree_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    depTree_->setHeaderHidden(true);
    treeLayout->addWidget(depTree_);
    gridLayout->addWidget(departmentTreeBaseWidget_, 1, 0);

    QWidget* buttonWidget = ChooserForm::BuildButtonRow(this, QStringLiteral("buttonWidget_"), QSize(120, 40),
                                                        QMargins(-1, 10, -1, 10), false, okButton_, cancelButton_);
    gridLayout->addWidget(buttonWidget, 2, 0, 1, 2);
    okButton_->setText(tr("Select"));
    cancelButton_->setText(tr("Cancel"));
}

// ---- what callers use ----

void JoinOtherDlg::SetCheckedUsers(const QSet<quint64>& users)
{
    depTree_->SetCheckedUsers(users);
}

QVector<quint64> JoinOtherDlg::GetJoinList() const
{
    QVector<quint64> ids;
    joinList_->GetIds(ids);
    return ids;
}

QList<JoinItemInfo> JoinOtherDlg::GetJoinItems() const
{
    QList<JoinItemInfo> items;
    // Entries come in list order; EntryAt must return an entry for every row.
    for (int row = 0; row < joinList_->count(); ++row)
        items.append(joinList_->EntryAt(row)->info_);
    return items;
}

// ---- first show and title ----

void JoinOtherDlg::showEvent(QShowEvent* event)
{
    // The first show prepares the dialog in place of QDialog's handling, which would centre it
    // on its parent again.
    if (!firstShow_) {
        QDialog::showEvent(event);
        return;
    }
    firstShow_ = false;
    // Kept so UpdateTitle always rebuilds from the caller's text instead of appending to an
    // earlier count.
    title_ = windowTitle();
    QList<team_info> teams;
    TeamPool::GetTeamList(teams);
    QList<team_info> shown;
    // Only the dialog's own team goes to the tree; if no listed team matches, the tree gets an
    // empty list.
    for (const team_info& team : qAsConst(teams)) {
        if (team.index == teamId_) {
            shown.append(team);
            break;
        }
    }
    depTree_->InitAllDepartment(shown);
    QVector<DepartmentItemInfo> favorites;
    const QVector<DepartmentItemInfo> leaves = OrgSession::GetInstance()->GetFavoritesList();
    for (const DepartmentItemInfo& leaf : leaves) {
        // Favourites with teamId 0 are kept alongside those of this team.
        if (leaf.teamId == 0 || leaf.teamId == teamId_)
            favorites.append(leaf);
    }
    depTree_->SetFavorites(favorites);
    UpdateTitle();
    searchEdit_->setFocus(Qt::OtherFocusReason);
}

void JoinOtherDlg::UpdateTitle()
{
    // One pass, so that the caller's title is never read for place markers.
    setWindowTitle(QStringLiteral("%1 %2").arg(title_, tr("(%0users)").arg(joinList_->count())));
}

// ---- checked and unchecked rows ----

QVector<QTreeWidgetItem*> JoinOtherDlg::UserRowsOf(QTreeWidgetItem* item) const
{
    QVector<QTreeWidgetItem*> rows;
    // A kind 3 row is itself the person row; any other row contributes every person row the tree
    // collects beneath it.
    if (InfoOf(item).kind == 3)
        rows.append(item);
    else
        depTree_->CollectUserItems(item, rows);
    const quint64 me = OrgSession::GetInstance()->GetMyUserIndex();
    // The signed-in user is dropped by id, so checking a department of 5 that includes them yields
    // 4 rows. Without a provider GetMyUserIndex is 0, which drops rows with id 0.
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [me](const QTreeWidgetItem* row) { return InfoOf(row).id == me; }),
               rows.end());
    return rows;
}

void JoinOtherDlg::AddUserRow(QTreeWidgetItem* row)
{
    const DepartmentItemInfo& info = InfoOf(row);
    // A person already chosen through another row, such as a favourite and a department row, keeps
    // one entry, which now also remembers this row; a row already recorded adds nothing.
    if (JoinListItem* entry = entries_.value(info.id)) {
        if (!entry->info_.treeItems.contains(row))
            entry->info_.treeItems.append(row);
        return;
    }
    auto* entry = new JoinListItem;
    entry->setText(info.name);
    JoinItemInfo chosen;
    chosen.subText = info.departmentName;
    chosen.name = info.name;
    chosen.id = info.id;
    chosen.teamId = info.teamId;
    chosen.kind = 1;
    // Entries made here get origin 1, the only origin OnJoinItemRemoveClicked acts on.
    chosen.origin = 1;
    chosen.treeItems.append(row);
    entry->info_ = chosen;
    // Appended at the end, then indexed so later notices for the same id find it without scanning
    // the list.
    joinList_->insertItem(joinList_->count(), entry);
    entries_.insert(info.id, entry);
}

JoinListItem* JoinOtherDlg::TakeEntry(JoinListItem* entry)
{
    // Only a hash slot pointing at this very entry is cleared, so another entry under the same id
    // stays indexed.
    if (entries_.value(entry->info_.id) == entry)
        entries_.remove(entry->info_.id);
    // takeItem hands ownership back; the caller must delete the result.
    return static_cast<JoinListItem*>(joinList_->takeItem(joinList_->row(entry)));
}

void JoinOtherDlg::RemoveUserRow(QTreeWidgetItem* row)
{
    JoinListItem* found = entries_.value(InfoOf(row).id);
    if (!found || !found->info_.treeItems.contains(row))
        return;
    // Out of the list first: the other rows' notices must find no entry.
    std::unique_ptr<JoinListItem> entry(TakeEntry(found));
    // The entry is deleted when this function returns, after all its rows are unchecked.
    const QList<QTreeWidgetItem*> rows = entry->info_.treeItems;
    for (QTreeWidgetItem* other : rows)
        other->setCheckState(0, Qt::Unchecked);
}

void JoinOtherDlg::OnDepartmentTreeItemChecked(QTreeWidgetItem* item, int col)
{
    Q_UNUSED(col)
    if (!item)
        return;
    const QVector<QTreeWidgetItem*> rows = UserRowsOf(item);
    if (InfoOf(item).kind == 3 && rows.isEmpty())
        return;  // the signed-in user
    // Rows of people already chosen only join their existing entry, so overlapping departments
    // never duplicate a person.
    for (QTreeWidgetItem* row : rows)
        AddUserRow(row);
    UpdateTitle();
}

void JoinOtherDlg::OnDepartmentTreeItemUnchecked(QTreeWidgetItem* item, int col)
{
    Q_UNUSED(col)
    if (!item)
        return;
    const QVector<QTreeWidgetItem*> rows = UserRowsOf(item);
    // Removing one row unchecks the entry's other rows too, so a person chosen through several
    // rows leaves the list once.
    for (QTreeWidgetItem* row : rows)
        RemoveUserRow(row);
    UpdateTitle();
}

void JoinOtherDlg::OnJoinItemRemoveClicked(JoinListItem* item)
{
    if (!item)
        return;
    // Only entries made from tree rows are removed here; any other entry stays, though the title
    // is still refreshed.
    if (item->info_.origin == 1) {
        const QList<QTreeWidgetItem*> rows = item->info_.treeItems;
        // An entry with no tree row to uncheck is left in the list.
        if (rows.isEmpty())
            return;
        // Deleted before unchecking, so any unchecked notices that follow find no entry and do
        // nothing.
        delete TakeEntry(item);
        for (QTreeWidgetItem* row : rows)
            row->setCheckState(0, Qt::Unchecked);
    }
    UpdateTitle();
}

// ---- buttons ----

void JoinOtherDlg::OnOkButtonClicked()
{
    // Without emitJoinSignal_ the dialog ends at once with QMessageBox::Ok as its result.
    if (!emitJoinSignal_) {
        done(QMessageBox::Ok);
        return;
    }
    // A copy is sent, so a receiver changing it through the reference leaves the list as it is;
    // the dialog stays open until sig_Done.
    QVector<quint64> ids = GetJoinList();
    emit sig_JoinUsers(ids, this);
}

void JoinOtherDlg::OnCancelButtonClicked()
{
    done(QMessageBox::Cancel);
}

void JoinOtherDlg::OnDone(int result)
{
    done(result);
}

// ---- search ----

void JoinOtherDlg::Search(const QString& text)
{
    searchLine_->Search(text);
}

void JoinOtherDlg::FocusTree()
{
    searchLine_->FocusTree();
}

void JoinOtherDlg::OnTextChanged(QString text)
{
    searchLine_->OnTextChanged(text);
}

void JoinOtherDlg::OnSearchEditReturnPressed()
{
    searchLine_->ReturnPressed();
}

void JoinOtherDlg::OnSearchListScrollStop(QModelIndex first, QModelIndex last)
{
    searchLine_->OnScrollStop(first, last);
}

void JoinOtherDlg::OnSearchListItemSelected(QListWidgetItem* item)
{
    searchLine_->OnItemSelected(item);
}

void JoinOtherDlg::SelectSearchHit(const TreeItemState& hit)
{
    QTreeWidgetItem* row = searchLine_->RowOfHit(hit);
    // A hit that maps to no tree row is ignored and the hits stay shown.
    if (!row)
        return;
    // Hits are hidden before the row is made current and the tree takes focus.
    searchLine_->HideHits();
    depTree_->setCurrentItem(row);
    FocusTree();
    OrgSession::GetInstance()->SendAnalyticsEvent(QStringLiteral("05_Search"), QStringLiteral("0501_Search"),
                                                  QStringLiteral("050101_Colleagues"));
}

// ---- painting and layout ----

void JoinOtherDlg::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    // Painted after the default dialog painting, so the framed panel lies on top.
    QPainter painter(this);
    KitStyle::PaintFramedPanel(&painter, rect());
}

void JoinOtherDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The entries' sizes take the list's width.
    emit joinList_->model()->layoutChanged();
}

bool JoinOtherDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Other widgets and other events go to QDialog's handling.
    if (event->type() == QEvent::Paint && (watched == departmentTreeBaseWidget_ || watched == joinListBaseWidget_)) {
        auto* base = static_cast<QWidget*>(watched);
        const QRect rect = base->rect();
        QPainter painter(base);
        painter.setPen(KitStyle::Line());
        // The tree base gets top and bottom lines and the list base left and bottom lines, which
        // together divide the panes.
        if (watched == departmentTreeBaseWidget_)
            painter.drawLine(rect.topLeft(), rect.topRight());
        else
            painter.drawLine(rect.topLeft(), rect.bottomLeft());
        painter.drawLine(rect.bottomLeft(), rect.bottomRight());
        // Returning true consumes the base widget's paint event, so only these lines are drawn on
        // it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
