#include "feed/FeedFileList.h"

namespace {
constexpr int kRowHeight = 24;
}

FeedFileList::FeedFileList(QWidget* parent)
    : QListWidget(parent)
{
    setObjectName(QStringLiteral("FeedFileList"));
}

void FeedFileList::SetTeamIndex(quint64 team)
{
    recorder_.Record(QStringLiteral("SetTeamIndex:%1").arg(team));
}

void FeedFileList::SetKeyword(const QString& keyword)
{
    recorder_.Record(QStringLiteral("SetKeyword:%1").arg(keyword));
}

void FeedFileList::AddFile(const file_info& file)
{
    files_.append(file);
    addItem(file.name);
    recorder_.Record(QStringLiteral("AddFile:%1").arg(file.id));
}

void FeedFileList::Clear()
{
    files_.clear();
    clear();
}

int FeedFileList::GetListHeight() const
{
    return count() * kRowHeight;
}
