/*
 * A menu action that, once a handler is set, reports its stored index to that handler each time it
 * is triggered.
 */
#include "main/TeamLinkAction.h"

#include "main/TeamLinkActionHandler.h"

TeamLinkAction::TeamLinkAction(const QString& text, QObject* parent)
    : QAction(text, parent)
{
}

void TeamLinkAction::SetHandler(TeamLinkActionHandler* handler)
{
    handler_ = handler;
    if (handler_)
        connect(this, &QAction::triggered, this, &TeamLinkAction::OnClicked);
}

void TeamLinkAction::OnClicked()
{
    if (handler_)
        handler_->ActivateLink(index_);
}
