// The decoded extra attributes of a user: what each edition type reads from its own sub-object,
// the upload limit in bytes, and what a parse leaves alone.

#include "app/EditionConfig.h"
#include "profile/UserExtra.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtTest/QtTest>

namespace {

// Installs a new configuration that holds only the given edition type, so the next Parse takes
// that type's branch; tests call it again to switch branches on the same record.
void UseEditionType(int type)
{
    auto* edition = new EditionConfig;
    edition->editionType_ = type;
    EditionConfig::InstallForTest(edition);
}

// QJsonDocument gives an empty object for text that is not a JSON object, which is the same input
// as "{}".
QJsonObject Json(const QByteArray& text)
{
    return QJsonDocument::fromJson(text).object();
}

// The six flags as "1" and "0": member, make team, notices, feed groups, phones, document store.
QString Flags(const user_extra& extra)
{
    QString flags;
    // The order is fixed, so "000010" means only the phones flag is set and "000001" means only
    // the document store is set.
    for (const bool flag : {extra.is_member, extra.can_make_team, extra.can_view_notice, extra.can_create_feedgroup,
                            extra.can_edit_phone, extra.can_use_vorn})
        flags += flag ? QLatin1Char('1') : QLatin1Char('0');
    return flags;
}

}  // namespace

class TestUserExtra : public QObject
{
    Q_OBJECT

private slots:
    void freshRecordGrantsEverything();
    void parse_data();
    void parse();
    void secondParseKeepsWhatItsBranchDoesNotWrite();
    void resetGivesBackTheFreshRecord();
};

// A record that has never been parsed allows every feature and has no upload limit. Type 3 also
// leaves -1 when upload_limit is missing.
void TestUserExtra::freshRecordGrantsEverything()
{
    const user_extra extra;
    QCOMPARE(Flags(extra), QStringLiteral("111111"));
    QCOMPARE(extra.upload_limit, qint64(-1));
    QVERIFY(extra.company_code.isEmpty() && extra.company_host.isEmpty() && extra.eng_name.isEmpty() &&
            extra.pell_talk.isEmpty());
}

// Each row gives the edition type, the input and the phones flag set beforehand. It then gives the
// expected flags, the limit in bytes, the company code and the English name after one Parse.
void TestUserExtra::parse_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("phonesBefore");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<qint64>("uploadLimit");
    QTest::addColumn<QString>("companyCode");
    QTest::addColumn<QString>("engName");

    // Type 4 clears every flag except phones, even when there is no vrel. These two rows differ
    // only in phonesBefore, which shows that phones keeps whatever it held.
    QTest::newRow("4, no vrel: phones stay editable") << 4 << QByteArray("{}") << true << "000010" << qint64(-1) << "" << "";
    QTest::newRow("4, no vrel: phones stay locked") << 4 << QByteArray("{}") << false << "000000" << qint64(-1) << "" << "";
    QTest::newRow("4, empty vrel") << 4 << QByteArray(R"({"vrel":{}})") << true << "000010" << qint64(-1) << "" << "";
    // A missing user_type or auth_type counts as 1. user_type 0 turns member on, and auth_type 0
    // also turns make team on. In all three non-empty vrel rows, feed groups come out on.
    QTest::newRow("4, member without team rights")
        << 4 << QByteArray(R"({"vrel":{"user_type":0,"auth_type":1}})") << true << "100110" << qint64(-1) << "" << "";
    QTest::newRow("4, member with team rights")
        << 4 << QByteArray(R"({"vrel":{"user_type":0,"auth_type":0}})") << false << "110100" << qint64(-1) << "" << "";
    QTest::newRow("4, defaults are 1") << 4 << QByteArray(R"({"vrel":{"x":1}})") << true << "000110" << qint64(-1) << "" << "";
    QTest::newRow("4, other sub-objects unread")
        << 4 << QByteArray(R"({"sorba":{"user_type":0,"upload_limit":10}})") << true << "000010" << qint64(-1) << "" << "";

    // Type 3 writes phones and the document store itself. Without sorba, phones ends up on and the
    // store off, whatever phones held before.
    QTest::newRow("3, no sorba") << 3 << QByteArray("{}") << false << "000010" << qint64(-1) << "" << "";
    // The limit is given in megabytes: 10 × 1048576 = 10485760 bytes.
    QTest::newRow("3, 10 MB") << 3 << QByteArray(R"({"sorba":{"upload_limit":10}})") << true << "000001"
                              << qint64(10485760) << "" << "";
    // The product 4096 × 1048576 = 4294967296 needs more than 32 bits.
    QTest::newRow("3, 4096 MB fits") << 3 << QByteArray(R"({"sorba":{"upload_limit":4096}})") << true << "000001"
                                     << qint64(4294967296LL) << "" << "";
    QTest::newRow("3, no limit") << 3 << QByteArray(R"({"sorba":{"company_cd":"C1","eng_name":"Mina"}})") << true
                                 << "000001" << qint64(-1) << "C1" << "Mina";
    QTest::newRow("3, limit -1") << 3 << QByteArray(R"({"sorba":{"upload_limit":-1}})") << true << "000001" << qint64(-1)
                                 << "" << "";
    // bot_type settles the last two flags. A value of 1 gives phones without the store, 0 or
    // absent gives the store without phones, and 2 (in the reset test) gives neither.
    QTest::newRow("3, regular, authorised, bot 1")
        << 3 << QByteArray(R"({"sorba":{"user_type":0,"auth_type":0,"bot_type":1}})") << false << "111110" << qint64(-1)
        << "" << "";
    QTest::newRow("3, bot 0 only") << 3 << QByteArray(R"({"sorba":{"bot_type":0}})") << true << "000001" << qint64(-1)
                                   << "" << "";
    // With auth_type 1, a regular user keeps member and notices but loses make team and feed
    // groups.
    QTest::newRow("3, regular, not authorised")
        << 3 << QByteArray(R"({"sorba":{"user_type":0,"auth_type":1}})") << true << "101001" << qint64(-1) << "" << "";

    // Type 1 leaves every flag as it was, including the locked phones. Here company_id, not
    // company_cd, fills company_code.
    QTest::newRow("1, qorv texts only") << 1 << QByteArray(R"({"qorv":{"company_id":"Q7","company_host":"gw.example"}})")
                                        << false << "111101" << qint64(-1) << "Q7" << "";
    QTest::newRow("1, no qorv") << 1 << QByteArray("{}") << true << "111111" << qint64(-1) << "" << "";
    // Type 2 ignores all three sub-objects and changes nothing.
    QTest::newRow("2 reads nothing") << 2 << QByteArray(R"({"vrel":{},"sorba":{},"qorv":{"company_id":"x"}})") << true
                                     << "111111" << qint64(-1) << "" << "";
}

void TestUserExtra::parse()
{
    QFETCH(int, type);
    QFETCH(QByteArray, json);
    QFETCH(bool, phonesBefore);
    QFETCH(QString, flags);
    QFETCH(qint64, uploadLimit);
    QFETCH(QString, companyCode);
    QFETCH(QString, engName);
    UseEditionType(type);
    user_extra extra;
    // Setting phones before the parse shows whether the branch writes that flag.
    extra.can_edit_phone = phonesBefore;
    extra.Parse(Json(json));
    QCOMPARE(Flags(extra), flags);
    QCOMPARE(extra.upload_limit, uploadLimit);
    QCOMPARE(extra.company_code, companyCode);
    QCOMPARE(extra.eng_name, engName);
}

void TestUserExtra::secondParseKeepsWhatItsBranchDoesNotWrite()
{
    UseEditionType(3);
    user_extra extra;
    extra.Parse(Json(R"({"sorba":{"company_cd":"C1","eng_name":"Mina","upload_limit":10,"bot_type":1}})"));
    QCOMPARE(Flags(extra), QStringLiteral("000010"));
    // The type-4 branch writes five flags, never the texts, the limit or the phones.
    UseEditionType(4);
    extra.Parse(Json(R"({"vrel":{"user_type":0,"auth_type":0}})"));
    QCOMPARE(Flags(extra), QStringLiteral("110110"));
    QCOMPARE(extra.company_code, QStringLiteral("C1"));
    QCOMPARE(extra.eng_name, QStringLiteral("Mina"));
    QCOMPARE(extra.upload_limit, qint64(10485760));
    // The type-1 branch writes the texts only.
    UseEditionType(1);
    // eng_name is still "Mina" afterwards, so the type-1 branch does not touch it.
    extra.Parse(Json(R"({"qorv":{"company_id":"Q7","pell_talk":"https://talk.example"}})"));
    QCOMPARE(Flags(extra), QStringLiteral("110110"));
    QCOMPARE(extra.company_code, QStringLiteral("Q7"));
    QCOMPARE(extra.company_host, QString());
    QCOMPARE(extra.pell_talk, QStringLiteral("https://talk.example"));
    QCOMPARE(extra.eng_name, QStringLiteral("Mina"));
}

void TestUserExtra::resetGivesBackTheFreshRecord()
{
    UseEditionType(3);
    user_extra extra;
    extra.Parse(Json(R"({"sorba":{"company_cd":"C1","eng_name":"E","upload_limit":3,"bot_type":2}})"));
    // The checks after Reset show that the copy keeps its own parsed values.
    const user_extra copy = extra;
    QCOMPARE(copy.company_code, QStringLiteral("C1"));
    QCOMPARE(Flags(copy), QStringLiteral("000000"));
    extra.Reset();
    QCOMPARE(Flags(extra), QStringLiteral("111111"));
    QCOMPARE(extra.upload_limit, qint64(-1));
    QVERIFY(extra.company_code.isEmpty() && extra.eng_name.isEmpty());
    // Three megabytes is 3 × 1048576 = 3145728 bytes, still held by the copy after the original
    // was reset.
    QCOMPARE(copy.upload_limit, qint64(3145728));
}

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication with no GUI. Each slot installs its
// own edition type first.
QTEST_GUILESS_MAIN(TestUserExtra)
#include "tst_userextra.moc"
