/*
 * Runs the "Add department" chooser for one team. The constructor builds the widgets and wires
 * them up, but the tree is filled only at the first show, from the team's store entry, with the
 * caller's departments placed in the chosen list. The add button and that first fill both go
 * through RemoveChildDepartments, which drops any department lying below another, and then through
 * SetJoinItems, which refills the list. Select reads the ids back out of the list into
 * departments_. The search field drives a ColleagueSearchLine that only offers department hits;
 * choosing one selects its row in the tree.
 */
#include "org/DepartmentSelectDlg.h"

#include "api/TeamRecords.h"
#include "app/CommonUtilPixmap.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "org/ChooserForm.h"
#include "org/ColleagueSearchLine.h"
#include "org/DepartmentTree.h"
#include "org/DepartmentTreeItem.h"
#include "org/JoinList.h"
#include "org/JoinListItem.h"
#include "org/TeamPool.h"
#include "widgets/KitStyle.h"
#include "widgets/MsgBox.h"
#include "widgets/QSkinButton.h"
#include "widgets/SearchEdit.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>

namespace {

// A plain one-pixel separator in the kit's line colour, between the search bar, the tree, the add
// bar and the chosen list.
QFrame* NewLine(QWidget* parent, const char* name, QFrame::Shape shape)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    line->setFrameShape(shape);
    line->setFrameShadow(QFrame::Plain);
    line->setLineWidth(0);
    line->setStyleSheet(KitStyle::LineSheet());
    return line;
}

// A widget of fixed height 50 holding one widget, as the search field and the add button sit.
QWidget* NewBar(QWidget* parent, const char* name, const char* layoutName, QWidget*& content)
{
    // The content is only reparented and laid out; the pointer passed in is left unchanged.
    auto* bar = new QWidget(parent);
    bar->setObjectName(QLatin1String(name));
    bar->setFixedHeight(50);
    auto* layout = new QHBoxLayout(bar);
    layout->setObjectName(QLatin1String(layoutName));
    layout->setSpacing(6);
    layout->setContentsMargins(11, 11, 11, 11);
    content->setParent(bar);
    layout->addWidget(content);
    return bar;
}

}  // namespace

DepartmentSelectDlg::DepartmentSelectDlg(quint64 team, const QVector<quint64>& departments, QWidget* parent)
    : QDialog(parent),
      departments_(departments),
      teamId_(team)
{
    // BuildForm must run first, because everything below dereferences the widgets it creates.
    BuildForm();

    const QPixmap normal = KitStyle::LoadFrame(KitStyle::kLineButton, KitStyle::kLineNormal);
    const QPixmap hover = KitStyle::LoadFrame(KitStyle::kLineButton, KitStyle::kLineHover);
    const QPixmap pressed = KitStyle::LoadFrame(KitStyle::kLineButton, KitStyle::kLinePressed);
    // Called with 0 so the button starts as the label plus the arrow, with no count.
    UpdateAddButtonText(0);
    addButton_->SetTextColor(KitStyle::Black());
    addButton_->SetDisabledTextColor(KitStyle::Grey128());
    addButton_->SetStretchWidths(5, 1, 5);
    addButton_->SetSkinPixmaps(normal, hover, pressed, pressed);
    addButton_->setDefault(false);
    addButton_->setAutoDefault(false);
    connect(addButton_, &QAbstractButton::clicked, this, &DepartmentSelectDlg::OnAddButtonClicked);

    joinList_->setMouseTracking(true);
    joinList_->setDragEnabled(false);
    // The list's close-box click removes that entry directly; the dialog keeps no copy of the
    // list.
    connect(joinList_, &JoinList::sig_XRectClicked, joinList_, &JoinList::RemoveItem);

    searchEdit_->guideText_ = tr("Department search");
    connect(searchEdit_, &QLineEdit::returnPressed, this, &DepartmentSelectDlg::OnSearchEditReturnPressed);
    // The search line looks through depTree_, so SetMode and the first-show fill decide what can
    // be found.
    searchLine_ = new ColleagueSearchLine(searchEdit_, depTree_, this, nullptr);
    searchLine_->SetPaintsLine(false);
    searchLine_->SetDepartmentsOnly(true);
    connect(searchEdit_, &QLineEdit::textChanged, searchLine_, &ColleagueSearchLine::OnTextChanged);
    connect(searchLine_, &ColleagueSearchLine::sig_HitChosen, this, &DepartmentSelectDlg::SelectSearchHit);

    depTree_->setHeaderHidden(true);
    // In mode 3 the tree loads departments only: team rows cannot be selected and no users are
    // read, so every selectable row is a department.
    depTree_->SetMode(3);
    depTree_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(depTree_, &QTreeWidget::itemSelectionChanged, this,
            [this] { UpdateAddButtonText(depTree_->selectedItems().size()); });

    ChooserForm::SkinOkCancel(okButton_, cancelButton_);
    connect(okButton_, &QAbstractButton::clicked, this, &DepartmentSelectDlg::OnOkButtonClicked);
    connect(cancelButton_, &QAbstractButton::clicked, this, &DepartmentSelectDlg::OnCancelButtonClicked);
    ChooserForm::AddFindShortcut(this, searchEdit_);

    setWindowTitle(tr("Add department"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Runs after BuildForm and the skinning, so the widgets built above get scaled.
    DpiUtil::ScaleWidgetTree(this);
}

DepartmentSelectDlg::~DepartmentSelectDlg() = default;

void DepartmentSelectDlg::BuildForm()
{
    setObjectName(QStringLiteral("DepartmentSelectDlg"));
    resize(600, 465);
    setMinimumSize(600, 465);
    setStyleSheet(QStringLiteral("QDialog#DepartmentSelectDlg{ background-color: %1; }").arg(KitStyle::Sheet(KitStyle::White())));
    auto* verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    verticalLayout->addWidget(NewLine(this, "line", QFrame::HLine));

    auto* horizontalLayout = new QHBoxLayout;
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);
    auto* leftLayout = new QVBoxLayout;
    leftLayout->setObjectName(QStringLiteral("leftLayout_"));
    leftLayout->setSpacing(0);
    searchEdit_ = new SearchEdit(this);
    searchEdit_->setObjectName(QStringLiteral("searchEdit_"));
    searchEdit_->setMinimumHeight(30);
    searchEdit_->setFrame(false);
    QWidget* search = searchEdit_;
    leftLayout->addWidget(NewBar(this, "searchWidget_", "horizontalLayout_2", search));
    leftLayout->addWidget(NewLine(this, "line_4", QFrame::HLine));
    depTree_ = new DepartmentTree(this);
    depTree_->setObjectName(QStringLiteral("depTree_"));
    depTree_->setFrameShape(QFrame::NoFrame);
    depTree_->headerItem()->setText(0, QStringLiteral("1"));
    leftLayout->addWidget(depTree_);
    leftLayout->addWidget(NewLine(this, "line_5", QFrame::HLine));
    addButton_ = new QSkinButton(this);
    addButton_->setObjectName(QStringLiteral("addButton_"));
    addButton_->setFixedHeight(30);
    addButton_->setText(tr("Add department"));
    QWidget* add = addButton_;
    leftLayout->addWidget(NewBar(this, "addWidget_", "horizontalLayout_4", add));
    horizontalLayout->addLayout(leftLayout);
    horizontalLayout->addWidget(NewLine(this, "line_3", QFrame::VLine));
    auto* rightLayout = new QVBoxLayout;
    rightLayout->setObjectName(QStringLiteral("rightLayout_"));
    rightLayout->setSpacing(6);
    const QMargins own = rightLayout->contentsMargins();
    // Only the left margin is zeroed, so the list sits flush against the vertical line and keeps
    // the layout's other default margins.
    rightLayout->setContentsMargins(0, own.top(), own.right(), own.bottom());
    joinList_ = new JoinList(this);
    joinList_->setObjectName(QStringLiteral("joinList_"));
    joinList_->setFrameShape(QFrame::NoFrame);
    joinList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rightLayout->addWidget(joinList_);
    horizontalLayout->addLayout(rightLayout);
    verticalLayout->addLayout(horizontalLayout);
    verticalLayout->addWidget(NewLine(this, "line_2", QFrame::HLine));

    QWidget* buttons = ChooserForm::BuildButtonRow(this, QStringLiteral("buttonWidget_"), QSize(120, 40),
                                                   QMargins(-1, 10, -1, 10), false, okButton_, cancelButton_);
    buttons->setFixedHeight(60);
    buttons->layout()->setObjectName(QStringLiteral("horizontalLayout_3"));
    verticalLayout->addWidget(buttons);
    okButton_->setText(tr("Select"));
    cancelButton_->setText(tr("Cancel"));
}

// ---- first show ----

void DepartmentSelectDlg::showEvent(QShowEvent* event)
{
    // Filling the tree is deferred to the first show and done only once; later shows keep whatever
    // the user has chosen.
    if (firstShow_) {
        firstShow_ = false;
        InitOnFirstShow();
    }
    QDialog::showEvent(event);
}

void DepartmentSelectDlg::InitOnFirstShow()
{
    const team_info* team = TeamPool::GetTeam(teamId_);
    // If the team is not in the pool, the tree stays empty and the chosen list stays empty.
    if (!team)
        return;
    depTree_->InitAllDepartment({*team});
    depTree_->ExpandTeams();
    QList<QTreeWidgetItem*> rows;
    for (const quint64 department : qAsConst(departments_)) {
        // Departments the team no longer has are not found and silently drop out here.
        // FindDepartmentItem makes the rows along the path, so the found rows are real items.
        if (QTreeWidgetItem* row = depTree_->FindDepartmentItem(teamId_, department))
            rows.append(row);
    }
    if (rows.isEmpty())
        return;
    // The flag is not looked at here, so departments folded together at first show produce no
    // message.
    bool removed = false;
    RemoveChildDepartments(depTree_, rows, removed);
    SetJoinItems(rows);
    searchEdit_->setFocus(Qt::OtherFocusReason);
}

// ---- the add button and the chosen list ----

void DepartmentSelectDlg::UpdateAddButtonText(int count)
{
    // The right arrow, U+2192, ends the label in both forms.
    const QString arrow(QChar(0x2192));
    if (count <= 0) {
        addButton_->setText(QStringLiteral("%1 %2").arg(tr("Add department"), arrow));
        return;
    }
    // For example, 3 selected rows give "Add department (3 piece) →", with "(3 piece)" painted in
    // the brand colour.
    const QString counted = QStringLiteral("(%1)").arg(tr("%0 piece").arg(count));
    addButton_->setText(QStringLiteral("%1 %2 %3").arg(tr("Add department"), counted, arrow));
    addButton_->SetHighlightText(counted);
    addButton_->SetHighlightColor(KitStyle::Brand());
}

// IsAncestorOrSelf is checked against every other entry. Two entries holding the same pointer are
// skipped by the pointer test, so duplicates survive here and are removed later by SetJoinItems.
bool DepartmentSelectDlg::HasAncestorIn(DepartmentTree* tree, const QList<QTreeWidgetItem*>& rows,
                                        QTreeWidgetItem* row)
{
    for (QTreeWidgetItem* other : rows) {
        if (other != row && tree->IsAncestorOrSelf(other, row))
            return true;
    }
    return false;
}

bool DepartmentSelectDlg::RemoveChildDepartments(DepartmentTree* tree, QList<QTreeWidgetItem*>& rows, bool& removed)
{
    if (rows.isEmpty())
        return false;
    // The index moves on only when nothing is removed, so every entry is tested against the rows
    // still left. For example, [A, A/B, C] becomes [A, C] and sets removed.
    for (int i = 0; i < rows.size();) {
        if (HasAncestorIn(tree, rows, rows.at(i))) {
            rows.removeAt(i);
            removed = true;
        } else {
            ++i;
        }
    }
    // Returns true whether or not anything was dropped; removed is only ever set, never reset.
    return true;
}

void DepartmentSelectDlg::SetJoinItems(const QList<QTreeWidgetItem*>& rows)
{
    joinList_->clear();
    for (QTreeWidgetItem* row : rows) {
        // Only department rows are listed, and FindItemByTreeItem keeps a row from being listed
        // twice.
        if (dynamic_cast<DepartmentTreeItem*>(row) && !joinList_->FindItemByTreeItem(row))
            AddJoinItem(row);
    }
}

void DepartmentSelectDlg::AddJoinItem(QTreeWidgetItem* row)
{
    const DepartmentItemInfo& department = static_cast<DepartmentTreeItem*>(row)->info_;
    JoinItemInfo info;
    info.name = department.name;
    info.id = department.id;
    info.teamId = department.teamId;
    // Every entry is marked as a department (kind 2), carrying the tree row it came from.
    info.kind = 2;
    info.treeItems.append(row);
    auto* entry = new JoinListItem;
    entry->setText(info.name);
    entry->info_ = info;
    joinList_->insertItem(joinList_->count(), entry);
}

void DepartmentSelectDlg::OnAddButtonClicked()
{
    const QList<QTreeWidgetItem*> selected = depTree_->selectedItems();
    if (selected.isEmpty()) {
        MsgBox::Information(this, EditionConfig::GetProductName(), tr("No item selected. please try again."),
                            QMessageBox::Ok);
        return;
    }
    QList<QTreeWidgetItem*> rows;
    // The rows already chosen go first and the new selection is appended after them, so the
    // existing entries keep their order and a new parent absorbs chosen sub-departments.
    joinList_->GetFirstTreeItems(rows);
    rows.append(selected);
    bool removed = false;
    RemoveChildDepartments(depTree_, rows, removed);
    // The user is told only when the new choice actually folded a department into its parent.
    if (removed)
        MsgBox::Information(this, EditionConfig::GetProductName(),
                            tr("Child departments are consolidated into parent departments."), QMessageBox::Ok);
    SetJoinItems(rows);
}

// ---- select and cancel ----

void DepartmentSelectDlg::OnOkButtonClicked()
{
    departments_.clear();
    // departments_ is rebuilt from the list in list order. An empty choice keeps the dialog open,
    // leaving departments_ empty.
    joinList_->GetIds(departments_);
    if (!departments_.isEmpty()) {
        // done(QMessageBox::Ok) returns 1024 from exec().
        done(QMessageBox::Ok);
        return;
    }
    MsgBox::Information(this, tr("Notice"), tr("No item selected. please try again."), QMessageBox::Ok);
}

void DepartmentSelectDlg::OnCancelButtonClicked()
{
    // Returns 4194304, the value of QMessageBox::Cancel.
    done(QMessageBox::Cancel);
}

// ---- search ----

void DepartmentSelectDlg::OnSearchEditReturnPressed()
{
    searchLine_->ReturnPressed();
}

void DepartmentSelectDlg::SelectSearchHit(const TreeItemState& hit)
{
    // Only department hits (kind 2) are acted on. Any other hit, or one whose row cannot be found,
    // leaves the hit list showing.
    QTreeWidgetItem* row = hit.kind == 2 ? searchLine_->RowOfHit(hit) : nullptr;
    if (!row)
        return;
    searchLine_->HideHits();
    depTree_->setCurrentItem(row);
    searchLine_->FocusTree();
}
