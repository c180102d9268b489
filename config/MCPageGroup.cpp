/*
 * Shows the per-group notification choices of the feed groups and one news-feed option, sending
 * each choice the user changes to the service through put_feedgroup. A successful reply records
 * the new alert in AlertStore and in the host's copy of the group, while a failed or unstarted
 * call puts the row back and shows an error. taken_ keeps, per feed group, the row as it was
 * before this page's first change, brought up to date by each accepted change, and it serves as
 * the fallback for those rollbacks. LoadConfig refills the list from the host each time.
 */
#include "config/MCPageGroup.h"

#include "api/ApiCallTo.h"
#include "api/FeedGroupRecords.h"
#include "api/Holvikapi.h"
#include "app/CommonUtilStyle.h"
#include "app/GlobalConfig.h"
#include "app/UserConfig.h"
#include "config/ConfigHost.h"
#include "config/ConfigStyle.h"
#include "config/FeedGroupsAlertListWidget.h"
#include "config/FeedGroupsAlertModel.h"
#include "config/PageForm.h"
#include "events/AlertStore.h"
#include "widgets/MsgBox.h"
#include "widgets/QSkinCheckButton.h"

#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtWidgets/QAction>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {

// The hidden shortcut that shows the news-feed option.
constexpr int kNewsFeedShortcut = Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_G;

}  // namespace

MCPageGroup::MCPageGroup(QWidget* parent)
    : MCPage(parent),
      papi_(new Holvikapi)
{
    setObjectName(QStringLiteral("MCPageGroup"));
    // Fixed size: the border drawn in paintEvent depends on the list's geometry staying put.
    setFixedSize(560, 400);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setStyleSheet(ConfigStyle::PageSheet("MCPageGroup"));
    auto* column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(15);
    column->setContentsMargins(20, 30, 20, 50);
    hideGroupsCheck_ = PageForm::Check(this, QStringLiteral("hideGroupsCheck_"));
    groupAlertLabel_ = new QLabel(this);
    groupAlertLabel_->setObjectName(QStringLiteral("groupAlertLabel_"));
    groupAlertLabel_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    groupAlertLabel_->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    CommonUtil::SetWidgetFont(groupAlertLabel_, ConfigStyle::kOptionPointSize, true, true);
    groupAlertList_ = new FeedGroupsAlertListWidget(this);
    column->addWidget(hideGroupsCheck_);
    column->addWidget(groupAlertLabel_);
    column->addWidget(groupAlertList_);
    SetTexts();

    // Shown only in beta; the hidden shortcut can also reveal it.
    hideGroupsCheck_->setVisible(GlobalConfig::GetInstance()->Beta());
    // The option's state is read here once, not in LoadConfig.
    if (UserConfig* config = UserConfig::GetInstance())
        PageForm::SetChecked(hideGroupsCheck_, config->HideNoNotiGroupsOnNewsFeed());
    connect(hideGroupsCheck_, &QAbstractButton::clicked, this, &MCPageGroup::OnHideGroupCheckClicked);

    auto* hidden = new QAction(this);
    hidden->setShortcut(QKeySequence(kNewsFeedShortcut));
    connect(hidden, &QAction::triggered, this, &MCPageGroup::OnHiddenMenuAction);
    addAction(hidden);

    connect(groupAlertList_, &FeedGroupsAlertListWidget::sig_choiceChosen, this, &MCPageGroup::OnChoiceChosen);
    PageForm::ConnectLanguageChanged(this);
}

MCPageGroup::~MCPageGroup() = default;

void MCPageGroup::SetTexts()
{
    hideGroupsCheck_->setText(tr("Exclude groups that have not been notified from recent posts"));
    groupAlertLabel_->setText(tr("Group feed Notifications"));
}

void MCPageGroup::LoadConfig()
{
    ConfigHost* host = ConfigHost::Get();
    // With no host the list is emptied.
    groupAlertList_->Model()->SetGroups(host ? host->FeedGroupList() : QVector<feedgroups_info>());
    CommonUtil::SetScrollBarStyle(groupAlertList_);
}

void MCPageGroup::OnChoiceChosen(int row, int choice, bool on)
{
    FeedGroupsAlertModel* model = groupAlertList_->Model();
    if (row < 0 || row >= model->rowCount())
        return;
    // Copied before SetChoice changes the row, to serve as the rollback value.
    const feedgroups_info before = model->Record(row);
    // When SetChoice refuses the change, nothing is sent.
    if (!model->SetChoice(row, choice, on))
        return;
    // Only the first snapshot is kept; later changes do not overwrite it, and accepted replies
    // update it instead.
    if (!taken_.contains(before.feedgroup))
        taken_.insert(before.feedgroup, before);
    OnFeedGroupAlertChanged(model->Record(row));
}

void MCPageGroup::OnFeedGroupAlertChanged(const feedgroups_info& info)
{
    put_feedgroup_Arg arg;
    arg.feedgroup = info.feedgroup;
    arg.watchfeed = info.watchfeed ? 1 : 0;
    // The separate feed and reply flags are filled only for alert type 1; otherwise they keep the
    // argument's own initial values, and the reply handler skips any that equal -1.
    if (info.alert.alerttype == 1) {
        arg.alertfeed = info.alert.alertfeed ? 1 : 0;
        arg.alertreply = info.alert.alertreply ? 1 : 0;
    }
    arg.alert = info.alert;
    arg.alert.feedgroup = info.feedgroup;
    // When the call cannot be started the row is put back at once.
    if (!ApiCallTo(papi_.get(), &Holvikapi::put_feedgroup, arg, this, &MCPageGroup::OnPutFeedGroupDone))
        ResetRow(info.feedgroup, info);
}

void MCPageGroup::OnPutFeedGroupDone(const put_feedgroup_Ret& result)
{
    const put_feedgroup_Arg& sent = result.arg;
    // A non-zero HTTP result counts as failure; the record rebuilt from what was sent is the last
    // fallback for the rollback.
    if (result.http_result != 0) {
        feedgroups_info info;
        info.feedgroup = sent.feedgroup;
        info.watchfeed = sent.watchfeed == 1;
        info.alert = sent.alert;
        ResetRow(sent.feedgroup, info);
        return;
    }
    FeedGroupAlert alert;
    alert.feedgroup = sent.feedgroup;
    alert.alerttype = sent.alert.alerttype;
    alert.alertfeed = sent.alert.alertfeed;
    alert.alertreply = sent.alert.alertreply;
    AlertStore::GetInstance()->SetFeedGroupAlert(sent.feedgroup, alert);
    // Keeps taken_ at the last accepted state, so a later failure rolls back only to this point.
    if (taken_.contains(sent.feedgroup)) {
        feedgroups_info& taken = taken_[sent.feedgroup];
        taken.watchfeed = sent.watchfeed == 1;
        taken.alert = sent.alert;
    }
    ConfigHost* host = ConfigHost::Get();
    feedgroups_info tab;
    // Only a group the host knows is updated, and fields sent as -1 leave its values as they were.
    if (host && host->GetFeedGroupInfo(sent.feedgroup, &tab)) {
        if (sent.watchfeed != -1)
            tab.watchfeed = sent.watchfeed == 1;
        if (sent.alertfeed != -1)
            tab.alert.alertfeed = sent.alertfeed == 1;
        if (sent.alertreply != -1)
            tab.alert.alertreply = sent.alertreply == 1;
        host->UpdateFeedGroupInfo(tab);
    }
}

void MCPageGroup::ResetRow(quint64 feedGroup, const feedgroups_info& sent)
{
    // Back to what the feed tab keeps (the last change the service took); without it, to what the
    // service took last from this page, or the values the row showed before its first change.
    feedgroups_info kept;
    ConfigHost* host = ConfigHost::Get();
    if (!host || !host->GetFeedGroupInfo(feedGroup, &kept))
        kept = taken_.value(feedGroup, sent);
    // The row is found by its feed group, since the list may be in a different order from the
    // call's start.
    groupAlertList_->Model()->ResetChoices(groupAlertList_->Model()->RowOf(feedGroup), kept);
    // Not from inside the library's callback: the box runs an event loop of its own.
    QTimer::singleShot(0, this, [this] {
        MsgBox::Information(this, tr("Notice"), tr("unknown error."), QMessageBox::Ok);
    });
}

void MCPageGroup::OnHideGroupCheckClicked()
{
    if (UserConfig* config = UserConfig::GetInstance())
        config->SetHideNoNotiGroupsOnNewsFeed(PageForm::IsOn(hideGroupsCheck_));
    // The news feed is reloaded so the option takes effect at once.
    if (ConfigHost* host = ConfigHost::Get())
        host->ReloadNewsFeed();
}

void MCPageGroup::OnHiddenMenuAction()
{
    hideGroupsCheck_->show();
    update();
}

void MCPageGroup::OnLanguageChanged()
{
    SetTexts();
}

void MCPageGroup::paintEvent(QPaintEvent* event)
{
    MCPage::paintEvent(event);
    QPainter painter(this);
    painter.setPen(ConfigStyle::ListLineColor());
    const QRect list = groupAlertList_->geometry();
    // The border sits one pixel outside the list; a one-pixel outline reaches one pixel past a
    // QRect's right and bottom, so the -1 puts those edges at right + 1 and bottom + 1.
    painter.drawRect(QRect(QPoint(list.left() - 1, list.top() - 1), QPoint(list.right() + 1, list.bottom() + 1))
                         .adjusted(0, 0, -1, -1));
}
