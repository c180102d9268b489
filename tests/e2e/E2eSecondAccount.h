#pragma once

// A second account acting through the library in the test process, beside the program: the
// library pointed at the world's service (trusting its CA) and signed in with the password.

#include "e2e/E2eWorld.h"
#include "support/ServiceCall.h"

#include "api/EventRecords.h"
#include "api/MessageRecords.h"
#include "api/ServerRecords.h"
#include "api/TokenRecords.h"

#include <QtCore/QThread>

#include <atomic>
#include <functional>

inline server_info E2eServer(const QString& host, const char* type)
{
    server_info info;
    info.host = host;
    info.type = QString::fromLatin1(type);
    info.scheme = 2;
    return info;
}

// True once the library holds the account's token.
inline bool SignInThroughLibrary(E2eWorld& world, const QString& loginId, const QString& password)
{
    Holvikapi::SetExtraCaFile(world.StateDir() + QStringLiteral("/ca.pem"));
    Holvikapi::SetDispatcherInfo(api_version_v3, world.Service().Host("dispatcher"));
    Holvikapi::SetServerInfo(E2eServer(world.Service().Host("auth"), "auth"), E2eServer(world.Service().Host("edge"), "edge"),
                             E2eServer(world.Service().Host("event"), "event"), E2eServer(world.Service().Host("file"), "file"));
    post_token_password_Arg login;
    login.username = loginId;
    login.password = password;
    login.client_id = QStringLiteral("e2e");
    login.client_secret = QStringLiteral("e2e-secret");
    return CallOnce<post_token_password_Ret>(&Holvikapi::post_token_password, login).http_result == 0;
}

// The newest `limit` messages of `room` as the signed-in account reads them.
inline get_messages_Ret NewestMessages(quint64 room, int limit)
{
    get_messages_Arg newest;
    newest.room = room;
    newest.limit = limit;
    newest.direction = 0;
    return CallOnce<get_messages_Ret>(&Holvikapi::get_messages, newest);
}

// Long-polls the signed-in account (up to `polls` rounds, each on a thread of its own) until
// `pick` gives a non-zero id for one of the events; 0 when none did.
inline quint64 PollForEvent(const std::function<quint64(const get_events_Ret::Event&)>& pick, int polls = 5)
{
    quint64 found = 0;
    for (int poll = 0; poll < polls && found == 0; ++poll) {
        std::atomic<bool> done{false};
        QThread* thread = QThread::create([&] {
            Holvikapi own;
            get_events_Ret ret;
            if (own.get_events(get_events_Arg(), ret)) {
                for (const get_events_Ret::Event* event : ret.events) {
                    if (found == 0)
                        found = pick(*event);
                }
            }
            done = true;
        });
        thread->start();
        const bool ended = thread->wait(60000);
        delete thread;
        if (!ended || !done)
            return 0;
    }
    return found;
}

