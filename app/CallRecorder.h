#pragma once

// What a recording placeholder keeps until the class it stands in for is built: the calls it got,
// in order ("Name" or "Name:arguments"), each also written to the log at the information level.

#include "base/Log.h"

#include <QtCore/QStringList>

class CallRecorder
{
public:
    explicit CallRecorder(const char* owner) : owner_(owner) {}

    void Record(const QString& call)
    {
        calls_.append(call);
        WriteLog(2, owner_, "%ls", qUtf16Printable(call));
    }
    QStringList Calls() const { return calls_; }
    int Count(const QString& call) const { return calls_.count(call); }
    void Clear() { calls_.clear(); }

private:
    const char* owner_;
    QStringList calls_;
};
