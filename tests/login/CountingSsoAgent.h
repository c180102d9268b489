#pragma once

// The real binding to the single-sign-on agent over the session bus, counting its connects: the
// test sees when the dialog's first show has tried the agent.

#include "app/EditionConfig.h"
#include "platform/CKZSSOIntegration.h"

class CountingSsoAgent : public CKZSSOIntegration
{
public:
    CountingSsoAgent()
        : CKZSSOIntegration(EditionConfig::GetInstance()->GetSsoAgentService(),
                            EditionConfig::GetInstance()->GetSsoAgentPath(),
                            EditionConfig::GetInstance()->GetSsoAgentInterface())
    {
    }

    int Connect() override
    {
        ++connects;
        return CKZSSOIntegration::Connect();
    }

    int connects = 0;
};
