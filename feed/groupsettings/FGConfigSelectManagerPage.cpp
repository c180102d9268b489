/*
 * Edits the group's set of administrators and saves it. Members load once, on first show; each one
 * becomes a checkable row in retList_, and each administrator is also entered in selectList_ with
 * its row checked. OnListItemChanged keeps the two lists in step whether a row is checked by hand
 * or unchecked from a chosen entry's remove mark, and adminCountWidget_ repaints the size of
 * selectList_. Apply sends the chosen ids without duplicates and records whether the signed-in
 * user stays an administrator; OnSaved compares that with wasAdmin_ and asks the host for fresh
 * group info only when the user's role changed.
 */
#include "feed/groupsettings/FGConfigSelectManagerPage.h"

#include "api/Holvikapi.h"
#include "app/ApiCallLater.h"
#include "app/CommonUtilPaint.h"
#include "feed/groupsettings/FGConfigPageForm.h"
#include "feed/groupsettings/FGConfigStyle.h"
#include "feed/groupsettings/FGUserSearchRetList.h"
#include "feed/groupsettings/FGUserSearchRetListItem.h"
#include "feed/list/FeedHost.h"
#include "feed/list/FeedStyle.h"
#include "org/JoinList.h"
#include "org/JoinListItem.h"
#include "org/TeamPool.h"
#include "widgets/MsgBox.h"
#include "widgets/QSkinButton.h"
#include "widgets/SearchEdit.h"

#include <QtCore/QEvent>
#include <QtCore/QSet>
#include <QtGui/QPainter>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

FGConfigSelectManagerPage::FGConfigSelectManagerPage(const feedgroup_info* group, QWidget* parent)
    : FGConfigPage(group, parent)
{
    BuildForm();
    // These three filters paint the column divider, the Apply row's top line and the search
    // field's bottom line.
    w1_->installEventFilter(this);
    w3_->installEventFilter(this);
    inputWidget_->installEventFilter(this);
    inputEdit_->guideText_ = tr("Name, Department search");
    connect(inputEdit_, &QLineEdit::returnPressed, this, &FGConfigSelectManagerPage::OnSearchEditReturnPressed);
    // The clear button also runs the search, so the results are filtered again with the field's
    // current text.
    connect(inputEdit_, &SearchEdit::sig_deleteClicked, this, &FGConfigSelectManagerPage::OnSearchEditReturnPressed);
    // itemChanged fires on check-state changes, and those are what add and remove chosen entries.
    connect(retList_, &QListWidget::itemChanged, this, &FGConfigSelectManagerPage::OnListItemChanged);
    // Member pictures are requested only for the rows visible once scrolling stops.
    connect(retList_, &ScrollListWidget::sig_scrollStop, this, &FGConfigSelectManagerPage::OnRetListScrollStop);
    adminCountWidget_->installEventFilter(this);
    connect(selectList_, &JoinList::sig_XRectClicked, this, &FGConfigSelectManagerPage::OnJoinItemRemoveClicked);
    connect(cancelButton_, &QAbstractButton::clicked, this, &FGConfigSelectManagerPage::OnCancelButtonClicked);
    connect(applyButton_, &QAbstractButton::clicked, this, &FGConfigSelectManagerPage::OnApplyButtonClicked);
}

void FGConfigSelectManagerPage::BuildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("FGConfigSelectManagerPage"));
    // The selector relies on the object name set just above.
    setStyleSheet(FeedStyle::FillSheet(QStringLiteral("QDialog#FGConfigSelectManagerPage"), FGConfigStyle::PageFill()));
    setWindowTitle(tr("Appoint Admins"));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    w1_ = new QWidget(this);
    w1_->setObjectName(QStringLiteral("w1_"));
    auto* grid = new QGridLayout(w1_);
    grid->setObjectName(QStringLiteral("gridLayout_2"));
    // The one-pixel gap between the columns is where eventFilter draws the vertical divider.
    grid->setHorizontalSpacing(1);
    grid->setVerticalSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);

    inputWidget_ = new QWidget(w1_);
    inputWidget_->setObjectName(QStringLiteral("inputWidget_"));
    inputWidget_->setFixedHeight(50);
    auto* inputRow = new QHBoxLayout(inputWidget_);
    inputRow->setSpacing(0);
    inputRow->setContentsMargins(10, 10, 10, 10);
    inputEdit_ = new SearchEdit(inputWidget_);
    inputEdit_->setObjectName(QStringLiteral("inputEdit_"));
    inputEdit_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    inputEdit_->setFixedHeight(30);
    inputEdit_->setFrame(false);
    inputRow->addWidget(inputEdit_);

    retList_ = new FGUserSearchRetList(w1_);
    retList_->setObjectName(QStringLiteral("retList_"));
    retList_->setFrameShape(QFrame::NoFrame);
    retList_->setFrameShadow(QFrame::Plain);
    retList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    adminCountWidget_ = new QWidget(w1_);
    adminCountWidget_->setObjectName(QStringLiteral("adminCountWidget_"));
    adminCountWidget_->setFixedHeight(50);
    selectList_ = new JoinList(w1_);
    selectList_->setObjectName(QStringLiteral("selectList_"));
    selectList_->setFrameShape(QFrame::NoFrame);
    selectList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    selectList_->setSelectionMode(QAbstractItemView::NoSelection);
    selectList_->setViewMode(QListView::ListMode);
    // Two columns: the search field over the results on the left, the count header over the chosen
    // list on the right.
    grid->addWidget(inputWidget_, 0, 0);
    grid->addWidget(retList_, 1, 0);
    grid->addWidget(adminCountWidget_, 0, 1);
    grid->addWidget(selectList_, 1, 1);

    w3_ = FGConfigPageForm::ButtonRow(this, &applyButton_, &cancelButton_, tr("Appoint"), tr("Close"));
    w3_->setObjectName(QStringLiteral("w3_"));
    w3_->setStyleSheet(FeedStyle::FillSheet(QStringLiteral("QWidget#w3_"), FGConfigStyle::PageFill()));
    layout->addWidget(w1_);
    layout->addWidget(w3_);
}

quint64 FGConfigSelectManagerPage::MyIndex() const
{
    // Gives 0 when the host cannot be reached.
    return Host() ? Host()->GetMyUserIndex() : 0;
}

void FGConfigSelectManagerPage::showEvent(QShowEvent* event)
{
    // Loading only on the first show means later shows keep the lists as the user left them.
    if (firstShow_) {
        LoadMembers();
        firstShow_ = false;
    }
    FGConfigPage::showEvent(event);
}

void FGConfigSelectManagerPage::LoadMembers()
{
    // Refuses a second load while any request of this page is running.
    if (IsBusy())
        return;
    get_feedgroup_users_Arg arg;
    arg.feedgroup = group_->feedgroup;
    arg.filter = 0;
    StartBusy();
    if (!ApiCallTo(Api(), &Holvikapi::get_feedgroup_users, arg, this, &FGConfigSelectManagerPage::OnMembers))
        StopBusy();
}

void FGConfigSelectManagerPage::AddChosen(quint64 user, const QString& name, const QString& department)
{
    auto* entry = new JoinListItem;
    entry->setText(name);
    entry->info_.name = name;
    entry->info_.subText = department;
    entry->info_.id = user;
    entry->info_.teamId = group_->team;
    entry->info_.origin = 1;
    entry->info_.kind = 2;
    // The signed-in user's entry is the one marked fixed.
    entry->info_.fixed = user == MyIndex();
    selectList_->addItem(entry);
}

void FGConfigSelectManagerPage::OnMembers(const get_feedgroup_users_Ret& ret)
{
    // Busy is cleared on both outcomes; a failed load leaves both lists as they were, with no
    // message.
    StopBusy();
    if (ret.http_result == 0)
        FillMembers(ret.users);
}

void FGConfigSelectManagerPage::FillMembers(const QVector<feedgroup_user_info>& members)
{
    const quint64 team = group_->team;
    QVector<feedgroup_user_info> users = members;
    // Rows are ordered by name within the group's team before they are built.
    std::sort(users.begin(), users.end(), [team](const feedgroup_user_info& a, const feedgroup_user_info& b) {
        return TeamPool::IsUserNameLess(team, a.user, b.user);
    });
    // Blocked so the checks set while filling do not reach OnListItemChanged; the chosen entries
    // are added directly here instead.
    const QSignalBlocker blocker(retList_);
    retList_->clear();
    selectList_->clear();
    const quint64 me = MyIndex();
    for (const feedgroup_user_info& user : users) {
        FGUserSearchRetListItem* row = FGUserSearchRetList::MakeItem(team, user.user);
        if (user.membertype == FGConfigStyle::kAdministrator) {
            AddChosen(user.user, row->name_, row->department_);
            row->setCheckState(Qt::Checked);
            // Only ever set to true here; it records whether the signed-in user was an
            // administrator when the list was loaded.
            if (user.user == me)
                wasAdmin_ = true;
        }
        retList_->addItem(row);
    }
    adminCountWidget_->update();
}

void FGConfigSelectManagerPage::OnSearchEditReturnPressed()
{
    retList_->ApplySearch(inputEdit_->text());
    retList_->viewport()->update();
}

void FGConfigSelectManagerPage::OnListItemChanged(QListWidgetItem* item)
{
    // Items that are not member rows are ignored.
    auto* row = dynamic_cast<FGUserSearchRetListItem*>(item);
    if (!row)
        return;
    const QModelIndex chosen = selectList_->IndexOfId(row->user_);
    if (row->checkState() == Qt::Checked) {
        // An already chosen member is not added a second time.
        if (chosen.isValid())
            return;
        AddChosen(row->user_, row->name_, row->department_);
    } else {
        // Unchecking yourself needs confirmation before the entry is removed.
        if (row->user_ == MyIndex()) {
            const QPointer<FGConfigSelectManagerPage> self(this);
            const auto answer = MsgBox::Question(this, tr("Administrator settings"),
                                                 tr("do you release yourself in from administrator group?"),
                                                 QMessageBox::Yes | QMessageBox::No);
            if (!self)
                return;
            if (answer != QMessageBox::Yes) {
                // Blocked so restoring the check does not run this handler again; selectList_ is
                // left unchanged.
                const QSignalBlocker blocker(retList_);
                row->setCheckState(Qt::Checked);
                retList_->viewport()->update();
                return;
            }
        }
        // Looked up again instead of reusing `chosen`, because the list can change while the
        // question box runs its event loop.
        const QModelIndex current = selectList_->IndexOfId(row->user_);
        if (current.isValid())
            selectList_->RemoveItem(selectList_->item(current.row()));
    }
    adminCountWidget_->update();
}

void FGConfigSelectManagerPage::OnJoinItemRemoveClicked(JoinListItem* item)
{
    if (!item)
        return;
    // Unchecking the row sends the removal through OnListItemChanged, including the question when
    // the entry is the user's own.
    if (FGUserSearchRetListItem* row = retList_->FindItem(item->info_.id))
        row->setCheckState(Qt::Unchecked);
}

void FGConfigSelectManagerPage::OnRetListScrollStop(QModelIndex firstIndex, QModelIndex lastIndex)
{
    retList_->RequestPictures(Api(), firstIndex, lastIndex);
}

void FGConfigSelectManagerPage::OnApplyButtonClicked()
{
    if (IsBusy())
        return;
    // An empty set is refused before any request is sent.
    if (selectList_->count() == 0) {
        MsgBox::Information(this, tr("Administrator settings"),
                            tr("There is no designated administrator. Please try again."));
        return;
    }
    QVector<quint64> ids;
    selectList_->GetIds(ids);
    put_feedgroup_admins_Arg arg;
    arg.feedgroup = group_->feedgroup;
    // The chosen list may hold the same id twice; the set keeps the first occurrence in order, so
    // ids 5, 7, 5 become 5, 7.
    QSet<quint64> seen;
    for (const quint64 id : ids) {
        if (!seen.contains(id)) {
            seen.insert(id);
            arg.users.push_back(id);
        }
    }
    // Compared with wasAdmin_ in OnSaved to tell whether the user's own role changed.
    staysAdmin_ = seen.contains(MyIndex());
    StartBusy();
    // A request that could not be started gets the same failure message as a failed reply.
    if (!ApiCallLater(Api(), &Holvikapi::put_feedgroup_admins, arg, this, &FGConfigSelectManagerPage::OnSaved)) {
        StopBusy();
        MsgBox::Information(this, tr("Administrator settings"), tr("Administrator settings failed. Please try again."));
    }
}

void FGConfigSelectManagerPage::OnSaved(const put_feedgroup_admins_Ret& ret)
{
    // Cleared before the result check, so a failed save leaves the page usable for another try.
    StopBusy();
    if (ret.http_result != 0) {
        MsgBox::Information(this, tr("Administrator settings"), tr("Administrator settings failed. Please try again."));
        return;
    }
    const QPointer<FGConfigSelectManagerPage> self(this);
    MsgBox::InformationWithIcon(this, tr("Administrator settings"), tr("Administrator settings was success."),
                                QMessageBox::Ok, QMessageBox::NoButton, QPixmap());
    // The success box runs an event loop; a page destroyed meanwhile must not be touched.
    if (!self)
        return;
    adminCountWidget_->update();
    // For example, an administrator who removed themself has wasAdmin_ true and staysAdmin_ false,
    // so the group info is fetched again.
    if (wasAdmin_ != staysAdmin_) {
        if (FeedHost* host = Host())
            host->RequestFeedGroupInfo(ret.arg.feedgroup);
    }
    CloseDialog();
}

void FGConfigSelectManagerPage::OnCancelButtonClicked()
{
    CloseDialog();
}

bool FGConfigSelectManagerPage::eventFilter(QObject* watched, QEvent* event)
{
    // Handles the search field's bottom line and the button row's top line before any other
    // painting.
    if (PaintEdgeLines(watched, event, inputWidget_, w3_))
        return true;
    if (event->type() != QEvent::Paint)
        return FGConfigPage::eventFilter(watched, event);
    if (watched == w1_) {
        QPainter painter(w1_);
        painter.setPen(FGConfigStyle::PageTabLine());
        // The divider runs in the one-pixel column gap, from just above the search field to the
        // bottom of the results list.
        const int x = inputWidget_->x() + inputWidget_->width();
        painter.drawLine(x, inputWidget_->y() - 1, x, retList_->y() + retList_->height());
        return true;
    }
    if (watched == adminCountWidget_) {
        PaintCount();
        return true;
    }
    return FGConfigPage::eventFilter(watched, event);
}

void FGConfigSelectManagerPage::PaintCount()
{
    {
        // The painter lives in an inner block because a widget can have only one active QPainter,
        // and PaintEdgeLine opens its own.
        QPainter painter(adminCountWidget_);
        const QRect area = adminCountWidget_->rect();
        const QRect label = CommonUtil::DrawText(&painter, area.translated(10, 0), Qt::AlignLeft | Qt::AlignVCenter,
                                                 tr("Administrator"), 9, false, KitStyle::Black(), false, true);
        QRect count = area;
        // The count starts 10 pixels right of the label's drawn rectangle; a label ending at x=90
        // puts it at x=100.
        count.moveLeft(label.right() + 10);
        CommonUtil::DrawText(&painter, count, Qt::AlignLeft | Qt::AlignVCenter, tr("%0People").arg(selectList_->count()),
                             9, false, FGConfigStyle::TabChecked());
    }
    // Drawn after the first painter has ended, giving the header its bottom hair line.
    PaintEdgeLine(adminCountWidget_, false);
}
