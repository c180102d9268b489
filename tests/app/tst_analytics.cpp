/*
 * Tests GAnalytics against a local HTTPS service that records each POST to /collect, parsing each
 * recorded form body back into ordered name/value pairs so tests can check parameter order, values
 * and encoding. initTestCase points the class at that service and swaps its clock for now_, so a
 * test sets a hit's age by moving now_ before queuing and again before sendQueued. init resets the
 * edition flag, scripts a 200 answer, clears recorded requests, fixes the clock and removes any
 * stored user id, so each test starts from the same state. Queued hits go out through sendQueued
 * or the send interval timer.
 */
#include "app/EditionConfig.h"
#include "app/GAnalytics.h"
#include "localservice/LocalService.h"
#include "tests/support/ServiceFixture.h"

#include <QtCore/QBuffer>
#include <QtCore/QDataStream>
#include <QtCore/QSettings>
#include <QtCore/QUuid>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtTest/QtTest>

namespace {

using Pairs = QList<QPair<QString, QString>>;
// Every script and every recorded request in these tests uses this one role of the service.
const LocalService::Role kRole = LocalService::Role::Web;

// Splits on '&' and then on the first '=' of each part, keeping the order and any duplicate names.
// A part without '=' makes indexOf return -1, and left(-1) and mid(0) both give the whole part, so
// it becomes both name and value. fromPercentEncoding does not turn '+' into a space, so these
// tests need the sender to encode spaces as %20.
Pairs ParseForm(const QByteArray& body)
{
    Pairs pairs;
    for (const QByteArray& part : body.split('&')) {
        const int equals = part.indexOf('=');
        pairs.append({QString::fromUtf8(QByteArray::fromPercentEncoding(part.left(equals))),
                      QString::fromUtf8(QByteArray::fromPercentEncoding(part.mid(equals + 1)))});
    }
    return pairs;
}

// Keeps order and duplicates, so a comparison with a list also checks the order in which
// parameters were written.
QStringList Names(const Pairs& pairs)
{
    QStringList names;
    for (const auto& pair : pairs)
        names << pair.first;
    return names;
}

// Posts of `analytics` under way: sendQueued posts at once or not at all, and a post no longer under
// way has been answered (so the service has it).
int PostsUnderWay(const GAnalytics& analytics)
{
    // Replies made by the manager are its children, so unfinished children are the posts still
    // waiting for an answer; with no manager the count is 0.
    int running = 0;
    if (QNetworkAccessManager* manager = analytics.networkManager()) {
        for (const QNetworkReply* reply : manager->findChildren<QNetworkReply*>())
            running += reply->isFinished() ? 0 : 1;
    }
    return running;
}

// Returns a marker for a missing name, so a missing parameter stays distinct from one sent with an
// empty value and shows up readably in a failed QCOMPARE.
QString Value(const Pairs& pairs, const QString& name)
{
    for (const auto& pair : pairs) {
        if (pair.first == name)
            return pair.second;
    }
    return QStringLiteral("<absent>");
}

}  // namespace

class TestAnalytics : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void eventHitListsParametersInOrder();
    void userIdSentOnlyWhenStored();
    void hitKinds_data();
    void hitKinds();
    void valuesAreFormEncoded();
    void hitOfExactlyFourHoursIsSentOlderIsDropped();
    void manyStaleHitsAreDroppedInOneGo();
    void queuedHitsLeaveOneAfterAnother();
    void failedPostKeepsTheHit();
    void nothingLeavesWhenEditionSwitchesAnalyticsOff();
    void plainHttpEndpointIsNeverPosted();
    void clientIdIsKept();
    void queueSurvivesADataStream();
    void settersNotifyOnlyOnChange();

private:
    Pairs SentHit(int index);
    void SetAnalyticsEnabled(bool enabled);

    // Local service that receives the posts; started once per run and reset in init.
    LocalService service_;
    // Time the injected clock returns; tests move it to age queued hits.
    QDateTime now_;
};

void TestAnalytics::initTestCase()
{
    // Application name and version end up in the user-agent header and in the an and av
    // parameters.
    QCoreApplication::setOrganizationName(QStringLiteral("Marbeck"));
    QCoreApplication::setApplicationName(QStringLiteral("VrelHolvik"));
    QCoreApplication::setApplicationVersion(QStringLiteral("3.9.17.2"));
    QVERIFY2(service_.Start(LocalService::Options()), qPrintable(service_.ErrorString()));
    // Redirects posts to the local service and passes its CA certificate so the TLS connection can
    // be made.
    GAnalytics::SetEndpointForTest(QUrl(service_.BaseUrl(kRole) + QStringLiteral("/collect")),
                                   service_.CaCertificatePath());
    // The lambda reads now_ on each call, so later changes to now_ affect hits queued after them.
    GAnalytics::SetClockForTest([this]() { return now_; });
    EditionConfig::InstallForTest(new EditionConfig);
}

void TestAnalytics::cleanupTestCase()
{
    // Clock and endpoint are reset before the service stops, so no GAnalytics keeps the lambda
    // that captures this.
    GAnalytics::SetEndpointForTest(QUrl(), QString());
    GAnalytics::SetClockForTest(nullptr);
    service_.Stop();
}

void TestAnalytics::init()
{
    // StartRound comes first; then the edition flag is set back to true, since
    // nothingLeavesWhenEditionSwitchesAnalyticsOff leaves it false on failure.
    StartRound(service_);
    SetAnalyticsEnabled(true);
    service_.ClearScripts();
    service_.ClearRequests();
    // Default answer for every post; tests that need other answers clear and replace it.
    service_.Script(kRole, "POST", QStringLiteral("/collect"),
                    LocalService::Response::Text(QByteArray(), 200, "image/gif"));
    now_ = QDateTime(QDate(2026, 3, 1), QTime(10, 0));
    // Removing the stored user id keeps uid out of hits unless a test sets it.
    QSettings().remove(QStringLiteral("GAnalytics-uid"));
}

void TestAnalytics::SetAnalyticsEnabled(bool enabled)
{
    EditionConfig::GetInstance()->analyticsEnabled_ = enabled;
}

Pairs TestAnalytics::SentHit(int index)
{
    const auto requests = service_.Requests(kRole);
    // An index past the recorded requests gives no pairs, so Value reports the marker instead of
    // the test failing on an out-of-range access.
    if (index >= requests.size())
        return Pairs();
    return ParseForm(requests.at(index).body);
}

void TestAnalytics::eventHitListsParametersInOrder()
{
    GAnalytics analytics(QStringLiteral("UA-77-1"));
    analytics.sendEvent(QStringLiteral("02_Groupfeed"), QStringLiteral("0201_File_Click"),
                        QStringLiteral("020101_Others"), 0);
    analytics.sendQueued();
    QVERIFY(service_.WaitForRequests(kRole, 1, 5000 * TimeFactor()));

    const LocalService::RecordedRequest request = service_.Requests(kRole).first();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.target, QByteArray("/collect"));
    QCOMPARE(request.Header("content-type"), QByteArray("application/x-www-form-urlencoded"));
    QCOMPARE(request.Header("content-length"), QByteArray::number(request.body.size()));
    QVERIFY(request.Header("user-agent").startsWith("VrelHolvik/3.9.17.2 (Linux; "));
    QVERIFY(request.Header("user-agent").endsWith(") GAnalytics/1.0 (Qt/5.4.1)"));

    const Pairs hit = ParseForm(request.body);
    // The order is checked apart from the values so a wrong order and a wrong value give different
    // failures.
    QCOMPARE(Names(hit), (QStringList{"v", "tid", "cid", "t", "ul", "vp", "sr", "an", "av", "ec",
                                      "ea", "el", "ev", "qt"}));
    const QSize screen = QGuiApplication::primaryScreen()->size();
    // vp is empty because no viewport was set, sr comes from the primary screen, cid is whatever
    // the constructor stored, and qt is 0 because now_ did not move between queuing and sending.
    const Pairs expected{{"v", "1"},
                         {"tid", "UA-77-1"},
                         {"cid", QSettings().value(QStringLiteral("GAnalytics-cid")).toString()},
                         {"t", "event"},
                         {"ul", analytics.language()},
                         {"vp", ""},
                         {"sr", QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height())},
                         {"an", "VrelHolvik"},
                         {"av", "3.9.17.2"},
                         {"ec", "02_Groupfeed"},
                         {"ea", "0201_File_Click"},
                         {"el", "020101_Others"},
                         {"ev", "0"},
                         {"qt", "0"}};
    QCOMPARE(hit, expected);
    // The reply finishes asynchronously, so isSending may still be true right after the request is
    // recorded.
    QTRY_VERIFY(!analytics.isSending());
}

void TestAnalytics::userIdSentOnlyWhenStored()
{
    // uid is placed between cid and t when the setting holds a value.
    QSettings().setValue(QStringLiteral("GAnalytics-uid"), QStringLiteral("9f86d081"));
    GAnalytics withUser(QStringLiteral("UA-1"));
    withUser.sendEvent(QStringLiteral("c"), QStringLiteral("a"), QString(), 0);
    withUser.sendQueued();
    QVERIFY(service_.WaitForRequests(kRole, 1, 5000 * TimeFactor()));
    QCOMPARE(Names(SentHit(0)).mid(0, 5), (QStringList{"v", "tid", "cid", "uid", "t"}));
    QCOMPARE(Value(SentHit(0), "uid"), QStringLiteral("9f86d081"));

    // An empty stored value counts as no user id; a fresh instance is made after the setting
    // changes.
    QSettings().setValue(QStringLiteral("GAnalytics-uid"), QString());
    GAnalytics withoutUser(QStringLiteral("UA-1"));
    withoutUser.sendEvent(QStringLiteral("c"), QStringLiteral("a"), QString(), 0);
    withoutUser.sendQueued();
    // Requests are not cleared between the two halves, so the second hit is index 1 and the wait
    // is for 2 in total.
    QVERIFY(service_.WaitForRequests(kRole, 2, 5000 * TimeFactor()));
    QVERIFY(!Names(SentHit(1)).contains("uid"));
}

void TestAnalytics::hitKinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("names");
    // Split on its first '='; section(1) keeps anything after that, so a value holding '=' still
    // compares whole.
    QTest::addColumn<QString>("checked");  // "name=value" that must be there
    const QStringList common{"v", "tid", "cid", "t", "ul", "vp", "sr"};
    // Each row's kind picks a branch of the switch in hitKinds; the names list gives the exact
    // parameter order expected for that hit type.
    QTest::newRow("screen without name") << 0 << common + QStringList{"an", "av", "qt"}
                                         << "t=screenview";
    // The extra pair given to sendAppView comes after av and before qt, and cd comes before an.
    QTest::newRow("screen with team") << 1 << common + QStringList{"cd", "an", "av", "cd1", "qt"}
                                      << "cd1=18446744073709551615";
    QTest::newRow("exception") << 2 << common + QStringList{"exd", "exf", "qt"} << "exf=1";
    QTest::newRow("session start") << 3 << common + QStringList{"sc", "qt"} << "sc=start";
    QTest::newRow("session end") << 4 << common + QStringList{"sc", "qt"} << "t=event";
    // The two-argument sendEvent leaves out el and ev entirely, not sending them empty.
    QTest::newRow("event without label or value") << 5 << common + QStringList{"an", "av", "ec", "ea", "qt"}
                                                   << "ea=0101_Push_Start";
}

void TestAnalytics::hitKinds()
{
    QFETCH(int, kind);
    QFETCH(QStringList, names);
    QFETCH(QString, checked);
    GAnalytics analytics(QStringLiteral("UA-2"));
    switch (kind) {
    case 0: analytics.sendScreenView(); break;
    case 1:
        analytics.sendAppView(QStringLiteral("Private_Conversations"),
                              {{QStringLiteral("cd1"), QString::number(Q_UINT64_C(18446744073709551615))}});
        break;
    case 2: analytics.sendException(QStringLiteral("crash")); break;
    case 3: analytics.startSession(); break;
    case 4: analytics.endSession(); break;
    default:
        analytics.sendEvent(QStringLiteral("01_Notifications"), QStringLiteral("0101_Push_Start"));
        break;
    }
    analytics.sendQueued();
    QVERIFY(service_.WaitForRequests(kRole, 1, 5000 * TimeFactor()));
    const Pairs hit = SentHit(0);
    QCOMPARE(Names(hit), names);
    const QString name = checked.section(QLatin1Char('='), 0, 0);
    QCOMPARE(Value(hit, name), checked.section(QLatin1Char('='), 1));
}

void TestAnalytics::valuesAreFormEncoded()
{
    GAnalytics analytics(QStringLiteral("UA-3"));
    // The label mixes the form separators '&', '=' and '+' with a space, a non-ASCII letter and
    // URL characters '/' and '?'.
    const QString label = QStringLiteral("a&b=c+d \u00e9/?");
    analytics.sendEvent(QStringLiteral("cat"), QStringLiteral("act"), label, 0);
    analytics.sendQueued();
    QVERIFY(service_.WaitForRequests(kRole, 1, 5000 * TimeFactor()));
    const QByteArray body = service_.Requests(kRole).first().body;
    // Checking with the neighbouring "&el=" and "&ev=0&" proves the value is bounded by its own
    // separators; é is sent as its UTF-8 bytes C3 A9.
    QVERIFY2(body.contains("&el=a%26b%3Dc%2Bd%20%C3%A9%2F%3F&ev=0&"), body.constData());
    QCOMPARE(Value(SentHit(0), "el"), label);
}

void TestAnalytics::hitOfExactlyFourHoursIsSentOlderIsDropped()
{
    GAnalytics analytics(QStringLiteral("UA-4"));
    const QDateTime start = now_;
    // This hit is made 1 ms before start, so at send time it is 14400001 ms old.
    now_ = start.addMSecs(-1);
    analytics.sendEvent(QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("too-old"), 0);
    now_ = start;
    analytics.sendEvent(QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("four-hours"), 0);
    // 14400000 ms is 4 hours: the hit queued at start is exactly that old and is sent with qt
    // 14400000, the older one is dropped.
    now_ = start.addMSecs(14400000);
    analytics.sendQueued();
    QVERIFY(service_.WaitForRequests(kRole, 1, 5000 * TimeFactor()));
    QTRY_VERIFY(!analytics.isSending());
    QCOMPARE(service_.RequestCount(kRole), 1);
    QCOMPARE(Value(SentHit(0), "el"), QStringLiteral("four-hours"));
    QCOMPARE(Value(SentHit(0), "qt"), QStringLiteral("14400000"));
}

void TestAnalytics::manyStaleHitsAreDroppedInOneGo()
{
    GAnalytics analytics(QStringLiteral("UA-5"));
    for (int i = 0; i < 10000; ++i)
        analytics.sendEvent(QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("stale"), 0);
    // 5 hours is 18000 s, past the 4-hour limit, so all 10000 earlier hits are dropped and only
    // "fresh" is posted.
    now_ = now_.addSecs(5 * 3600);
    analytics.sendEvent(QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("fresh"), 0);
    analytics.sendQueued();
    QVERIFY(service_.WaitForRequests(kRole, 1, 5000 * TimeFactor()));
    QTRY_VERIFY(!analytics.isSending());
    QCOMPARE(service_.RequestCount(kRole), 1);
    QCOMPARE(Value(SentHit(0), "el"), QStringLiteral("fresh"));
}

void TestAnalytics::queuedHitsLeaveOneAfterAnother()
{
    // The first answer waits at the gate until the test has seen that nothing else went out.
    const auto gate = service_.GateRoute(kRole, "POST", QStringLiteral("/collect"));

    GAnalytics analytics(QStringLiteral("UA-6"));
    QSignalSpy sending(&analytics, &GAnalytics::isSendingChanged);
    for (const char* label : {"h1", "h2", "h3"})
        analytics.sendEvent(QStringLiteral("c"), QStringLiteral("a"), QString::fromLatin1(label), 0);
    analytics.sendQueued();
    // isSending becomes true at once, before any answer arrives.
    QVERIFY(analytics.isSending());
    analytics.sendQueued();  // under way: does nothing
    // The held first answer shows the first post reached the service; PostsUnderWay being 1 then
    // proves the other two hits were not posted alongside it.
    QTRY_COMPARE(gate->Waiting(), 1);
    QCOMPARE(PostsUnderWay(analytics), 1);
    gate->Open();
    QVERIFY(service_.WaitForRequests(kRole, 3, 5000 * TimeFactor()));
    QTRY_VERIFY(!analytics.isSending());
    // Two signals mean isSending stayed true across all three posts rather than toggling per hit.
    QCOMPARE(sending.size(), 2);  // true once, false once

    const auto requests = service_.Requests(kRole);
    QCOMPARE(requests.size(), 3);
    QStringList labels;
    QList<QByteArray> connections;
    for (const auto& request : requests) {
        labels << Value(ParseForm(request.body), "el");
        connections << request.Header("connection").toLower();
    }
    QCOMPARE(labels, (QStringList{"h1", "h2", "h3"}));
    // Every post but the last asks to keep the connection open; the last one closes it.
    QCOMPARE(connections, (QList<QByteArray>{"keep-alive", "keep-alive", "close"}));
}

void TestAnalytics::failedPostKeepsTheHit()
{
    service_.ClearScripts();
    // Answered once with 500; after that the next script, a 200, answers.
    LocalService::ScriptedAnswer failure = LocalService::Response::Text("oops", 500);
    failure.times = 1;
    service_.Script(kRole, "POST", QStringLiteral("/collect"), failure);
    service_.Script(kRole, "POST", QStringLiteral("/collect"),
                    LocalService::Response::Text(QByteArray(), 200, "image/gif"));

    GAnalytics analytics(QStringLiteral("UA-7"));
    analytics.sendEvent(QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("kept"), 0);
    analytics.sendQueued();
    QVERIFY(service_.WaitForRequests(kRole, 1, 5000 * TimeFactor()));
    QTRY_VERIFY(!analytics.isSending());
    // After the failure nothing is posted again until sendQueued is called.
    QCOMPARE(PostsUnderWay(analytics), 0);  // no second attempt of its own
    QCOMPARE(service_.RequestCount(kRole), 1);

    analytics.sendQueued();
    QVERIFY(service_.WaitForRequests(kRole, 2, 5000 * TimeFactor()));
    QTRY_VERIFY(!analytics.isSending());
    const auto requests = service_.Requests(kRole);
    // The hit kept after the failure is sent unchanged; qt is the same because now_ has not moved.
    QCOMPARE(requests.at(1).body, requests.at(0).body);
    // The queue is empty after the success, so this call posts nothing.
    analytics.sendQueued();
    QCOMPARE(PostsUnderWay(analytics), 0);
    QCOMPARE(service_.RequestCount(kRole), 2);
}

void TestAnalytics::nothingLeavesWhenEditionSwitchesAnalyticsOff()
{
    // Hits queued while the edition flag is false are thrown away by sendQueued instead of being
    // kept.
    SetAnalyticsEnabled(false);
    GAnalytics analytics(QStringLiteral("UA-8"));
    analytics.sendEvent(QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("x"), 0);
    analytics.sendQueued();
    QCOMPARE(PostsUnderWay(analytics), 0);
    QCOMPARE(service_.RequestCount(kRole), 0);
    QVERIFY(!analytics.isSending());
    // The hits are gone, not kept for later.
    SetAnalyticsEnabled(true);
    analytics.sendQueued();
    QCOMPARE(PostsUnderWay(analytics), 0);
    QCOMPARE(service_.RequestCount(kRole), 0);
}

void TestAnalytics::plainHttpEndpointIsNeverPosted()
{
    LocalService plain;
    LocalService::Options options;
    // A second service without TLS, so the endpoint is plain http.
    options.tls = false;
    QVERIFY(plain.Start(options));
    plain.Script(kRole, "POST", QStringLiteral("/collect"),
                 LocalService::Response::Text(QByteArray(), 200, "image/gif"));
    GAnalytics::SetEndpointForTest(QUrl(plain.BaseUrl(kRole) + QStringLiteral("/collect")), QString());
    GAnalytics analytics(QStringLiteral("UA-9"));
    analytics.sendEvent(QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("x"), 0);
    analytics.sendQueued();
    // The endpoint is put back before the checks, so a failing check, which returns at once, still
    // leaves later tests posting to the main service.
    GAnalytics::SetEndpointForTest(QUrl(service_.BaseUrl(kRole) + QStringLiteral("/collect")),
                                   service_.CaCertificatePath());
    QCOMPARE(PostsUnderWay(analytics), 0);
    QCOMPARE(plain.RequestCount(kRole), 0);
    QVERIFY(!analytics.isSending());
    plain.Stop();
}

void TestAnalytics::clientIdIsKept()
{
    // With no stored cid, constructing an instance creates one.
    QSettings().remove(QStringLiteral("GAnalytics-cid"));
    GAnalytics first;
    const QString stored = QSettings().value(QStringLiteral("GAnalytics-cid")).toString();
    QVERIFY(!QUuid(stored).isNull());
    // The stored id is a UUID in braced form.
    QVERIFY(stored.startsWith(QLatin1Char('{')));
    // The second instance must reuse the stored id rather than make its own.
    GAnalytics second;
    first.sendEvent(QStringLiteral("c"), QStringLiteral("a"));
    second.sendEvent(QStringLiteral("c"), QStringLiteral("a"));
    first.sendQueued();
    QVERIFY(service_.WaitForRequests(kRole, 1, 5000 * TimeFactor()));
    second.sendQueued();
    QVERIFY(service_.WaitForRequests(kRole, 2, 5000 * TimeFactor()));
    QCOMPARE(Value(SentHit(0), "cid"), stored);
    QCOMPARE(Value(SentHit(1), "cid"), stored);
}

void TestAnalytics::queueSurvivesADataStream()
{
    QByteArray bytes;
    {
        // Scoped so the source is destroyed before the queue is read back.
        GAnalytics source(QStringLiteral("UA-10"));
        source.sendEvent(QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("first & one"), 0);
        now_ = now_.addSecs(1);
        source.sendEvent(QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("second"), 0);
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << source;
    }
    QStringList written;
    QDataStream peek(bytes);
    // The stream starts with a string list: 4 entries for two hits, and entry 1 holds the first
    // hit's time in the format the stream uses.
    peek >> written;
    QCOMPARE(written.size(), 4);
    QCOMPARE(written.at(1), QStringLiteral("2026,03,01-10:00::00:000"));

    // Hits were queued at start and start+1 s; sending at start+10 s gives qt 10000 and 9000, so
    // the restored times are the original ones, not the time of restoring.
    now_ = now_.addSecs(9);
    GAnalytics restored(QStringLiteral("UA-10"));
    QDataStream in(bytes);
    in >> restored;
    restored.sendQueued();
    QVERIFY(service_.WaitForRequests(kRole, 2, 5000 * TimeFactor()));
    QCOMPARE(Value(SentHit(0), "el"), QStringLiteral("first & one"));
    QCOMPARE(Value(SentHit(0), "qt"), QStringLiteral("10000"));
    QCOMPARE(Value(SentHit(1), "el"), QStringLiteral("second"));
    QCOMPARE(Value(SentHit(1), "qt"), QStringLiteral("9000"));
}

void TestAnalytics::settersNotifyOnlyOnChange()
{
    GAnalytics analytics;
    QCOMPARE(analytics.sendInterval(), 30000);
    QCOMPARE(analytics.logLevel(), GAnalytics::Error);
    // Language is the system locale name lowercased with '_' turned into '-', so en_US gives
    // en-us.
    QCOMPARE(analytics.language(),
             QLocale::system().name().toLower().replace(QLatin1Char('_'), QLatin1Char('-')));
    QSignalSpy interval(&analytics, &GAnalytics::sendIntervalChanged);
    QSignalSpy tracking(&analytics, &GAnalytics::trackingIDChanged);
    QSignalSpy viewport(&analytics, &GAnalytics::viewportSizeChanged);
    // Each of these sets the current value, so no signal fires.
    analytics.setSendInterval(30000);
    analytics.setTrackingID(QString());
    analytics.setViewportSize(QString());
    QCOMPARE(interval.size() + tracking.size() + viewport.size(), 0);
    // 50 ms makes the timer fire quickly enough for the wait below.
    analytics.setSendInterval(50);
    analytics.setTrackingID(QStringLiteral("UA-11"));
    analytics.setViewportSize(QStringLiteral("800x600"));
    QCOMPARE(interval.size(), 1);
    QCOMPARE(tracking.size(), 1);
    QCOMPARE(viewport.size(), 1);

    // The running timer takes the new interval: a queued hit leaves without sendQueued.
    analytics.sendEvent(QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("timed"), 0);
    QVERIFY(service_.WaitForRequests(kRole, 1, 5000 * TimeFactor()));
    // Values given to the setters are used in the hits that follow.
    QCOMPARE(Value(SentHit(0), "vp"), QStringLiteral("800x600"));
    QCOMPARE(Value(SentHit(0), "tid"), QStringLiteral("UA-11"));
}

QTEST_MAIN(TestAnalytics)
#include "tst_analytics.moc"
