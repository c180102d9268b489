#pragma once

// The library's transfer lane: one thread of its own on which uploads (ApiUploadReply) and
// downloads (ApiDownloadReply) move their bytes, so that the thread that asked for a transfer only
// hears its progress and its end. Started at the first transfer; at exit it waits a few seconds for
// the transfers still on it to be dropped. Internal to the library.

class QObject;

namespace ApiTransferLane {

// An object living on the lane, the target of queued work; null without an application (or once
// it is going). Objects made on the lane as its children go with it at exit.
QObject* Object();

}  // namespace ApiTransferLane
