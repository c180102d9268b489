#pragma once

// What the colleague window tests share besides OrgFixture: a recording host in place of the main
// window (chats, usage events, the signed-in flag, the quick-chat list as hit list, the colleague
// page's favourites), a recording desktop, the message-box hook, answers to modal dialogs, the
// log, and organisations made to measure.

#include "app/EditionConfig.h"
#include "base/Log.h"
#include "chat/QuickChatListWidget.h"
#include "org/OrgHost.h"
#include "org/PendingMessage.h"
#include "platform/DesktopShell.h"
#include "tests/org/OrgFixture.h"
#include "tests/support/MsgBoxRecorder.h"
#include "widgets/MsgBox.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStringList>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTreeWidgetItemIterator>

#include <functional>

namespace ColleagueFixture {

using namespace OrgFixture;

// A test edition of that type, installed; the test may change it further.
inline EditionConfig* InstallEdition(int type)
{
    auto* edition = new EditionConfig;
    edition->editionType_ = type;
    EditionConfig::InstallForTest(edition);
    return edition;
}

// The main window as the colleague windows see it.
class Host : public OrgHost
{
public:
    bool IsSignedIn() const override { return signedIn; }
    void SendAnalyticsEvent(const QString& category, const QString& action, const QString& label) override
    {
        events << QStringList{category, action, label}.join(QLatin1Char('/'));
    }
    bool StartChat(quint64 team, quint64 room, const QList<quint64>& users, const PendingMessage& message) override
    {
        QStringList ids;
        for (const quint64 user : users)
            ids << QString::number(user);
        QStringList files;
        for (const QUrl& file : message.files)
            files << file.fileName();
        chats << QStringLiteral("%1,%2,%3,%4").arg(team).arg(room).arg(ids.join(QLatin1Char('|')),
                                                                        files.join(QLatin1Char('|')));
        return true;
    }
    ColleagueHitList* CreateHitList(QWidget* parent) override { return new QuickChatListWidget(parent); }
    QVector<DepartmentItemInfo> GetFavoritesList() const override { return favorites; }

    bool signedIn = true;
    QVector<DepartmentItemInfo> favorites;
    QStringList events;
    QStringList chats;
};

class Shell : public DesktopShell
{
public:
    bool OpenUrl(const QUrl& url) override
    {
        urls << url;
        return true;
    }
    void ShowItem(const QString&) override {}

    QList<QUrl> urls;
};

// Records every message box and answers with the next of `answers` (then Ok).
using Boxes = MsgBoxRecorder;

// Runs `answer` on each modal dialog of type T as it opens, in order; a dialog with no answer
// left is rejected. Returns how many dialogs were seen, through `seen`.
template <class T>
class ModalAnswers
{
public:
    explicit ModalAnswers(QList<std::function<void(T*)>> answers) : answers_(std::move(answers))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
            if (!dialog || dialog == last_)
                return;
            last_ = dialog;
            ++seen;
            if (answers_.isEmpty()) {
                dialog->reject();
                return;
            }
            answers_.takeFirst()(dialog);
        });
        timer_.start(5);
    }

    int seen = 0;

private:
    QList<std::function<void(T*)>> answers_;
    QTimer timer_;
    QPointer<T> last_;
};

// What the log gained since it was constructed (the trace level must let the lines through).
class AppLog
{
public:
    AppLog() : start_(QFileInfo(GetLogFilePath()).size()) {}
    QString Text() const
    {
        QFile file(GetLogFilePath());
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        file.seek(start_);
        return QString::fromUtf8(file.readAll());
    }

private:
    qint64 start_;
};

// Team 3 "Team": department "Parent" (41) holding "Dept" (42) with 12 colleagues (indexes
// 300..311), and "Flat" (43) with `flat` colleagues (400..); team 4 "Other" with one colleague 500.
inline void StoreTeams(int flat = 0)
{
    QVector<user_info> users;
    for (int i = 0; i < 12; ++i)
        users << User(3, quint64(300 + i), QStringLiteral("Person %1").arg(i, 2, 10, QLatin1Char('0')), 42);
    for (int i = 0; i < flat; ++i)
        users << User(3, quint64(400 + i), QStringLiteral("Flat %1").arg(i), 43);
    StoreTeam(3, QStringLiteral("Team"),
              {Department(3, 41, QStringLiteral("Parent"), 0), Department(3, 42, QStringLiteral("Dept"), 41),
               Department(3, 43, QStringLiteral("Flat"), 0)},
              users);
    StoreTeam(4, QStringLiteral("Other"), {}, {User(4, 500, QStringLiteral("Outsider"), 0)});
}

inline QList<team_info> TeamsOnly(std::initializer_list<quint64> indexes)
{
    QList<team_info> teams;
    for (const team_info& team : Teams()) {
        if (std::find(indexes.begin(), indexes.end(), team.index) != indexes.end())
            teams << team;
    }
    return teams;
}

inline DepartmentItemInfo Leaf(const QString& path, quint64 team = 0, quint64 user = 0,
                               const QString& memo = QString())
{
    DepartmentItemInfo leaf;
    leaf.path = path;
    leaf.teamId = team;
    leaf.id = user;
    leaf.memo = memo;
    return leaf;
}

// "path:team:user" per leaf.
inline QStringList LeafTexts(const QVector<DepartmentItemInfo>& leaves)
{
    QStringList texts;
    for (const DepartmentItemInfo& leaf : leaves)
        texts << QStringLiteral("%1:%2:%3").arg(leaf.path).arg(leaf.teamId).arg(leaf.id);
    return texts;
}

// The first row (pre-order) with that name.
inline QTreeWidgetItem* RowNamed(QTreeWidget& tree, const QString& name, bool favorite = false)
{
    if (auto* colleagues = qobject_cast<DepartmentTree*>(&tree))
        colleagues->MakeAllRows();
    for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
        if (Row(*it)->info_.name == name && Row(*it)->info_.favorite == favorite)
            return *it;
    }
    return nullptr;
}

}  // namespace ColleagueFixture
