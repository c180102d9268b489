/*
 * Lists the group's ordinary members, other than the current user, so that an administrator can
 * tick them and remove them in one request. When the edition offers auto-invite, the first show
 * asks for that setting first, which only decides whether the filter button appears, and then
 * loads the members. Both calls share the busy flag, so the members request follows the first
 * reply. checkedCount_ tracks the ticks and is capped at kMaxChecked by both Select All and the
 * item-changed handler, and the header shows the count. Search and the filter hide rows instead of
 * removing them, and Select All works only on visible rows.
 */
#include "feed/groupsettings/FGConfigBanishPage.h"

#include "api/Holvikapi.h"
#include "app/ApiCallLater.h"
#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "feed/groupsettings/FGConfigPageForm.h"
#include "feed/groupsettings/FGConfigStyle.h"
#include "feed/groupsettings/FGUserSearchRetList.h"
#include "feed/groupsettings/FGUserSearchRetListItem.h"
#include "feed/list/FeedHost.h"
#include "feed/list/FeedStyle.h"
#include "org/TeamPool.h"
#include "widgets/MsgBox.h"
#include "widgets/QSkinButton.h"
#include "widgets/QSkinCheckButton.h"
#include "widgets/SearchEdit.h"

#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace {

// The membertype of the rows this page lists; members of any other type are skipped.
constexpr int kMember = 1;

}  // namespace

FGConfigBanishPage::FGConfigBanishPage(const feedgroup_info* group, QWidget* parent) : FGConfigPage(group, parent)
{
    BuildForm();
    // These three widgets are painted through eventFilter: the input and bottom widgets get edge
    // lines, and the header gets the count text.
    inputWidget_->installEventFilter(this);
    bottomWidget_->installEventFilter(this);
    headerWidget_->installEventFilter(this);
    inputEdit_->guideText_ = tr("Name, Department search");
    connect(inputEdit_, &QLineEdit::returnPressed, this, &FGConfigBanishPage::OnSearchUser);
    // Clearing through the delete button reruns the search, so rows hidden by the old text are
    // reconsidered.
    connect(inputEdit_, &SearchEdit::sig_deleteClicked, this, &FGConfigBanishPage::OnSearchUser);
    // QOverload picks the bool overload that clicked delivers, which only forwards to the overload
    // with no argument.
    connect(headerCheckBox_, &QAbstractButton::clicked, this,
            QOverload<bool>::of(&FGConfigBanishPage::OnCheckSelectAll));
    connect(userListWidget_, &QListWidget::itemChanged, this, &FGConfigBanishPage::OnListItemChanged);
    connect(userListWidget_, &ScrollListWidget::sig_scrollStop, this, &FGConfigBanishPage::OnListScrollStop);
    connect(applyButton_, &QAbstractButton::clicked, this, &FGConfigBanishPage::OnApplyButtonClicked);
    connect(closeButton_, &QAbstractButton::clicked, this, &FGConfigBanishPage::OnCloseButtonClicked);
    // The button starts in the off image and hidden; OnAutoJoin shows it only for groups that have
    // auto-invite on.
    SetFilterOn(false);
    filterButton_->hide();
    // Keeps Return in the dialog from pressing the filter button.
    filterButton_->setAutoDefault(false);
    filterButton_->setDefault(false);
    filterButton_->setToolTip(tr("View members not included in automatic invitation settings"));
    connect(filterButton_, &QAbstractButton::clicked, this, &FGConfigBanishPage::OnFilterButtonClicked);
}

void FGConfigBanishPage::BuildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("FGConfigBanishPage"));
    setStyleSheet(FeedStyle::FillSheet(QStringLiteral("QDialog#FGConfigBanishPage"), FGConfigStyle::PageFill()));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout_2"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("topWidget_"));
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setSpacing(0);
    topLayout->setContentsMargins(0, 0, 0, 0);

    inputWidget_ = new QWidget(top);
    inputWidget_->setObjectName(QStringLiteral("inputWidget_"));
    inputWidget_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    inputWidget_->setFixedHeight(50);
    auto* inputRow = new QHBoxLayout(inputWidget_);
    inputRow->setSpacing(0);
    inputRow->setContentsMargins(10, 10, 10, 10);
    inputEdit_ = new SearchEdit(inputWidget_);
    inputEdit_->setObjectName(QStringLiteral("inputEdit_"));
    inputEdit_->setMinimumHeight(30);
    inputEdit_->setFrame(false);
    inputRow->addWidget(inputEdit_);

    headerWidget_ = new QWidget(top);
    headerWidget_->setObjectName(QStringLiteral("headerWidget_"));
    headerWidget_->setFixedHeight(35);
    auto* headerRow = new QHBoxLayout(headerWidget_);
    headerRow->setSpacing(6);
    headerRow->setContentsMargins(15, 0, 15, 0);
    headerCheckBox_ = new QSkinCheckButton(headerWidget_);
    headerCheckBox_->setObjectName(QStringLiteral("headerCheckBox_"));
    headerCheckBox_->setText(tr("Select All"));
    filterButton_ = new QSkinButton(headerWidget_);
    filterButton_->setObjectName(QStringLiteral("filterButton_"));
    filterButton_->setFixedSize(24, 24);
    headerRow->addWidget(headerCheckBox_);
    headerRow->addStretch();
    headerRow->addWidget(filterButton_);

    userListWidget_ = new FGUserSearchRetList(top);
    userListWidget_->setObjectName(QStringLiteral("userListWidget_"));
    userListWidget_->setFrameShape(QFrame::NoFrame);
    userListWidget_->setFrameShadow(QFrame::Plain);
    userListWidget_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    userListWidget_->setSelectionMode(QAbstractItemView::SingleSelection);
    topLayout->addWidget(inputWidget_);
    topLayout->addWidget(headerWidget_);
    topLayout->addWidget(userListWidget_);

    QSkinButton* cancel = nullptr;
    // ButtonRow hands back the cancel button through the pointer, and it is kept as closeButton_.
    bottomWidget_ = FGConfigPageForm::ButtonRow(this, &applyButton_, &cancel, tr("Banish"), tr("Close"));
    closeButton_ = cancel;
    closeButton_->setObjectName(QStringLiteral("closeButton_"));
    layout->addWidget(top);
    layout->addWidget(bottomWidget_);
}

void FGConfigBanishPage::showEvent(QShowEvent* event)
{
    if (firstShow_) {
        firstShow_ = false;
        // With auto-invite in the edition, OnAutoJoin loads the members after the setting arrives;
        // otherwise the members load directly.
        if (EditionConfig::GetInstance()->feedGroupAutoJoin_)
            RequestAutoJoin();
        else
            RequestMembers();
    }
    FGConfigPage::showEvent(event);
}

void FGConfigBanishPage::RequestAutoJoin()
{
    if (IsBusy())
        return;
    StartBusy();
    get_feedgroup_autojoin_Arg arg;
    arg.feedgroup = group_->feedgroup;
    // If the setting cannot be requested, the members still load, without the filter button.
    if (!ApiCallTo(Api(), &Holvikapi::get_feedgroup_autojoin, arg, this, &FGConfigBanishPage::OnAutoJoin)) {
        StopBusy();
        RequestMembers();
    }
}

void FGConfigBanishPage::OnAutoJoin(const get_feedgroup_autojoin_Ret& ret)
{
    StopBusy();
    // The filter appears only on a successful reply with auto_join 1; the members load either way.
    if (ret.http_result == 0)
        filterButton_->setVisible(ret.auto_join == 1);
    RequestMembers();
}

void FGConfigBanishPage::RequestMembers()
{
    // Returns while another request is in flight, which is why the callers call StopBusy before
    // calling this.
    if (IsBusy())
        return;
    StartBusy();
    get_feedgroup_users_Arg arg;
    arg.feedgroup = group_->feedgroup;
    arg.filter = 1;
    // autojoin is 1 with the edition's auto-invite and -1 without; each row keeps the user's
    // autojoin value for the filter.
    arg.autojoin = EditionConfig::GetInstance()->feedGroupAutoJoin_ ? 1 : -1;
    // No message when the call cannot be queued; the list keeps its previous rows.
    if (!ApiCallTo(Api(), &Holvikapi::get_feedgroup_users, arg, this, &FGConfigBanishPage::OnMembers))
        StopBusy();
}

void FGConfigBanishPage::OnMembers(const get_feedgroup_users_Ret& ret)
{
    StopBusy();
    if (ret.http_result == 0)
        FillMembers(ret.users);
}

void FGConfigBanishPage::FillMembers(const QVector<feedgroup_user_info>& members)
{
    const quint64 team = group_->team;
    // Without a host, me is 0, and no row is skipped as the current user.
    const quint64 me = Host() ? Host()->GetMyUserIndex() : 0;
    QVector<feedgroup_user_info> users = members;
    // Sorts a copy in the order TeamPool::IsUserNameLess gives for the group's team.
    std::sort(users.begin(), users.end(), [team](const feedgroup_user_info& a, const feedgroup_user_info& b) {
        return TeamPool::IsUserNameLess(team, a.user, b.user);
    });
    checkedCount_ = 0;
    // The count is reset and itemChanged is blocked while the rows are rebuilt, so
    // OnListItemChanged does not count the new rows.
    const QSignalBlocker blocker(userListWidget_);
    userListWidget_->clear();
    for (const feedgroup_user_info& user : users) {
        if (user.user == me || user.membertype != kMember)
            continue;
        FGUserSearchRetListItem* row = FGUserSearchRetList::MakeItem(team, user.user);
        row->autoJoin_ = user.autojoin;
        userListWidget_->addItem(row);
    }
    // The scroll-stop timer leads to picture requests for the rows in view; an empty list disables
    // Select All.
    if (userListWidget_->count() > 0)
        userListWidget_->StartScrollStopTimer();
    else
        headerCheckBox_->setEnabled(false);
    UpdateSelectAllCheck();
    // Applies the current search text to the new rows, which also turns the filter off.
    OnSearchUser();
}

void FGConfigBanishPage::UpdateSelectAllCheck()
{
    int visible = 0;
    int checked = 0;
    for (int row = 0; row < userListWidget_->count(); ++row) {
        const QListWidgetItem* entry = userListWidget_->item(row);
        if (entry->isHidden())
            continue;
        ++visible;
        if (entry->checkState() == Qt::Checked)
            ++checked;
    }
    // The header is ticked when every visible row is checked; with no visible rows, 0 equals 0 and
    // it is ticked.
    headerCheckBox_->setChecked(visible == checked);
    headerWidget_->update();
}

void FGConfigBanishPage::OnSearchUser()
{
    // Searching always turns the filter off, so rows are hidden by only one rule at a time.
    SetFilterOn(false);
    userListWidget_->ApplySearch(inputEdit_->text());
    userListWidget_->StartScrollStopTimer();
    UpdateSelectAllCheck();
}

void FGConfigBanishPage::OnFilterButtonClicked()
{
    // The search text is cleared either way: turning the filter off reruns the empty search, and
    // turning it on hides rows by autoJoin_.
    inputEdit_->clear();
    if (filterButton_->property("on").toBool()) {
        SetFilterOn(false);
        OnSearchUser();
        return;
    }
    SetFilterOn(true);
    ShowNotAutoJoinedOnly();
}

void FGConfigBanishPage::ShowNotAutoJoinedOnly()
{
    for (int row = 0; row < userListWidget_->count(); ++row)
        userListWidget_->ItemAt(row)->setHidden(userListWidget_->ItemAt(row)->autoJoin_ == 1);
    userListWidget_->StartScrollStopTimer();
    UpdateSelectAllCheck();
}

void FGConfigBanishPage::SetFilterOn(bool on)
{
    filterButton_->setProperty("on", on);
    const QPixmap strip = CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/btn_filter_people.png"));
    // The top half of the image holds the off state and the bottom half the on state. At height 48
    // and scale 1, the off crop is rows 0 to 23 and the on crop starts at 25 with a height of 23.
    const int half = strip.height() / 2;
    if (on)
        filterButton_->SetSkinPixmap(strip.copy(0, half + DpiUtil::Scale(1), strip.width(),
                                                strip.height() - half - DpiUtil::Scale(1)),
                                     false);
    else
        filterButton_->SetSkinPixmap(strip.copy(0, 0, strip.width(), strip.height() - half), false);
}

void FGConfigBanishPage::OnCheckSelectAll(bool)
{
    OnCheckSelectAll();
}

void FGConfigBanishPage::OnCheckSelectAll()
{
    // clicked fires after the header has toggled, so its new state is applied to the visible rows.
    const bool checked = headerCheckBox_->isChecked();
    {
        // Signals are blocked so OnListItemChanged does not count again; the count is rebuilt in
        // this loop instead.
        const QSignalBlocker blocker(userListWidget_);
        checkedCount_ = 0;
        // The loop stops once the count reaches kMaxChecked, so later rows keep their state;
        // hidden rows keep their state but still count when checked.
        for (int row = 0; row < userListWidget_->count() && checkedCount_ < kMaxChecked; ++row) {
            QListWidgetItem* entry = userListWidget_->item(row);
            if (!entry->isHidden())
                entry->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
            if (entry->checkState() == Qt::Checked)
                ++checkedCount_;
        }
    }
    userListWidget_->viewport()->update();
    // Recomputes the header tick from the final row states.
    UpdateSelectAllCheck();
}

void FGConfigBanishPage::SetChecked(QListWidgetItem* item, bool checked)
{
    // Blocking keeps OnListItemChanged from running again and lowering a count that never included
    // this tick.
    const QSignalBlocker blocker(userListWidget_);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void FGConfigBanishPage::OnListItemChanged(QListWidgetItem* item)
{
    if (!item)
        return;
    const bool checked = item->checkState() == Qt::Checked;
    // At the cap a new tick is undone and the count stays; unticking still goes through.
    if (checkedCount_ >= kMaxChecked && checked) {
        SetChecked(item, false);
        userListWidget_->viewport()->update();
        return;
    }
    // Any other change is a single tick or untick, so the count moves by exactly one.
    checkedCount_ += checked ? 1 : -1;
    UpdateSelectAllCheck();
}

void FGConfigBanishPage::OnListScrollStop(QModelIndex firstIndex, QModelIndex lastIndex)
{
    // Asks for pictures only for the rows between the two indexes that are in view when scrolling
    // stops.
    userListWidget_->RequestPictures(Api(), firstIndex, lastIndex);
}

QString FGConfigBanishPage::CountText() const
{
    QString text = tr("%0People").arg(checkedCount_);
    // The limit notice is appended once the count reaches kMaxChecked; the header also switches to
    // the notice colour then.
    if (checkedCount_ >= kMaxChecked)
        text += QStringLiteral(" (") + tr("You can not export more than %0 at a time.").arg(kMaxChecked) +
                QLatin1Char(')');
    return text;
}

bool FGConfigBanishPage::eventFilter(QObject* watched, QEvent* event)
{
    // The base helper draws the edge lines of the input and bottom widgets and consumes their
    // paint events.
    if (PaintEdgeLines(watched, event, inputWidget_, bottomWidget_))
        return true;
    if (watched == headerWidget_ && event->type() == QEvent::Paint) {
        PaintHeader();
        return true;
    }
    return FGConfigPage::eventFilter(watched, event);
}

void FGConfigBanishPage::PaintHeader()
{
    {
        QPainter painter(headerWidget_);
        const QRect area = headerWidget_->rect();
        // The text starts one pixel inside the right edge of the Select All button and runs to the
        // widget's bottom-right corner.
        const QRect text(QPoint(headerCheckBox_->x() + headerCheckBox_->width() - 1, area.top()), area.bottomRight());
        CommonUtil::DrawText(&painter, text, Qt::AlignLeft | Qt::AlignVCenter, CountText(), 9, false,
                             checkedCount_ >= kMaxChecked ? FGConfigStyle::Notice() : FGConfigStyle::TabChecked());
    }
    // The inner block closes the first painter before PaintEdgeLine paints the same widget, since
    // a widget takes one active painter at a time.
    PaintEdgeLine(headerWidget_, false);
}

void FGConfigBanishPage::OnApplyButtonClicked()
{
    if (IsBusy())
        return;
    if (checkedCount_ > kMaxChecked) {
        MsgBox::Information(this, tr("Banish"), tr("You can not export more than %0 at a time.").arg(kMaxChecked));
        return;
    }
    delete_feedgroup_user_Arg arg;
    arg.feedgroup = group_->feedgroup;
    // Collects every checked row, including rows hidden by the search or the filter.
    for (int row = 0; row < userListWidget_->count(); ++row) {
        if (userListWidget_->item(row)->checkState() == Qt::Checked)
            arg.users.push_back(userListWidget_->ItemAt(row)->user_);
    }
    if (arg.users.isEmpty())
        return;
    // The question box runs its own event loop, and the page may be deleted during it; self guards
    // the code that follows.
    const QPointer<FGConfigBanishPage> self(this);
    const auto answer = MsgBox::Question(this, tr("Banish"),
                                         tr("Do you banish selected members? When you invite can join again."),
                                         QMessageBox::Yes | QMessageBox::No);
    if (!self || answer != QMessageBox::Yes)
        return;
    // Apply stays disabled until OnRemoved runs or the call fails to queue.
    applyButton_->setEnabled(false);
    StartBusy();
    if (!ApiCallLater(Api(), &Holvikapi::delete_feedgroup_user, arg, this, &FGConfigBanishPage::OnRemoved)) {
        applyButton_->setEnabled(true);
        StopBusy();
    }
}

void FGConfigBanishPage::OnRemoved(const delete_feedgroup_user_Ret& ret)
{
    applyButton_->setEnabled(true);
    StopBusy();
    const int code = ret.http_result;
    if (code == 0) {
        ReportSavedAndClose(tr("Notify"), tr("Config setting success."));
        return;
    }
    if (code == 403) {
        MsgBox::Information(this, tr("Banish"), tr("You do not have permission."));
    } else if (code == 400 || code == 413) {
        MsgBox::Information(this, tr("Banish"), tr("Cannot send because contents is too much."));
    } else if (code == 404) {
        // On 404 the member list is reloaded after the message, but only if the page still exists
        // once the message box closes.
        const QPointer<FGConfigBanishPage> self(this);
        MsgBox::Information(this, tr("Banish"), tr("unknown error."));
        if (self)
            RequestMembers();
    } else {
        MsgBox::Information(this, tr("Banish"), tr("unknown error."));
    }
}

void FGConfigBanishPage::OnCloseButtonClicked()
{
    CloseDialog();
}
