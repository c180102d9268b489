#pragma once

// What a team-link entry reports to when it is chosen.
class TeamLinkActionHandler
{
public:
    virtual ~TeamLinkActionHandler() = default;
    virtual void ActivateLink(int index) = 0;
};
