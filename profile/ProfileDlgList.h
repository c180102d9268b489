#pragma once

// The open profile windows of the feed tab: at most one per (team, user, organisation). A window
// is made from the organisation store's entry, deleted when it closes and forgotten then.

#include <QtCore/QList>
#include <QtCore/QPointer>

class ProfileDlg;
class QWidget;

class ProfileDlgList
{
public:
    ProfileDlgList();
    ~ProfileDlgList();

    // Raises the open window of that key, or opens one with `parent` (`fallbackParent` when none);
    // nothing for team or user 0 or a user the store lacks. Returns the window, or null.
    ProfileDlg* Show(QWidget* parent, QWidget* fallbackParent, quint64 team, quint64 user, quint64 organization);
    // While someone is signed in: the edition's rows of every open window again, and a repaint.
    void Refresh();
    QList<ProfileDlg*> Windows() const;

private:
    struct Open
    {
        QPointer<ProfileDlg> window;
        quint64 team;
        quint64 user;
        quint64 organization;
    };
    QList<Open> windows_;

    Q_DISABLE_COPY(ProfileDlgList)
};
