// The end of a session and the session's idle cost as the user feels them, in this process with
// the local service (offscreen): the time from a log-out to the login dialog shown, with the
// authentication host answering (the designed 2000 ms for the presence reports) and without it;
// the time OnToken keeps the event thread waiting (it answers a blocking queued signal); and, while
// a signed-in session sits idle, how often each timer of the main window and its children wakes.
//
//   bench_session [runs [idle seconds]]   (default 5 runs, 10 s)
// Target: no timer of the main window wakes more than once a second while nothing happens.

#include "events/ResponseEventThread.h"
#include "tests/main/SessionWorld.h"
#include "tests/support/RefusingPort.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTextStream>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <atomic>

namespace {

QString Line(QVector<double> values, const char* name, const char* unit)
{
    std::sort(values.begin(), values.end());
    return QStringLiteral("%1: min %2 %5, median %3 %5, max %4 %5\n")
        .arg(QLatin1String(name))
        .arg(values.first(), 0, 'f', 2)
        .arg(values.at(values.size() / 2), 0, 'f', 2)
        .arg(values.last(), 0, 'f', 2)
        .arg(QLatin1String(unit));
}

// Counts the timer events of one object tree, per receiver and timer.
class TimerCount : public QObject
{
public:
    explicit TimerCount(QObject* root) : root_(root) {}
    QMap<QString, int> counts;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Timer && Inside(watched)) {
            const int id = static_cast<QTimerEvent*>(event)->timerId();
            ++counts[QStringLiteral("%1 \"%2\" timer %3")
                         .arg(QLatin1String(watched->metaObject()->className()), watched->objectName())
                         .arg(id)];
        }
        return false;
    }

private:
    bool Inside(QObject* object) const
    {
        for (; object; object = object->parent()) {
            if (object == root_)
                return true;
        }
        return false;
    }
    QObject* root_;
};

bool WaitFor(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    return done();
}

}  // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings, caches and the log in a home of the benchmark's own.
    QTemporaryDir home;
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
        qputenv(name, QFile::encodeName(home.path() + QLatin1Char('/') + QLatin1String(name)));
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const int runs = argc > 1 ? qMax(1, QString::fromLatin1(argv[1]).toInt()) : 5;
    const int idleSeconds = argc > 2 ? qMax(1, QString::fromLatin1(argv[2]).toInt()) : 10;
    SessionWorld world;
    if (!world.Start()) {
        out << "bench_session: the local service did not start\n";
        return 1;
    }
    MainWindow::SetClockForTest({});
    MainWindow* window = world.window;
    LoginDlg* dialog = nullptr;
    const auto dialogShown = [&dialog] { return (dialog = LoginDlg::FindInstance()) && dialog->isVisible(); };

    QVector<double> withHost, withoutHost, onToken;
    for (int i = 0; i < runs; ++i) {
        for (const bool hostUp : {true, false}) {
            world.Reset();
            if (!world.SignInMina(false)) {
                out << "run " << i + 1 << ": no sign-in\n";
                return 1;
            }
            const RefusingPort closed;  // refuses until the log-out is over
            if (!hostUp) {
                Holvikapi::SetServerInfo(ServerAt(QStringLiteral("localhost:%1").arg(closed.Port()), "auth"),
                                         ServerOf(world.service, Role::Edge, "edge"),
                                         ServerOf(world.service, Role::Event, "event"),
                                         ServerOf(world.service, Role::File, "file"));
            }
            QElapsedTimer timer;
            timer.start();
            window->StartLogOut(MainWindow::logout_user);
            WaitFor(dialogShown, 10000);
            (hostUp ? withHost : withoutHost).append(timer.nsecsElapsed() / 1e6);
        }
    }

    // OnToken while the event thread waits for it; the next one after each refresh has answered.
    world.Reset();
    world.SignInMina(false);
    // A refresh that has answered restarts the event thread's token timer.
    std::atomic<int> timerStarts{0};
    WaitFor([] { return HeadWidget::GetInstance()->GetEventThread() != nullptr; }, 10000);
    QObject::connect(HeadWidget::GetInstance()->GetEventThread(), &ResponseEventThread::sig_StartTokenTimer,
                     [&timerStarts] { ++timerStarts; });
    for (int i = 0; i < runs * 4; ++i) {
        const int refreshed = timerStarts;
        QElapsedTimer timer;
        timer.start();
        window->OnToken();
        onToken.append(timer.nsecsElapsed() / 1e3);
        WaitFor([&] { return timerStarts > refreshed; }, 10000);
    }

    // A signed-in session left alone: the colleague tree shown, nothing touched.
    world.Reset();
    world.SignInMina(true);
    WaitFor([] { return false; }, 1000);
    TimerCount count(window);
    app.installEventFilter(&count);
    WaitFor([] { return false; }, idleSeconds * 1000);
    app.removeEventFilter(&count);

    out << "over " << runs << " runs\n"
        << Line(withHost, "log-out to login dialog, authentication host answering (designed 2000)", "ms")
        << Line(withoutHost, "log-out to login dialog, authentication host closed", "ms")
        << Line(onToken, "OnToken return time (the event thread waits for it)", "us");
    double highest = 0;
    out << "timers of the main window and its children over " << idleSeconds << " s idle:\n";
    for (auto it = count.counts.cbegin(); it != count.counts.cend(); ++it) {
        const double perSecond = double(it.value()) / idleSeconds;
        highest = qMax(highest, perSecond);
        out << "  " << it.key() << ": " << it.value() << " wakes, " << perSecond << " per second\n";
    }
    out << "highest wake rate of one timer: " << highest << " per second (target at most 1)\n";
    world.Stop();
    return highest <= 1.0 ? 0 : 2;
}
