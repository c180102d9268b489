/*
 * Passes each MyProfileHost request straight to the top bar given at construction, and for
 * AnnounceProfiles emits that top bar's sig_ProfileChanged so every receiver connected to it hears
 * the new profiles.
 */
#include "main/HeadProfileHost.h"

#include "main/HeadWidget.h"

HeadProfileHost::HeadProfileHost(HeadWidget* head)
    : head_(head)
{
}

HeadProfileHost::~HeadProfileHost() = default;

QWidget* HeadProfileHost::TopBar()
{
    return head_;
}

void HeadProfileHost::ShowProfileEdit()
{
    head_->ShowProfileEdit();
}

void HeadProfileHost::UpdateCustomerButtonBar()
{
    head_->UpdateCustomerButtonBar();
}

void HeadProfileHost::CheckNewNotices()
{
    head_->CheckNewNotices();
}

void HeadProfileHost::AnnounceProfiles(const QVector<user_info>& profiles)
{
    emit head_->sig_ProfileChanged(profiles);
}
