#pragma once

// Walks the paths chosen for a send off the GUI thread into a model of its own; the dialog takes
// the model (TakeNodes) once sig_FileTreeThreadFinish has reached it. Cancel() ends the walk
// early from the GUI thread; nothing waits for it, and the walk never touches a dialog:
//
//     treeThread_->SetFileList(paths);
//     treeThread_->start();
//     ...  // closing: treeThread_->Abandon() lets it end on its own and delete itself

#include "transfer/FileNodeModel.h"

#include <QtCore/QStringList>
#include <QtCore/QThread>

#include <atomic>
#include <functional>

class FileTreeThread : public QThread
{
    Q_OBJECT

public:
    explicit FileTreeThread(QObject* parent = nullptr);
    ~FileTreeThread() override;

    void SetFileList(const QStringList& paths);
    void Cancel() { cancel_.store(true); }
    // The owner goes: the walk is cancelled, and the thread deletes itself once it has ended.
    void Abandon();
    // After the finish signal: the walked nodes.
    FileNodeModel TakeNodes();
    // Test seam: called on the walking thread after each chosen path is walked, before the next
    // (a test holds the walk there); empty (the default): nothing.
    static void SetPathWalkedHookForTest(std::function<void()> hook);

signals:
    void sig_FileTreeThreadFinish(int value);

protected:
    void run() override;

private:
    QStringList paths_;
    FileNodeModel nodes_;
    std::atomic_bool cancel_{false};
};
