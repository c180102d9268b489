#pragma once

// What the chat window tests share: rooms and messages written into the local service's data
// (RoomServiceData.h), the window's rows and parts found by their object names.

#include "tests/chat/RoomsFixture.h"
#include "tests/support/ChatWindowParts.h"
#include "tests/support/RequestsBack.h"
#include "tests/support/RoomServiceData.h"
#include "tests/support/ServiceFixture.h"

#include "chat/ChattingDlg.h"
#include "chat/MsgListView.h"
#include "org/OrgHost.h"
#include "rooms/MsgListModel.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtCore/QThread>
#include <QtWidgets/QApplication>

#include <functional>
#include <memory>

namespace ChatWindowFixture {

using namespace RoomsFixture;

using namespace RoomServiceData;

// The kinds of the list's rows, top to bottom.
inline QVector<int> Kinds(const ChattingDlg& chat)
{
    return RoomServiceData::Kinds(*ChatModelOf(chat));
}

// The ids of the list's message rows, top to bottom.
inline QVector<quint64> MessageIds(const ChattingDlg& chat)
{
    return RoomServiceData::MessageIds(*ChatModelOf(chat));
}

// Sets the user's status in the team as the service answers it.
inline void SetServiceUserStatus(LocalService& service, quint64 user, quint64 team, const QString& status)
{
    service.State().Update([&](QJsonObject& data) {
        QJsonArray users = data.value(QStringLiteral("users")).toArray();
        for (int i = 0; i < users.size(); ++i) {
            QJsonObject record = users.at(i).toObject();
            if (quint64(record.value(QStringLiteral("index")).toDouble()) != user)
                continue;
            QJsonArray teams = record.value(QStringLiteral("teams")).toArray();
            for (int t = 0; t < teams.size(); ++t) {
                QJsonObject membership = teams.at(t).toObject();
                if (quint64(membership.value(QStringLiteral("team")).toDouble()) == team) {
                    membership.insert(QStringLiteral("status"), status);
                    teams.replace(t, membership);
                }
            }
            record.insert(QStringLiteral("teams"), teams);
            users.replace(i, record);
        }
        data.insert(QStringLiteral("users"), users);
    });
}

// The main window as the chat window sees it: whether someone is signed in.
class ChatHost : public OrgHost
{
public:
    bool IsSignedIn() const override { return signedIn; }
    void SendAnalyticsEvent(const QString&, const QString&, const QString&) override {}
    bool StartChat(quint64, quint64, const QList<quint64>&, const PendingMessage&) override { return false; }
    ColleagueHitList* CreateHitList(QWidget*) override { return nullptr; }
    bool CanUseDocumentStore() const override { return documentStore; }

    bool signedIn = true;
    bool documentStore = false;
};

// Runs the call on a thread of its own, handing it to the window as the event channel does: a
// blocking queued call that returns once the slot has run on the GUI thread.
inline void FromThread(const std::function<void()>& deliver)
{
    std::unique_ptr<QThread> thread(QThread::create(deliver));
    thread->start();
    while (!thread->wait(5))
        QCoreApplication::processEvents();
}

template <class T>
T* Part(const ChattingDlg& chat, const char* name)
{
    return chat.findChild<T*>(QLatin1String(name));
}

// Deletes every chat window left open. A window deletes its own child windows with it: collect
// first, then delete.
inline void DeleteChatWindows()
{
    QList<QPointer<ChattingDlg>> windows;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* chat = qobject_cast<ChattingDlg*>(window))
            windows << chat;
    }
    for (const QPointer<ChattingDlg>& chat : qAsConst(windows))
        delete chat.data();
}

}  // namespace ChatWindowFixture
