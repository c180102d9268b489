/*
 * Keeps a team-link submenu whose entries and links_ records are appended in step, so an entry's
 * index is its link's position. A chosen entry reaches ActivateLink, which raises the open window
 * of that link's team or creates one through the web module. Open windows live in views_ until
 * destroyed; Clear leaves them, CloseAllViews and the destructor close them.
 */
#include "main/TeamLinkMenu.h"

#include "app/CommonUtilWindow.h"
#include "main/MainWindow.h"
#include "main/TeamLinkAction.h"
#include "main/WebModule.h"
#include "main/WebModuleLibrary.h"
#include "main/WebWindow.h"

TeamLinkMenu::TeamLinkMenu(const QString& title, QWidget* parent)
    : QMenu(title, parent)
{
}

TeamLinkMenu::~TeamLinkMenu()
{
    Clear();
    CloseAllViews();
}

void TeamLinkMenu::AddLink(quint64 team, const QString& title, const QString& userId, const QString& url, int width,
                           int height)
{
    if (url.isEmpty() || width == 0 || height == 0)
        return;
    TeamLinkInfo link;
    link.url = url;
    link.width = width;
    link.height = height;
    link.user_id = userId;
    link.team = team;
    link.title = title;
    links_.append(link);
    auto* action = new TeamLinkAction(title, parent());
    // Taken before the append, so the first link gets index 0 and the third gets 2, matching its
    // place in links_.
    action->SetIndex(actions_.size());
    action->SetHandler(this);
    addAction(action);
    actions_.append(action);
}

void TeamLinkMenu::Clear()
{
    links_.clear();
    for (TeamLinkAction* action : qAsConst(actions_)) {
        removeAction(action);
        delete action;
    }
    actions_.clear();
    clear();
}

void TeamLinkMenu::CloseAllViews()
{
    const QList<QWidget*> views = views_;
    views_.clear();
    for (QWidget* view : views)
        view->close();
}

void TeamLinkMenu::ActivateLink(int index)
{
    if (index < 0 || index >= links_.size())
        return;
    const TeamLinkInfo link = links_.at(index);
    for (QWidget* view : qAsConst(views_)) {
        // Views are matched by team, so a second link of an already open team raises that window
        // instead of opening another.
        if (qobject_cast<WebWindow*>(view)->GetTeamIndex() == link.team) {
            view->show();
            view->raise();
            view->activateWindow();
            return;
        }
    }
    WebModule* module = WebModuleLibrary::Get();
    QWidget* view =
        module ? module->NewTeamLinkView(link.team, link.title, link.user_id, link.url, link.width, link.height) : nullptr;
    if (!view)
        return;
    // Deleted on close, and the destroyed connection then drops it from views_, so views_ holds
    // only live windows.
    view->setAttribute(Qt::WA_DeleteOnClose);
    connect(view, &QObject::destroyed, this, &TeamLinkMenu::OnDestroyedWidget);
    view->show();
    // Centred on the main window, then kept on the screen.
    if (const QWidget* main = MainWindow::FindInstance()) {
        const QPoint c = main->geometry().center();
        // Example: a main window centred at (800, 450) and a 400 by 300 view put the view's corner
        // at (600, 300).
        view->move(c.x() - view->width() / 2, c.y() - view->height() / 2);
    }
    CommonUtil::MoveIntoScreen(view);
    views_.append(view);
}

void TeamLinkMenu::OnDestroyedWidget(QObject* widget)
{
    for (int i = 0; i < views_.size(); ++i) {
        if (static_cast<QObject*>(views_.at(i)) == widget) {
            views_.removeAt(i);
            return;
        }
    }
}
