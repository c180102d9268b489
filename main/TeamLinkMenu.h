#pragma once

#include "main/TeamLinkActionHandler.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtWidgets/QMenu>

class TeamLinkAction;

// One team's link as the menu keeps it.
struct TeamLinkInfo
{
    QString url;
    int width = 0;
    int height = 0;
    QString user_id;
    quint64 team = 0;
    QString title;
};

// The submenu of the teams' link pages: one entry per team with a link; choosing one opens the
// page in a fixed-size window, or raises the team's window when it is open. Open windows survive a
// rebuild of the entries; log-out closes them.
class TeamLinkMenu : public QMenu, public TeamLinkActionHandler
{
    Q_OBJECT

public:
    TeamLinkMenu(const QString& title, QWidget* parent);
    ~TeamLinkMenu() override;

    // An empty url or a size of 0 adds nothing.
    void AddLink(quint64 team, const QString& title, const QString& userId, const QString& url, int width, int height);
    // Removes and deletes every entry; open windows stay.
    void Clear();
    void CloseAllViews();
    void ActivateLink(int index) override;

    int GetLinkCount() const { return links_.size(); }
    // The open windows (TeamLinkWebView, a WebWindow), oldest first.
    QList<QWidget*> GetOpenViews() const { return views_; }

public slots:
    void OnDestroyedWidget(QObject* widget);

private:
    QList<TeamLinkInfo> links_;
    QList<TeamLinkAction*> actions_;
    QList<QWidget*> views_;
};
