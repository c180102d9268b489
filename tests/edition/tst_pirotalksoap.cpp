// The organisation-sync edition's web-service client and its worker: the messages on the wire
// (parsed, not compared as text), the answers it accepts and refuses, TLS that verifies the
// server, the parsing of the data set and the telephone call page, against the local service's
// directory role and a plain second service for the call page.

#include "customer/PiroTalkConfig.h"
#include "customer/PiroTalkSoap.h"
#include "customer/PirotalkSoapThread.h"

#include "app/EditionConfig.h"
#include "base/Log.h"
#include "localservice/LocalService.h"
#include "tests/support/ServiceFixture.h"

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QPointer>
#include <QtCore/QXmlStreamReader>
#include <QtTest/QtTest>

namespace {

using Role = LocalService::Role;

// Drives PiroTalkSoap and PirotalkSoapThread against two LocalService instances: one whose
// directory role answers the SOAP endpoint at kPath, and one on plain HTTP that serves the call
// page. initTestCase starts both once and installs an edition config that trusts the service's CA.
// init then resets the service, clears the call page's scripts and requests, and installs a fresh
// PiroTalkConfig pointing at both, so each test starts from the same settings. Client tests call
// PiroTalkSoap synchronously and inspect the recorded requests afterwards. Worker tests hand a
// heap PirotalkSoapThread to Reports, which waits until the worker object is gone before the
// collected signals are checked.
const char kPath[] = "/service/holvik.asmx";
// The namespace used when the settings leave it alone; the SOAP action is this URI with the
// operation name appended, e.g. kNamespace + "Get_HOLVIK_Member".
const QString kNamespace = QStringLiteral(HOLVIK_DIRECTORY_NAMESPACE);
// The client writes SOAP 1.2 envelopes (memberRequestOnTheWire checks this), while answers in
// either envelope namespace are accepted.
const char kSoap12[] = "http://www.w3.org/2003/05/soap-envelope";
const char kSoap11[] = "http://schemas.xmlsoap.org/soap/envelope/";
// An inline schema that a result carries next to its data; the client must skip it wherever it
// stands, and a result holding only this yields nothing.
const QByteArray kSchema = "<xs:schema id=\"NewDataSet\" xmlns=\"\" xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
                           "<xs:element name=\"NewDataSet\"/></xs:schema>";
// The exact text the client must hand back: the entity stays escaped and the non-ASCII element
// name must survive the UTF-8 round trip, since answers compares whole strings.
const QByteArray kData = "<NewDataSet xmlns=\"\"><Table><ID>kim</ID><부재>R&amp;D</부재></Table></NewDataSet>";

// The header, when given, must be a complete soap:Header element and lands before Body; xsi is
// declared so bodies can use xsi:nil.
QByteArray Envelope(const char* version, const QByteArray& body, const QByteArray& header = QByteArray())
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"") + version
           + "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">" + header + "<soap:Body>" + body
           + "</soap:Body></soap:Envelope>";
}

// An empty result argument gives a response element with no Result child at all, which is the "no
// result" row.
QByteArray MemberAnswer(const QByteArray& result)
{
    return "<Get_HOLVIK_MemberResponse xmlns=\"" + kNamespace.toUtf8() + "\">" + result + "</Get_HOLVIK_MemberResponse>";
}

// Content is inserted unescaped, so it must already be well-formed XML.
QByteArray Result(const QByteArray& content)
{
    return "<Get_HOLVIK_MemberResult>" + content + "</Get_HOLVIK_MemberResult>";
}

// One directory entry as stored in the service state: "table" names the element the row becomes
// (Table or Table1). ID and the 내선 column are always set, and the tests read the latter back as
// hotline. The mobile column is added only for a non-null argument, so leaving it out omits the
// column instead of sending it empty.
QJsonObject Row(const char* table, const QString& id, const QString& hotline, const QString& mobile = QString())
{
    QJsonObject row{{QStringLiteral("table"), QLatin1String(table)}, {QStringLiteral("ID"), id},
                    {QString::fromUtf8("내선"), hotline}};
    if (!mobile.isNull())
        row.insert(QString::fromUtf8("핸드폰"), mobile);
    return row;
}

// Reads the whole log each time; if the file cannot be opened it returns empty, so log assertions
// fail instead of crashing. Callers search from the end for the newest entry.
QByteArray LogText()
{
    QFile file(GetLogFilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What a worker reported, received on the test's thread.
struct Reports : QObject
{
    void Watch(PirotalkSoapThread* thread)
    {
        // A QPointer, so it turns null once the worker object is destroyed; Run waits on exactly
        // that.
        worker = thread;
        connect(thread, &PirotalkSoapThread::sig_GetUserAllComplete, this,
                [this](const QVector<custom_user_info>& list, QObject*) { all.append(list); ++allCount; });
        connect(thread, &PirotalkSoapThread::sig_GetUserInfoComplete, this,
                [this](const custom_user_info& info, QObject*) { members.append(info); });
        connect(thread, &PirotalkSoapThread::sig_CallPhoneComplete, this,
                [this](bool success, qulonglong team, qulonglong user, QObject*) {
                    // The bool goes through arg as a number, so a failure reads "0,3,11" as
                    // callWithoutAMemberRow expects.
                    calls.append(QStringLiteral("%1,%2,%3").arg(success).arg(team).arg(user));
                });
    }
    // Runs the worker to its end and its deletion.
    bool Run(PirotalkSoapThread* thread)
    {
        // Connect before start, or signals emitted early would be lost.
        Watch(thread);
        thread->start();
        // Returns false if the worker still exists after 20 s scaled by TimeFactor. The tests
        // never delete the worker, so this passes only if the worker deletes itself when its job
        // ends.
        return LocalService::SpinUntil([this] { return worker.isNull(); }, 20000 * TimeFactor());
    }

    QPointer<PirotalkSoapThread> worker;
    QVector<custom_user_info> all;
    // Counts list emissions separately from rows, because all.size() alone cannot show how many
    // signals came.
    int allCount = 0;
    QVector<custom_user_info> members;
    QStringList calls;
};

}  // namespace

// Both services live for the whole run; individual tests change only their scripts and state, and
// init undoes those changes.
class TestPiroTalkSoap : public QObject
{
    Q_OBJECT

    LocalService service_;
    // Plain HTTP; its Role::Web answers the call page requests built by the worker.
    LocalService callPage_;

    // Only POSTs to kPath on the directory role count, so the size equals the number of SOAP calls
    // a test made.
    QVector<LocalService::RecordedRequest> SoapRequests() const
    {
        return service_.RequestsMatching(Role::Directory, "POST", QLatin1String(kPath));
    }

private slots:
    // Tracing is switched on so the client's "soap ret [...]" lines reach the log file that
    // answers and refusesAnotherCa read.
    void initTestCase()
    {
        SetTraceSwitch(2);
        LoadTraceSettings();
        QVERIFY2(StartService(service_), qPrintable(service_.ErrorString()));
        LocalService::Options plain;
        plain.tls = false;
        QVERIFY2(callPage_.Start(plain), qPrintable(callPage_.ErrorString()));
        // The only extra trust given is this service's CA, which is what makes refusesAnotherCa
        // fail its handshake.
        auto* edition = new EditionConfig;
        edition->extraCaFile_ = service_.CaCertificatePath();
        EditionConfig::InstallForTest(edition);
    }

    void init()
    {
        // Restores the service's default directory data and namespace, which namespace and worker
        // tests overwrite.
        QVERIFY(ResetService(service_));
        callPage_.ClearScripts();
        callPage_.ClearRequests();
        PiroTalkConfig config;
        config.organizationHost = service_.Host(Role::Directory);
        config.callPageBase = callPage_.BaseUrl(Role::Web);
        // A fresh config replaces whatever an earlier test installed (another namespace, another
        // host).
        PiroTalkConfig::InstallForTest(config);
        // Keeps calls that get no usable answer from stalling the run.
        PiroTalkSoap::SetTimeoutForTest(5);
    }

    void cleanupTestCase()
    {
        service_.Stop();
        callPage_.Stop();
    }

    // ---- the wire

    void memberRequestOnTheWire()
    {
        // The call is synchronous, so the single request is already recorded when it returns.
        PiroTalkSoap soap;
        soap.GetUserProfileXml(QStringLiteral("kim"));
        const auto requests = SoapRequests();
        QCOMPARE(requests.size(), 1);
        const LocalService::RecordedRequest& request = requests.first();
        const QByteArray action = (kNamespace + QStringLiteral("Get_HOLVIK_Member")).toUtf8();
        // SOAP 1.2 carries the action as a parameter of the content type, quoted and equal to
        // namespace plus operation.
        QVERIFY2(request.Header("content-type").contains("action=\"" + action + "\""), request.Header("content-type"));
        QVERIFY(request.Header("content-type").startsWith("application/soap+xml"));
        QVERIFY(request.HasHeader("soapaction") || request.Header("content-type").contains("action="));

        // The body is parsed rather than compared as text, so prefixes, whitespace and attribute
        // order are free, but element order and namespaces are checked.
        QXmlStreamReader reader(request.body);
        QVERIFY(reader.readNextStartElement());
        QCOMPARE(reader.name().toString(), QStringLiteral("Envelope"));
        QCOMPARE(reader.namespaceUri().toString(), QLatin1String(kSoap12));
        QVERIFY(reader.readNextStartElement());
        QCOMPARE(reader.name().toString(), QStringLiteral("Body"));  // no Header
        QVERIFY(reader.readNextStartElement());
        QCOMPARE(reader.name().toString(), QStringLiteral("Get_HOLVIK_Member"));
        QCOMPARE(reader.namespaceUri().toString(), kNamespace);
        QVERIFY(!reader.attributes().hasAttribute(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"), QStringLiteral("type")));
        QStringList children;
        // readElementText consumes each child through its end tag, so the loop stops at the end of
        // the operation element and sees only its children, in order.
        while (reader.readNextStartElement()) {
            QCOMPARE(reader.namespaceUri().toString(), kNamespace);
            QVERIFY(!reader.attributes().hasAttribute(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"), QStringLiteral("type")));
            children << reader.name().toString() + QLatin1Char('=') + reader.readElementText();
        }
        // Exactly two children, ver first and then ID, each a plain string.
        QCOMPARE(children, (QStringList{QStringLiteral("ver=HOLVIK MESSENGER SERVER"), QStringLiteral("ID=kim")}));
    }

    void organisationRequestCarriesTheVersionOnly()
    {
        PiroTalkSoap soap;
        // Not scripted: the answer comes from the service's default data set.
        const QString text = soap.GetAllUserProfileXml();
        const auto requests = SoapRequests();
        QCOMPARE(requests.size(), 1);
        QVERIFY(requests.first().Header("content-type").contains(
            "action=\"" + (kNamespace + QStringLiteral("Get_HOLVIK_Organization_Live")).toUtf8() + "\""));
        QXmlStreamReader reader(requests.first().body);
        QStringList names;
        while (!reader.atEnd()) {
            if (reader.readNext() == QXmlStreamReader::StartElement)
                names << reader.name().toString();
        }
        // The only operation parameter is ver.
        QCOMPARE(names, (QStringList{QStringLiteral("Envelope"), QStringLiteral("Body"),
                                     QStringLiteral("Get_HOLVIK_Organization_Live"), QStringLiteral("ver")}));
        // The schema is stripped and the text starts at the data set element.
        QVERIFY(text.startsWith(QStringLiteral("<NewDataSet")));
        // The data element comes back as it was sent, escapes and all.
        QVERIFY(text.contains(QStringLiteral("R&amp;D trip")));
        QVERIFY(text.contains(QString::fromUtf8("<부재>Leave</부재>")));
    }

    // The namespace URI comes from the settings: requests are written in it and answers read
    // against it; a service of another namespace gives nothing.
    void namespaceFromTheSettings_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("service");
        QTest::addColumn<bool>("data");
        const QString other = QStringLiteral("urn:holvik:directory:v2/");
        // Data is expected only when client and service agree on the namespace.
        QTest::newRow("both the other") << other << other << true;
        // An empty service column keeps the service's default namespace, which differs from the
        // client's.
        QTest::newRow("client the other") << other << QString() << false;
        QTest::newRow("service the other") << kNamespace << other << false;
    }

    void namespaceFromTheSettings()
    {
        QFETCH(QString, client);
        QFETCH(QString, service);
        QFETCH(bool, data);
        PiroTalkConfig config = PiroTalkConfig::Current();
        config.directoryNamespace = client;
        PiroTalkConfig::InstallForTest(config);
        // Makes the service answer in the given namespace instead of its default.
        if (!service.isEmpty())
            service_.State().Update([&](QJsonObject& set) { set.insert(QStringLiteral("directory_namespace"), service); });
        PiroTalkSoap soap;
        const QString text = soap.GetUserProfileXml(QStringLiteral("mina.park"));
        const auto requests = SoapRequests();
        QCOMPARE(requests.size(), 1);
        QVERIFY2(requests.first().Header("content-type").contains("action=\"" + (client + QStringLiteral("Get_HOLVIK_Member")).toUtf8() + "\""),
                 requests.first().Header("content-type"));
        QXmlStreamReader reader(requests.first().body);
        QStringList uris;
        while (!reader.atEnd()) {
            if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() != QLatin1String("Envelope") &&
                reader.name() != QLatin1String("Body"))
                uris << reader.namespaceUri().toString();
        }
        // Operation, ver and ID, all three in the client's namespace.
        QCOMPARE(uris, (QStringList{client, client, client}));
        QCOMPARE(text.contains(QStringLiteral("<ID>mina.park</ID>")), data);
        // A mismatch gives an empty string, not partial data.
        if (!data)
            QVERIFY(text.isEmpty());
    }

    void answers_data()
    {
        QTest::addColumn<QByteArray>("envelope");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("data");
        // One well-formed success, reused by the header rows so that only the header decides.
        const QByteArray ok = MemberAnswer(Result(kSchema + kData));
        QTest::newRow("soap 1.2") << Envelope(kSoap12, ok) << 200 << true;
        QTest::newRow("soap 1.1") << Envelope(kSoap11, ok) << 200 << true;
        QTest::newRow("data first") << Envelope(kSoap12, MemberAnswer(Result(kData + kSchema))) << 200 << true;
        // An unknown sibling before the result is skipped whole, nested children included.
        QTest::newRow("unknown child") << Envelope(kSoap12, MemberAnswer("<Other xmlns=\"\"><a><b>x</b></a></Other>" + Result(kSchema + kData)))
                                       << 200 << true;
        QTest::newRow("schema only") << Envelope(kSoap12, MemberAnswer(Result(kSchema))) << 200 << false;
        // A nil result counts as no data, not as empty data.
        QTest::newRow("nil result") << Envelope(kSoap12, MemberAnswer("<Get_HOLVIK_MemberResult xsi:nil=\"true\"/>")) << 200 << false;
        QTest::newRow("no result") << Envelope(kSoap12, MemberAnswer("")) << 200 << false;
        // The faults come with status 500 so answers also checks the logged return code.
        QTest::newRow("fault 1.2") << Envelope(kSoap12, "<soap:Fault><soap:Code><soap:Value>soap:Receiver</soap:Value></soap:Code>"
                                                        "<soap:Reason><soap:Text xml:lang=\"en\">down</soap:Text></soap:Reason></soap:Fault>")
                                   << 500 << false;
        QTest::newRow("fault 1.1") << Envelope(kSoap11, "<soap:Fault><faultcode>soap:Server</faultcode><faultstring>down</faultstring>"
                                                        "<detail/></soap:Fault>")
                                   << 500 << false;
        // A mustUnderstand header aimed at this node makes the whole answer refused even though
        // the body is good.
        QTest::newRow("must understand, ours")
            << Envelope(kSoap12, ok, "<soap:Header><x:Trace xmlns:x=\"urn:x\" soap:mustUnderstand=\"true\">1</x:Trace></soap:Header>")
            << 200 << false;
        // The same header addressed to another role is ignored, so the data is accepted.
        QTest::newRow("must understand, another role")
            << Envelope(kSoap12, ok,
                        "<soap:Header><x:Trace xmlns:x=\"urn:x\" soap:mustUnderstand=\"true\" soap:role=\"urn:other\">1</x:Trace></soap:Header>")
            << 200 << true;
    }

    void answers()
    {
        QFETCH(QByteArray, envelope);
        QFETCH(int, status);
        QFETCH(bool, data);
        // Overrides the service's own answer with the row's envelope.
        service_.Script(Role::Directory, "POST", QLatin1String(kPath),
                        LocalService::Response::Text(envelope, status, "application/soap+xml; charset=utf-8"));
        PiroTalkSoap soap;
        const QString text = soap.GetUserProfileXml(QStringLiteral("kim"));
        // Either the exact data text or an empty string, with nothing in between.
        QCOMPARE(text, data ? QString::fromUtf8(kData) : QString());
        if (status != 200) {
            const QByteArray log = LogText();
            const int at = log.lastIndexOf("soap ret [");
            QVERIFY(at >= 0);
            // "soap ret [0]" is 12 bytes, so this reads the newest entry's code prefix: "[5" or
            // "[50" differs from "[0]", while a zero code would match and fail the test.
            QVERIFY(log.mid(at, 12) != QByteArray("soap ret [0]"));
        }
    }

    // ---- TLS

    void trustsTheTestCaOnly_data()
    {
        QTest::addColumn<QString>("host");
        // Both must pass verification, so the service's certificate has to match a name and an
        // address.
        QTest::newRow("name") << QStringLiteral("localhost");
        QTest::newRow("address") << QStringLiteral("127.0.0.1");
    }

    void trustsTheTestCaOnly()
    {
        QFETCH(QString, host);
        PiroTalkConfig config = PiroTalkConfig::Current();
        // Only the host part changes; the port stays that of the running service.
        config.organizationHost = host + QStringLiteral(":%1").arg(service_.Port(Role::Directory));
        PiroTalkConfig::InstallForTest(config);
        PiroTalkSoap soap;
        // Non-empty data shows the handshake and the call both went through.
        QVERIFY(!soap.GetAllUserProfileXml().isEmpty());
    }

    void refusesAnotherCa()
    {
        LocalService other;
        // Default options, unlike callPage_ which had to turn TLS off, so this service speaks TLS
        // with a CA the edition config was never given.
        QVERIFY2(other.Start({}), qPrintable(other.ErrorString()));
        PiroTalkConfig config = PiroTalkConfig::Current();
        config.organizationHost = other.Host(Role::Directory);
        PiroTalkConfig::InstallForTest(config);
        PiroTalkSoap soap;
        QVERIFY(soap.GetAllUserProfileXml().isEmpty());
        // The logged return code for this refusal is 30.
        QVERIFY(LogText().endsWith(QByteArray("soap ret [30]\r\n")) || LogText().contains("soap ret [30]"));
        // No request was recorded, so the client stopped at the handshake before sending anything.
        QCOMPARE(other.RequestCount(Role::Directory), 0);
        other.Stop();
    }

    // ---- the worker

    void organisationRowsInDocumentOrder()
    {
        // A Table1 row: the flag "y" marks it as having a manager, and the manager fields should
        // be read.
        QJsonObject partner = Row("Table1", QStringLiteral("Kim"), QStringLiteral("1240"));
        partner.insert(QString::fromUtf8("거래처직원여부"), QStringLiteral("y"));
        partner.insert(QString::fromUtf8("거래처담당사원"), QStringLiteral("Park"));
        partner.insert(QString::fromUtf8("거래처담당OP"), QStringLiteral("Choi"));
        // A Table row with the absence and supporter fields; its flag "Yes" must not set
        // hasManager.
        QJsonObject absent = Row("Table", QStringLiteral("lee"), QStringLiteral("1241"), QStringLiteral("010-1"));
        absent.insert(QString::fromUtf8("부재"), QStringLiteral("Leave"));
        absent.insert(QString::fromUtf8("인수인계자"), QStringLiteral("Lee"));
        absent.insert(QString::fromUtf8("인수인계자직위"), QStringLiteral("Manager"));
        absent.insert(QString::fromUtf8("인수인계자내선"), QStringLiteral("1299"));
        absent.insert(QString::fromUtf8("근무형태"), QStringLiteral("Remote"));
        absent.insert(QString::fromUtf8("거래처직원여부"), QStringLiteral("Yes"));
        service_.State().SetArray(QStringLiteral("directory"), QJsonArray{Row("Table", QStringLiteral("a1"), QStringLiteral("1")),
                                                                          partner, absent});
        Reports reports;
        auto* worker = new PirotalkSoapThread;
        worker->SetJobType(PirotalkSoapThread::st_get_all);
        // st_get_all asks for the organisation and reports it in one list signal.
        QVERIFY(reports.Run(worker));
        QCOMPARE(reports.allCount, 1);
        // Rows keep their document order across the Table and Table1 elements.
        QCOMPARE(reports.all.size(), 3);
        QCOMPARE(reports.all.at(0).id, QStringLiteral("a1"));
        const custom_user_info& kim = reports.all.at(1);
        QCOMPARE(kim.id, QStringLiteral("Kim"));
        QCOMPARE(kim.hotline, QStringLiteral("1240"));
        QVERIFY(kim.hasManager);
        QCOMPARE(kim.manager, QStringLiteral("Park"));
        QCOMPARE(kim.managerOp, QStringLiteral("Choi"));
        // The organisation job sets no team; zero is the default.
        QCOMPARE(kim.team, quint64(0));
        const custom_user_info& lee = reports.all.at(2);
        QCOMPARE(lee.mobile, QStringLiteral("010-1"));
        QCOMPARE(lee.absence, QStringLiteral("Leave"));
        QCOMPARE(lee.supporter, QStringLiteral("Lee"));
        QCOMPARE(lee.supporterRank, QStringLiteral("Manager"));
        QCOMPARE(lee.supporterHotline, QStringLiteral("1299"));
        QCOMPARE(lee.workingStyle, QStringLiteral("Remote"));
        QVERIFY(!lee.hasManager);
        // The organisation job emits only the list signal.
        QVERIFY(reports.members.isEmpty() && reports.calls.isEmpty());
    }

    void managerFlag_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("flag");
        // Only "Y" and "y" set the flag; "Yes" and an empty value do not.
        QTest::newRow("Y") << QStringLiteral("Y") << true;
        QTest::newRow("y") << QStringLiteral("y") << true;
        QTest::newRow("N") << QStringLiteral("N") << false;
        QTest::newRow("Yes") << QStringLiteral("Yes") << false;
        QTest::newRow("empty") << QString() << false;
    }

    void managerFlag()
    {
        QFETCH(QString, text);
        QFETCH(bool, flag);
        // Never started: the parser is called directly and its results are read through
        // UserInfoList.
        PirotalkSoapThread worker;
        worker.ParseAllUserProfileXml(QString::fromUtf8("<NewDataSet><Table><ID>k</ID><거래처직원여부>%1</거래처직원여부></Table></NewDataSet>").arg(text));
        QCOMPARE(worker.UserInfoList().size(), 1);
        QCOMPARE(worker.UserInfoList().first().hasManager, flag);
    }

    void parsingIsStrictAndWhole()
    {
        PirotalkSoapThread worker;
        // Text in pieces reads whole; a row without its own ID is dropped.
        worker.ParseAllUserProfileXml(QString::fromUtf8("<NewDataSet><Table><ID>a</ID><부재>ab<![CDATA[cd]]>ef</부재></Table>"
                                                        "<Table><부재>x</부재></Table><Table1><ID>b</ID></Table1></NewDataSet>"));
        // The row without its own ID is dropped, leaving a and b.
        QCOMPARE(worker.UserInfoList().size(), 2);
        // Text, CDATA and text within one element are joined.
        QCOMPARE(worker.UserInfoList().at(0).absence, QStringLiteral("abcdef"));
        QCOMPARE(worker.UserInfoList().at(1).id, QStringLiteral("b"));
        // Malformed: the rows before the fault stay.
        worker.ParseAllUserProfileXml(QStringLiteral("<NewDataSet><Table><ID>a</ID></Table><Table><ID>b</Table></NewDataSet>"));
        // Each parse replaces the list; the unclosed ID in b ends parsing after a.
        QCOMPARE(worker.UserInfoList().size(), 1);
        // A DTD is refused.
        worker.ParseAllUserProfileXml(QStringLiteral("<!DOCTYPE d [<!ENTITY e \"x\">]><NewDataSet><Table><ID>&e;</ID></Table></NewDataSet>"));
        // With the DTD refused, nothing is read, not even the rows after it.
        QVERIFY(worker.UserInfoList().isEmpty());
        // Too large.
        worker.ParseAllUserProfileXml(QStringLiteral("<NewDataSet><Table><ID>a</ID></Table>")
                                      + QString(PirotalkSoapThread::kMaxMessageBytes, QLatin1Char(' ')) + QStringLiteral("</NewDataSet>"));
        QVERIFY(worker.UserInfoList().isEmpty());
    }

    void memberLookup()
    {
        service_.State().SetArray(QStringLiteral("directory"), QJsonArray{Row("Table", QStringLiteral("kim"), QStringLiteral("1240"))});
        Reports reports;
        auto* worker = new PirotalkSoapThread;
        worker->SetJobType(PirotalkSoapThread::st_get_member);
        // Team 3 and user 9 come from these arguments, not from the data; only the hotline comes
        // from the row.
        worker->SetCallingMember(3, 9, QStringLiteral("kim"), QString());
        QVERIFY(reports.Run(worker));
        QCOMPARE(reports.members.size(), 1);
        QCOMPARE(reports.members.first().id, QStringLiteral("kim"));
        QCOMPARE(reports.members.first().team, quint64(3));
        QCOMPARE(reports.members.first().user, quint64(9));
        QCOMPARE(reports.members.first().hotline, QStringLiteral("1240"));
        QCOMPARE(reports.allCount, 0);
    }

    void hotlineCall_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("success");
        QTest::newRow("OK") << QByteArray("<string>OK</string>") << true;
        // The success answer is matched case-sensitively.
        QTest::newRow("ok") << QByteArray("<string>ok</string>") << false;
    }

    void hotlineCall()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, success);
        // The receiver's hotline holds a plus and a hyphen to show how the number gets encoded.
        service_.State().SetArray(QStringLiteral("directory"), QJsonArray{Row("Table", QStringLiteral("lee"), QStringLiteral("+82-1299"))});
        callPage_.Script(Role::Web, "GET", QStringLiteral("/makecall.asmx/CallRun"), LocalService::Response::Text(answer, 200, "text/xml"));
        Reports reports;
        auto* worker = new PirotalkSoapThread;
        worker->SetJobType(PirotalkSoapThread::st_call_user);
        worker->SetCallingMember(3, 9, QStringLiteral("kim"), QStringLiteral("02-123-4567"));
        worker->SetReceiveMember(3, 11, QStringLiteral("lee"), QString());
        QVERIFY(reports.Run(worker));
        // One SOAP lookup, for the receiver.
        QCOMPARE(SoapRequests().size(), 1);
        QCOMPARE(reports.members.size(), 1);
        // The member reported is the receiver (user 11), not the caller.
        QCOMPARE(reports.members.first().user, quint64(11));
        const auto pages = callPage_.Requests(Role::Web);
        QCOMPARE(pages.size(), 1);
        // Both numbers pass through DialableNumber, and the leading plus is percent-encoded as %2B
        // in the query.
        QCOMPARE(pages.first().target, QByteArray("/makecall.asmx/CallRun?calling=021234567&receive=%2B821299"));
        QCOMPARE(reports.calls, QStringList{QStringLiteral("%1,3,11").arg(success)});
    }

    void callWithoutAMemberRow()
    {
        // An empty directory, so the receiver's lookup finds no row.
        service_.State().SetArray(QStringLiteral("directory"), QJsonArray());
        Reports reports;
        auto* worker = new PirotalkSoapThread;
        worker->SetJobType(PirotalkSoapThread::st_call_mobile);
        worker->SetCallingMember(3, 9, QStringLiteral("kim"), QStringLiteral("1240"));
        worker->SetReceiveMember(3, 11, QStringLiteral("nobody"), QString());
        QVERIFY(reports.Run(worker));
        // The receiver is still reported, with an empty mobile number.
        QCOMPARE(reports.members.size(), 1);
        QVERIFY(reports.members.first().mobile.isEmpty());
        // Without a number no call page request is made, and the failure is reported as "0,3,11".
        QCOMPARE(callPage_.RequestCount(Role::Web), 0);
        QCOMPARE(reports.calls, QStringList{QStringLiteral("0,3,11")});
    }

    void unknownJobEmitsNothing()
    {
        Reports reports;
        auto* worker = new PirotalkSoapThread;
        // 4 matches no job, yet the worker still ends and deletes itself.
        worker->SetJobType(4);
        QVERIFY(reports.Run(worker));
        QVERIFY(reports.members.isEmpty() && reports.calls.isEmpty());
        QCOMPARE(reports.allCount, 0);
        QCOMPARE(SoapRequests().size(), 0);
    }

    void dialableNumbers_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("dialable");
        QTest::newRow("hyphens") << QStringLiteral("02-123-4567") << QStringLiteral("021234567");
        QTest::newRow("plus") << QStringLiteral("+82 2 5550") << QStringLiteral("+8225550");
        // Only digits and a leading plus survive, so no character that would change the query
        // remains.
        QTest::newRow("inner plus") << QStringLiteral("1+2&x=3") << QStringLiteral("123");
    }

    void dialableNumbers()
    {
        QFETCH(QString, number);
        QFETCH(QString, dialable);
        QCOMPARE(PirotalkSoapThread::DialableNumber(number), dialable);
    }
};

QTEST_MAIN(TestPiroTalkSoap)
#include "tst_pirotalksoap.moc"
