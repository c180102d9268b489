#include "api/ApiTransferLane.h"

#include "api/ApiWorkerThread.h"

namespace {

void StopTransferLane();

ApiWorkerThread& Lane()
{
    // At exit the lane waits this long for the transfers still on it to be dropped.
    static ApiWorkerThread lane(QStringLiteral("Holvikapi transfer lane"), 6000, StopTransferLane);
    return lane;
}

void StopTransferLane()
{
    Lane().Stop();
}

}  // namespace

namespace ApiTransferLane {

QObject* Object()
{
    return Lane().Object();
}

}  // namespace ApiTransferLane
