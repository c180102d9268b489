#pragma once

// What every end-to-end test sets up: the machine-wide fixed-port lock, a home of its own, the
// screenshot folder (build/e2e-shots/), the local service as a process with its state folder, and
// the program's test build signed into nothing yet.

#include "e2e/E2eAccounts.h"
#include "e2e/E2eProgram.h"
#include "e2e/E2eService.h"
#include "support/FixedPortLock.h"
#include "support/TimeFactor.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QSettings>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>

#include <functional>
#include <memory>

// Polls every 100 ms until the condition holds; the program is another process, so the test's own
// event loop need not turn. A slower build gives up after its factor times `timeoutMs`.
inline bool E2eWaitFor(const std::function<bool()>& condition, int timeoutMs = 20000)
{
    const qint64 giveUpMs = qint64(timeoutMs) * TimeFactor();
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > giveUpMs)
            return false;
        QThread::msleep(100);
    }
    return true;
}

class E2eWorld
{
public:
    static QString BinaryDir() { return qEnvironmentVariable("HOLVIK_TEST_BINARY_DIR"); }

    // A path inside the world's home.
    QString Path(const QString& name) const { return home_.filePath(name); }
    QString Shots() const { return BinaryDir() + QStringLiteral("/e2e-shots"); }
    QString StateDir() const { return Path(QStringLiteral("service")); }

    // Empty when all is up; else what went wrong.
    QString Start(const QStringList& serviceArguments = {})
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            return QStringLiteral("no display");
        if (!home_.isValid())
            return QStringLiteral("no temporary folder");
        portLock_.reset(new FixedPortLock);
        if (!portLock_->IsLocked())
            return QStringLiteral("fixed ports not locked: ") + FixedPortLock::Path();
        if (!QDir().mkpath(Shots()) || !QDir().mkpath(StateDir()))
            return QStringLiteral("folders");
        if (!service_.Start(BinaryDir(), StateDir(), serviceArguments))
            return QString::fromLocal8Bit(service_.Output());
        program_.reset(new E2eProgram(Path(QStringLiteral("user")), EditionWith(QStringLiteral("user"), programEdition_)));
        if (!program_->Start(BinaryDir() + QStringLiteral("/tests/e2e/Holvik_e2e")))
            return QStringLiteral("the program did not start");
        return QString();
    }

    // A second program in a home of its own, on the same service; null when it did not start.
    // `edition`: settings its edition adds to the service's (group "Edition"), such as "P2PAddress".
    E2eProgram* StartSecondProgram(const QVariantMap& edition = QVariantMap())
    {
        second_.reset(new E2eProgram(Path(QStringLiteral("user2")), EditionWith(QStringLiteral("user2"), edition)));
        if (!second_->Start(BinaryDir() + QStringLiteral("/tests/e2e/Holvik_e2e")))
            second_.reset();
        return second_.get();
    }

    // Quits the programs from their tray menus, then stops the service. A program that does not end
    // by itself with code 0 fails the test function: a crash on the way out, or what the checked
    // build's sanitizers report at exit (leaks among them).
    void Stop()
    {
        QStringList problems;
        for (E2eProgram* program : {second_.get(), program_.get()}) {
            if (program)
                program->RequestQuit();
        }
        for (E2eProgram* program : {second_.get(), program_.get()}) {
            const QString problem = program ? program->WaitForQuit(QuitTimeoutMs()) : QString();
            if (!problem.isEmpty())
                problems << problem;
        }
        second_.reset();
        program_.reset();
        service_.Stop();
        portLock_.reset();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
    }

    // How long a program may take from the tray menu's Quit to its exit: the presence report's
    // designed 2 s and the windows' deletion, on a loaded machine.
    static int QuitTimeoutMs() { return 15000 * TimeFactor(); }

    // Before Start: settings the first program's edition adds to the service's.
    void SetProgramEdition(const QVariantMap& edition) { programEdition_ = edition; }

    E2eService& Service() { return service_; }
    E2eProgram& Program() { return *program_; }

private:
    // The service's edition settings, or a copy in the program's folder with `values` added.
    QString EditionWith(const QString& folder, const QVariantMap& values)
    {
        const QString service = StateDir() + QStringLiteral("/holvik-edition.ini");
        if (values.isEmpty())
            return service;
        const QString copy = Path(folder + QStringLiteral("-edition.ini"));
        QFile::remove(copy);
        QFile::copy(service, copy);
        QSettings settings(copy, QSettings::IniFormat);
        settings.beginGroup(QStringLiteral("Edition"));
        for (auto it = values.constBegin(); it != values.constEnd(); ++it)
            settings.setValue(it.key(), it.value());
        settings.endGroup();
        settings.sync();
        return copy;
    }

    QVariantMap programEdition_;
    std::unique_ptr<FixedPortLock> portLock_;
    QTemporaryDir home_;
    E2eService service_;
    std::unique_ptr<E2eProgram> program_;
    std::unique_ptr<E2eProgram> second_;
};
