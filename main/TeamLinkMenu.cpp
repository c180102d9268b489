#include "main/TeamLinkMenu.h"

TeamLinkMenu::TeamLinkMenu(const QString& title, QWidget* parent)
    : QMenu(title, parent)
{
}

void TeamLinkMenu::ClearLinks()
{
    for (QAction* action : actions()) {
        removeAction(action);
        delete action;
    }
    clear();
}

void TeamLinkMenu::AddLink(quint64 team, const QString& teamName, const QString& loginId, const QString& address,
                           int width, int height)
{
    if (address.isEmpty() || width == 0 || height == 0)
        return;
    // The address may carry secrets of the team's page: it is not recorded.
    recorder_.Record(QStringLiteral("AddLink:%1,%2,%3,%4,%5").arg(team).arg(teamName, loginId).arg(width).arg(height));
    addAction(teamName);
}

void TeamLinkMenu::CloseLinkViews()
{
    recorder_.Record(QStringLiteral("CloseLinkViews"));
}
