#pragma once

#include "app/CallRecorder.h"

#include <QtWidgets/QMenu>

// The submenu of the teams' web links. This recording placeholder lists one entry per link it
// keeps (an empty address or a size of 0 is ignored) until the real menu, which opens each link
// in a view of that size, replaces it.
class TeamLinkMenu : public QMenu
{
    Q_OBJECT

public:
    TeamLinkMenu(const QString& title, QWidget* parent);

    // Removes and deletes every entry.
    void ClearLinks();
    void AddLink(quint64 team, const QString& teamName, const QString& loginId, const QString& address, int width,
                 int height);
    // Closes every view the menu opened.
    void CloseLinkViews();

    // E.g. "AddLink:1,Vrel,mina.park@vrel.example,640,480", "CloseLinkViews".
    QStringList RecordedCalls() const { return recorder_.Calls(); }

private:
    CallRecorder recorder_{"TeamLinkMenu"};
};
