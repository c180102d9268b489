/*
 * A two-tab settings page: push alerts for posts and comments as ON/OFF radio pairs, and a watch
 * toggle for the group feed. On the first show the controls are filled from the group record and
 * their starting values kept. Apply sends only the values that differ from those, plus the full
 * alert record, and stays busy until the answer. A successful answer is written to the alert store
 * and to the feed host's copy of the group, then a notice is shown and the page closes.
 */
#include "feed/groupsettings/FGConfigAlarmPage.h"

#include "api/Holvikapi.h"
#include "app/ApiCallLater.h"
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

FGConfigAlarmPage::FGConfigAlarmPage(const feedgroup_info* group, QWidget* parent) : FGConfigPage(group, parent)
{
    // BuildForm must run first: the connections below need the tab buttons and the Apply and Close
    // buttons it creates.
    BuildForm();
    connect(tabs_->TabAt(0), &QPushButton::clicked, this, &FGConfigAlarmPage::OnPushTabButton);
    connect(tabs_->TabAt(1), &QPushButton::clicked, this, &FGConfigAlarmPage::OnWatchTabButton);
    connect(applyButton_, &QPushButton::clicked, this, &FGConfigAlarmPage::OnApplyButtonClicked);
    connect(cancelButton_, &QPushButton::clicked, this, &FGConfigAlarmPage::OnCancelButtonClicked);
}

void FGConfigAlarmPage::BuildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("FGConfigAlarmPage"));
    setWindowTitle(tr("Notifications Settings"));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("tabButtonWidget_"));
    bar->setFixedHeight(FGConfigStyle::kPageTabBarHeight);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setSpacing(30);
    barRow->setContentsMargins(20, 0, 20, 0);
    tabs_ = new FGConfigPageTabs(bar, this);

    pushPageWidget_ = new QWidget(this);
    pushPageWidget_->setObjectName(QStringLiteral("pushPageWidget_"));
    auto* grid = new QGridLayout(pushPageWidget_);
    grid->setSpacing(0);
    grid->setContentsMargins(40, 37, 0, 0);
    // Builds one grid row of label, 5-pixel spacer, ON and OFF; the two options are joined by Pair
    // under groupName, and the created buttons are written back through on and off.
    const auto addRow = [&](int line, const char* labelName, const QString& text, QSkinRadioButton** on,
                            QSkinRadioButton** off, const char* onName, const char* offName, const char* groupName) {
        QLabel* label = SectionLabel(pushPageWidget_, labelName, text, FGConfigStyle::kOptionPointSize, true);
        label->setMinimumWidth(200);
        label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        *on = Option(pushPageWidget_, onName, tr("ON"));
        (*on)->setFixedWidth(75);
        *off = Option(pushPageWidget_, offName, tr("OFF"));
        Pair(this, groupName, *on, *off);
        grid->addWidget(label, line, 0);
        grid->addItem(new QSpacerItem(5, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), line, 1);
        grid->addWidget(*on, line, 2);
        grid->addWidget(*off, line, 3);
    };
    addRow(1, "feedLabel_", tr("Push notifications for posts"), &feedAlertOn_, &feedAlertOff_, "feedAlertOn_",
           "feedAlertOff_", "buttonGroupFeed");
    // Row 2 is only a 15-pixel gap between the two option rows; row 0 stays empty.
    grid->addItem(new QSpacerItem(20, 15, QSizePolicy::Fixed, QSizePolicy::Fixed), 2, 0);
    addRow(3, "replyLabel_", tr("Push notifications for comments"), &replyAlertOn_, &replyAlertOff_, "replyAlertOn_",
           "replyAlertOff_", "buttonGroupReply");

    watchPageWidget_ = new QWidget(this);
    watchPageWidget_->setObjectName(QStringLiteral("watchPageWidget_"));
    auto* watchGrid = new QGridLayout(watchPageWidget_);
    watchGrid->setHorizontalSpacing(0);
    watchGrid->setVerticalSpacing(10);
    watchGrid->setContentsMargins(0, 37, 0, 0);
    watchButton_ = Toggle(watchPageWidget_, "watchButton_", tr("Watch posts in this group feed."));
    watchGrid->addWidget(Centred(watchPageWidget_, "widget", watchButton_), 0, 0);
    watchInfoLabel_ = InfoLabel(watchPageWidget_, "watchInfoLabel_",
                                tr("If you watch feed,\nwe will send you watch notification each time someone posts in "
                                   "this group feed.\nEach post is settable so that you can choose not to receive the "
                                   "notification selectively."));
    watchGrid->addWidget(watchInfoLabel_, 1, 0);

    // The order of these calls gives the tabs indexes 0 and 1, which the constructor's connections
    // rely on.
    tabs_->AddTab(tr("Edit push"), pushPageWidget_)->setObjectName(QStringLiteral("pushTabButton_"));
    tabs_->AddTab(tr("Watch Posts"), watchPageWidget_)->setObjectName(QStringLiteral("watchTabButton_"));
    tabs_->TabAt(0)->setMinimumWidth(135);
    tabs_->TabAt(1)->setMinimumWidth(135);
    barRow->addStretch();

    layout->addWidget(bar);
    layout->addWidget(pushPageWidget_);
    layout->addWidget(watchPageWidget_);
    layout->addStretch();
    layout->addWidget(ButtonRow(this, &applyButton_, &cancelButton_, tr("Apply"), tr("Close")));
}

void FGConfigAlarmPage::showEvent(QShowEvent* event)
{
    // Options are loaded and the push tab chosen only once, so showing the page again keeps
    // unapplied choices.
    if (firstShow_) {
        LoadOptions();
        OnPushTabButton();
        firstShow_ = false;
    }
    FGConfigPage::showEvent(event);
}

void FGConfigAlarmPage::LoadOptions()
{
    feedAlertOn_->setChecked(group_->alert.alertfeed);
    feedAlertOff_->setChecked(!group_->alert.alertfeed);
    replyAlertOn_->setChecked(group_->alert.alertreply);
    replyAlertOff_->setChecked(!group_->alert.alertreply);
    if (group_->alert.alerttype == 2) {
        // The administrators' setting applies: nothing enables these again.
        for (QSkinRadioButton* button : {feedAlertOn_, feedAlertOff_, replyAlertOn_, replyAlertOff_})
            button->setEnabled(false);
    }
    watchButton_->setChecked(group_->watchfeed);
    // The starting values are read back from the controls after they are set, so Apply compares
    // like with like.
    initialWatch_ = watchButton_->isChecked();
    initialAlertFeed_ = feedAlertOn_->isChecked();
    initialAlertReply_ = replyAlertOn_->isChecked();
}

void FGConfigAlarmPage::OnAlarmOptionChanged()
{
    // Reloads from group_, overwriting unapplied choices and resetting the starting values that
    // Apply compares with.
    LoadOptions();
}

void FGConfigAlarmPage::OnPushTabButton()
{
    tabs_->ShowSection(pushPageWidget_);
}

void FGConfigAlarmPage::OnWatchTabButton()
{
    tabs_->ShowSection(watchPageWidget_);
}

void FGConfigAlarmPage::OnApplyButtonClicked()
{
    // While a save is waiting, further clicks are ignored.
    if (IsBusy())
        return;
    put_feedgroup_Arg arg;
    arg.feedgroup = group_->feedgroup;
    // Only changed fields are set; an untouched one keeps arg's default. Example: turning only
    // comments off sets alertreply to 0 and leaves watchfeed and alertfeed unset.
    if (watchButton_->isChecked() != initialWatch_)
        arg.watchfeed = watchButton_->isChecked() ? 1 : 0;
    if (feedAlertOn_->isChecked() != initialAlertFeed_)
        arg.alertfeed = feedAlertOn_->isChecked() ? 1 : 0;
    if (replyAlertOn_->isChecked() != initialAlertReply_)
        arg.alertreply = replyAlertOn_->isChecked() ? 1 : 0;
    // The alert record is always filled with the current state and the group's alert type, changed
    // or not.
    arg.alert.feedgroup = group_->feedgroup;
    arg.alert.alerttype = group_->alert.alerttype;
    arg.alert.alertfeed = feedAlertOn_->isChecked();
    arg.alert.alertreply = replyAlertOn_->isChecked();
    // Busy is set before the call so a refused call can clear it at once; otherwise OnSaved clears
    // it.
    StartBusy();
    // Nothing changed: the library refuses the request and nothing is sent.
    if (!ApiCallLater(Api(), &Holvikapi::put_feedgroup, arg, this, &FGConfigAlarmPage::OnSaved))
        StopBusy();
}

void FGConfigAlarmPage::OnSaved(const put_feedgroup_Ret& ret)
{
    StopBusy();
    const int code = ret.http_result;
    // Result code 6 ends here with no message and no stored change.
    if (code == 6)
        return;
    if (code == 403) {
        MsgBox::Information(this, tr("Error"), tr("You do not have permission."));
        return;
    }
    if (code != 0) {
        MsgBox::Information(this, tr("error"), tr("unknown error."));
        return;
    }
    FeedGroupAlert alert;
    // The stored alert is built from the request carried back in ret.arg.
    alert.feedgroup = ret.arg.alert.feedgroup;
    alert.alerttype = ret.arg.alert.alerttype;
    alert.alertfeed = ret.arg.alert.alertfeed;
    alert.alertreply = ret.arg.alert.alertreply;
    AlertStore::GetInstance()->SetFeedGroupAlert(ret.arg.feedgroup, alert);
    feedgroups_info listed;
    FeedHost* host = Host();
    // The host's copy is updated only if it holds this group; it takes the watch and alert flags
    // from the controls.
    if (host && host->GetFeedGroupInfo(ret.arg.feedgroup, &listed)) {
        listed.watchfeed = watchButton_->isChecked();
        listed.alert.alertfeed = feedAlertOn_->isChecked();
        listed.alert.alertreply = replyAlertOn_->isChecked();
        host->UpdateFeedGroupInfo(listed);
    }
    // The message box runs its own event loop, during which the page can be destroyed; the guard
    // keeps close() from running on a deleted page.
    const QPointer<FGConfigAlarmPage> self(this);
    MsgBox::InformationWithIcon(this, tr("Notify"), tr("Notify setting success."), QMessageBox::Ok,
                                QMessageBox::NoButton, QPixmap());
    if (self)
        close();
}

void FGConfigAlarmPage::OnCancelButtonClicked()
{
    // Nothing is sent on Close.
    CloseDialog();
}
