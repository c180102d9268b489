#pragma once

// How a test calls the library: CallOnce issues one request and hands back a copy of its one
// result, failing the test (at the caller's line) when the call is refused, when no callback comes
// or when a second one follows; SendRefused checks that a request is refused before anything is
// sent. A ServiceCall is a request as a data row. Results<Ret> collects every callback for the
// tests of the callback contract itself (queues, calls made inside a callback, resets); Progress
// does the same for the progress of a transfer.
//
//     const get_room_Ret room = CallOnce<get_room_Ret>(api, &Holvikapi::get_room, arg);
//     QCOMPARE(room.http_result, 0);
//     SendRefused(api, &Holvikapi::get_room, get_room_Arg());   // room 0

#include "api/Holvikapi.h"
#include "api/RecordBase.h"
#include "tests/support/RequestsBack.h"
#include "tests/support/TimeFactor.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaType>
#include <QtCore/QString>
#include <QtCore/QVector>
#include <QtTest/QtTest>

#include <functional>

template <class Arg>
using ApiMethod = bool (Holvikapi::*)(const Arg&, void*, ApiCallback);
template <class Arg>
using TransferMethod = bool (Holvikapi::*)(const Arg&, void*, ApiProgressCallback, void*, ApiCallback);

// How long a call may take to call back before the test gives up on it (times the build's
// factor).
inline int CallbackWaitMs()
{
    return 15000 * TimeFactor();
}

// What a transfer's progress callback saw; cancels on the report numbered cancelAt (1: the first).
struct Progress
{
    QStringList texts;
    QList<qint64> done;
    QList<qint64> totals;
    int cancelAt = -1;

    static void Callback(void* context, QString text, qint64 done, qint64 total, bool& cancel)
    {
        auto* self = static_cast<Progress*>(context);
        self->texts << text;
        self->done << done;
        self->totals << total;
        cancel = self->done.size() == self->cancelAt;
    }
};

// Copies of the result records that reach a callback (the library frees its own), and what the
// test wants done inside the callback.
template <class Ret>
struct Results
{
    QVector<Ret> records;
    std::function<void(const Ret&)> inside;

    static void Callback(void* context, common_Ret* result)
    {
        auto* self = static_cast<Results*>(context);
        self->records.append(*static_cast<Ret*>(result));
        if (self->inside)
            self->inside(self->records.last());
    }
    template <class Arg>
    bool Issue(Holvikapi& api, ApiMethod<Arg> method, const Arg& arg)
    {
        return (api.*method)(arg, this, &Results::Callback);
    }
    template <class Arg>
    bool Issue(Holvikapi& api, TransferMethod<Arg> method, const Arg& arg, Progress* progress = nullptr)
    {
        return (api.*method)(arg, progress, progress ? &Progress::Callback : nullptr, this, &Results::Callback);
    }
    int Count() const { return records.size(); }
    const Ret& Last() const { return records.last(); }
    bool Wait(int count = 1, int timeoutMs = -1)
    {
        return QTest::qWaitFor([&] { return records.size() >= count; }, timeoutMs < 0 ? CallbackWaitMs() : timeoutMs);
    }
};

namespace ServiceCallDetail
{
inline void Fail(const QString& what, const char* file, int line)
{
    QTest::qFail(qPrintable(what), file, line);
}

// The one result of a call that `issued` tells was sent; with the test failed, a record whose
// http_result is -1.
template <class Ret>
Ret AwaitOne(Holvikapi& api, Results<Ret>& results, bool issued, int tracked, const char* file, int line)
{
    Ret failed;
    failed.http_result = -1;
    if (!issued) {
        Fail(QStringLiteral("the call was refused: nothing was sent"), file, line);
        return failed;
    }
    if (!results.Wait()) {
        Fail(QStringLiteral("no callback within %1 ms").arg(CallbackWaitMs()), file, line);
        return failed;
    }
    // The request leaves the object once its callback has returned; a second callback (a repeat,
    // or a re-issue that reports as well) would have come by then.
    if (!QTest::qWaitFor([&] { return api.GetRequestCount() <= tracked; }, CallbackWaitMs())) {
        Fail(QStringLiteral("the request is still pending after its callback"), file, line);
        return failed;
    }
    QCoreApplication::processEvents();
    if (results.Count() != 1) {
        Fail(QStringLiteral("%1 callbacks for one call").arg(results.Count()), file, line);
        return failed;
    }
    return results.Last();
}

// Where the callbacks of refused calls would land: it outlives every test, so a call that says
// it was refused and reports later still finds it.
inline Results<common_Ret>& RefusedResults()
{
    static Results<common_Ret> results;
    return results;
}

inline bool CheckRefused(bool issued, int before, const char* file, int line)
{
    if (issued) {
        // Its callback is let in here, so that it is not taken for another call's later.
        RefusedResults().Wait(before + 1);
        Fail(QStringLiteral("sent although it should have been refused"), file, line);
        return false;
    }
    // A callback of a refused call would come at once (a queued call), or with the answer to what
    // it sent anyway: both have happened once every request of this thread has come back.
    QCoreApplication::processEvents();
    if (!WaitForRequestsBack()) {
        Fail(QStringLiteral("a refused call left a request on its way"), file, line);
        return false;
    }
    if (RefusedResults().Count() != before) {
        Fail(QStringLiteral("a refused call reported through its callback"), file, line);
        return false;
    }
    return true;
}
}  // namespace ServiceCallDetail

template <class Ret, class Arg>
Ret CallOnce(Holvikapi& api, ApiMethod<Arg> method, const Arg& arg, const char* file = __builtin_FILE(),
             int line = __builtin_LINE())
{
    Results<Ret> results;
    const int tracked = api.GetRequestCount();
    const bool issued = results.Issue(api, method, arg);
    return ServiceCallDetail::AwaitOne(api, results, issued, tracked, file, line);
}

// The same on a library object of its own.
template <class Ret, class Arg>
Ret CallOnce(ApiMethod<Arg> method, const Arg& arg, const char* file = __builtin_FILE(), int line = __builtin_LINE())
{
    Holvikapi api;
    return CallOnce<Ret>(api, method, arg, file, line);
}

// A transfer, with its progress reports going to `progress` when one is given.
template <class Ret, class Arg>
Ret CallOnce(Holvikapi& api, TransferMethod<Arg> method, const Arg& arg, Progress* progress,
             const char* file = __builtin_FILE(), int line = __builtin_LINE())
{
    Results<Ret> results;
    const int tracked = api.GetRequestCount();
    const bool issued = results.Issue(api, method, arg, progress);
    return ServiceCallDetail::AwaitOne(api, results, issued, tracked, file, line);
}

// True when the call is refused: the method says so and no callback comes. Fails the test otherwise.
template <class Arg>
bool SendRefused(Holvikapi& api, ApiMethod<Arg> method, const Arg& arg, const char* file = __builtin_FILE(),
                 int line = __builtin_LINE())
{
    auto& results = ServiceCallDetail::RefusedResults();
    const int before = results.Count();
    return ServiceCallDetail::CheckRefused(results.Issue(api, method, arg), before, file, line);
}

template <class Arg>
bool SendRefused(ApiMethod<Arg> method, const Arg& arg, const char* file = __builtin_FILE(),
                 int line = __builtin_LINE())
{
    Holvikapi api;
    return SendRefused(api, method, arg, file, line);
}

template <class Arg>
bool SendRefused(Holvikapi& api, TransferMethod<Arg> method, const Arg& arg, Progress* progress = nullptr,
                 const char* file = __builtin_FILE(), int line = __builtin_LINE())
{
    auto& results = ServiceCallDetail::RefusedResults();
    const int before = results.Count();
    return ServiceCallDetail::CheckRefused(results.Issue(api, method, arg, progress), before, file, line);
}

// What every result carries: its code and the request as the library issued it.
struct CallOutcome
{
    int http_result = -1;
    bool timed_out = false;
    common_Arg arg;
};

// A request as a data row: the method, its request record and, when given, the row's own checks
// of the whole result. The test function issues it; failures point at the line of the row.
class ServiceCall
{
public:
    ServiceCall() = default;

    template <class Ret, class Arg>
    static ServiceCall Of(ApiMethod<Arg> method, const Arg& arg, std::function<void(const Ret&)> check,
                          const char* file, int line)
    {
        ServiceCall call;
        call.once_ = [=](Holvikapi& api) {
            const Ret ret = CallOnce<Ret>(api, method, arg, file, line);
            if (check && !QTest::currentTestFailed())
                check(ret);
            CallOutcome outcome;
            outcome.http_result = ret.http_result;
            outcome.timed_out = ret.timed_out;
            outcome.arg = ret.arg;
            return outcome;
        };
        call.refused_ = [=](Holvikapi& api) { return SendRefused(api, method, arg, file, line); };
        return call;
    }

    CallOutcome Once(Holvikapi& api) const { return once_(api); }
    CallOutcome Once() const
    {
        Holvikapi api;
        return once_(api);
    }
    bool Refused(Holvikapi& api) const { return refused_(api); }
    bool Refused() const
    {
        Holvikapi api;
        return refused_(api);
    }

private:
    std::function<CallOutcome(Holvikapi&)> once_;
    std::function<bool(Holvikapi&)> refused_;
};
Q_DECLARE_METATYPE(ServiceCall)

// A data row's request; `check` runs on the whole result record.
template <class Ret, class Arg>
ServiceCall Call(ApiMethod<Arg> method, const Arg& arg, std::function<void(const Ret&)> check = {},
                 const char* file = __builtin_FILE(), int line = __builtin_LINE())
{
    return ServiceCall::Of<Ret>(method, arg, std::move(check), file, line);
}
