// The feed-group list end to end: the local service and two test builds of the program run as
// processes under the display with the tray host. Mina creates "Design sync" in "Vrel Works" with a
// cover (the driver answers the picture chooser) and Aiko chosen in the colleague chooser; the
// service takes the creation, and Aiko's group list, in the second program, shows the group without
// any action of hers. Mina opens its members ("Mina Park", herself and administrator, and "Aiko
// Tanaka") and moves her second favourite above the first in the ordering dialog; the service takes
// the order and her favourites section follows it. Screenshots: build/e2e-shots/feedgroups-*.png.

#include "e2e/E2eSecondAccount.h"

#include "api/FeedGroupRecords.h"
#include "api/StorageRecords.h"

#include <QtCore/QJsonArray>
#include <QtGui/QImage>
#include <QtTest/QtTest>

namespace {
const QString kGroupList = QStringLiteral("groupList_");
const QString kCreation = QStringLiteral("FeedGroupNameDlg");
const QString kChooser = QStringLiteral("JoinOtherDlg");
// Row kinds of the group list.
constexpr int kGroupRow = 2;
constexpr int kFavoriteRow = 4;
// Row kinds of the member list.
constexpr int kOtherMember = 3;
constexpr int kMyselfAdministrator = 4;

QJsonObject Cmd(const char* cmd, const QString& name, const QJsonObject& more = QJsonObject())
{
    QJsonObject request = more;
    request.insert(QStringLiteral("cmd"), QLatin1String(cmd));
    request.insert(QStringLiteral("name"), name);
    return request;
}

bool Ok(const QJsonObject& answer)
{
    return answer.value(QStringLiteral("ok")).toBool();
}

// The texts of the group list's rows of `kind`, in list order.
QStringList Rows(E2eProgram& program, int kind)
{
    QStringList texts;
    for (const QJsonValue& row : program.Send(Cmd("groupRows", kGroupList)).value(QStringLiteral("rows")).toArray()) {
        if (row.toObject().value(QStringLiteral("kind")).toInt() == kind)
            texts << row.toObject().value(QStringLiteral("text")).toString();
    }
    return texts;
}

quint64 GroupId(E2eProgram& program, const QString& name)
{
    for (const QJsonValue& row : program.Send(Cmd("groupRows", kGroupList)).value(QStringLiteral("rows")).toArray()) {
        const QJsonObject object = row.toObject();
        if (object.value(QStringLiteral("kind")).toInt() == kGroupRow && object.value(QStringLiteral("text")).toString() == name)
            return object.value(QStringLiteral("feedgroup")).toString().toULongLong();
    }
    return 0;
}

}  // namespace

class TestE2eFeedGroups : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void createMembersAndOrder();
    void cleanupTestCase();

private:
    void Shot(E2eProgram& program, const QString& window, const QString& file, int least)
    {
        const QString path = world_.Shots() + QLatin1Char('/') + file;
        QVERIFY(program.Grab(window, path));
        const QImage image(path);
        QVERIFY2(!image.isNull() && image.width() >= least && image.height() >= least, qPrintable(path));
    }

    E2eWorld world_;
};

void TestE2eFeedGroups::initTestCase()
{
    const QString error = world_.Start();
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void TestE2eFeedGroups::createMembersAndOrder()
{
    E2eProgram& mina = world_.Program();
    QVERIFY(mina.SignIn(kMina, QStringLiteral("mina-pass")));
    E2eProgram* aiko = world_.StartSecondProgram();
    QVERIFY(aiko);
    QVERIFY(aiko->SignIn(kAiko, QStringLiteral("aiko-pass")));
    QVERIFY(E2eWaitFor([&] { return Rows(mina, kGroupRow).contains(QStringLiteral("Announcements")); }));
    QVERIFY(E2eWaitFor([&] { return Rows(*aiko, kGroupRow).contains(QStringLiteral("Announcements")); }));
    QVERIFY(!Rows(*aiko, kGroupRow).contains(QStringLiteral("Design sync")));

    // The creation dialog: team, name, a cover through the chooser, Aiko through the colleague chooser.
    QVERIFY(mina.Click(QStringLiteral("createGroupBtn_")));
    QVERIFY(E2eWaitFor([&] { return mina.Visible(kCreation); }));
    QVERIFY(Ok(mina.Send(Cmd("chooseItem", kCreation + QStringLiteral("/teamComboBox_"),
                             {{QStringLiteral("text"), QStringLiteral("Vrel Works")}}))));
    mina.Type(kCreation + QStringLiteral("/inputEdit_"), QStringLiteral("Design sync"));
    const QString picture = world_.Path(QStringLiteral("design-cover.png"));
    QImage cover(3000, 2000, QImage::Format_RGB32);
    cover.fill(QColor(230, 120, 40));
    QVERIFY(cover.save(picture));
    QVERIFY(Ok(mina.Send({{QStringLiteral("cmd"), QStringLiteral("chooseFiles")}, {QStringLiteral("files"), QJsonArray{picture}}})));
    // The change mark: the lower right corner of the 80-pixel cover centred at the top of the
    // picture area, whose height (90 unscaled) gives the screen's factor.
    const QJsonObject area = mina.Find(kCreation + QStringLiteral("/imageWidget_"));
    const double factor = area.value(QStringLiteral("height")).toInt() / 90.0;
    const auto scaled = [factor](int value) { return int(value * factor + 0.001); };
    const int side = scaled(80);
    const int coverLeft = (area.value(QStringLiteral("width")).toInt() - 1) / 2 - side / 2;
    const QJsonArray mark{coverLeft + side - 1 - scaled(30) / 2, side - 1 - scaled(30) / 2};
    QVERIFY(Ok(mina.Send(Cmd("drag", kCreation + QStringLiteral("/imageWidget_"),
                             {{QStringLiteral("from"), mark}, {QStringLiteral("to"), mark}, {QStringLiteral("button"), QStringLiteral("left")}}))));
    QVERIFY(mina.Click(kCreation + QStringLiteral("/joinButton_")));
    QVERIFY(E2eWaitFor([&] { return mina.Visible(kChooser); }));
    const QString tree = kChooser + QStringLiteral("/depTree_");
    QVERIFY(E2eWaitFor([&] { return mina.Tree(tree, 1).size() >= 1; }));
    mina.Send(Cmd("expandAll", tree));
    QString aikoRow;
    for (const QString& row : mina.Tree(tree, 6)) {
        if (row.endsWith(QStringLiteral("/Aiko Tanaka")))
            aikoRow = row;
    }
    QVERIFY2(!aikoRow.isEmpty(), qPrintable(mina.Tree(tree, 6).join(QLatin1Char('\n'))));
    QVERIFY(Ok(mina.Send(Cmd("selectRow", tree, {{QStringLiteral("path"), aikoRow}, {QStringLiteral("check"), true}}))));
    QVERIFY(mina.Click(kChooser + QStringLiteral("/okButton_")));
    QVERIFY(E2eWaitFor([&] { return !mina.Visible(kChooser); }));
    QThread::msleep(500);
    Shot(mina, kCreation, QStringLiteral("feedgroups-create.png"), 300);
    QVERIFY(mina.Click(kCreation + QStringLiteral("/makeButton_")));
    QVERIFY(world_.Service().WaitForOutput([](const QByteArray& line) { return line.contains(" POST /v3/feedgroup/1 "); }, 20000));
    QVERIFY(E2eWaitFor([&] { return !mina.Visible(kCreation); }));
    const QJsonArray boxes = mina.Send({{QStringLiteral("cmd"), QStringLiteral("msgboxes")}}).value(QStringLiteral("boxes")).toArray();
    QVERIFY(!boxes.isEmpty());
    QCOMPARE(boxes.last().toObject().value(QStringLiteral("text")).toString(), QStringLiteral("The group feed has been created."));  // the English catalogue's words

    // Aiko's list shows the group without any action of hers.
    QVERIFY(E2eWaitFor([&] { return Rows(*aiko, kGroupRow).contains(QStringLiteral("Design sync")); }, 30000));
    const quint64 made = GroupId(*aiko, QStringLiteral("Design sync"));
    QVERIFY(made != 0);
    QThread::msleep(700);
    Shot(*aiko, kGroupList, QStringLiteral("feedgroups-list.png"), 300);

    // What the service made, read through the library as Aiko: both members, the cover as a JPEG.
    QVERIFY(SignInThroughLibrary(world_, kAiko, QStringLiteral("aiko-pass")));
    get_feedgroup_users_Arg users;
    users.feedgroup = made;
    QVector<quint64> members;
    for (const feedgroup_user_info& member : CallOnce<get_feedgroup_users_Ret>(&Holvikapi::get_feedgroup_users, users).users)
        members << member.user;
    std::sort(members.begin(), members.end());
    QCOMPARE(members, (QVector<quint64>{101, 103}));
    get_feedgroup_Arg get;
    get.feedgroup = made;
    const feedgroup_info group = CallOnce<get_feedgroup_Ret>(&Holvikapi::get_feedgroup, get).group;
    QVERIFY2(group.thumbnail.path.startsWith(QStringLiteral("/feedgroup/cover/%1/").arg(made)), qPrintable(group.thumbnail.path));
    get_thumb_file_Arg thumb;
    thumb.request_url = QStringLiteral("https://%1/r80x80%2").arg(group.thumbnail.host, group.thumbnail.path);
    const get_thumb_file_Ret fetched = CallOnce<get_thumb_file_Ret>(&Holvikapi::get_thumb_file, thumb);
    QCOMPARE(fetched.http_result, 0);
    const QImage sent = QImage::fromData(fetched.data, "JPEG");
    QCOMPARE(sent.width(), 1024);
    QVERIFY(sent.height() <= 683);

    // The members of the new group, from its page's card.
    QVERIFY(E2eWaitFor([&] { return Ok(mina.Send(Cmd("clickItem", kGroupList, {{QStringLiteral("text"), QStringLiteral("Design sync")}}))); }));
    QVERIFY(world_.Service().WaitForOutput(
        [made](const QByteArray& line) { return line.contains(QStringLiteral(" GET /v3/feedgroup/%1 ").arg(made).toLatin1()); }, 20000));
    QVERIFY(E2eWaitFor([&] {
        return Ok(mina.Send(Cmd("feedAction", QStringLiteral("groupPage_/feedList_"), {{QStringLiteral("part"), QStringLiteral("members")}})));
    }));
    QVERIFY(E2eWaitFor([&] { return mina.Visible(QStringLiteral("FeedGroupUserDlg")); }));
    QJsonArray rows;
    QVERIFY(E2eWaitFor([&] {
        rows = mina.Send(Cmd("memberRows", QStringLiteral("FeedGroupUserDlg/userList_"))).value(QStringLiteral("rows")).toArray();
        return rows.size() == 2;
    }));
    QCOMPARE(rows.at(0).toObject().value(QStringLiteral("name")).toString(), QStringLiteral("Mina Park"));
    QCOMPARE(rows.at(0).toObject().value(QStringLiteral("kind")).toInt(), kMyselfAdministrator);
    QCOMPARE(rows.at(1).toObject().value(QStringLiteral("name")).toString(), QStringLiteral("Aiko Tanaka"));
    QCOMPARE(rows.at(1).toObject().value(QStringLiteral("kind")).toInt(), kOtherMember);
    QThread::msleep(500);
    Shot(mina, QStringLiteral("FeedGroupUserDlg"), QStringLiteral("feedgroups-members.png"), 200);
    QVERIFY(Ok(mina.Send(Cmd("key", QStringLiteral("FeedGroupUserDlg"), {{QStringLiteral("key"), QStringLiteral("Escape")}}))));

    // Her favourites reordered: the second dropped onto the first, saved.
    QCOMPARE(Rows(mina, kFavoriteRow), (QStringList{QStringLiteral("Announcements"), QStringLiteral("Design reviews")}));
    QVERIFY(Ok(mina.Send(Cmd("groupRows", kGroupList, {{QStringLiteral("editOrder"), true}}))));
    QVERIFY(E2eWaitFor([&] { return mina.Visible(QStringLiteral("FeedGroupOrderingDlg")); }));
    const QString ordering = QStringLiteral("FeedGroupOrderingDlg/groupListWidget_");
    QVERIFY(E2eWaitFor([&] { return mina.Send(Cmd("orderRows", ordering)).value(QStringLiteral("ids")).toArray().size() == 2; }));
    const QJsonObject moved = mina.Send(Cmd("orderRows", ordering, {{QStringLiteral("from"), 1}, {QStringLiteral("to"), 0}}));
    QVERIFY(Ok(moved));
    QCOMPARE(moved.value(QStringLiteral("ids")).toArray(), (QJsonArray{QStringLiteral("760"), QStringLiteral("701")}));
    QThread::msleep(300);
    Shot(mina, QStringLiteral("FeedGroupOrderingDlg"), QStringLiteral("feedgroups-order.png"), 200);
    QVERIFY(mina.Click(QStringLiteral("FeedGroupOrderingDlg/saveButton_")));
    QVERIFY(world_.Service().WaitForOutput([](const QByteArray& line) { return line.contains(" PUT /v3/feedgroups/star "); }, 20000));
    QVERIFY(E2eWaitFor([&] { return !mina.Visible(QStringLiteral("FeedGroupOrderingDlg")); }));
    QVERIFY(E2eWaitFor([&] {
        return Rows(mina, kFavoriteRow) == QStringList{QStringLiteral("Design reviews"), QStringLiteral("Announcements")};
    }));
    QThread::msleep(500);
    Shot(mina, kGroupList, QStringLiteral("feedgroups-ordered.png"), 300);
}

void TestE2eFeedGroups::cleanupTestCase()
{
    world_.Stop();
}

QTEST_MAIN(TestE2eFeedGroups)
#include "tst_e2e_feedgroups.moc"
