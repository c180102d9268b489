#pragma once

// A test function about what a process does only once (the image plugins it maps, a table filled at
// its first use) runs in a process of its own, where no earlier function of its class has done it
// yet: in the test's process IN_FRESH_PROCESS() starts the test program again with only this
// function and passes or fails with that run, then returns; in that run it lets the checks go on.
// (A data-driven function would start a process for each row, each running every row.)
//
//     void TestX::firstUse()
//     {
//         IN_FRESH_PROCESS();
//         ...checks...
//     }

#include "tests/support/TimeFactor.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtTest/QtTest>

namespace FreshProcess {

constexpr char kVariable[] = "HOLVIK_TEST_FRESH_FUNCTION";

// True in the process started for the running test function.
inline bool IsOwnRun()
{
    return qgetenv(kVariable) == QByteArray(QTest::currentTestFunction());
}

// Runs the running test function alone in a new process of the test program (the class is named in
// HOLVIK_TEST_CLASS, which the program sets): true when it passed; otherwise its output.
inline bool Run(QByteArray* output)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kVariable), QString::fromLatin1(QTest::currentTestFunction()));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(QTest::currentTestFunction())});
    const bool ended = child.waitForFinished(60000 * TimeFactor());
    *output = child.readAll();
    if (!ended) {
        child.kill();
        child.waitForFinished();
        output->append("\n(the fresh process did not end)");
        return false;
    }
    return child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
}

}  // namespace FreshProcess

#define IN_FRESH_PROCESS()                                                  \
    do {                                                                    \
        if (!FreshProcess::IsOwnRun()) {                                    \
            QByteArray freshOutput;                                         \
            QVERIFY2(FreshProcess::Run(&freshOutput), freshOutput.constData()); \
            return;                                                         \
        }                                                                   \
    } while (false)
