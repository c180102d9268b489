/*
 * Builds the colleague page and answers the calls other windows make on it. The constructor makes
 * the actions first and the form second. It builds the ColleagueSearchLine only after that,
 * because the line needs the line edit and the tree that BuildForm creates. The search line stays
 * disabled until ReloadTree has filled the tree. Tree signals and the line's chosen hits are
 * routed into the page's slots, and the hit list, when the host gives one, reports profile clicks
 * here too. The event overrides keep the floating hit list out of sight while the page is hidden
 * or resized, and an event filter lets the page paint its own search strip.
 */
#include "org/DepartmentDlg.h"

#include "api/Holvikapi.h"
#include "app/CommonUtilStyle.h"
#include "app/EditionConfig.h"
#include "org/ColleagueHitList.h"
#include "org/ColleagueSearchLine.h"
#include "org/DepartmentTree.h"
#include "org/DepartmentTreeItem.h"
#include "org/OrgSession.h"
#include "org/TeamPool.h"
#include "widgets/KitStyle.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QKeySequence>
#include <QtWidgets/QAction>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>

DepartmentDlg::DepartmentDlg(QWidget* parent)
    : QWidget(parent),
      menu_(new QMenu(this)),
      api_(new Holvikapi)
{
    menu_->setObjectName(QStringLiteral("menu_"));
    CreateActions();
    BuildForm();
    // The search line gets a raw Holvikapi pointer while api_ keeps ownership, so the api lives
    // exactly as long as the page.
    searchLine_ = new ColleagueSearchLine(searchEdit_, depTree_, this, api_.get());
    searchLine_->SetMarksTreeBusy(true);

    CommonUtil::SetWidgetFont(searchEdit_, 9, false, true);
    CommonUtil::SetLineEditStyle(searchEdit_, KitStyle::InputFillRgb(), 10, 5, 30, 5);
    // Disabled until ReloadTree enables it at the end of a fill, so no search is typed into an
    // empty tree.
    searchEdit_->setEnabled(false);
    // The page paints the search strip itself: eventFilter swallows the strip's Paint events and
    // calls PaintSearchWidget instead.
    searchWidget_->installEventFilter(this);
    depTree_->EnableDragDrop();

    connect(depTree_, &DepartmentTree::sig_RButtonClicked, this, &DepartmentDlg::OnDepartmentRButtonClick);
    connect(depTree_, &QTreeWidget::itemDoubleClicked, this,
            qOverload<QTreeWidgetItem*, int>(&DepartmentDlg::OnItemDoubleClicked));
    connect(depTree_, &DepartmentTree::sig_KeyEnter, this, &DepartmentDlg::OnChattingSelectedUser);
    connect(depTree_, &DepartmentTree::sig_DropFile, this, &DepartmentDlg::OnDropFile);
    connect(depTree_, &DepartmentTree::sig_FavoritesEditEnded, this, &DepartmentDlg::OnFavoritesChanged);
    connect(searchEdit_, &QLineEdit::textChanged, this, &DepartmentDlg::OnSearchEditTextChanged);
    connect(searchEdit_, &QLineEdit::returnPressed, this, &DepartmentDlg::OnSearchEditReturnPressed);
    connect(searchLine_, &ColleagueSearchLine::sig_HitChosen, this, &DepartmentDlg::ApplySearchHit);
    // HitList is null without a host; then profile clicks on hits are simply not wired.
    if (ColleagueHitList* list = searchLine_->HitList()) {
        list->SetProfileClickMode(true);
        connect(list, &ColleagueHitList::sig_ProfileClicked, this, &DepartmentDlg::OnSearchListItemProfileClicked);
    }
    // The application object announces a new catalogue by name; a plain QApplication (tests)
    // has no such signal.
    QCoreApplication* app = QCoreApplication::instance();
    // Checking indexOfSignal first keeps the string-based connect from failing at run time when
    // the signal does not exist.
    if (app && app->metaObject()->indexOfSignal("sig_languageChanged()") >= 0)
        connect(app, SIGNAL(sig_languageChanged()), this, SLOT(OnLanguageChanged()));
}

DepartmentDlg::~DepartmentDlg() = default;

void DepartmentDlg::CreateActions()
{
    // Each action is parented to the page, named, and wired to one slot; texts come later from
    // RetranslateActions so a language change can set them again.
    auto make = [this](const char* name, void (DepartmentDlg::*slot)()) {
        auto* action = new QAction(this);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    profileAction_ = make("profileAction_", &DepartmentDlg::OnProfileAction);
    chattingAction_ = make("chattingAction_", &DepartmentDlg::OnChattingSelectedUser);
    noteAction_ = make("noteAction_", &DepartmentDlg::OnSelectedNote);
    mailAction_ = make("mailAction_", &DepartmentDlg::OnSelectedMail);
    personalFeedAction_ = make("personalFeedAction_", &DepartmentDlg::OnPersonalFeedPageAction);
    teamPageAction_ = make("teamPageAction_", &DepartmentDlg::OnTeamPageAction);
    addFavoritesAction_ = make("addFavoritesAction_", &DepartmentDlg::OnAddFavoritesAction);
    addGroupAction_ = make("addGroupAction_", &DepartmentDlg::OnAddFavoritesGroupAction);
    renameGroupAction_ = make("renameGroupAction_", &DepartmentDlg::OnRenameFavoritesAction);
    memoAction_ = make("memoAction_", &DepartmentDlg::OnMemoFavoritesAction);
    deleteAction_ = make("deleteAction_", &DepartmentDlg::OnDelFavoritesAction);
    // The two call actions get no slot here; they are wired and given shortcuts below only with
    // click-to-call, but always exist so RetranslateActions can set their texts.
    hotlineAction_ = new QAction(this);
    hotlineAction_->setObjectName(QStringLiteral("hotlineAction_"));
    mobileAction_ = new QAction(this);
    mobileAction_->setObjectName(QStringLiteral("mobileAction_"));
    RetranslateActions();

    // The shortcuts work while the page's window is active; each slot checks the selection.
    renameGroupAction_->setShortcut(QKeySequence(Qt::Key_F2));
    // Added to the page itself, not only to the menu, so F2 and Delete fire without the menu being
    // open.
    addAction(renameGroupAction_);
    deleteAction_->setShortcut(QKeySequence(QKeySequence::Delete));
    addAction(deleteAction_);
    if (EditionConfig::GetInstance()->clickToCall_) {
        connect(hotlineAction_, &QAction::triggered, this, &DepartmentDlg::OnCallHotlineAction);
        connect(mobileAction_, &QAction::triggered, this, &DepartmentDlg::OnCallMobileAction);
        hotlineAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
        mobileAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H));
        addAction(hotlineAction_);
        addAction(mobileAction_);
    }
}

void DepartmentDlg::RetranslateActions()
{
    profileAction_->setText(tr("UserProfile"));
    chattingAction_->setText(tr("Chatting"));
    noteAction_->setText(tr("Send a note"));
    mailAction_->setText(tr("Send a mail"));
    personalFeedAction_->setText(tr("PersonalFeedPage"));
    teamPageAction_->setText(tr("TeamPage"));
    addFavoritesAction_->setText(tr("Add favorites"));
    addGroupAction_->setText(tr("Add group"));
    renameGroupAction_->setText(tr("Rename group"));
    memoAction_->setText(tr("Favorites memo"));
    deleteAction_->setText(tr("Delete"));
    hotlineAction_->setText(tr("Hotline"));
    mobileAction_->setText(tr("Mobile phone"));
}

void DepartmentDlg::BuildForm()
{
    setObjectName(QStringLiteral("DepartmentDlg"));
    // Only an initial size: the zero-margin layout puts a fixed 55 px search strip above the tree,
    // and the tree takes the rest.
    resize(279, 338);
    auto* verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    searchWidget_ = new QWidget(this);
    searchWidget_->setObjectName(QStringLiteral("searchWidget_"));
    searchWidget_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    searchWidget_->setMinimumHeight(55);
    searchWidget_->setMaximumHeight(55);
    auto* horizontalLayout = new QHBoxLayout(searchWidget_);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(6);
    // Inside the 55 px strip, 10 px above and 15 px below leave 55 - 10 - 15 = 30 px for the line
    // edit.
    horizontalLayout->setContentsMargins(10, 10, 10, 15);
    searchEdit_ = new QLineEdit(searchWidget_);
    searchEdit_->setObjectName(QStringLiteral("searchEdit_"));
    searchEdit_->setMinimumSize(0, 0);
    searchEdit_->setFocusPolicy(Qt::StrongFocus);
    searchEdit_->setFrame(false);
    horizontalLayout->addWidget(searchEdit_);
    verticalLayout->addWidget(searchWidget_);
    depTree_ = new DepartmentTree(this);
    depTree_->setObjectName(QStringLiteral("depTree_"));
    // The header text never shows, since the header is hidden on the next line.
    depTree_->headerItem()->setText(0, QStringLiteral("1"));
    depTree_->setHeaderHidden(true);
    depTree_->setFrameShape(QFrame::NoFrame);
    depTree_->setFrameShadow(QFrame::Plain);
    depTree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    depTree_->setDropIndicatorShown(false);
    // ReloadTree replaces this with ExtendedSelection on every fill.
    depTree_->setSelectionMode(QAbstractItemView::MultiSelection);
    depTree_->setIconSize(QSize(18, 18));
    verticalLayout->addWidget(depTree_);
}

// ---- what other windows call ----

void DepartmentDlg::ReloadTree()
{
    depTree_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Read before InitAllDepartment fills the tree, so only a fill into an empty tree may expand
    // the teams; a reload of a filled tree does not expand them again.
    const bool wasEmpty = depTree_->topLevelItemCount() == 0;
    QList<team_info> teams;
    TeamPool::GetTeamList(teams);
    depTree_->InitAllDepartment(teams);
    LoadFavorites();
    if (wasEmpty && EditionConfig::GetInstance()->expandTeamsOnLoad_)
        depTree_->ExpandTeams();
    // Enabled only after the tree and favourites are in place.
    searchEdit_->setEnabled(true);
}

void DepartmentDlg::ClearTree()
{
    // The hit list is hidden and the save timer stopped before the rows are removed, so neither
    // acts on a tree that no longer holds them.
    HideSearchList();
    StopSaveTimer();
    depTree_->ClearAll();
}

bool DepartmentDlg::IsSearchEmpty() const
{
    return searchEdit_->text().isEmpty();
}

bool DepartmentDlg::HasTreeItems() const
{
    return depTree_->topLevelItemCount() > 0;
}

void DepartmentDlg::FocusSearchEdit(bool clear)
{
    // setText emits textChanged, so clearing here also runs OnSearchEditTextChanged with an empty
    // text.
    if (clear)
        searchEdit_->setText(QString());
    searchEdit_->setFocus(Qt::OtherFocusReason);
    // With all selected, the next keystroke replaces any text left in the line.
    searchEdit_->selectAll();
}

void DepartmentDlg::RepaintTree()
{
    // repaint paints the viewport at once, where update would only queue a paint.
    depTree_->viewport()->repaint();
}

void DepartmentDlg::GetVisibleUsers(QMap<quint64, QSet<quint64>>& users) const
{
    depTree_->GetVisibleUsers(users);
}

QStringList DepartmentDlg::GetDepartmentPath(quint64 team, quint64 department) const
{
    return depTree_->GetDepartmentPath(team, department);
}

QString DepartmentDlg::GetDepartmentPathText(quint64 team, quint64 department) const
{
    return depTree_->GetDepartmentPathText(team, department, QStringLiteral(" > "));
}

// ---- events ----

void DepartmentDlg::keyPressEvent(QKeyEvent* event)
{
    // Escape acts here only while hits are listed: it hides them, empties the line and puts the
    // focus back with everything selected. The event still goes on to QWidget::keyPressEvent
    // below.
    if (event->key() == Qt::Key_Escape && searchLine_->HitsVisible()) {
        HideSearchList();
        searchEdit_->setText(QString());
        searchEdit_->setFocus(Qt::OtherFocusReason);
        searchEdit_->selectAll();
    } else if (event->key() == Qt::Key_Menu) {
        if (QTreeWidgetItem* row = SingleSelectedRow()) {
            const QRect rect = depTree_->visualItemRect(row);
            // The point lies 25 px into the row at its vertical middle; for example, a row with
            // top 40 and bottom 59 gives 40 + 20 / 2 = 50.
            const QPoint point(rect.left() + 25, rect.top() + (rect.bottom() - rect.top() + 1) / 2);
            // Mapped to global coordinates because OnDepartmentRButtonClick finds the row again
            // with itemAt on the viewport point.
            OnDepartmentRButtonClick(depTree_->viewport()->mapToGlobal(point), row);
        }
        // The Menu key is consumed even when no single row is selected.
        return;
    }
    QWidget::keyPressEvent(event);
}

void DepartmentDlg::closeEvent(QCloseEvent* event)
{
    depTree_->close();
    QWidget::closeEvent(event);
}

void DepartmentDlg::hideEvent(QHideEvent* event)
{
    // Hidden explicitly, whether hits were shown or not, so that an explicitly shown list does not
    // come back when the page is shown again.
    if (ColleagueHitList* list = searchLine_->HitList())
        list->hide();
    QWidget::hideEvent(event);
}

void DepartmentDlg::resizeEvent(QResizeEvent* event)
{
    // HitList is dereferenced only after HitsVisible; the line's text is left as it is.
    if (searchLine_->HitsVisible())
        searchLine_->HitList()->hide();
    QWidget::resizeEvent(event);
}

bool DepartmentDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true stops the strip's own paint, so PaintSearchWidget draws all of it.
    if (watched == searchWidget_ && event->type() == QEvent::Paint) {
        PaintSearchWidget();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void DepartmentDlg::OnLanguageChanged()
{
    // Action texts are set again at once, while the search hint is only dropped and built in the
    // new language at the line's next paint.
    searchLine_->ForgetHint();
    RetranslateActions();
}

QTreeWidgetItem* DepartmentDlg::SingleSelectedRow() const
{
    const QList<QTreeWidgetItem*> selected = depTree_->selectedItems();
    // Null both for no selection and for two or more selected rows.
    return selected.size() == 1 ? selected.first() : nullptr;
}
