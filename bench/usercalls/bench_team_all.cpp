// Loading a whole organisation: the reply of get_team_all parsed into departments and users, for
// growing organisations in the nested ("v1") and the flat ("v3") layout. Each size runs in a
// child process of its own so that its peak memory is its own; printed per size, so the growth
// can be compared with the size.
//
// Usage: bench_team_all [repeats]   (best time of `repeats` parses, default 3)

#include "api/OrgJson.h"

#include <QtCore/QByteArray>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QVector>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

struct Size
{
    int users;
    int departments;
};

QJsonObject User(int index, int department)
{
    return QJsonObject{{QStringLiteral("index"), 100000 + index},
                       {QStringLiteral("name"), QStringLiteral("User %1").arg(index)},
                       {QStringLiteral("email"), QStringLiteral("user%1@example.org").arg(index)},
                       {QStringLiteral("account"), QStringLiteral("user%1").arg(index)},
                       {QStringLiteral("message"), QStringLiteral("Status message of user %1").arg(index)},
                       {QStringLiteral("status"), QStringLiteral("approval")},
                       {QStringLiteral("phone"), QStringLiteral("+82 2 555 %1").arg(index)},
                       {QStringLiteral("mobile"), QStringLiteral("+82 10 555 %1").arg(index)},
                       {QStringLiteral("position"), QStringLiteral("Staff")},
                       {QStringLiteral("job_title"), QStringLiteral("Engineer")},
                       {QStringLiteral("user_status"), QString()},
                       {QStringLiteral("memo"), QString()},
                       {QStringLiteral("is_active"), true},
                       {QStringLiteral("profile_image"), QStringLiteral("/profile/%1.png").arg(index)},
                       {QStringLiteral("organization_index"), index},
                       {QStringLiteral("is_primary"), true},
                       {QStringLiteral("pc_status"), QStringLiteral("online")},
                       {QStringLiteral("mobile_status"), QStringLiteral("offline")},
                       {QStringLiteral("department_index"), department}};
}

// Departments 1..n; the parent of department i is i / 4 (0: the root), so the tree is a few
// levels deep and wide. User u belongs to department u % (n + 1) (0: the root).
QByteArray Reply(const Size& size, bool nested)
{
    const int n = size.departments;
    QVector<QVector<int>> children(n + 1);
    for (int d = 1; d <= n; ++d)
        children[d / 4].append(d);
    QVector<QJsonArray> users(n + 1);
    for (int u = 0; u < size.users; ++u)
        users[u % (n + 1)].append(User(u, u % (n + 1)));

    QJsonObject body{{QStringLiteral("index"), 5}, {QStringLiteral("name"), QStringLiteral("Bench")},
                     {QStringLiteral("time"), 1700000000000.0}};
    auto department = [](int d) {
        return QJsonObject{{QStringLiteral("index"), d},
                           {QStringLiteral("name"), QStringLiteral("Department %1").arg(d)},
                           {QStringLiteral("parent"), d / 4}};
    };
    if (nested) {
        // Built bottom-up: a department's children have higher numbers than itself.
        QVector<QJsonObject> built(n + 1);
        for (int d = n; d >= 1; --d) {
            QJsonObject object = department(d);
            QJsonArray subs;
            for (int child : children[d])
                subs.append(built[child]);
            object.insert(QStringLiteral("users"), users[d]);
            object.insert(QStringLiteral("department"), subs);
            built[d] = object;
            for (int child : children[d])
                built[child] = QJsonObject();  // drop the copy held for the parent
        }
        QJsonArray roots;
        for (int child : children[0])
            roots.append(built[child]);
        body.insert(QStringLiteral("users"), users[0]);
        body.insert(QStringLiteral("department"), roots);
    } else {
        QJsonArray departments;
        QJsonArray all;
        for (int d = 1; d <= n; ++d)
            departments.append(department(d));
        for (const QJsonArray& list : users)
            for (const QJsonValue& user : list)
                all.append(user);
        body.insert(QStringLiteral("department"), departments);
        body.insert(QStringLiteral("users"), all);
    }
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

long StatusKb(const char* key)
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

void ResetPeak()
{
    QFile file(QStringLiteral("/proc/self/clear_refs"));
    if (file.open(QIODevice::WriteOnly))
        file.write("5");
}

void Measure(const Size& size, bool nested, int repeats)
{
    const QByteArray reply = Reply(size, nested);
    qint64 best = -1;
    qint64 bestDocument = -1;
    int users = 0;
    int departments = 0;
    long before = 0;
    long peak = 0;
    for (int r = 0; r < repeats; ++r) {
        // Peak memory of the first run only: later runs reuse the heap that the first one freed.
        if (r == 0) {
            ResetPeak();
            before = StatusKb("VmRSS:");
        }
        QElapsedTimer timer;
        timer.start();
        get_team_all_Ret ret;
        ret.arg.team = 5;
        ret.arg.version = nested ? 1 : 3;
        // What the reply parser does: the document, then the organisation readers.
        const QJsonObject object = QJsonDocument::fromJson(reply).object();
        const qint64 document = timer.nsecsElapsed();
        OrgJson::ParseTeamAll(ret, object);
        const qint64 elapsed = timer.nsecsElapsed();
        if (r == 0)
            peak = StatusKb("VmHWM:");
        users = ret.users.size();
        departments = ret.departments.size();
        if (best < 0 || elapsed < best) {
            best = elapsed;
            bestDocument = document;
        }
    }
    std::printf("%-6s users %6d departments %5d  reply %5.1f MB  total %7.1f ms (json %6.1f, readers %6.1f)  "
                "%5.2f us/user  peak +%6.1f MB (%4.2f KB/user)\n",
                nested ? "nested" : "flat", users, departments, reply.size() / 1048576.0, best / 1e6,
                bestDocument / 1e6, (best - bestDocument) / 1e6, best / 1e3 / users, (peak - before) / 1024.0,
                double(peak - before) / users);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const Size sizes[] = {{5000, 500}, {20000, 2000}, {50000, 5000}};
    // BENCH_SMOKE: the smallest size only (the test suite's run).
    const int sizeCount = qEnvironmentVariableIsSet("BENCH_SMOKE") ? 1 : 3;
    int failures = 0;
    for (bool nested : {true, false}) {
        for (int i = 0; i < sizeCount; ++i) {
            const pid_t child = fork();
            if (child == 0) {
                Measure(sizes[i], nested, repeats);
                std::_Exit(0);
            }
            int status = 0;
            waitpid(child, &status, 0);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                std::fprintf(stderr, "the run of %d users ended abnormally (status %d)\n", sizes[i].users, status);
                ++failures;
            }
        }
    }
    return failures == 0 ? 0 : 1;
}
