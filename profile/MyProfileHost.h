#pragma once

#include "api/UserRecords.h"

#include <QtCore/QVector>

class QWidget;

// What the own-profile widget asks of the top bar, which lives beside this folder and installs its
// side with MyProfileWidget::SetHost.
class MyProfileHost
{
public:
    virtual ~MyProfileHost();

    // Where the widget's message boxes open.
    virtual QWidget* TopBar() = 0;
    // Opens the own profile editor, or raises it.
    virtual void ShowProfileEdit() = 0;
    // The own rights were read again: the customer buttons follow them.
    virtual void UpdateCustomerButtonBar() = 0;
    // Asks the notices service for new notices (the menu's mark).
    virtual void CheckNewNotices() = 0;
    // Tells every view that shows profiles that the own ones were loaded.
    virtual void AnnounceProfiles(const QVector<user_info>& profiles) = 0;
};
