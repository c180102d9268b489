#include "main/HeadWidget.h"

#include "org/OrgSession.h"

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

void HeadWidget::Record(const QString& call) const
{
    calls_.append(call);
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
