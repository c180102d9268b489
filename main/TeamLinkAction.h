#pragma once

#include <QtWidgets/QAction>

class TeamLinkActionHandler;

// One entry of the team-link menu: knows its position and reports it to its handler.
class TeamLinkAction : public QAction
{
    Q_OBJECT

public:
    TeamLinkAction(const QString& text, QObject* parent);

    void SetHandler(TeamLinkActionHandler* handler);
    void SetIndex(int index) { index_ = index; }
    int GetIndex() const { return index_; }

public slots:
    void OnClicked();

private:
    TeamLinkActionHandler* handler_ = nullptr;
    int index_ = 0;
};
