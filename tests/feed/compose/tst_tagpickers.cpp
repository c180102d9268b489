// The mention and post-tag pickers against the local service: the look-up each text sends (group,
// team, none), the texts that send nothing, percent-encoding, the popup's height and place, empty
// and failed answers, answers to an earlier text dropped, the hint row, keys and focus.

#include "tests/feed/pages/FeedPageFixture.h"
#include "tests/support/RequestsBack.h"

#include "app/EditionConfig.h"
#include "app/UserConfig.h"
#include "feed/compose/AtTagListItem.h"
#include "feed/compose/AtTagListItemDelegate.h"
#include "feed/compose/AtTagListWidget.h"
#include "feed/compose/AtTagWidget.h"
#include "feed/compose/ShapTagListItem.h"
#include "feed/compose/ShapTagListItemDelegate.h"
#include "feed/compose/ShapTagListWidget.h"
#include "feed/compose/ShapTagWidget.h"
#include "feed/compose/TagPopupPlacement.h"

#include <QtCore/QJsonArray>
#include <QtWidgets/QScrollBar>

using namespace FeedPageFixture;

// Registers QListWidgetItem* as a metatype so that QSignalSpy can store the item argument of
// sig_SelectTagItem. qRegisterMetaType in initTestCase completes this, and keysAndHintRow then
// reads the item back with value<QListWidgetItem*>().
Q_DECLARE_METATYPE(QListWidgetItem*)

namespace {

// One user record of a look-up answer, with its name made from the id, so user 501 is named "User
// 501".
QJsonObject UserJson(qint64 user, bool joined)
{
    return QJsonObject{{QStringLiteral("user"), user},
                       {QStringLiteral("name"), QStringLiteral("User %1").arg(user)},
                       {QStringLiteral("joined"), joined}};
}

// An answer with count users whose ids start at 500, where even indexes are joined. Users(3) gives
// 500 joined, 501 not joined and 502 joined. Users(0) gives an empty "users" array, which the
// pickers handle as finding nobody.
Answer Users(int count)
{
    QJsonArray users;
    for (int i = 0; i < count; ++i)
        users.append(UserJson(500 + i, i % 2 == 0));
    return Answer(Response::Json(QJsonObject{{QStringLiteral("users"), users}}));
}

// The answer given only once the test releases it.
Answer Held(Answer answer)
{
    // Hold makes the service keep this answer back until ReleaseHeld, so a test can have an
    // earlier text answered after a later one.
    answer.mode = Response::Hold;
    return answer;
}

// An answer of count posts of group 701 by kAnn, with feed ids from 120 upward. "len" is taken
// from the content, so multi-line content stays consistent with its length.
Answer Posts(int count, const QString& content = QStringLiteral("body"))
{
    QJsonArray feeds;
    for (int i = 0; i < count; ++i)
        feeds.append(QJsonObject{{QStringLiteral("feed"), 120 + i},
                                 {QStringLiteral("feedgroup"), 701},
                                 {QStringLiteral("groupname"), QStringLiteral("Announcements")},
                                 {QStringLiteral("user"), qint64(kAnn)},
                                 {QStringLiteral("len"), content.size()},
                                 {QStringLiteral("content"), content}});
    return Answer(Response::Json(QJsonObject{{QStringLiteral("feeds"), feeds}}));
}

}  // namespace

class TestTagPickers : public QObject
{
    Q_OBJECT

private:
    // The targets of the edge GETs logged so far whose path matches the regex, in request order.
    // The default pattern matches the look-ups of both pickers.
    QStringList Gets(const QString& path = QStringLiteral("/v3/tag/.*"))
    {
        QStringList targets;
        for (const auto& request : service_.RequestsMatching(Role::Edge, "GET", path))
            targets << QString::fromLatin1(request.target);
        return targets;
    }

    // A caret 10 x 16 at (x, y) of the parent, in global coordinates.
    QRect Caret(int x, int y) const { return QRect(parent_->mapToGlobal(QPoint(x, y)), QSize(10, 16)); }

private slots:
    // Runs once for the whole class: it loads the translation, starts the local service, creates
    // the user config and registers the item pointer type for the signal spies.
    void initTestCase()
    {
        QVERIFY(SetUp(english_));
        QVERIFY(StartService(service_));
        CreateUserConfig(QStringLiteral("tag-pickers@vrel.example"));
        qRegisterMetaType<QListWidgetItem*>();
    }

    // Each test starts from a reset service, a new sign-in and a shown 600 x 600 parent. Both
    // pickers are created hidden, so a visibility check only sees what the test itself triggered.
    // Waiting for exposure lets Caret map to real global positions.
    void init()
    {
        QVERIFY(ResetService(service_));
        SignIn(service_);
        StoreTeams(1);
        parent_ = std::make_unique<QWidget>();
        parent_->resize(600, 600);
        parent_->show();
        QVERIFY(QTest::qWaitForWindowExposed(parent_.get()));
        at_ = new AtTagWidget(parent_.get());
        at_->hide();
        shap_ = new ShapTagWidget(parent_.get());
        shap_->hide();
    }

    // Destroying the parent also deletes at_ and shap_, which are its children, so those pointers
    // dangle until init sets them again.
    void cleanup() { parent_.reset(); }
    void cleanupTestCase() { service_.Stop(); }

    // ---- Mention picker ----

    void mentionLookUps_data()
    {
        // Each row gives the team and group passed in and the exact targets expected. A group id
        // selects the group path, group 0 falls back to the team path and team 0 sends nothing.
        // Keywords of 101 characters are dropped while 100 are sent whole, and reserved characters
        // are percent-encoded, so "a/b?c" becomes "a%2Fb%3Fc".
        QTest::addColumn<quint64>("team");
        QTest::addColumn<quint64>("group");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QStringList>("targets");
        QTest::newRow("group") << quint64(3) << quint64(9) << QStringLiteral("kim")
                               << QStringList{QStringLiteral("/v3/tag/users/9/20/0/kim")};
        QTest::newRow("team") << quint64(3) << quint64(0) << QStringLiteral("kim")
                              << QStringList{QStringLiteral("/v3/tag/team/users/3/20/0/kim")};
        QTest::newRow("no team") << quint64(0) << quint64(9) << QStringLiteral("kim") << QStringList();
        QTest::newRow("101 characters") << quint64(3) << quint64(9) << QString(101, QLatin1Char('a')) << QStringList();
        QTest::newRow("100 characters") << quint64(3) << quint64(9) << QString(100, QLatin1Char('a'))
                                        << QStringList{QStringLiteral("/v3/tag/users/9/20/0/") + QString(100, QLatin1Char('a'))};
        QTest::newRow("encoded") << quint64(3) << quint64(9) << QStringLiteral("a/b?c")
                                 << QStringList{QStringLiteral("/v3/tag/users/9/20/0/a%2Fb%3Fc")};
    }
    void mentionLookUps()
    {
        QFETCH(quint64, team);
        QFETCH(quint64, group);
        QFETCH(QString, keyword);
        QFETCH(QStringList, targets);
        // Every tag path answers with one user, so any look-up that is sent gets an answer.
        service_.Script(Role::Edge, "GET", QStringLiteral("/v3/tag/.*"), Users(1));
        at_->SearchTagUsers(team, group, keyword, 0, 20, Caret(20, 20));
        // With team 0 the picker shows at once, with no request, a single row whose user is 0.
        // That is why this is checked right after the call, without waiting.
        if (team == 0) {
            QVERIFY(at_->isVisible());
            QCOMPARE(at_->GetList()->count(), 1);
            QCOMPARE(static_cast<AtTagListItem*>(at_->GetList()->item(0))->Info().user, 0ull);
        }
        // All requests must come back before Gets is read, so that a look-up that does get sent is
        // counted; rows that expect no look-up get an empty list.
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(Gets(), targets);
    }

    void sameTextInOtherCaseAsksNothing()
    {
        // After "kim" is shown, searchText_ holds it. "KIM" differs only in case and is expected
        // to send nothing, leaving one logged GET.
        service_.Script(Role::Edge, "GET", QStringLiteral("/v3/tag/.*"), Users(3));
        at_->SearchTagUsers(1, 701, QStringLiteral("kim"), 0, 20, Caret(20, 20));
        QTRY_VERIFY(at_->isVisible());
        QCOMPARE(at_->searchText_, QStringLiteral("kim"));
        at_->SearchTagUsers(1, 701, QStringLiteral("KIM"), 0, 20, Caret(20, 20));
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(Gets().size(), 1);
    }

    void heightFollowsTheRows_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("bar");
        // Three rows fit at a height of 151 with no scroll bar. Eight rows stop at 249 and need
        // the scroll bar, so the height no longer follows the row count there.
        QTest::newRow("3") << 3 << 151 << false;
        QTest::newRow("8") << 8 << 249 << true;
    }
    void heightFollowsTheRows()
    {
        QFETCH(int, rows);
        QFETCH(int, height);
        QFETCH(bool, bar);
        service_.Script(Role::Edge, "GET", QStringLiteral("/v3/tag/.*"), Users(rows));
        at_->SearchTagUsers(1, 701, QStringLiteral("kim"), 0, 20, Caret(20, 20));
        QTRY_VERIFY(at_->isVisible());
        QCOMPARE(at_->GetList()->count(), rows);
        QCOMPARE(at_->height(), height);
        // QTRY because the scroll bar range only changes after the list is laid out.
        QTRY_COMPARE(at_->GetList()->verticalScrollBar()->maximum() > 0, bar);
    }

    void emptyAnswerGivesUpAndErrorKeepsTheList()
    {
        QSignalSpy out(at_, &TagPicker::sig_FocusOut);
        // "kim" gives two users, "kimx" fails with 500 and "zz" gives nobody. The failure keeps
        // the two rows and the visibility, clears searchText_ and emits no focus-out. The empty
        // answer emits sig_FocusOut once.
        service_.Script(Role::Edge, "GET", QStringLiteral("/v3/tag/users/701/20/0/kim"), Users(2));
        service_.Script(Role::Edge, "GET", QStringLiteral("/v3/tag/users/701/20/0/kimx"),
                        Answer(Response::Error(500, "failed")));
        service_.Script(Role::Edge, "GET", QStringLiteral("/v3/tag/users/701/20/0/zz"), Users(0));
        at_->SearchTagUsers(1, 701, QStringLiteral("kim"), 0, 20, Caret(20, 20));
        QTRY_VERIFY(at_->isVisible());
        at_->SearchTagUsers(1, 701, QStringLiteral("kimx"), 0, 20, Caret(20, 20));
        // PendingText empties once the "kimx" answer has been handled, so the checks that follow
        // see the state the error left.
        QTRY_VERIFY(at_->PendingText().isEmpty());
        QVERIFY(at_->isVisible());
        QCOMPARE(at_->GetList()->count(), 2);
        // Because searchText_ was cleared, repeating "kimx" is not treated as the same text and is
        // sent again, which brings its GET count to 2.
        QVERIFY(at_->searchText_.isEmpty());
        QCOMPARE(out.size(), 0);
        // The same text is asked again after an error.
        at_->SearchTagUsers(1, 701, QStringLiteral("kimx"), 0, 20, Caret(20, 20));
        QTRY_COMPARE(Gets(QStringLiteral("/v3/tag/users/701/20/0/kimx")).size(), 2);
        QTRY_VERIFY(at_->PendingText().isEmpty());
        at_->SearchTagUsers(1, 701, QStringLiteral("zz"), 0, 20, Caret(20, 20));
        QTRY_COMPARE(out.size(), 1);
    }

    void answerToAnEarlierTextIsDropped()
    {
        QSignalSpy out(at_, &TagPicker::sig_FocusOut);
        // "ki" finds nobody but answers last (held until "kim" is shown); "kim" finds three.
        service_.Script(Role::Edge, "GET", QStringLiteral("/v3/tag/users/701/20/0/ki"), Held(Users(0)));
        service_.Script(Role::Edge, "GET", QStringLiteral("/v3/tag/users/701/20/0/kim"), Users(3));
        at_->SearchTagUsers(1, 701, QStringLiteral("ki"), 0, 20, Caret(20, 20));
        at_->SearchTagUsers(1, 701, QStringLiteral("kim"), 0, 20, Caret(20, 20));
        // "kim" is answered first with three rows while the "ki" request is still held.
        QTRY_COMPARE(at_->GetList()->count(), 3);
        // Confirms the held answer is really pending before it is released, so the release tests
        // the out-of-order case.
        QTRY_COMPARE(service_.HeldCount(), 1);
        // The late answer arrives and is handled before the checks.
        service_.ReleaseHeld();
        QVERIFY(WaitForRequestsBack());
        // Both texts were sent. The list still has three rows and searchText_ stays "kim", so the
        // late empty answer neither replaced the rows nor closed the picker.
        QCOMPARE(Gets().size(), 2);
        QCOMPARE(at_->GetList()->count(), 3);
        QVERIFY(at_->isVisible());
        QCOMPARE(at_->searchText_, QStringLiteral("kim"));
        QCOMPARE(out.size(), 0);
    }

    void placement_data()
    {
        QTest::addColumn<QRect>("caret");
        QTest::addColumn<QPoint>("at");
        const QRect parent(0, 0, 600, 600);
        // Lower half: bottom edge 3 above the caret's top; top half: 3 below its bottom.
        QTest::newRow("lower half") << QRect(40, 400, 10, 16) << QPoint(40, 400 - 3 - 151);
        // The worked positions are 400 - 3 - 151 = 246 for the lower half and 100 + 16 + 3 = 119
        // for the upper half.
        QTest::newRow("upper half") << QRect(40, 100, 10, 16) << QPoint(40, 100 + 16 + 3);
        // A caret at 320 in a parent 600 high is in the lower half, so the popup goes above it at
        // 320 - 3 - 151 = 166.
        QTest::newRow("near the top of a short parent") << QRect(40, 320, 10, 16) << QPoint(40, 320 - 3 - 151);
    }
    void placement()
    {
        QFETCH(QRect, caret);
        QFETCH(QPoint, at);
        bool fits = false;
        // Position takes the parent rect, the caret rect and the popup size, and returns the
        // top-left point. It reports through fits whether the popup could be placed. Here 151 is
        // the three-row height from heightFollowsTheRows.
        QCOMPARE(TagPopupPlacement::Position(QRect(0, 0, 600, 600), caret, QSize(260, 151), &fits), at);
        QVERIFY(fits);
        // Never above the parent's top + 10.
        QCOMPARE(TagPopupPlacement::Position(QRect(0, 0, 600, 200), QRect(5, 150, 10, 16), QSize(260, 249), &fits),
                 QPoint(5, 10));
        // In the 200-high parent above, the caret at 150 is in the lower half, so the popup would
        // start at 150 - 3 - 249 = -102 and is raised to 10. A caret with a negative width sets
        // fits to false.
        TagPopupPlacement::Position(QRect(0, 0, 600, 600), QRect(5, 5, -3, 10), QSize(260, 151), &fits);
        QVERIFY(!fits);
        // The picker itself, from its answer.
        service_.Script(Role::Edge, "GET", QStringLiteral("/v3/tag/.*"), Users(3));
        // SearchTagUsers takes a global caret, while pos() of the child picker is in parent
        // coordinates, so the same expected point checks the whole path through the widget.
        at_->SearchTagUsers(1, 701, QStringLiteral("kim"), 0, 20,
                            QRect(parent_->mapToGlobal(caret.topLeft()), caret.size()));
        QTRY_VERIFY(at_->isVisible());
        QCOMPARE(at_->pos(), at);
    }

    void keysAndHintRow()
    {
        QSignalSpy out(at_, &TagPicker::sig_FocusOut);
        QSignalSpy chosen(at_, &TagPicker::sig_SelectTagItem);
        // Team 0 needs no script because it sends no request; its only row is the hint row. Return
        // on that row hides the picker without emitting sig_SelectTagItem.
        at_->SearchTagUsers(0, 0, QStringLiteral("k"), 0, 20, Caret(20, 20));
        QVERIFY(at_->isVisible());
        at_->GetList()->setCurrentRow(0);
        QTest::keyClick(at_->GetList(), Qt::Key_Return);
        QVERIFY(!at_->isVisible());
        QCOMPARE(chosen.size(), 0);

        service_.Script(Role::Edge, "GET", QStringLiteral("/v3/tag/.*"), Users(3));
        at_->SearchTagUsers(1, 701, QStringLiteral("kim"), 0, 20, Caret(20, 20));
        QTRY_VERIFY(at_->isVisible());
        at_->GetList()->setCurrentRow(1);
        // Row 1 of Users(3) is user 501. Enter selects it just as Return would, and Escape
        // afterwards emits sig_FocusOut.
        QTest::keyClick(at_->GetList(), Qt::Key_Enter);
        QCOMPARE(chosen.size(), 1);
        TagChoice choice;
        // ReadChoice fills choice from the item carried by the signal and returns whether it could
        // do so.
        QVERIFY(at_->ReadChoice(chosen.first().at(0).value<QListWidgetItem*>(), choice));
        QCOMPARE(choice.id, 501ull);
        QCOMPARE(choice.kind, 2);
        QTest::keyClick(at_->GetList(), Qt::Key_Escape);
        QCOMPARE(out.size(), 1);
    }

    void memberStatusTexts_data()
    {
        QTest::addColumn<int>("edition");
        QTest::addColumn<bool>("joined");
        QTest::addColumn<QString>("text");
        QTest::newRow("member") << 0 << true << QStringLiteral(" - Member");
        QTest::newRow("not member") << 0 << false << QStringLiteral(" - Not member");
        QTest::newRow("colleague") << 3 << true << QStringLiteral(" - Colleague");
        QTest::newRow("not colleague") << 3 << false << QStringLiteral(" - Not colleague");
        QTest::newRow("edition 4 member") << 4 << true << QStringLiteral(" - Member");
    }
    void memberStatusTexts()
    {
        QFETCH(int, edition);
        QFETCH(bool, joined);
        QFETCH(QString, text);
        EditionConfig* config = EditionConfig::GetInstance();
        // The edition type is saved and restored before QCOMPARE, so a failing compare does not
        // leave the singleton changed for later tests. Editions 0 and 4 give the Member texts and
        // edition 3 gives the Colleague texts.
        const int kept = config->editionType_;
        config->editionType_ = edition;
        const QString status = AtTagListItemDelegate::StatusText(joined);
        config->editionType_ = kept;
        QCOMPARE(status, text);
    }

    void jobTitleAndPosition_data()
    {
        QTest::addColumn<QString>("job");
        QTest::addColumn<QString>("position");
        QTest::addColumn<bool>("merge");
        QTest::addColumn<bool>("showJob");
        QTest::addColumn<bool>("showPosition");
        QTest::addColumn<QString>("text");
        // The job and the position are joined with "/". Equal values collapse to one only when
        // mergeEqualJobTitle_ is set. An empty or hidden part is dropped, and hiding both gives an
        // empty text.
        QTest::newRow("both") << QStringLiteral("Lead") << QStringLiteral("Manager") << true << true << true
                              << QStringLiteral("Lead/Manager");
        QTest::newRow("equal merged") << QStringLiteral("Lead") << QStringLiteral("Lead") << true << true << true
                                      << QStringLiteral("Lead");
        QTest::newRow("equal kept") << QStringLiteral("Lead") << QStringLiteral("Lead") << false << true << true
                                    << QStringLiteral("Lead/Lead");
        QTest::newRow("job only") << QStringLiteral("Lead") << QString() << true << true << true << QStringLiteral("Lead");
        QTest::newRow("position only") << QString() << QStringLiteral("Manager") << true << true << true
                                       << QStringLiteral("Manager");
        QTest::newRow("job hidden") << QStringLiteral("Lead") << QStringLiteral("Manager") << true << false << true
                                    << QStringLiteral("Manager");
        QTest::newRow("position hidden") << QStringLiteral("Lead") << QStringLiteral("Manager") << true << true << false
                                         << QStringLiteral("Lead");
        QTest::newRow("none shown") << QStringLiteral("Lead") << QStringLiteral("Manager") << true << false << false
                                    << QString();
    }
    void jobTitleAndPosition()
    {
        QFETCH(QString, job);
        QFETCH(QString, position);
        QFETCH(bool, merge);
        QFETCH(bool, showJob);
        QFETCH(bool, showPosition);
        QFETCH(QString, text);
        EditionConfig* edition = EditionConfig::GetInstance();
        // Both singletons' settings are saved, changed and restored before the compare, for the
        // same reason as in memberStatusTexts.
        const bool keptMerge = edition->mergeEqualJobTitle_;
        edition->mergeEqualJobTitle_ = merge;
        UserConfig* config = UserConfig::GetInstance();
        const bool keptJob = config->ShowDutyDepartmentTree();
        const bool keptPosition = config->ShowRankDepartmentTree();
        config->SetShowDutyDepartmentTree(showJob);
        config->SetShowRankDepartmentTree(showPosition);
        user_info user;
        user.job_title = job;
        user.position = position;
        const QString shown = AtTagListItemDelegate::JobText(user);
        edition->mergeEqualJobTitle_ = keptMerge;
        config->SetShowDutyDepartmentTree(keptJob);
        config->SetShowRankDepartmentTree(keptPosition);
        QCOMPARE(shown, text);
    }

    // ---- Post-tag picker ----

    void postTagLookUps()
    {
        service_.Script(Role::Edge, "GET", QStringLiteral("/v3/tag/feeds/.*"), Posts(2));
        // "12" sends one feed look-up for team 1 and sets searchNumber_ to 12. The two posts give
        // a height of 114.
        shap_->SearchTagFeeds(1, QStringLiteral("12"), 0, 20, Caret(20, 20));
        QTRY_VERIFY(shap_->isVisible());
        QCOMPARE(Gets(), QStringList{QStringLiteral("/v3/tag/feeds/1/20/0/12")});
        QCOMPARE(shap_->searchNumber_, 12ull);
        QCOMPARE(shap_->height(), 114);
        // "012" names the same number 12 and 101 digits go past the length limit, so neither call
        // adds a request.
        shap_->SearchTagFeeds(1, QStringLiteral("012"), 0, 20, Caret(20, 20));
        shap_->SearchTagFeeds(1, QString(101, QLatin1Char('1')), 0, 20, Caret(20, 20));
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(Gets().size(), 1);
    }

    void postTagHeightAndOneLine()
    {
        // Six three-line posts cap the height at 279 and need a scroll bar.
        service_.Script(Role::Edge, "GET", QStringLiteral("/v3/tag/feeds/.*"), Posts(6, QStringLiteral("one\ntwo\nthree")));
        shap_->SearchTagFeeds(1, QStringLiteral("12"), 0, 20, Caret(20, 20));
        QTRY_VERIFY(shap_->isVisible());
        QCOMPARE(shap_->height(), 279);
        QTRY_VERIFY(shap_->GetList()->verticalScrollBar()->maximum() > 0);
        // Painting a row with line breaks and markup draws it on one line.
        QImage image(260, 55, QImage::Format_ARGB32);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 260, 55);
        option.widget = shap_->GetList();
        // Nothing is compared here; the check is only that painting the first row completes.
        shap_->GetList()->Delegate()->paint(&painter, option, shap_->GetList()->model()->index(0, 0));
    }

    void postTagHintRows_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("team context") << 0;
        QTest::newRow("group context") << 1;
    }
    void postTagHintRows()
    {
        QFETCH(int, mode);
        shap_->SetListMode(mode);
        // With team 0, only the hint row is shown, at once and with no request, and its height is
        // 59.
        shap_->SearchTagFeeds(0, QStringLiteral("12"), 0, 20, Caret(20, 20));
        QVERIFY(shap_->isVisible());
        QCOMPARE(shap_->GetList()->count(), 1);
        QCOMPARE(shap_->height(), 59);
        QVERIFY(WaitForRequestsBack());
        QVERIFY(Gets().isEmpty());
        // The hint row is painted with text only in the team context.
        QImage blank(260, 55, QImage::Format_ARGB32);
        blank.fill(Qt::white);
        // The image starts as a white copy of blank. It stays equal to blank only in mode 1, where
        // the hint row draws no text.
        QImage image = blank;
        {
            QPainter painter(&image);
            QStyleOptionViewItem option;
            option.rect = QRect(0, 0, 260, 55);
            option.widget = shap_->GetList();
            shap_->GetList()->Delegate()->paint(&painter, option, shap_->GetList()->model()->index(0, 0));
        }
        QCOMPARE(image == blank, mode == 1);
    }

    void postTagAnswerToAnEarlierNumberIsDropped()
    {
        // The same ordering as answerToAnEarlierTextIsDropped, for numbers: the held empty answer
        // to "1" is released only after "12" shows two posts. The picker keeps both rows, stays
        // visible and keeps searchNumber_ at 12.
        QSignalSpy out(shap_, &TagPicker::sig_FocusOut);
        // "1" finds nothing but answers last: held until "12" is shown.
        service_.Script(Role::Edge, "GET", QStringLiteral("/v3/tag/feeds/1/20/0/1"), Held(Posts(0)));
        service_.Script(Role::Edge, "GET", QStringLiteral("/v3/tag/feeds/1/20/0/12"), Posts(2));
        shap_->SearchTagFeeds(1, QStringLiteral("1"), 0, 20, Caret(20, 20));
        shap_->SearchTagFeeds(1, QStringLiteral("12"), 0, 20, Caret(20, 20));
        QTRY_COMPARE(shap_->GetList()->count(), 2);
        QTRY_COMPARE(service_.HeldCount(), 1);
        service_.ReleaseHeld();
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(Gets().size(), 2);
        QCOMPARE(shap_->GetList()->count(), 2);
        QVERIFY(shap_->isVisible());
        QCOMPARE(out.size(), 0);
        QCOMPARE(shap_->searchNumber_, 12ull);
    }

private:
    QTranslator english_;
    // Shared by every test. init resets it, and cleanupTestCase stops it once at the end.
    LocalService service_;
    // Owns the two pickers, which is why cleanup only needs to reset this pointer.
    std::unique_ptr<QWidget> parent_;
    AtTagWidget* at_ = nullptr;
    ShapTagWidget* shap_ = nullptr;
};

QTEST_MAIN(TestTagPickers)
#include "tst_tagpickers.moc"
