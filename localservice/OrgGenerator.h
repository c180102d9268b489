#pragma once

// A large organisation in the local service's data-set format, for the benchmarks and for trying
// the program on a big company: one team (index 1) whose departments form a tree a few levels deep
// (the parent of department d is d / 4, 0 being the team), users spread evenly over the team and
// its departments, every third one on line, and one account to sign in with.

#include <QtCore/QJsonObject>
#include <QtCore/QString>

namespace OrgGenerator
{
// The account of the generated data set.
extern const char* const kLoginId;
extern const char* const kPassword;
// Users have the indexes kFirstUser .. kFirstUser + users - 1; departments 1 .. departments.
constexpr quint64 kFirstUser = 100001;

QJsonObject Make(int users, int departments);
// Writes the data set to `path` (its folder is created); false when that fails.
bool Write(const QString& path, int users, int departments);
// Writes `data` (a data set made by Make and maybe grown further) the same way.
bool Write(const QString& path, const QJsonObject& data);
}  // namespace OrgGenerator
