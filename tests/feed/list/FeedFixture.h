/*
 * Builds the shared state and helpers that the feed list tests rely on, and SetUp must run first.
 * SetUp loads the English translation and fixes the application font, the scale factors and the
 * edition. It then stores the organisation in TeamPool, which the other builders refer to through
 * kTeam and the user indexes. Post, Row and Media produce standalone records, while RecordingHost
 * stands in for FeedHost and logs its action requests as strings that tests compare. SetUpView
 * lays a view out on screen; after that, Option, SizeOf, PaintRow and RecordRow drive the view's
 * delegate directly, outside the view's own painting.
 */
#pragma once

// What the feed list tests share: the English catalogue, the fixed test font at scale 1, one team
// ("Alpha") with its people, post records, and a view of a given size laid out offscreen.

#include "support/PaintRecorder.h"

#include "api/TeamRecords.h"
#include "api/UserRecords.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "app/FontHelper.h"
#include "feed/groups/FeedGroupListItem.h"
#include "feed/groups/FeedGroupListWidget.h"
#include "feed/list/Feed.h"
#include "feed/list/FeedHost.h"
#include "feed/list/FeedListItemDelegate.h"
#include "feed/list/FeedListModel.h"
#include "feed/list/FeedListView.h"
#include "org/TeamPool.h"
#include "resources/HolvikResources.h"
#include "transfer/FileDownloadInfo.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTranslator>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyleOptionViewItem>

namespace FeedFixture {

// Index of the one team that StoreOrganisation stores; User and Post always use it, and Row uses
// it by default.
constexpr quint64 kTeam = 1;
// Index of the signed-in user, as RecordingHost reports it through GetMyUserIndex by default.
constexpr quint64 kMe = 101;
constexpr quint64 kAnn = 7;  // department "Sales"
constexpr quint64 kBob = 8;  // no department
// Fixed creation time given to every record built by Post, so that posts never depend on the
// clock.
constexpr quint64 kCreated = 1700000000;

// Whether a pixel of the rectangle is within the distance of the colour (the sum of the
// channels' differences): scaled pictures and text edges blend.
inline bool HasColourNear(const QImage& image, const QRect& rect, const QColor& wanted, int distance)
{
    // Clipping to the image first keeps pixelColor in range when the rectangle reaches past the
    // edges, and an empty intersection skips the loops and yields false.
    const QRect inside = rect & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // The bound is strict. With wanted (255,0,0) and distance 30, a pixel (240,10,0)
            // scores 15+10+0 = 25 and matches, while a pixel scoring exactly 30 does not.
            if (qAbs(pixel.red() - wanted.red()) + qAbs(pixel.green() - wanted.green()) +
                    qAbs(pixel.blue() - wanted.blue()) < distance)
                return true;
        }
    }
    return false;
}

inline user_info User(quint64 index, const QString& name, const QString& department = QString())
{
    user_info user;
    user.team = kTeam;
    user.index = index;
    user.name = name;
    user.email = name.toLower() + QStringLiteral("@alpha.test");
    user.status = QStringLiteral("approval");
    user.department.name = department;
    return user;
}

inline void StoreOrganisation(const QString& teamName = QStringLiteral("Alpha"))
{
    // Clearing first means each call starts from an empty pool, so tests can call this again to
    // undo changes such as a renamed team.
    TeamPool::Clear();
    team_info team;
    team.index = kTeam;
    team.name = teamName;
    team.state = 1;
    TeamPool::InsertTeam(team);
    TeamPool::SetTeamAll(kTeam, team.name, 1,
                         {User(kMe, QStringLiteral("Me")), User(kAnn, QStringLiteral("Ann")),
                          User(kBob, QStringLiteral("Bob"))},
                         {});
    // Ann's department is set on the record the pool holds, as read back through GetUser, so this
    // relies on SetTeamAll having stored her.
    TeamPool::GetUser(kTeam, kAnn)->department.name = QStringLiteral("Sales");
}

// Returns false when the English catalogue fails to load or install, so callers can QVERIFY on it.
// The translator must outlive the tests because only its address is installed.
inline bool SetUp(QTranslator& english)
{
    // Resources are registered before the load so that the ":/Holvik/..." path resolves.
    HolvikInitResources();
    if (!english.load(QStringLiteral(":/Holvik/Holvik_en.qm")) || !QCoreApplication::installTranslator(&english))
        return false;
    // The font, a scale of 1.0 and a text scale of 100 fix the metrics, so the sizes and pixel
    // positions that tests compare stay stable.
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    DpiUtil::SetScaleFactorForTest(1.0f);
    FontHelper::SetTextScale(100);
    // A default EditionConfig is installed here; tests that change the edition install their own
    // and put a default one back afterwards.
    EditionConfig::InstallForTest(new EditionConfig);
    StoreOrganisation();
    return true;
}

// Post record in group 70, "Design", of kTeam. len follows the content's length in UTF-16 units,
// so the default "hello" gives 5.
inline Feed Post(quint64 id, const QString& content = QStringLiteral("hello"), quint64 user = kAnn)
{
    feeds_info info;
    info.feed = id;
    info.type = 1;
    info.user = user;
    info.team = kTeam;
    info.feedgroup = 70;
    info.groupname = QStringLiteral("Design");
    info.content = content;
    info.len = content.size();
    info.created = kCreated;
    return Feed(info);
}

// Bare Feed with only kind, team and user set, for rows that are not posts; every other field
// keeps Feed's defaults.
inline Feed Row(int kind, quint64 team = kTeam, quint64 user = 0)
{
    Feed row;
    row.kind = kind;
    row.team = team;
    row.user = user;
    return row;
}

// File record whose thumbnail sits on a test host; the default owner 5 matches none of the users
// stored by StoreOrganisation.
inline file_info Media(int type, quint64 owner = 5, const QString& path = QStringLiteral("/p.png"))
{
    file_info file;
    file.type = type;
    file.owner = owner;
    file.thumbnail.host = QStringLiteral("thumbs.test");
    file.thumbnail.path = path;
    return file;
}

// A host that records what the list asks of the top bar and the main window.
class RecordingHost : public FeedHost
{
public:
    bool CanInviteMembers(quint64) const override { return canInvite; }
    // Each action request appends "Name:args" to calls with numbers in decimal, so tests compare
    // exact lists such as "ShowCreateFeedGroupDlg:1".
    void ShowTeamInviteView(quint64 team) override { calls << QStringLiteral("ShowTeamInviteView:%1").arg(team); }
    void ShowCreateFeedGroupDlg(quint64 team) override
    {
        calls << QStringLiteral("ShowCreateFeedGroupDlg:%1").arg(team);
    }
    void ShowAddNewFeedDlg() override { calls << QStringLiteral("ShowAddNewFeedDlg"); }
    quint64 GetMyUserIndex() const override { return me; }
    bool IsSignedIn() const override { return signedIn; }
    QVector<feedgroups_info> GetFeedGroupList() const override { return groups; }
    void UpdateGroupList() override { calls << QStringLiteral("UpdateGroupList"); }
    void ShowUserProfile(quint64 team, quint64 user) override
    {
        calls << QStringLiteral("ShowUserProfile:%1,%2").arg(team).arg(user);
    }
    void ShowGroupFeed(quint64 team, quint64 feedGroup) override
    {
        calls << QStringLiteral("ShowGroupFeed:%1,%2").arg(team).arg(feedGroup);
    }
    void ShowFeedDetail(quint64 feed, quint64 reply, int flag) override
    {
        calls << QStringLiteral("ShowFeedDetail:%1,%2,%3").arg(feed).arg(reply).arg(flag);
    }
    void ShowTeamFeed(quint64 team) override { calls << QStringLiteral("ShowTeamFeed:%1").arg(team); }
    void OnFeedWatchStateChange(quint64 feed) override
    {
        calls << QStringLiteral("OnFeedWatchStateChange:%1").arg(feed);
    }
    void UpdateFeedGroupAlert(const feedgroups_info& info) override
    {
        calls << QStringLiteral("UpdateFeedGroupAlert:%1").arg(info.feedgroup);
    }
    void SetNewFeedCount(quint64 feedGroup, int count) override
    {
        calls << QStringLiteral("SetNewFeedCount:%1,%2").arg(feedGroup).arg(count);
    }
    void RemoveFeedGroup(quint64 feedGroup) override { calls << QStringLiteral("RemoveFeedGroup:%1").arg(feedGroup); }
    void ShowNewsFeed() override { calls << QStringLiteral("ShowNewsFeed"); }
    void ReloadStarredFeedGroups() override { calls << QStringLiteral("ReloadStarredFeedGroups"); }
    void ToggleFavoriteGroup(quint64 feedGroup) override
    {
        calls << QStringLiteral("ToggleFavoriteGroup:%1").arg(feedGroup);
    }
    void ShowGroupOrderingWidget() override { calls << QStringLiteral("ShowGroupOrderingWidget"); }
    // As the top bar: a request without files is refused.
    bool SelectDownloadFolder(QWidget*, const file_download_info& request, QString* folder) override
    {
        // A configured folder is needed as well; on refusal, folder is left untouched.
        if (request.files.isEmpty() || downloadFolder.isEmpty())
            return false;
        *folder = downloadFolder;
        return true;
    }
    bool GetFeedGroupInfo(quint64 feedGroup, feedgroups_info* info) const override
    {
        // Linear search over groups, where the first match wins and a miss leaves info unchanged.
        for (const feedgroups_info& group : groups) {
            if (group.feedgroup == feedGroup) {
                *info = group;
                return true;
            }
        }
        return false;
    }
    void UpdateFeedGroupInfo(const feedgroups_info& info) override
    {
        // star is recorded as an integer, for example "UpdateFeedGroupInfo:70,star1".
        calls << QStringLiteral("UpdateFeedGroupInfo:%1,star%2").arg(info.feedgroup).arg(int(info.star));
    }
    void ShowFeedGroupUsers(const feedgroup_info& group) override
    {
        calls << QStringLiteral("ShowFeedGroupUsers:%1").arg(group.feedgroup);
    }
    void ShowSharedFiles(quint64 team, quint64 feedGroup, quint64 room, const QString& text) override
    {
        calls << QStringLiteral("ShowSharedFiles:%1,%2,%3,%4").arg(team).arg(feedGroup).arg(room).arg(text);
    }
    void SendAnalyticsEvent(const QString& category, const QString& action, const QString& label) override
    {
        calls << QStringLiteral("SendAnalyticsEvent:%1,%2,%3").arg(category, action, label);
    }
    void SendAnalyticsScreen(const QString& screen, const QVariantMap& custom) override
    {
        QStringList values;
        // QVariantMap iterates in key order, so the record is stable: a map of b=2 and a=1 gives
        // "{a=1,b=2}", and an empty map adds no braces.
        for (auto it = custom.begin(); it != custom.end(); ++it)
            values << it.key() + QLatin1Char('=') + it.value().toString();
        calls << QStringLiteral("SendAnalyticsScreen:") + screen +
                     (values.isEmpty() ? QString() : QLatin1Char('{') + values.join(QLatin1Char(',')) + QLatin1Char('}'));
    }
    void ShowMainWindow() override { calls << QStringLiteral("ShowMainWindow"); }
    void OnGroupRead(quint64 feedGroup) override { calls << QStringLiteral("OnGroupRead:%1").arg(feedGroup); }
    void OnFeedRead(quint64 feed) override { calls << QStringLiteral("OnFeedRead:%1").arg(feed); }
    bool CanCreateFeedGroup() const override { return canCreateGroups; }
    // The prefix is treated as a regular expression anchored at the start, so Calls("Show")
    // returns every Show... entry in call order.
    QStringList Calls(const QString& prefix) const { return calls.filter(QRegularExpression(QLatin1Char('^') + prefix)); }
    // Answers to the query overrides, changeable per test; the defaults allow invites and group
    // creation while signed in as kMe.
    bool canInvite = true;
    bool canCreateGroups = true;
    bool signedIn = true;
    quint64 me = kMe;
    QVector<feedgroups_info> groups;
    QStringList calls;
    QString downloadFolder;  // what the folder chooser answers; empty: no folder
};

// "kind:name" of every row of a feed-group list, "-" before a hidden one.
inline QString Listed(const FeedGroupListWidget* list)
{
    QStringList rows;
    for (int row = 0; row < list->count(); ++row) {
        const FeedGroupListItem* item = list->ItemAt(row);
        // Rows are joined with spaces; for example, a kind 1 row "A" followed by a hidden kind 2
        // row "B" gives "1:A -2:B".
        rows << (item->isHidden() ? QStringLiteral("-") : QString()) + QString::number(item->Kind()) + QLatin1Char(':') +
                    item->text();
    }
    return rows.join(QLatin1Char(' '));
}

inline void SetUpView(FeedListView& view, int width = 500, int height = 600)
{
    // Resizing before show gives the first layout its final width. Waiting for exposure, forcing
    // doItemsLayout and processing events then settles any pending layout, so visualRect returns
    // final rectangles.
    view.resize(width, height);
    // Without a frame, the viewport is not inset by a border.
    view.setFrameShape(QFrame::NoFrame);
    view.show();
    (void)QTest::qWaitForWindowExposed(&view);
    view.doItemsLayout();
    QCoreApplication::processEvents();
}

inline QStyleOptionViewItem Option(FeedListView& view, const QModelIndex& index)
{
    QStyleOptionViewItem option;
    option.initFrom(&view);
    // An invalid index falls back to the whole view's rectangle.
    option.rect = index.isValid() ? view.visualRect(index) : view.rect();
    option.widget = &view;
    return option;
}

inline QSize SizeOf(FeedListView& view, int row)
{
    const QModelIndex index = view.Model()->index(row, 0);
    // Unlike Option, rect is left empty here, so the delegate sizes the row without a given
    // rectangle.
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.widget = &view;
    return view.Delegate()->sizeHint(option, index);
}

// The row painted alone at its place in the viewport.
inline QImage PaintRow(FeedListView& view, int row)
{
    // The transparent background shows only what the delegate paints, and the viewport size keeps
    // the row at its visualRect coordinates.
    QImage image(view.viewport()->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const QModelIndex index = view.Model()->index(row, 0);
    view.Delegate()->paint(&painter, Option(view, index), index);
    return image;
}

inline void RecordRow(FeedListView& view, int row, PaintRecorder& recorder)
{
    // Same paint as PaintRow, but directed into the recorder, so tests inspect draw calls instead
    // of pixels.
    QPainter painter(&recorder);
    const QModelIndex index = view.Model()->index(row, 0);
    view.Delegate()->paint(&painter, Option(view, index), index);
}

}  // namespace FeedFixture
