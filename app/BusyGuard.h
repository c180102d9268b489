#pragma once

#include <QtCore/QtGlobal>

// Scope guard behind the re-entry flags of slots that must not run twice at the same time:
//
//     if (busy_) return;
//     BusyGuard guard(&busy_);
//     busy_ = true;
//     ...
//
// The flag is cleared however the scope is left, exceptions included.
class BusyGuard
{
public:
    explicit BusyGuard(bool* flag);
    ~BusyGuard();

private:
    bool* flag_;
    Q_DISABLE_COPY(BusyGuard)
};
