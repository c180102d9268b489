#pragma once

// The command line of a benchmark: positional numbers beside "--repeat N" and flags, and the
// milliseconds one call takes.

#include <QtCore/QElapsedTimer>

#include <cstdlib>
#include <cstring>
#include <functional>

// The `index`-th positional number (options and the value of "--repeat" skipped), else `fallback`.
inline int Argument(int argc, char** argv, int index, int fallback)
{
    int seen = 0;
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] == '-') {
            if (std::strcmp(argv[i], "--repeat") == 0)
                ++i;
            continue;
        }
        if (seen++ == index)
            return std::atoi(argv[i]);
    }
    return fallback;
}

// The number after `name`, else `fallback`.
inline int Option(int argc, char** argv, const char* name, int fallback)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0)
            return std::atoi(argv[i + 1]);
    }
    return fallback;
}

inline bool Flag(int argc, char** argv, const char* name)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0)
            return true;
    }
    return false;
}

// Milliseconds of one call.
inline double Ms(const std::function<void()>& call)
{
    QElapsedTimer timer;
    timer.start();
    call();
    return double(timer.nsecsElapsed()) / 1e6;
}
