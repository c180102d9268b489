#pragma once

#include "profile/MyProfileHost.h"

class HeadWidget;

// The top bar's side of MyProfileHost: the own-profile widget reaches the profile editor, the
// customer buttons, the notices check and the top bar's sig_ProfileChanged through it. The top bar
// owns it and installs it in its profile widget.
class HeadProfileHost : public MyProfileHost
{
public:
    explicit HeadProfileHost(HeadWidget* head);
    ~HeadProfileHost() override;

    QWidget* TopBar() override;
    void ShowProfileEdit() override;
    void UpdateCustomerButtonBar() override;
    void CheckNewNotices() override;
    void AnnounceProfiles(const QVector<user_info>& profiles) override;

private:
    HeadWidget* head_;
};
