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
