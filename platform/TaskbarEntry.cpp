/*
 * Holds one process-wide TaskbarEntry, created on first use unless a test installed a double.
 */
#include "platform/TaskbarEntry.h"

#include <memory>

namespace {
std::unique_ptr<TaskbarEntry>& CurrentEntry()
{
    static std::unique_ptr<TaskbarEntry> entry;
    return entry;
}
}  // namespace

TaskbarEntry::TaskbarEntry() = default;

TaskbarEntry::~TaskbarEntry() = default;

void TaskbarEntry::AddTaskbarButton(WId window)
{
    // On this platform the window already has its own entry, so there is nothing to do.
    Q_UNUSED(window);
}

TaskbarEntry* TaskbarEntry::GetInstance()
{
    std::unique_ptr<TaskbarEntry>& entry = CurrentEntry();
    if (!entry)
        entry.reset(new TaskbarEntry);
    return entry.get();
}

void TaskbarEntry::InstallForTest(TaskbarEntry* entry)
{
    CurrentEntry().reset(entry);
}
