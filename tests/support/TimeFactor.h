#pragma once

// How much slower than a plain build this build runs: 1 for a plain build, more for one with the
// sanitizers (the build sets HOLVIK_TIME_FACTOR in every test's environment). Time budgets and
// waits that stand for "fast enough" are multiplied by it, so that a failure means a fault, not a
// slower build.

#include <QtCore/QtGlobal>
#include <QtTest/qtestcase.h>

inline int TimeFactor()
{
    bool ok = false;
    const int factor = qEnvironmentVariableIntValue("HOLVIK_TIME_FACTOR", &ok);
    return ok && factor > 0 ? factor : 1;
}

// A request time-out for tests whose answers the service holds, so that only the time-out ends
// the request: longer than a new connection's handshake takes on a loaded machine (1 s), times
// the build's factor.
inline int HeldAnswerTimeoutMs()
{
    return 1000 * TimeFactor();
}

// QtTest's waits for a condition give up after 5 s; in a slower build they wait the build's factor
// times that (only the give-up time grows: a condition that holds ends the wait as before).
#undef QTRY_VERIFY
#undef QTRY_VERIFY2
#undef QTRY_COMPARE
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT((expr), 5000 * TimeFactor())
#define QTRY_VERIFY2(expr, messageExpression) \
    QTRY_VERIFY2_WITH_TIMEOUT((expr), (messageExpression), 5000 * TimeFactor())
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT((expr), expected, 5000 * TimeFactor())
