#pragma once

// The customer hook object of an edition (telephony, extra user data, organisation sync).
// The edition configuration owns at most one and deletes it through this interface.
class CustomData
{
public:
    virtual ~CustomData();
};
