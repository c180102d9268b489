/*
 * Loads a group's rules with get_feedgroup_base, shows them in six tabbed sections and saves them
 * all back with one put_feedgroup_base. BuildForm creates the sections; rights_ and push_ hold the
 * radio buttons that OnLoaded sets from the answer and OnApplyButtonClicked reads back into the
 * request. Apply stays disabled and ignored until OnLoaded succeeds, so the page never sends
 * values it did not receive. The notification section has two sides, administrators and members.
 * The chosen side decides which rows are editable, which rows are saved and how the local
 * AlertStore record is updated after a successful save.
 */
#include "feed/groupsettings/FGConfigChangePermissionPage.h"

#include "api/Holvikapi.h"
#include "app/ApiCallLater.h"
#include "app/EditionConfig.h"
#include "events/AlertStore.h"
#include "feed/groupsettings/FGConfigPageForm.h"
#include "feed/groupsettings/FGConfigPageTabs.h"
#include "feed/groupsettings/FGConfigStyle.h"
#include "feed/list/FeedHost.h"
#include "widgets/MsgBox.h"
#include "widgets/QSkinButton.h"
#include "widgets/QSkinRadioButton.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace FGConfigPageForm;

namespace {

// Right values in both requests: 1 lets every member act, 2 only administrators.
constexpr int kAllMembers = 1;
constexpr int kAdminsOnly = 2;
// alerttype values in requests and in AlertStore: 2 means administrators decide, 1 means each
// member does. alertMode_ numbers them the other way round, with 1 for administrators and 2 for
// members.
constexpr int kAdminAlerts = 2;
constexpr int kMemberAlerts = 1;

// Static description of one right's row: label text and object name, the two options' texts and
// object names, the name used to pair them, and the members option's fixed width.
struct RightForm
{
    const char* label;
    const char* labelName;
    const char* memberText;
    const char* memberName;
    const char* adminText;
    const char* adminName;
    const char* groupName;
    int memberWidth;
};

// In the order of FGConfigChangePermissionPage::Right.
const RightForm kRightForms[] = {
    {QT_TRANSLATE_NOOP("FGConfigChangePermissionPage", "Invite Permission"), "inviteLabel_",
     QT_TRANSLATE_NOOP("FGConfigChangePermissionPage", "All members invite"), "inviteFeedMember_",
     QT_TRANSLATE_NOOP("FGConfigChangePermissionPage", "Admin only invite"), "inviteFeedAdmin_",
     "buttonGroupInviteMember", 200},
    {QT_TRANSLATE_NOOP("FGConfigChangePermissionPage", "Write Feed Permission"), "writePage1Label_",
     QT_TRANSLATE_NOOP("FGConfigChangePermissionPage", "All members write"), "writeFeedMember_",
     QT_TRANSLATE_NOOP("FGConfigChangePermissionPage", "Admin only write"), "writeFeedAdmin_", "buttonGroupWriteFeed",
     200},
    {QT_TRANSLATE_NOOP("FGConfigChangePermissionPage", "Write Reply Permission"), "writePage2Labe_",
     QT_TRANSLATE_NOOP("FGConfigChangePermissionPage", "All members write"), "writeReplyMember_",
     QT_TRANSLATE_NOOP("FGConfigChangePermissionPage", "Admin only write"), "writeReplyAdmin_", "buttonGroupWriteReply",
     200},
    {QT_TRANSLATE_NOOP("FGConfigChangePermissionPage", "Delete Feed Permission"), "deletePage1Label_",
     QT_TRANSLATE_NOOP("FGConfigChangePermissionPage", "All members delete"), "deleteFeedMember_",
     QT_TRANSLATE_NOOP("FGConfigChangePermissionPage", "Admin only delete"), "deleteFeedAdmin_", "buttonGroupDeleteFeed",
     190},
    {QT_TRANSLATE_NOOP("FGConfigChangePermissionPage", "Delete Reply Permission"), "deletePage2Label_",
     QT_TRANSLATE_NOOP("FGConfigChangePermissionPage", "All members delete"), "deleteReplyMember_",
     QT_TRANSLATE_NOOP("FGConfigChangePermissionPage", "Admin only delete"), "deleteReplyAdmin_",
     "buttonGroupDeleteReply", 190},
};

// Grid for one section: content starts 20 pixels from the left and top pixels down. The
// setSpacing(6) is overridden at once by the 5-pixel horizontal and 0-pixel vertical spacing.
QGridLayout* SectionGrid(QWidget* section, int top)
{
    auto* grid = new QGridLayout(section);
    grid->setSpacing(6);
    grid->setHorizontalSpacing(5);
    grid->setVerticalSpacing(0);
    grid->setContentsMargins(20, top, 0, 0);
    return grid;
}

}  // namespace

FGConfigChangePermissionPage::FGConfigChangePermissionPage(const feedgroup_info* group, QWidget* parent)
    : FGConfigPage(group, parent)
{
    BuildForm();
    // Tab indices follow the order in which BuildForm adds the tabs: invite, write, delete,
    // notifications, watch, freeze.
    connect(tabs_->TabAt(0), &QPushButton::clicked, this, &FGConfigChangePermissionPage::OnInviteTabButton);
    connect(tabs_->TabAt(1), &QPushButton::clicked, this, &FGConfigChangePermissionPage::OnWriteTabButton);
    connect(tabs_->TabAt(2), &QPushButton::clicked, this, &FGConfigChangePermissionPage::OnDeleteTabButton);
    connect(tabs_->TabAt(3), &QPushButton::clicked, this, &FGConfigChangePermissionPage::OnPushTabButton);
    connect(tabs_->TabAt(4), &QPushButton::clicked, this, &FGConfigChangePermissionPage::OnWatchTabButton);
    connect(tabs_->TabAt(5), &QPushButton::clicked, this, &FGConfigChangePermissionPage::OnFreezeTabButton);
    connect(freezeButton_, &QAbstractButton::clicked, this, &FGConfigChangePermissionPage::OnFreezeButtonClicked);
    connect(applyButton_, &QAbstractButton::clicked, this, &FGConfigChangePermissionPage::OnApplyButtonClicked);
    connect(cancelButton_, &QAbstractButton::clicked, this, &FGConfigChangePermissionPage::OnCancelButtonClicked);
    connect(alertAdminConfigCheck_, &QAbstractButton::clicked, this,
            &FGConfigChangePermissionPage::OnManagerConfigAlertChecked);
    connect(alertMemberConfigCheck_, &QAbstractButton::clicked, this,
            &FGConfigChangePermissionPage::OnMemberConfigAlertChecked);

    // Until the rules have arrived there is nothing to save: defaults would overwrite them.
    applyButton_->setEnabled(false);
    // The rules are requested once; OnLoaded fills the form and enables Apply.
    get_feedgroup_base_Arg arg;
    arg.feedgroup = group_->feedgroup;
    ApiCallLater(Api(), &Holvikapi::get_feedgroup_base, arg, this, &FGConfigChangePermissionPage::OnLoaded);
}

void FGConfigChangePermissionPage::BuildForm()
{
    using namespace FGConfigStyle;
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("FGConfigChangePermissionPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("tabButtonWidget_"));
    bar->setFixedHeight(kPageTabBarHeight);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setSpacing(15);
    barRow->setContentsMargins(20, 0, 20, 0);
    // FGConfigPageTabs is given the bar; the tab buttons themselves are created by AddTab further
    // down.
    tabs_ = new FGConfigPageTabs(bar, this);

    // The last argument is the first grid row, so the delete section starts one row lower than the
    // other two.
    invitePageWidget_ = BuildRightsSection("invitePageWidget_", {kInvite}, 1);
    writePageWidget_ = BuildRightsSection("writePageWidget_", {kWrite, kReplyWrite}, 1);
    deletePageWidget_ = BuildRightsSection("deletePageWidget_", {kRemove, kReplyRemove}, 2);
    alertPageWidget_ = BuildPushSection();

    watchPageWidget_ = new QWidget(this);
    watchPageWidget_->setObjectName(QStringLiteral("watchPageWidget_"));
    auto* watchGrid = new QGridLayout(watchPageWidget_);
    watchGrid->setHorizontalSpacing(0);
    watchGrid->setVerticalSpacing(10);
    watchGrid->setContentsMargins(0, 27, 0, 0);
    watchButton_ = Toggle(watchPageWidget_, "watchButton_", tr("Watch posts in this group feed."));
    watchGrid->addWidget(Centred(watchPageWidget_, "widget", watchButton_), 0, 0);
    watchGrid->addWidget(InfoLabel(watchPageWidget_, "watchInfoLabel_",
                                   tr("Set presets for members.\nIf you watch feed, we will send you watch notification "
                                      "each time someone posts in this group feed.\nEach post is settable so that you "
                                      "can choose not to receive the notification selectively.")),
                         1, 0);

    // This edition flag chooses the texts of the freeze toggle, its info label and its tab, and
    // also whether that tab is shown.
    const bool functionalUnits = EditionConfig::GetInstance()->functionalUnitGroups_;
    freezePageWidget_ = new QWidget(this);
    freezePageWidget_->setObjectName(QStringLiteral("freezePageWidget_"));
    auto* freezeGrid = new QGridLayout(freezePageWidget_);
    freezeGrid->setHorizontalSpacing(0);
    freezeGrid->setVerticalSpacing(10);
    freezeGrid->setContentsMargins(0, 27, 0, 0);
    freezeButton_ = Toggle(freezePageWidget_, "freezeButton_",
                           functionalUnits ? tr("Set this group feed to Functional-Unit.")
                                           : tr("Set this group feed to fixed."));
    freezeGrid->addWidget(Centred(freezePageWidget_, "widget_2", freezeButton_), 0, 0);
    // The info label goes into row 5 of the freeze grid, below the toggle in row 0.
    freezeGrid->addWidget(
        InfoLabel(freezePageWidget_, "freezeInfoLabel_",
                  functionalUnits ? tr("Groupfeed that are set will appear in Functional-Unit list.\nOnly administrator "
                                       "can manage\ndeleting posts and exit of this groupfeed.")
                                  : tr("Groupfeed that are set will appear in fixed groupfeed list.\nOnly administrator "
                                       "can manage\ndeleting posts and exit of this groupfeed.")),
        5, 0);

    const struct
    {
        const char* name;
        QString text;
        QWidget* section;
    } tabs[] = {{"inviteTabButton_", tr("Invite Permission"), invitePageWidget_},
                {"writeTabButton_", tr("Write Permission"), writePageWidget_},
                {"deleteTabButton_", tr("Delete Permission"), deletePageWidget_},
                {"pushTabButton_", tr("Notifications Settings"), alertPageWidget_},
                {"watchTabButton_", tr("Watch feed Settings"), watchPageWidget_},
                {"freezeTabButton_", functionalUnits ? tr("Functional-Unit Settings") : tr("Fixed groups"),
                 freezePageWidget_}};
    // AddTab returns the tab's button, which then gets its object name from the table.
    for (const auto& tab : tabs)
        tabs_->AddTab(tab.text, tab.section)->setObjectName(QLatin1String(tab.name));
    barRow->addStretch();
    // Edition type 2 hides the invite tab; for that type OnLoaded opens the write tab instead.
    if (EditionConfig::GetInstance()->editionType_ == 2)
        TabButton(0)->hide();
    // Without the functional-unit flag the freeze tab's button is hidden, even though its
    // fixed-group texts are still built.
    if (!functionalUnits)
        TabButton(5)->hide();

    layout->addWidget(bar);
    // All six sections go into one column; which of them is visible is left to tabs_->ShowSection.
    for (QWidget* section : {invitePageWidget_, writePageWidget_, deletePageWidget_, alertPageWidget_,
                             watchPageWidget_, freezePageWidget_})
        layout->addWidget(section);
    layout->addStretch();
    layout->addWidget(ButtonRow(this, &applyButton_, &cancelButton_, tr("Apply"), tr("Close")));
}

QWidget* FGConfigChangePermissionPage::BuildRightsSection(const char* name, const QVector<Right>& rights, int firstRow)
{
    auto* section = new QWidget(this);
    section->setObjectName(QLatin1String(name));
    QGridLayout* grid = SectionGrid(section, 37);
    int row = firstRow;
    // Rows fill downward from firstRow, with a fixed 15-pixel spacer between rights. For the write
    // section (firstRow 1): write in row 1, spacer in row 2, reply write in row 3, expanding
    // spacer in row 4.
    for (const Right right : rights) {
        const RightForm& form = kRightForms[right];
        if (row > firstRow)
            grid->addItem(new QSpacerItem(20, 15, QSizePolicy::Fixed, QSizePolicy::Fixed), row++, 0);
        QLabel* label = SectionLabel(section, form.labelName, tr(form.label), FGConfigStyle::kSectionPointSize, true);
        label->setFixedWidth(120);
        // rights_ is indexed by Right; the option pair stored here is what SetRight checks and
        // what OnApplyButtonClicked and OnFreezeButtonClicked read.
        RightChoice& choice = rights_[right];
        choice.member = Option(section, form.memberName, tr(form.memberText));
        // Only the members option gets a fixed width, 200 or 190 from the table; the admin option
        // keeps its natural width.
        choice.member->setFixedWidth(form.memberWidth);
        choice.admin = Option(section, form.adminName, tr(form.adminText));
        Pair(this, form.groupName, choice.member, choice.admin);
        grid->addWidget(label, row, 0);
        grid->addWidget(choice.member, row, 1);
        grid->addWidget(choice.admin, row, 2);
        ++row;
    }
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), row, 0);
    return section;
}

QWidget* FGConfigChangePermissionPage::BuildPushSection()
{
    auto* section = new QWidget(this);
    section->setObjectName(QStringLiteral("alertPageWidget_"));
    QGridLayout* grid = SectionGrid(section, 20);
    QLabel* title = SectionLabel(section, "alertPage1Label_", tr("Notifications Settings"),
                                 FGConfigStyle::kSectionPointSize, true);
    title->setFixedWidth(120);
    grid->addWidget(title, 0, 0);
    // Help buttons only carry an icon and a tooltip; nothing here connects to their clicks.
    const auto helpButton = [section](const char* name, const QString& tip) {
        auto* help = new QSkinButton(section);
        help->setObjectName(QLatin1String(name));
        help->SetSkinPixmap(QPixmap(QStringLiteral(":/Holvik/image/btn_help.png")), true);
        help->setFixedSize(12, 12);
        help->setCursor(Qt::ArrowCursor);
        help->setToolTip(tip);
        return help;
    };
    alertAdminConfigCheck_ = Option(section, "alertAdminConfigCheck_", tr("Admin All"));
    alertAdminConfigCheck_->setFixedWidth(200);
    alertMemberConfigCheck_ = Option(section, "alertMemberConfigCheck_", tr("Member All"));
    alertMemberConfigCheck_->setFixedWidth(200);
    Pair(this, "buttonGroupAlertConfig", alertAdminConfigCheck_, alertMemberConfigCheck_);
    grid->addWidget(alertAdminConfigCheck_, 0, 1);
    grid->addWidget(helpButton("alertAdminHelpButton_", tr("Collectively applied to members.")), 0, 2);
    // Resulting layout: title and "Admin All" in row 0, administrator rows 2–3, fixed spacer in
    // row 4, "Member All" in row 5, member rows 6–7.
    grid->addWidget(alertMemberConfigCheck_, 5, 1);
    grid->addWidget(helpButton("memberHelpButton_", tr("Setting an initial value to the members.")), 5, 2);
    grid->addItem(new QSpacerItem(20, 15, QSizePolicy::Fixed, QSizePolicy::Fixed), 4, 0);
    // Object names are indexed by [side][posts or comments][label, ON, OFF]; kGroups by
    // [side][posts or comments].
    static const char* const kNames[2][2][3] = {
        {{"alertAdminFeedLabel_", "alertAdminFeedOn_", "alertAdminFeedOff_"},
         {"alertAdminReplyLabel_", "alertAdminReplyOn_", "alertAdminReplyOff_"}},
        {{"alertMemeberFeedLabel_", "alertMemberFeedOn_", "alertMemberFeedOff_"},
         {"alertMemberReplyLabel_", "alertMemberReplyOn_", "alertMemberReplyOff_"}}};
    static const char* const kGroups[2][2] = {{"buttonGroupAlertFeedAdmin", "buttonGroupAlertReplyAdmin"},
                                              {"buttonGroupAlertFeedMember", "buttonGroupAlertReplyMember"}};
    for (int who = 0; who < 2; ++who) {
        for (int what = 0; what < 2; ++what) {
            // For example, members (who 1) and comments (what 1) land in row 7.
            const int row = (who == 0 ? 2 : 6) + what;
            QLabel* label = SectionLabel(section, kNames[who][what][0],
                                         what == 0 ? tr("Push notifications for posts")
                                                   : tr("Push notifications for comments"),
                                         FGConfigStyle::kOptionPointSize, false);
            QSkinRadioButton* on = Option(section, kNames[who][what][1], tr("ON"));
            on->setFixedWidth(75);
            QSkinRadioButton* off = Option(section, kNames[who][what][2], tr("OFF"));
            Pair(this, kGroups[who][what], on, off);
            // push_ is [side: 0 administrators, 1 members][0 posts, 1 comments][0 ON, 1 OFF].
            push_[who][what][0] = on;
            push_[who][what][1] = off;
            grid->addWidget(label, row, 1);
            grid->addWidget(on, row, 2);
            grid->addWidget(off, row, 3);
        }
    }
    return section;
}

QSkinRadioButton* FGConfigChangePermissionPage::PushChoice(bool admin, bool comments, bool on) const
{
    // Maps the flags onto push_: PushChoice(false, true, false) is push_[1][1][1], the members'
    // comments OFF option.
    return push_[admin ? 0 : 1][comments ? 1 : 0][on ? 0 : 1];
}

QPushButton* FGConfigChangePermissionPage::TabButton(int index) const
{
    return tabs_->TabAt(index);
}

void FGConfigChangePermissionPage::OnInviteTabButton()
{
    tabs_->ShowSection(invitePageWidget_);
}

void FGConfigChangePermissionPage::OnWriteTabButton()
{
    tabs_->ShowSection(writePageWidget_);
}

void FGConfigChangePermissionPage::OnDeleteTabButton()
{
    tabs_->ShowSection(deletePageWidget_);
}

void FGConfigChangePermissionPage::OnPushTabButton()
{
    tabs_->ShowSection(alertPageWidget_);
}

void FGConfigChangePermissionPage::OnWatchTabButton()
{
    tabs_->ShowSection(watchPageWidget_);
}

void FGConfigChangePermissionPage::OnFreezeTabButton()
{
    tabs_->ShowSection(freezePageWidget_);
}

void FGConfigChangePermissionPage::EnablePushRows(bool admin, bool enabled)
{
    for (int what = 0; what < 2; ++what) {
        // Both ON and OFF of posts and of comments for one side, so a whole side becomes editable
        // or locked together.
        for (int state = 0; state < 2; ++state)
            push_[admin ? 0 : 1][what][state]->setEnabled(enabled);
    }
}

void FGConfigChangePermissionPage::OnManagerConfigAlertChecked(bool checked)
{
    // Clicking "Admin All" while administrators already hold the mode would leave it unchecked; it
    // is checked again and nothing else changes.
    if (!alertAdminConfigCheck_->isChecked() && alertMode_ == 1) {
        alertAdminConfigCheck_->setChecked(true);
        return;
    }
    // Otherwise the two options are kept opposite, only the chosen side's rows stay editable, and
    // alertMode_ records the side.
    alertMemberConfigCheck_->setChecked(!checked);
    EnablePushRows(true, checked);
    EnablePushRows(false, !checked);
    alertMode_ = checked ? 1 : 2;
}

void FGConfigChangePermissionPage::OnMemberConfigAlertChecked(bool checked)
{
    // Same rule as for "Admin All", with members holding mode 2.
    if (!alertMemberConfigCheck_->isChecked() && alertMode_ == 2) {
        alertMemberConfigCheck_->setChecked(true);
        return;
    }
    alertAdminConfigCheck_->setChecked(!checked);
    EnablePushRows(false, checked);
    EnablePushRows(true, !checked);
    alertMode_ = checked ? 2 : 1;
}

void FGConfigChangePermissionPage::OnFreezeButtonClicked()
{
    // A frozen group locks both delete rights' options; their checked state stays as it was and is
    // still saved.
    for (const Right right : {kRemove, kReplyRemove}) {
        rights_[right].member->setEnabled(!freezeButton_->isChecked());
        rights_[right].admin->setEnabled(!freezeButton_->isChecked());
    }
}

void FGConfigChangePermissionPage::SetRight(Right right, int value)
{
    // Values other than 1 and 2 check neither option; Apply then sends 2, because it only tests
    // the members option.
    if (value == kAllMembers)
        rights_[right].member->setChecked(true);
    else if (value == kAdminsOnly)
        rights_[right].admin->setChecked(true);
}

void FGConfigChangePermissionPage::OnLoaded(const get_feedgroup_base_Ret& ret)
{
    // Result 6 ends the load silently, and Apply stays disabled.
    if (ret.http_result == 6)
        return;
    if (ret.http_result != 0) {
        // Apply stays disabled: nothing of the group's rules is known.
        MsgBox::Information(this, tr("error"), tr("unknown error."));
        return;
    }
    SetRight(kInvite, ret.invite);
    SetRight(kWrite, ret.write);
    SetRight(kReplyWrite, ret.replywrite);
    SetRight(kRemove, ret.remove);
    SetRight(kReplyRemove, ret.replyremove);
    for (const Right right : {kRemove, kReplyRemove}) {
        rights_[right].member->setEnabled(!ret.freeze);
        rights_[right].admin->setEnabled(!ret.freeze);
    }
    // An alerttype other than 1 or 2 checks neither option, yet still sets alertMode_ to 2 and
    // enables the members' rows below.
    if (ret.alerttype == kMemberAlerts)
        alertMemberConfigCheck_->setChecked(true);
    else if (ret.alerttype == kAdminAlerts)
        alertAdminConfigCheck_->setChecked(true);
    // Both sides start with the same ON/OFF choices from the answer, so switching sides shows the
    // group's current values.
    for (int who = 0; who < 2; ++who) {
        push_[who][0][0]->setChecked(ret.alertfeed);
        push_[who][0][1]->setChecked(!ret.alertfeed);
        push_[who][1][0]->setChecked(ret.alertreply);
        push_[who][1][1]->setChecked(!ret.alertreply);
    }
    const bool admins = ret.alerttype == kAdminAlerts;
    alertMode_ = admins ? 1 : 2;
    EnablePushRows(true, admins);
    EnablePushRows(false, !admins);
    watchButton_->setChecked(ret.watchfeed);
    freezeButton_->setChecked(ret.freeze);
    // The first visible section follows the edition, since the invite tab is hidden for type 2.
    if (EditionConfig::GetInstance()->editionType_ == 2)
        OnWriteTabButton();
    else
        OnInviteTabButton();
    // Apply becomes usable only after every control has been set from the answer.
    loaded_ = true;
    applyButton_->setEnabled(true);
}

void FGConfigChangePermissionPage::OnApplyButtonClicked()
{
    // No request is made while one is pending or before the rules are loaded.
    if (IsBusy() || !loaded_)
        return;
    put_feedgroup_base_Arg arg;
    arg.feedgroup = group_->feedgroup;
    // A right is sent as 1 when its members option is checked and as 2 otherwise.
    arg.invite = rights_[kInvite].member->isChecked() ? kAllMembers : kAdminsOnly;
    arg.write = rights_[kWrite].member->isChecked() ? kAllMembers : kAdminsOnly;
    arg.replywrite = rights_[kReplyWrite].member->isChecked() ? kAllMembers : kAdminsOnly;
    arg.remove = rights_[kRemove].member->isChecked() ? kAllMembers : kAdminsOnly;
    arg.replyremove = rights_[kReplyRemove].member->isChecked() ? kAllMembers : kAdminsOnly;
    // Only the chosen side's rows are sent: with "Member All" checked, the members' ON options
    // decide alertfeed and alertreply; otherwise the administrators' do.
    const bool members = alertMemberConfigCheck_->isChecked();
    arg.alerttype = members ? kMemberAlerts : kAdminAlerts;
    arg.alertfeed = PushChoice(!members, false, true)->isChecked() ? 1 : 0;
    arg.alertreply = PushChoice(!members, true, true)->isChecked() ? 1 : 0;
    arg.watchfeed = watchButton_->isChecked() ? 1 : 0;
    arg.freeze = freezeButton_->isChecked() ? 1 : 0;
    StartBusy();
    // If the call is not made, no answer will ever release the busy state.
    if (!ApiCallLater(Api(), &Holvikapi::put_feedgroup_base, arg, this, &FGConfigChangePermissionPage::OnSaved))
        StopBusy();
}

void FGConfigChangePermissionPage::OnSaved(const put_feedgroup_base_Ret& ret)
{
    StopBusy();
    // Result 6 ends silently, without a message and without closing the page.
    if (ret.http_result == 6)
        return;
    if (ret.http_result != 0) {
        MsgBox::Information(this, tr("error"), tr("unknown error."));
        return;
    }
    AlertStore* store = AlertStore::GetInstance();
    // Administrator alerts are written to AlertStore with the values just saved, replacing any
    // record there.
    if (ret.arg.alerttype == kAdminAlerts) {
        FeedGroupAlert alert;
        alert.feedgroup = ret.arg.feedgroup;
        alert.alerttype = kAdminAlerts;
        alert.alertfeed = ret.arg.alertfeed == 1;
        alert.alertreply = ret.arg.alertreply == 1;
        store->SetFeedGroupAlert(ret.arg.feedgroup, alert);
    } else if (const FeedGroupAlert* kept = store->FindFeedGroupAlert(ret.arg.feedgroup)) {
        // Each member sets their own again: the administrators' record no longer applies.
        if (kept->alerttype == kAdminAlerts) {
            // Only the type changes and the stored values stay; a record that is already of
            // members' type, or no record at all, is left alone.
            FeedGroupAlert alert = *kept;
            alert.alerttype = kMemberAlerts;
            store->SetFeedGroupAlert(ret.arg.feedgroup, alert);
        }
    }
    // The page is watched across the modal message box, because it may no longer exist when the
    // box returns.
    const QPointer<FGConfigChangePermissionPage> self(this);
    MsgBox::InformationWithIcon(this, tr("Notify"), tr("Config setting success."), QMessageBox::Ok,
                                QMessageBox::NoButton, QPixmap());
    if (!self)
        return;
    // After a successful save the host reloads the fixed groups and requests this group's info
    // again.
    if (FeedHost* host = Host()) {
        host->ReloadFixedFeedGroups();
        host->RequestFeedGroupInfo(ret.arg.feedgroup);
    }
    emit sig_AlarmOptChanged();
    // Checked again after the signal, so close() runs only on a page that still exists.
    if (self)
        close();
}

void FGConfigChangePermissionPage::OnCancelButtonClicked()
{
    CloseDialog();
}
