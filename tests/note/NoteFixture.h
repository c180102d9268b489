#pragma once

// What the note tests share: the sample organisation of the local service in TeamPool, a
// recording top bar (NoteHost) with a note box, the message boxes and file choosers answered in
// the user's place, and the composer's parts found by their object names.

#include "app/CommonUtilFormat.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "api/FeedGroupRecords.h"
#include "app/UserConfig.h"
#include "events/NotifyWidget.h"
#include "image/PixPool.h"
#include "note/NewNoteWidget.h"
#include "note/NoteBoxDlg.h"
#include "note/NoteHost.h"
#include "tests/org/OrgFixture.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/ServiceFixture.h"
#include "widgets/FileChooser.h"
#include "widgets/MsgBox.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtGui/QColor>
#include <QtGui/QImage>

#include <memory>

namespace NoteFixture {

using namespace OrgFixture;

const quint64 kMe = 101;

// The people of the sample data set as TeamPool holds them after sign-in (Noel, 113, is stopped
// at the service but still listed).
inline void StoreSampleOrganisation()
{
    TeamPool::Clear();
    TeamPool::InitUnknownNames();
    StoreTeam(1, QStringLiteral("Vrel Works"), {Department(1, 11, QStringLiteral("Engineering"), 0)},
              {User(1, 101, QStringLiteral("Mina Park"), 11), User(1, 102, QStringLiteral("Jonas Berg"), 11),
               User(1, 103, QStringLiteral("Aiko Tanaka"), 11), User(1, 104, QStringLiteral("Liam O'Connor"), 11),
               User(1, 105, QStringLiteral("Wei Chen"), 11), User(1, 113, QStringLiteral("Noel Brandt"), 11)});
    StoreTeam(2, QStringLiteral("Vrel Partners"), {Department(2, 21, QStringLiteral("Desk"), 0)},
              {User(2, 101, QStringLiteral("Mina Park"), 21), User(2, 110, QStringLiteral("Lukas Novak"), 21)});
}

// The sample people of team 1 with the profile pictures the service holds for them: the lists
// then ask for their pictures.
inline void GiveProfilePictures(LocalService& service)
{
    for (const quint64 index : {101, 102, 103, 104, 105, 113}) {
        user_info* user = TeamPool::GetUser(1, index, 0);
        if (!user)
            continue;
        user_info copy = *user;
        copy.profile_image = service.State().User(index).value(QStringLiteral("profile_image")).toString();
        TeamPool::InsertUser(copy);
    }
}

// Forgets the pictures of those people, in memory and on disk: the lists ask for them again.
inline void ForgetProfilePictures()
{
    PixPool::ClearAll();
    for (const quint64 index : {101, 102, 103, 104, 105, 113}) {
        for (const int side : {80, DpiUtil::Scale(80)})
            QFile::remove(PixPool::GetCacheFilePath(PixPool::GetProfileThumbUrl(1, index, side)));
    }
}

inline EditionConfig* InstallEdition(int type = 1)
{
    auto* edition = new EditionConfig;
    edition->editionType_ = type;
    EditionConfig::InstallForTest(edition);
    return edition;
}

// The top bar as the note windows see it.
class Host : public NoteHost
{
public:
    quint64 GetMyUserIndex() const override { return me; }
    NoteBoxDlg* GetNoteBoxDlg() const override { return box; }
    void ShowNewNote(quint64 team, const QVector<quint64>& users, int mode, const note_info* reference) override
    {
        QStringList ids;
        for (const quint64 user : users)
            ids << QString::number(user);
        calls << QStringLiteral("ShowNewNote:%1,%2,%3,%4").arg(team).arg(ids.join(QLatin1Char('|'))).arg(mode)
                     .arg(reference ? reference->note : 0);
    }
    void ShowNoteViewer(quint64 note) override { calls << QStringLiteral("ShowNoteViewer:%1").arg(note); }
    void ShowUserProfile(QWidget*, quint64 team, quint64 user) override
    {
        calls << QStringLiteral("ShowUserProfile:%1,%2").arg(team).arg(user);
    }
    void ShowFeedDetail(quint64 feed, quint64 reply) override
    {
        calls << QStringLiteral("ShowFeedDetail:%1,%2").arg(feed).arg(reply);
    }
    QString SelectDownloadFolder(QWidget*) override
    {
        ++folderAsks;
        return downloadFolder;
    }
    QString MakeUserDisplayName(const user_info* user) const override { return user->name; }
    bool IsOrdinaryAccount() const override { return ordinary; }
    NotifyWidget* GetNotifyWidget() const override { return notify; }
    bool GetFeedGroupList(QVector<feedgroups_info>& list) const override
    {
        list = groups;
        return hasFeedTab;
    }

    quint64 me = kMe;
    bool ordinary = true;
    QPointer<NotifyWidget> notify;
    bool hasFeedTab = true;
    QVector<feedgroups_info> groups;
    QPointer<NoteBoxDlg> box;
    QStringList calls;
    // The folder chooser's answer (empty: cancelled) and how often it was asked.
    QString downloadFolder;
    int folderAsks = 0;
};

using Boxes = MsgBoxRecorder;

// The start of a test case: English texts, private settings, Mina's session in teams 1 and 2,
// the local service and the recording top bar.
inline bool StartNoteTests(LocalService& service, QTranslator& english, const QTemporaryDir& settings,
                           Session& session, Pictures& pictures, Host& host)
{
    if (!SetUpOrgTest(english, settings, session, pictures) || !StartService(service))
        return false;
    session.me = kMe;
    session.myTeams = {1, 2};
    NoteHost::Set(&host);
    return true;
}

// Each test function: the sample data set again, Mina signed in, edition 1, the sample
// organisation in the store, her settings.
inline bool ResetNoteTest(LocalService& service, Host& host)
{
    if (!ResetService(service))
        return false;
    SignIn(service, kMe);
    InstallEdition(1);
    StoreSampleOrganisation();
    host.calls.clear();
    host.me = kMe;
    host.downloadFolder.clear();
    host.folderAsks = 0;
    if (!UserConfig::GetInstance())
        CreateUserConfig(QStringLiteral("mina.park@vrel.example"));
    return true;
}

template <class T>
T* Part(const QWidget* window, const char* name)
{
    return window->findChild<T*>(QLatin1String(name));
}

// A picture of one colour, encoded as the service would send it ("PNG", "JPG").
inline QByteArray EncodedPicture(const QSize& size, const QColor& colour, const char* format = "PNG")
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

inline QJsonObject BodyOf(const LocalService::RecordedRequest& request)
{
    return QJsonDocument::fromJson(request.body).object();
}

}  // namespace NoteFixture
