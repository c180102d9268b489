#include "transfer/FileTreeThread.h"

namespace {
// Set before a walk starts, read by the walking thread.
std::function<void()> g_pathWalkedHook;
}  // namespace

FileTreeThread::FileTreeThread(QObject* parent) : QThread(parent)
{
    nodes_.SetCancelFlag(&cancel_);
}

FileTreeThread::~FileTreeThread()
{
    // Only a thread that has ended is deleted (see Abandon); this guards the last case.
    cancel_.store(true);
    wait();
}

void FileTreeThread::SetFileList(const QStringList& paths)
{
    paths_ = paths;
}

void FileTreeThread::Abandon()
{
    Cancel();
    disconnect(this, &FileTreeThread::sig_FileTreeThreadFinish, nullptr, nullptr);
    setParent(nullptr);
    connect(this, &QThread::finished, this, &QObject::deleteLater);
    // Deleting twice is safe: the first deletion drops the other's event.
    if (!isRunning())
        deleteLater();
}

FileNodeModel FileTreeThread::TakeNodes()
{
    FileNodeModel nodes = nodes_;
    nodes.SetCancelFlag(nullptr);
    nodes_ = FileNodeModel();
    nodes_.SetCancelFlag(&cancel_);
    return nodes;
}

void FileTreeThread::run()
{
    for (const QString& path : paths_) {
        if (cancel_.load())
            break;
        nodes_.AddPath(path, 0, 0);
        if (g_pathWalkedHook)
            g_pathWalkedHook();
    }
    emit sig_FileTreeThreadFinish(0);
}

void FileTreeThread::SetPathWalkedHookForTest(std::function<void()> hook)
{
    g_pathWalkedHook = std::move(hook);
}
