#include "api/ApiManagerReaper.h"

#include "api/ApiWorkerThread.h"

#include <QtCore/QThread>
#include <QtNetwork/QNetworkAccessManager>

namespace {

const char kUsedProperty[] = "holvikapiUsed";

void StopReaperThread();

ApiWorkerThread& Reaper()
{
    // At exit the managers still in line are destroyed first; one whose HTTP thread never ends is
    // left to the end of the process.
    static ApiWorkerThread reaper(QStringLiteral("Holvikapi manager reaper"), 6000, StopReaperThread);
    return reaper;
}

void StopReaperThread()
{
    Reaper().Stop();
}

// Hands its manager over when it is destroyed, which deleteLater puts after the current signal.
class Handoff : public QObject
{
public:
    explicit Handoff(QNetworkAccessManager* manager) : manager_(manager) {}
    ~Handoff() override { ApiManagerReaper::Dispose(manager_, false); }

private:
    QNetworkAccessManager* manager_;
};

}  // namespace

void ApiManagerReaper::MarkUsed(QNetworkAccessManager* manager)
{
    manager->setProperty(kUsedProperty, true);
}

void ApiManagerReaper::Dispose(QNetworkAccessManager* manager, bool later)
{
    if (!manager->property(kUsedProperty).toBool()) {
        if (later)
            manager->deleteLater();
        else
            delete manager;
        return;
    }
    if (later) {
        (new Handoff(manager))->deleteLater();
        return;
    }
    QObject* target = Reaper().Object();
    if (!target) {
        delete manager;  // no application (any more): no event loop to keep responsive
        return;
    }
    manager->moveToThread(target->thread());
    QMetaObject::invokeMethod(target, [manager] { delete manager; }, Qt::QueuedConnection);
}
