/*
 * Builds the chat preferences page in code and gives it translated texts. Each check box's click
 * is tied to a slot that writes one UserConfig setting and, for some, asks ConfigHost to refresh
 * the room list or the colleague tree. The edition type hides rows and picks two labels. Turning
 * the favourites tree off is the one asynchronous path: OnShowUserFavoritesCheck starts a wait and
 * FinishUserFavorites ends it, sharing favoritesConfig_, favoritesTimer_ and favoritesAnswer_.
 */
#include "config/MCPageChat.h"

#include "app/EditionConfig.h"
#include "app/UserConfig.h"
#include "config/ConfigHost.h"
#include "config/PageForm.h"
#include "widgets/QSkinCheckButton.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {

// Shared by every page and read when a wait starts, so SetFavoritesWaitMsForTest affects only
// waits started afterwards.
int g_favoritesWaitMs = 3000;

int ChatPageEditionType()
{
    return EditionConfig::GetInstance()->editionType_;
}

// May return null when there are no signed-in settings; every caller here tests the result.
UserConfig* Config()
{
    return UserConfig::GetInstance();
}

}  // namespace

int MCPageChat::FavoritesWaitMs()
{
    return g_favoritesWaitMs;
}

void MCPageChat::SetFavoritesWaitMsForTest(int ms)
{
    g_favoritesWaitMs = ms;
}

MCPageChat::MCPageChat(QWidget* parent)
    : MCPage(parent)
{
    // BuildForm must run first, because SetTexts and the connections below use the widgets it
    // creates.
    BuildForm();
    SetTexts();

    // clicked is emitted by user clicks and click(), not by QAbstractButton::setChecked, so each
    // slot runs for a user change.
    connect(chattQuickCheck_, &QAbstractButton::clicked, this, &MCPageChat::OnSaveEnableQuickChat);
    connect(roomShowExitCheck_, &QAbstractButton::clicked, this, &MCPageChat::OnSaveShowExitRoom);
    connect(showDutyCheck_, &QAbstractButton::clicked, this, &MCPageChat::OnShowDutyCheck);
    connect(showRankCheck_, &QAbstractButton::clicked, this, &MCPageChat::OnShowRankCheck);
    connect(showStatusMsgCheck_, &QAbstractButton::clicked, this, &MCPageChat::OnShowStatusMsgCheck);
    connect(showUserFavoritesCheck_, &QAbstractButton::clicked, this, &MCPageChat::OnShowUserFavoritesCheck);
    connect(orgSuggestChatting_, &QAbstractButton::clicked, this, &MCPageChat::OnOrgSuggestChattingCheck);

    PageForm::ConnectLanguageChanged(this);

    // Editions 3 and 4 hide the left-rooms row; edition 3 also hides the job-title and rank boxes.
    // Their texts are still set, and LoadConfig still fills them.
    const int edition = ChatPageEditionType();
    if (edition == 3 || edition == 4)
        widget_2_->hide();
    if (edition == 3) {
        showDutyCheck_->hide();
        showRankCheck_->hide();
    }
}

void MCPageChat::BuildForm()
{
    setObjectName(QStringLiteral("MCPageChat"));
    // A fixed page of 462 by 333. The 20-pixel right margin is what MCPage::FitOptionTexts
    // subtracts to find the page's right edge.
    resize(462, 333);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    auto* column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(0);
    column->setContentsMargins(20, 20, 20, 20);

    QWidget* row = PageForm::RowWidget(this, column, "widget_1", "horizontalLayout_1");
    chattQuickLabel_ = PageForm::Caption(row, QStringLiteral("chattQuickLabel_"));
    chattQuickCheck_ = PageForm::Check(row, QStringLiteral("chattQuickCheck_"));
    // The single boxes next to a caption keep at least 250 by 25 pixels.
    chattQuickCheck_->setMinimumSize(250, 25);
    row->layout()->addWidget(chattQuickLabel_);
    row->layout()->addWidget(chattQuickCheck_);

    widget_2_ = PageForm::RowWidget(this, column, "widget_2", "horizontalLayout_2");
    roomShowExitLabel_ = PageForm::Caption(widget_2_, QStringLiteral("roomShowExitLabel_"));
    roomShowExitCheck_ = PageForm::Check(widget_2_, QStringLiteral("roomShowExitCheck_"));
    roomShowExitCheck_->setMinimumSize(250, 25);
    widget_2_->layout()->addWidget(roomShowExitLabel_);
    widget_2_->layout()->addWidget(roomShowExitCheck_);

    row = PageForm::RowWidget(this, column, "widget_3", "horizontalLayout_4");
    departmentTreeLabel_ = PageForm::Caption(row, QStringLiteral("departmentTreeLabel_"));
    // Top-aligned so the caption lines up with the first of the five stacked boxes.
    departmentTreeLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    departmentTreeLabel_->setMargin(1);
    row->layout()->addWidget(departmentTreeLabel_);
    auto* options = new QVBoxLayout;
    options->setObjectName(QStringLiteral("verticalLayout_2"));
    options->setSpacing(6);
    showDutyCheck_ = PageForm::Check(row, QStringLiteral("showDutyCheck_"));
    showRankCheck_ = PageForm::Check(row, QStringLiteral("showRankCheck_"));
    showStatusMsgCheck_ = PageForm::Check(row, QStringLiteral("showStatusMsgCheck_"));
    showUserFavoritesCheck_ = PageForm::Check(row, QStringLiteral("showUserFavoritesCheck_"));
    orgSuggestChatting_ = PageForm::Check(row, QStringLiteral("orgSuggestChatting_"));
    for (QWidget* box : {showDutyCheck_, showRankCheck_, showStatusMsgCheck_, showUserFavoritesCheck_,
                         static_cast<QSkinCheckButton*>(orgSuggestChatting_)})
        options->addWidget(box);
    // layout() returns a QLayout, which has no addLayout; the cast assumes the row was given a
    // horizontal box layout.
    static_cast<QHBoxLayout*>(row->layout())->addLayout(options);

    // The expanding spacer keeps the rows at the top of the page.
    column->addSpacerItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

void MCPageChat::SetTexts()
{
    chattQuickLabel_->setText(tr("Quick chat"));
    chattQuickCheck_->setText(tr("On(Press CapsLock twice)"));
    roomShowExitLabel_->setText(tr("The exit room"));
    roomShowExitCheck_->setText(tr("View chat rooms you left"));
    departmentTreeLabel_->setText(tr("Colleagues"));
    showDutyCheck_->setText(tr("Show jobtitle"));
    showUserFavoritesCheck_->setText(tr("Show member favorites tree"));
    orgSuggestChatting_->setText(tr("Open chatting after searching for member"));
    // Only the rank and status boxes change by edition. For example, edition 4 shows Show
    // appointment and Show job and status; any unlisted edition takes the default pair.
    switch (ChatPageEditionType()) {
    case 1:
        showRankCheck_->setText(tr("Show position"));
        showStatusMsgCheck_->setText(tr("Show main history"));
        break;
    case 3:
        showRankCheck_->setText(tr("Show position"));
        showStatusMsgCheck_->setText(tr("Show business history"));
        break;
    case 4:
        showRankCheck_->setText(tr("Show appointment"));
        showStatusMsgCheck_->setText(tr("Show job and status"));
        break;
    default:
        showRankCheck_->setText(tr("Show position"));
        showStatusMsgCheck_->setText(tr("Show status Message"));
        break;
    }
}

// Runs once, at the first show, from MCPage::showEvent. With no settings, the boxes keep their
// built state.
void MCPageChat::LoadConfig()
{
    UserConfig* config = Config();
    if (!config)
        return;
    PageForm::SetChecked(chattQuickCheck_, config->EnableQuickChat());
    PageForm::SetChecked(roomShowExitCheck_, config->ShowExitRoom());
    PageForm::SetChecked(showDutyCheck_, config->ShowDutyDepartmentTree());
    PageForm::SetChecked(showRankCheck_, config->ShowRankDepartmentTree());
    PageForm::SetChecked(showStatusMsgCheck_, config->ShowStatusMsgDepartmentTree());
    PageForm::SetChecked(showUserFavoritesCheck_, config->UserFavorites());
    PageForm::SetChecked(orgSuggestChatting_, config->OrgSuggestChatting());
}

void MCPageChat::OnSaveEnableQuickChat()
{
    if (UserConfig* config = Config())
        config->SetEnableQuickChat(PageForm::IsOn(chattQuickCheck_));
}

void MCPageChat::OnSaveShowExitRoom()
{
    if (UserConfig* config = Config())
        config->SetShowExitRoom(PageForm::IsOn(roomShowExitCheck_));
    // The room list is refreshed so the change shows at once.
    if (ConfigHost* host = ConfigHost::Get())
        host->RefreshRoomList();
}

// The three colleague-tree options only repaint the tree, whereas the favourites option reloads
// it.
void MCPageChat::OnShowDutyCheck()
{
    if (UserConfig* config = Config())
        config->SetShowDutyDepartmentTree(PageForm::IsOn(showDutyCheck_));
    if (ConfigHost* host = ConfigHost::Get())
        host->RepaintColleagueTree();
}

void MCPageChat::OnShowRankCheck()
{
    if (UserConfig* config = Config())
        config->SetShowRankDepartmentTree(PageForm::IsOn(showRankCheck_));
    if (ConfigHost* host = ConfigHost::Get())
        host->RepaintColleagueTree();
}

void MCPageChat::OnShowStatusMsgCheck()
{
    if (UserConfig* config = Config())
        config->SetShowStatusMsgDepartmentTree(PageForm::IsOn(showStatusMsgCheck_));
    if (ConfigHost* host = ConfigHost::Get())
        host->RepaintColleagueTree();
}

void MCPageChat::OnShowUserFavoritesCheck()
{
    UserConfig* config = Config();
    // Returns while a wait is pending, so only one save is waited for at a time.
    if (!config || favoritesTimer_)
        return;
    favoritesConfig_ = config;
    ConfigHost* host = ConfigHost::Get();
    // A wait starts only when turning off a setting that is on, with a host whose SaveFavorites
    // returns true. Turning the box on, an already-off setting, no host or a refused save all
    // store at once through FinishUserFavorites.
    if (PageForm::IsOn(showUserFavoritesCheck_) || !config->UserFavorites() || !host || !host->SaveFavorites()) {
        FinishUserFavorites();
        return;
    }
    // Disabled so the state read in FinishUserFavorites is the one that started the wait.
    showUserFavoritesCheck_->setEnabled(false);
    favoritesTimer_ = new QTimer(this);
    favoritesTimer_->setSingleShot(true);
    favoritesTimer_->setTimerType(Qt::PreciseTimer);
    connect(favoritesTimer_, &QTimer::timeout, this, &MCPageChat::FinishUserFavorites);
    // The connection is kept so FinishUserFavorites can cut it, whichever of the answer and the
    // timer comes first.
    favoritesAnswer_ = connect(host, &ConfigHost::sig_favoritesSaved, this, &MCPageChat::FinishUserFavorites);
    favoritesTimer_->start(g_favoritesWaitMs);
}

void MCPageChat::FinishUserFavorites()
{
    // On the immediate path favoritesAnswer_ holds no live connection, and disconnecting it does
    // nothing.
    disconnect(favoritesAnswer_);
    if (favoritesTimer_) {
        // deleteLater rather than delete, since this may run inside the timer's own timeout
        // signal. Clearing the pointer lets the next click start a new wait.
        favoritesTimer_->deleteLater();
        favoritesTimer_ = nullptr;
    }
    showUserFavoritesCheck_->setEnabled(true);
    // Log-out in between: the settings belong to nobody now, or to the next account.
    UserConfig* config = Config();
    // favoritesConfig_ is a QPointer, so it reads null once that settings object is destroyed. A
    // new account's object compares unequal. In either case nothing is written.
    if (!config || config != favoritesConfig_)
        return;
    config->SetUserFavorites(PageForm::IsOn(showUserFavoritesCheck_));
    if (ConfigHost* host = ConfigHost::Get())
        host->ReloadColleagueTree();
}

void MCPageChat::OnOrgSuggestChattingCheck()
{
    if (UserConfig* config = Config())
        config->SetOrgSuggestChatting(PageForm::IsOn(orgSuggestChatting_));
}

void MCPageChat::OnLanguageChanged()
{
    // Re-running SetTexts also re-picks the edition-dependent labels in the new language.
    SetTexts();
}
