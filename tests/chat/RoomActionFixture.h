#pragma once

// What the tests of the chat window's room actions and invitations share: the local service with
// the sample rooms and the test's own, the conversations list that opens the windows, message
// boxes answered from a script, and doubles of the top bar and the main window that record the
// shared-files windows, profiles and usage events asked of them.

#include "tests/chat/ChatWindowFixture.h"

#include "app/GlobalConfig.h"
#include "chat/RoomListDlg.h"
#include "org/OrgSession.h"
#include "widgets/MsgBox.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTranslator>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>

#include <functional>
#include <memory>

namespace RoomActionFixture {

using namespace ChatWindowFixture;

class RoomSession : public Session
{
public:
    void ShowSharedFiles(quint64 team, quint64 feedGroup, quint64 room, const QString& text) override
    {
        calls << QStringLiteral("ShowSharedFiles:%1,%2,%3,%4").arg(team).arg(feedGroup).arg(room).arg(text);
    }
};

class RecordingHost : public ChatHost
{
public:
    void SendAnalyticsEvent(const QString& category, const QString& action, const QString& label) override
    {
        events << QStringLiteral("%1/%2/%3").arg(category, action, label);
    }

    QStringList events;
};

class World
{
public:
    bool SetUp()
    {
        if (!SetUpOrgTest(english_, settings_, session, pictures_))
            return false;
        if (!StartService(service))
            return false;
        GlobalConfig::CreateInstance(qApp);
        session.me = kMe;
        session.myTeams = {1, 2};
        OrgSession::GetInstance()->SetHost(&host);
        MsgBox::SetHookForTest([this](const msgbox_call& call) {
            boxes << call;
            if (insideBox)
                insideBox(call);
            return answers.isEmpty() ? QMessageBox::Ok : answers.takeFirst();
        });
        return true;
    }

    // A fresh service with the test's rooms, edition type 1 unless said, and the list loaded.
    bool Reset(const std::function<void()>& addRooms, quint64 lastRoom, int editionType = 1)
    {
        if (!ResetService(service))
            return false;
        SignIn(service, kMe);
        InstallEdition(editionType);
        StoreSampleOrganisation();
        SetShowExitRoom(true);
        UserConfig::GetInstance()->SetMaintainLayout(false);
        host.signedIn = true;
        host.events.clear();
        session.calls.clear();
        boxes.clear();
        answers.clear();
        insideBox = nullptr;
        addRooms();
        roomsHost = RoomsFixture::Host();
        rooms = std::make_unique<RoomListDlg>();
        rooms->SetHost(&roomsHost);
        rooms->ReloadRooms();
        if (!QTest::qWaitFor([this, lastRoom] { return rooms->HasRoom(lastRoom); }, 10000) || !WaitForRequestsBack())
            return false;
        service.ClearRequests();
        return true;
    }

    void TearDown()
    {
        service.ClearScripts();
        service.ReleaseHeld();
        rooms.reset();
        QList<QPointer<QWidget>> windows;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (qobject_cast<ChattingDlg*>(window) || window->inherits("RoomMenuWidget") ||
                window->inherits("RoomSearchWidget"))
                windows << window;
        }
        for (const QPointer<QWidget>& window : qAsConst(windows))
            delete window.data();
    }

    // The listed room's window, shown and loaded.
    ChattingDlg* Open(quint64 room)
    {
        ChattingDlg* chat = rooms->OpenChatRoom(room, false, ChatOpenInfo());
        if (!chat)
            return nullptr;
        QApplication::setActiveWindow(chat);  // the user brings the window to the front
        const QString report = QStringLiteral("messages/status/%1/1").arg(room);
        if (!QTest::qWaitFor([&] { return RoomRequests(service).contains(report); }, 10000))
            return nullptr;
        // What the opening asked is in before the slate is wiped.
        if (!WaitForRequestsBack())
            return nullptr;
        service.ClearRequests();
        return chat;
    }

    // The requests of that method to "/v3/<path>" (a pattern), as "METHOD target body".
    QStringList Sent(const QByteArray& method, const QString& path) const
    {
        QStringList sent;
        for (const auto& request : service.RequestsMatching(Role::Edge, method, QStringLiteral("/v3/") + path)) {
            sent << QStringLiteral("%1 %2 %3").arg(QString::fromLatin1(request.method), QString::fromLatin1(request.target),
                                                  QString::fromUtf8(request.body)).trimmed();
        }
        return sent;
    }

    // The next box's title and text, "title / text".
    QStringList BoxTexts() const
    {
        QStringList texts;
        for (const msgbox_call& box : boxes)
            texts << box.title + QStringLiteral(" / ") + box.text;
        return texts;
    }

    void Script(const QByteArray& method, const QString& path, const LocalService::Response& answer, int times = -1)
    {
        LocalService::ScriptedAnswer scripted(answer);
        scripted.times = times;
        service.Script(Role::Edge, method, QStringLiteral("/v3/") + path, scripted);
    }

    LocalService service;
    RoomSession session;
    RecordingHost host;
    RoomsFixture::Host roomsHost;
    std::unique_ptr<RoomListDlg> rooms;
    QList<msgbox_call> boxes;
    QList<QMessageBox::StandardButton> answers;
    std::function<void(const msgbox_call&)> insideBox;

private:
    QTranslator english_;
    QTemporaryDir settings_;
    Pictures pictures_;
};

// The first top-level widget of that class that is visible, or null.
template <class T>
T* OpenWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<T*>(window); found && found->isVisible())
            return found;
    }
    return nullptr;
}

}  // namespace RoomActionFixture
