#pragma once

// The refusals of a call that adds people (403 invalid_users, 413 max_usercount) as data rows,
// written once for every such call: the service's answer and what the result must carry.
//
//     void refusedUsersReachTheResult_data()
//     {
//         AddRefusedUsersRows({{"create", Limits<post_room_Ret>(&Holvikapi::post_room, arg, &post_room_Ret::room)}});
//     }
//     void refusedUsersReachTheResult() { CheckRefusedUsers(service_); }

#include "tests/support/ServiceFixture.h"

#include <QtCore/QPair>

// What a call that adds people reports about a refusal.
struct UserLimits
{
    int result = -1;
    int maxUsers = 0;
    QVector<quint64> invalid;
    quint64 created = 0;  // the id of what the call would have created
};
using LimitsCall = std::function<UserLimits(Holvikapi&)>;
Q_DECLARE_METATYPE(LimitsCall)

template <class Ret, class Arg>
LimitsCall Limits(ApiMethod<Arg> method, const Arg& arg, quint64 Ret::*created = nullptr,
                  const char* file = __builtin_FILE(), int line = __builtin_LINE())
{
    return [=](Holvikapi& api) {
        const Ret ret = CallOnce<Ret>(api, method, arg, file, line);
        UserLimits limits;
        limits.result = ret.http_result;
        limits.maxUsers = ret.max_users;
        limits.invalid = ret.invalid_users;
        limits.created = created ? ret.*created : 0;
        return limits;
    };
}

// One row per call and refusal.
inline void AddRefusedUsersRows(const QList<QPair<const char*, LimitsCall>>& calls)
{
    QTest::addColumn<LimitsCall>("call");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("maxUsers");
    QTest::addColumn<QVector<quint64>>("invalid");
    for (const auto& call : calls) {
        const auto row = [&](const char* what) -> QTestData& { return QTest::addRow("%s, %s", call.first, what); };
        row("403 invalid_users") << call.second << 403
                                 << QByteArray(R"({"error":"invalid_users","invalid_users":[3,"4"]})") << -1
                                 << QVector<quint64>{3, 4};
        row("403 other error") << call.second << 403 << QByteArray(R"({"error":"forbidden","invalid_users":[4]})")
                               << -1 << QVector<quint64>();
        row("413 max_usercount") << call.second << 413
                                 << QByteArray(R"({"error":"max_usercount","max_usercount":50})") << 50
                                 << QVector<quint64>();
        row("413 without a number") << call.second << 413
                                    << QByteArray(R"({"error":"max_usercount","max_usercount":"x"})") << -1
                                    << QVector<quint64>();
        row("413 other error") << call.second << 413 << QByteArray(R"({"error":"too_large","max_usercount":50})")
                               << -1 << QVector<quint64>();
    }
}

// Issues the call and compares what it reports; nothing is created.
inline void CompareUserLimits(const LimitsCall& call, int result, int maxUsers, const QVector<quint64>& invalid)
{
    Holvikapi api;
    const UserLimits limits = call(api);
    QCOMPARE(limits.result, result);
    QCOMPARE(limits.maxUsers, maxUsers);
    QCOMPARE(limits.invalid, invalid);
    QCOMPARE(limits.created, quint64(0));
}

// The test function of those rows: the edge server answers every POST with the row's refusal.
inline void CheckRefusedUsers(LocalService& service)
{
    QFETCH(LimitsCall, call);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(int, maxUsers);
    QFETCH(QVector<quint64>, invalid);
    service.Script(Role::Edge, "POST", QStringLiteral(".*"), Answer(Response::Text(body, status, "application/json")));
    CompareUserLimits(call, status, maxUsers, invalid);
}
