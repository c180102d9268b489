// The main window's usage analytics against the local service's "/collect": nothing at all with
// the edition's flag off; with it on, the log lines, the hits, the stored user id (the SHA-256 of
// the login id, empty after log-out) and the team in cd1 of the events of one post.

#include "tests/main/HeadFixture.h"

#include "app/AnalyticsEvents.h"
#include "app/GAnalytics.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QFile>
#include <QtCore/QSettings>
#include <QtCore/QUrlQuery>

using namespace HeadFixture;

class TestAnalyticsEvents : public QObject
{
    Q_OBJECT

    LocalService service_;
    Boxes boxes_;
    qint64 logStart_ = 0;

    static QString StoredUid() { return QSettings().value(QStringLiteral("GAnalytics-uid")).toString(); }
    static bool HasUid() { return QSettings().contains(QStringLiteral("GAnalytics-uid")); }

    // The log's lines of the main window's analytics written since init.
    QStringList AnalyticsLines() const
    {
        QFile log(GetLogFilePath());
        if (!log.open(QIODevice::ReadOnly))
            return QStringList();
        log.seek(logStart_);
        QStringList lines;
        for (const QString& line : QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'))) {
            if (line.contains(QLatin1String("MainWindow::GAnalytics")))
                lines << line.trimmed();
        }
        return lines;
    }
    QVector<QUrlQuery> Hits() const
    {
        QVector<QUrlQuery> hits;
        for (const auto& request : service_.RequestsMatching(Role::Web, "POST", QStringLiteral("/collect")))
            hits << QUrlQuery(QString::fromUtf8(request.body));
        return hits;
    }
    // The event hits alone (the feed tab sends its own screen views as its pages show).
    QVector<QUrlQuery> EventHits() const
    {
        QVector<QUrlQuery> events;
        for (const QUrlQuery& hit : Hits()) {
            if (hit.queryItemValue(QStringLiteral("t")) == QLatin1String("event"))
                events << hit;
        }
        return events;
    }
    void UseEdition(bool analytics)
    {
        SignOut();
        Fresh(service_, 4, [analytics](EditionConfig* edition) {
            edition->analyticsEnabled_ = analytics;
            edition->analyticsTrackingId_ = QStringLiteral("UA-40-1");
        });
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(StartTestCase(service_, boxes_), qPrintable(service_.ErrorString()));
        GAnalytics::SetEndpointForTest(QUrl(service_.BaseUrl(Role::Web) + QStringLiteral("/collect")),
                                       service_.CaCertificatePath());
    }
    void init()
    {
        QVERIFY(ResetService(service_));
        service_.Script(Role::Web, "POST", QStringLiteral("/collect"),
                        LocalService::Response::Text(QByteArray(), 200, "image/gif"));
        QSettings().remove(QStringLiteral("GAnalytics-uid"));
        QFile log(GetLogFilePath());
        logStart_ = log.exists() ? log.size() : 0;
    }
    void cleanupTestCase()
    {
        GAnalytics::SetEndpointForTest(QUrl(), QString());
        EndTestCase(service_);
    }

    void offSendsNothing()
    {
        UseEdition(false);
        SignedInSession(service_);
        Main()->GAnalyticsSendEvent(AnalyticsEvents::kMain, AnalyticsEvents::kMainStorage,
                                    AnalyticsEvents::kMainSharedFiles, {{AnalyticsEvents::kCustomTeam, 1}});
        Main()->GAnalyticsSendScreen(AnalyticsEvents::kScreenProfile, QVariantMap());
        SignOut();
        // No client was made, so no hit can leave later: what it would have sent is checked now.
        QVERIFY(Main()->findChildren<GAnalytics*>().isEmpty());
        QVERIFY(!HasUid());
        QCOMPARE(AnalyticsLines(), QStringList());
        QVERIFY(Hits().isEmpty());
    }

    void onLogsAndSends()
    {
        UseEdition(true);
        SignedInSession(service_);
        const QString digest = QString::fromLatin1(
            QCryptographicHash::hash(SessionFixture::kMina.toUtf8(), QCryptographicHash::Sha256).toHex());
        QCOMPARE(StoredUid(), digest);

        Main()->GAnalyticsSendEvent(AnalyticsEvents::kSearch, AnalyticsEvents::kSearchAction,
                                    AnalyticsEvents::kSearchColleagues,
                                    {{QStringLiteral("cd2"), QStringLiteral("b")}, {AnalyticsEvents::kCustomTeam, 2}});
        QStringList lines = AnalyticsLines();
        const int event = lines.indexOf(QRegularExpression(
            QStringLiteral(".*\\[eventCategory:05_Search, eventAction:0501_Search, eventLabel:050101_Colleagues\\].*")));
        QVERIFY(event >= 0);
        QVERIFY(lines.value(event + 1).endsWith(QStringLiteral("customValue [cd1]=[2]")));
        QVERIFY(lines.value(event + 2).endsWith(QStringLiteral("customValue [cd2]=[b]")));
        // The id itself is never logged, only its digest.
        QVERIFY(!lines.join(QLatin1Char('\n')).contains(SessionFixture::kMina));
        QTRY_VERIFY_WITH_TIMEOUT(!EventHits().isEmpty(), 10000);
        const QUrlQuery hit = EventHits().last();
        QCOMPARE(hit.queryItemValue(QStringLiteral("ea")), QStringLiteral("0501_Search"));
        QCOMPARE(hit.queryItemValue(QStringLiteral("cd1")), QStringLiteral("2"));
        QCOMPARE(hit.queryItemValue(QStringLiteral("uid")), digest);

        // The three events of one post with files from the PC and from the cloud carry its team.
        const int before = EventHits().size();
        const QVariantMap team{{AnalyticsEvents::kCustomTeam, quint64(7)}};
        for (const QLatin1String& label :
             {AnalyticsEvents::kPostAll, AnalyticsEvents::kAttachedLocal, AnalyticsEvents::kAttachedCloud})
            Main()->GAnalyticsSendEvent(AnalyticsEvents::kGroupfeed, AnalyticsEvents::kPostCreate, label, team);
        QTRY_COMPARE_WITH_TIMEOUT(EventHits().size(), before + 3, 10000);
        QStringList labels;
        for (const QUrlQuery& post : EventHits().mid(before)) {
            labels << post.queryItemValue(QStringLiteral("el"));
            QCOMPARE(post.queryItemValue(QStringLiteral("cd1")), QStringLiteral("7"));
        }
        QCOMPARE(labels, (QStringList{QStringLiteral("020201_All"), QStringLiteral("020202_Attached_Local"),
                                      QStringLiteral("020202_Attached_Cloud")}));

        Main()->GAnalyticsSendScreen(AnalyticsEvents::kScreenSharedFiles, team);
        QVERIFY(AnalyticsLines().join(QLatin1Char('\n')).contains(QStringLiteral("[screenName:SharedFiles]")));

        SignOut();
        QVERIFY(HasUid());
        QCOMPARE(StoredUid(), QString());
        QVERIFY(AnalyticsLines().join(QLatin1Char('\n')).contains(QStringLiteral("MainWindow::GAnalyticsEndSession")));
    }
};

QTEST_MAIN(TestAnalyticsEvents)
#include "tst_analyticsevents.moc"
