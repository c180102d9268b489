/*
 * A list widget of team rows for the profile editor, where each item hosts a
 * ProfileEditTeamListItemWidget holding that row's user_info. AddTeam appends rows, status lists
 * fetched per team are pushed to every matching row, and GetUserStatuses reads the choices back by
 * team. A row's more-button click is forwarded out as the list's own signal.
 */
#include "profile/ProfileEditTeamList.h"

#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "profile/ProfileEditTeamListItemWidget.h"
#include "profile/ProfileStyle.h"

#include <QtCore/QSet>

ProfileEditTeamList::ProfileEditTeamList(QWidget* parent)
    : QListWidget(parent)
{
    // There is no focus, no selection and there are no scroll bars: the rows are interactive
    // widgets themselves, and the editor sizes the list to GetContentHeight.
    setFocusPolicy(Qt::NoFocus);
    setSelectionMode(QAbstractItemView::NoSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

ProfileEditTeamList::~ProfileEditTeamList() = default;

void ProfileEditTeamList::AddTeam(const user_info& profile)
{
    // Uses the same flag and row-height constants the row widget uses for its fixed height, scaled
    // the same way, so the item's size hint matches the row it hosts.
    const int height = EditionConfig::GetInstance()->userStatusEnabled_ ? ProfileStyle::kTeamRowHeight
                                                                         : ProfileStyle::kTeamRowHeightPlain;
    auto* item = new QListWidgetItem;
    item->setSizeHint(QSize(width(), DpiUtil::Scale(height)));
    auto* row = new ProfileEditTeamListItemWidget(this);
    row->SetProfile(profile);
    connect(row, &ProfileEditTeamListItemWidget::sig_teamMoreButtonClicked, this,
            &ProfileEditTeamList::OnItemTeamMoreButtonClicked);
    // The item goes into the list before setItemWidget, which attaches the widget to an item
    // already in the list.
    insertItem(count(), item);
    setItemWidget(item, row);
}

ProfileEditTeamListItemWidget* ProfileEditTeamList::RowWidget(int row) const
{
    // Null when the row has no item widget or it is not a ProfileEditTeamListItemWidget, so
    // callers check before use.
    return qobject_cast<ProfileEditTeamListItemWidget*>(itemWidget(item(row)));
}

int ProfileEditTeamList::GetContentHeight() const
{
    int height = 0;
    for (int row = 0; row < count(); ++row) {
        QWidget* widget = itemWidget(item(row));
        // Hidden rows add nothing, and an empty list gives 0.
        if (widget && widget->isVisible())
            height += widget->height();
    }
    return height;
}

QVector<user_teams_userstatus_info> ProfileEditTeamList::GetUserStatuses() const
{
    QVector<user_teams_userstatus_info> statuses;
    QSet<quint64> teams;
    for (int row = 0; row < count(); ++row) {
        const ProfileEditTeamListItemWidget* widget = RowWidget(row);
        // One element per team: the first row of a team speaks for its other entries.
        if (!widget || widget->GetProfile().team == 0 || teams.contains(widget->GetProfile().team))
            continue;
        teams.insert(widget->GetProfile().team);
        user_teams_userstatus_info status;
        status.team_index = widget->GetProfile().team;
        status.user_status_index = widget->GetUserStatusIndex();
        status.memo = widget->GetMemo();
        statuses.append(status);
    }
    return statuses;
}

void ProfileEditTeamList::SetUserStatusList(quint64 team, const QVector<team_userstatus_info>& statuses)
{
    // Every row of the team gets them: a user may hold several organisation entries in one team.
    for (int row = 0; row < count(); ++row) {
        ProfileEditTeamListItemWidget* widget = RowWidget(row);
        if (widget && widget->GetProfile().team == team)
            widget->SetUserStatusList(statuses);
    }
}

void ProfileEditTeamList::OnItemTeamMoreButtonClicked(qulonglong team, qulonglong organization)
{
    emit sig_teamMoreButtonClicked(team, organization);
}
