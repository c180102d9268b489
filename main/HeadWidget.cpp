#include "main/HeadWidget.h"

#include "app/GlobalConfig.h"
#include "app/UserConfig.h"
#include "main/MainWindow.h"
#include "org/OrgSession.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {
HeadWidget* g_headWidget = nullptr;
}  // namespace

HeadWidget* HeadWidget::GetInstance()
{
    if (!g_headWidget)
        g_headWidget = new HeadWidget;
    return g_headWidget;
}

HeadWidget::HeadWidget()
    : QWidget(nullptr)
{
    setObjectName(QStringLiteral("HeadWidget_"));
    auto* layout = new QVBoxLayout(this);
    statusLabel_ = new QLabel(this);
    statusLabel_->setObjectName(QStringLiteral("statusLabel_"));
    statusLabel_->setTextFormat(Qt::PlainText);
    statusLabel_->setAlignment(Qt::AlignCenter);
    layout->addWidget(statusLabel_);
    OrgSession* session = OrgSession::GetInstance();
    session->SetProvider(this);
    connect(this, &HeadWidget::sig_ProfileChanged, session, &OrgSession::sig_ProfileChanged);
}

HeadWidget::~HeadWidget()
{
    OrgSession* session = OrgSession::GetInstance();
    if (session->GetProvider() == this)
        session->SetProvider(nullptr);
    if (g_headWidget == this)
        g_headWidget = nullptr;
}

quint64 HeadWidget::GetMyUserIndex() const
{
    Record(QStringLiteral("GetMyUserIndex"));
    return myProfiles_.isEmpty() ? 0 : myProfiles_.first().index;
}

QVector<quint64> HeadWidget::GetMyTeamIndexes() const
{
    Record(QStringLiteral("GetMyTeamIndexes"));
    QVector<quint64> teams;
    for (const user_info& profile : myProfiles_)
        teams.append(profile.team);
    return teams;
}

void HeadWidget::SetMyProfiles(const QVector<user_info>& profiles)
{
    myProfiles_ = profiles;
}

bool HeadWidget::StartSession()
{
    if (sessionActive_)
        return true;
    const QString userId = MainWindow::GetInstance()->GetUserId();
    CreateUserConfig(userId);
    sessionActive_ = true;
    Record(QStringLiteral("StartSession"));
    statusLabel_->setText(tr("Signed in as %1").arg(userId));
    return true;
}

void HeadWidget::CreateUserConfig(const QString& userId)
{
    ::CreateUserConfig(userId);
    GetInstance()->Record(QStringLiteral("CreateUserConfig:%1").arg(userId));
}

void HeadWidget::EndSession()
{
    sessionActive_ = false;
    myProfiles_.clear();
    statusLabel_->clear();
    Record(QStringLiteral("EndSession"));
}

void HeadWidget::EnableSessionActions(bool enable)
{
    Record(QStringLiteral("EnableSessionActions:%1").arg(int(enable)));
}

void HeadWidget::UpdateSessionActions()
{
    Record(QStringLiteral("UpdateSessionActions"));
}

void HeadWidget::RestartFeedScrollTimers()
{
    Record(QStringLiteral("RestartFeedScrollTimers"));
}

void HeadWidget::ReloadFeeds()
{
    Record(QStringLiteral("ReloadFeeds"));
}

void HeadWidget::ReloadFeedGroupList()
{
    Record(QStringLiteral("ReloadFeedGroupList"));
}

void HeadWidget::UpdateGroupList()
{
    Record(QStringLiteral("UpdateGroupList"));
}

void HeadWidget::RequestMyProfile()
{
    Record(QStringLiteral("RequestMyProfile"));
}

void HeadWidget::RefreshUserProfiles()
{
    Record(QStringLiteral("RefreshUserProfiles"));
}

void HeadWidget::SetTeamLinksVisible(bool visible)
{
    Record(QStringLiteral("SetTeamLinksVisible:%1").arg(int(visible)));
}

void HeadWidget::RebuildTeamLinks()
{
    Record(QStringLiteral("RebuildTeamLinks"));
}

void HeadWidget::UpdateCustomerButtons()
{
    Record(QStringLiteral("UpdateCustomerButtons"));
}

void HeadWidget::UpdateCustomerButtonBar()
{
    Record(QStringLiteral("UpdateCustomerButtonBar"));
}

void HeadWidget::RemoveTeamProfile(quint64 team)
{
    Record(QStringLiteral("RemoveTeamProfile:%1").arg(team));
}

void HeadWidget::RemoveTeamGroups(quint64 team)
{
    Record(QStringLiteral("RemoveTeamGroups:%1").arg(team));
}

void HeadWidget::RemoveTeamFeeds(quint64 team)
{
    Record(QStringLiteral("RemoveTeamFeeds:%1").arg(team));
}

void HeadWidget::CloseSessionViews()
{
    Record(QStringLiteral("CloseSessionViews"));
}

void HeadWidget::MarkNewsFeedStale()
{
    Record(QStringLiteral("MarkNewsFeedStale"));
}

void HeadWidget::SetNotificationBadge(int count)
{
    Record(QStringLiteral("SetNotificationBadge:%1").arg(count));
}

void HeadWidget::SetNoteBadge(int count)
{
    Record(QStringLiteral("SetNoteBadge:%1").arg(count));
}

void HeadWidget::StartTokenTimer()
{
    Record(QStringLiteral("StartTokenTimer"));
}

void HeadWidget::OnNoticeAction()
{
    Record(QStringLiteral("OnNoticeAction"));
}

void HeadWidget::OnSupportAction()
{
    Record(QStringLiteral("OnSupportAction"));
}

void HeadWidget::OnHomePageAction()
{
    Record(QStringLiteral("OnHomePageAction"));
}

void HeadWidget::OnVersionAction()
{
    Record(QStringLiteral("OnVersionAction"));
}

void HeadWidget::OnLogOutAction()
{
    Record(QStringLiteral("OnLogOutAction"));
    GlobalConfig* config = GlobalConfig::GetInstance();
    config->SetAutoLoginToken(QString());
    config->SetAutoLogin(false);
    MainWindow::GetInstance()->StartLogOut(MainWindow::logout_user);
}

void HeadWidget::OnQuitAction()
{
    Record(QStringLiteral("OnQuitAction"));
    MainWindow::GetInstance()->ScheduleLogOut(MainWindow::logout_quit);
}

void HeadWidget::OnAppLockAction()
{
    Record(QStringLiteral("OnAppLockAction"));
    MainWindow::GetInstance()->StartAppLock();
}

void HeadWidget::ShowUserProfile(QWidget*, quint64 team, quint64 user, quint64 organization)
{
    Record(QStringLiteral("ShowUserProfile:%1,%2,%3").arg(team).arg(user).arg(organization));
}

void HeadWidget::ShowNewNote(quint64 team, const QVector<quint64>& users)
{
    QStringList ids;
    for (const quint64 user : users)
        ids.append(QString::number(user));
    Record(QStringLiteral("ShowNewNote:%1,%2").arg(team).arg(ids.join(QLatin1Char('|'))));
}

void HeadWidget::ShowPersonalFeed(quint64 team, quint64 user)
{
    Record(QStringLiteral("ShowPersonalFeed:%1,%2").arg(team).arg(user));
}

void HeadWidget::ShowTeamFeed(quint64 team)
{
    Record(QStringLiteral("ShowTeamFeed:%1").arg(team));
}
