// The signature check of a downloaded setup: a throwaway CA and its leaves made at test time,
// setups signed with tools/sign-setup.sh, and the rogue cases.
#include "app/EditionConfig.h"
#include "login/CertificateVerifier.h"
#include "login/SignVerifier.h"
#include "login/VerifyThread.h"
#include "support/TestCodeSigning.h"

#include <QtCore/QFile>
#include <QtCore/QThread>
#include <QtTest/QtTest>

#include <stdexcept>

using CertificateTool::CertInfo;
using CertificateTool::CertOptions;
using CertificateTool::Verifier;

namespace {
// The one signer name most checks accept. The rows test it against leaves whose name differs only
// in case, lacks its final period, or is another name.
const QString kMaker = QStringLiteral("Marbeck Co., Ltd.");

// Sets each listed bit in a fresh CertOptions; an empty list leaves all bits clear.
// optionBitsAreBounded shows that bit 6 is out of range.
CertOptions Options(std::initializer_list<int> bits)
{
    CertOptions options;
    for (const int bit : bits)
        options.set(size_t(bit));
    return options;
}
}  // namespace

// initTestCase makes three CAs, one leaf in the maker's name and an unsigned fake setup. Signed
// turns that setup into signed copies. The data rows build their files while the data is being
// gathered, and signing_'s validity is checked after each batch.
class TestSetupSignature : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void verifyFile_data();
    void verifyFile();
    void hashOnlyIgnoresTheChain();
    void certificatesOfTheFile();
    void signerDetails();
    void optionBitsAreBounded();
    void fileNames_data();
    void fileNames();
    void threadReportsOnTheCallersThread();
    void scriptRefusesSignedInput();

private:
    // Signs setup_ with signer and chain into a file called name under signing_. On failure it
    // returns an empty path, which verifyFile then rejects at its QFileInfo::exists check.
    QString Signed(const QString& name, const TestCodeSigning::Identity& signer,
                   const QStringList& chain);

    TestCodeSigning signing_;
    TestCodeSigning::Identity makerCa_;
    // Has the same name as makerCa_, so a chain from it can only be told apart by something other
    // than its name.
    TestCodeSigning::Identity rogueCa_;
    TestCodeSigning::Identity namedCa_;  // a trusted CA whose own name is the maker's
    // Issued by makerCa_ in the maker's name. certificatesOfTheFile reads its serial back.
    TestCodeSigning::Identity maker_;
    // The unsigned fake installer from which every signed file here is made.
    QString setup_;
    QString marker_;
};

QString TestSetupSignature::Signed(const QString& name, const TestCodeSigning::Identity& signer,
                                   const QStringList& chain)
{
    const QString path = signing_.Path(name);
    if (!signing_.Sign(setup_, signer, chain, path))
        return QString();
    return path;
}

void TestSetupSignature::initTestCase()
{
    QVERIFY(signing_.IsValid());
    makerCa_ = signing_.MakeCa(QStringLiteral("maker-ca"), QStringLiteral("Marbeck Test CA"));
    rogueCa_ = signing_.MakeCa(QStringLiteral("rogue-ca"), QStringLiteral("Marbeck Test CA"));
    namedCa_ = signing_.MakeCa(QStringLiteral("named-ca"), kMaker);
    maker_ = signing_.MakeLeaf(QStringLiteral("maker"), makerCa_, kMaker, QStringLiteral("0x03A201"));
    setup_ = signing_.Path(QStringLiteral("setup.run"));
    marker_ = signing_.Path(QStringLiteral("marker"));
    QVERIFY(TestCodeSigning::WriteFakeSetup(setup_, marker_, 100 * 1024));
    // Checked again after everything was made, with the last error printed if something failed.
    QVERIFY2(signing_.IsValid(), qPrintable(signing_.LastError()));
}

void TestSetupSignature::verifyFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("caFile");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("trustChecked");
    // accepted is what VerifyFile returns. trustChecked says whether VerifyFile ran the trust
    // check, once or not at all. reason is CheckTrust's answer with kAcceptedSigner.
    QTest::addColumn<int>("reason");  // what the trust check says

    const QString ca = makerCa_.certificate;
    const QString good = Signed(QStringLiteral("good.run"), maker_, {makerCa_.certificate});
    QTest::newRow("signed by the maker") << good << ca << true << true << int(Verifier::kTrusted);
    QTest::newRow("unsigned") << setup_ << ca << false << true << int(Verifier::kNoSignature);
    // Without a CA file, VerifyFile refuses without any trust check, while CheckTrust reports
    // kNoTrustedCa.
    QTest::newRow("no CA configured") << good << QString() << false << false << int(Verifier::kNoTrustedCa);

    // Leaves issued by makerCa_ with serial 0x2002 and the given common name. These rows sign with
    // an empty chain.
    const auto leaf = [&](const char* name, const QString& commonName) {
        return signing_.MakeLeaf(QLatin1String(name), makerCa_, commonName, QStringLiteral("0x2002"));
    };
    // The name must match exactly: other letter case and a missing final period are both refused.
    QTest::newRow("subject in other letter case")
        << Signed(QStringLiteral("case.run"), leaf("case", QStringLiteral("marbeck Co., Ltd.")), {})
        << ca << false << true << int(Verifier::kSignerNotAccepted);
    QTest::newRow("subject lacks its last character")
        << Signed(QStringLiteral("short.run"), leaf("short", QStringLiteral("Marbeck Co., Ltd")), {})
        << ca << false << true << int(Verifier::kSignerNotAccepted);
    // The maker's certificate in the chain does not help; only the signer's own certificate is
    // judged.
    QTest::newRow("other signer, maker's certificate beside it")
        << Signed(QStringLiteral("beside.run"), leaf("other", QStringLiteral("Other Corp")),
                  {maker_.certificate, makerCa_.certificate})
        << ca << false << true << int(Verifier::kSignerNotAccepted);
    QTest::newRow("maker's name from a rogue CA")
        << Signed(QStringLiteral("rogue.run"),
                  signing_.MakeLeaf(QStringLiteral("rogue"), rogueCa_, kMaker), {rogueCa_.certificate})
        << ca << false << true << int(Verifier::kUntrustedChain);
    // A trusted CA that carries the maker's name does not make its leaf acceptable: the issuer's
    // name never counts as the signer.
    QTest::newRow("issuer named after the maker")
        << Signed(QStringLiteral("issuer.run"),
                  signing_.MakeLeaf(QStringLiteral("issued"), namedCa_, QStringLiteral("Other Corp")),
                  {namedCa_.certificate})
        << namedCa_.certificate << false << true << int(Verifier::kSignerNotAccepted);
    // The false argument gives a leaf that CheckTrust refuses as kNotCodeSigning.
    QTest::newRow("maker's certificate not for code signing")
        << Signed(QStringLiteral("mail.run"),
                  signing_.MakeLeaf(QStringLiteral("mail"), makerCa_, kMaker, QStringLiteral("0x3003"),
                                    false),
                  {})
        << ca << false << true << int(Verifier::kNotCodeSigning);
    // A leaf with no common name is accepted when its O equals the maker's name.
    QTest::newRow("organisation only: O is the simple name")
        << Signed(QStringLiteral("org.run"),
                  signing_.MakeLeaf(QStringLiteral("org"), makerCa_, QString(), QStringLiteral("0x4004"),
                                    true, QStringLiteral("/O=Marbeck Co., Ltd.")),
                  {})
        << ca << true << true << int(Verifier::kTrusted);

    // One byte of the installer changed after signing.
    const QString changed = signing_.Path(QStringLiteral("changed.run"));
    // The copy has one byte at offset 20 overwritten with "X".
    QFile::copy(good, changed);
    QFile file(changed);
    if (file.open(QIODevice::ReadWrite)) {
        file.seek(20);
        file.write("X");
        file.close();
    }
    QTest::newRow("installer changed after signing") << changed << ca << false << true << int(Verifier::kBadSignature);

    // A genuine signature of another installer moved onto this one.
    const QString other = signing_.Path(QStringLiteral("other-setup.run"));
    TestCodeSigning::WriteFakeSetup(other, marker_, 1000);
    QFile source(good);
    QFile target(signing_.Path(QStringLiteral("moved.run")));
    // The target is the other installer followed by every byte of good past setup_'s size, which
    // is the part that signing added. The signature therefore covers different content.
    if (source.open(QIODevice::ReadOnly) && target.open(QIODevice::WriteOnly)) {
        QFile installer(other);
        installer.open(QIODevice::ReadOnly);
        const QByteArray all = source.readAll();
        target.write(installer.readAll());
        target.write(all.mid(int(QFileInfo(setup_).size())));
        target.close();
    }
    QTest::newRow("signature of another installer") << target.fileName() << ca << false << true << int(Verifier::kBadSignature);

    // The extension is compared without regard to case: EXE, msi, dll and Run all pass.
    for (const char* extension : {"EXE", "msi", "dll", "Run"}) {
        const QString path = signing_.Path(QStringLiteral("setup.") + QLatin1String(extension));
        QFile::copy(good, path);
        QTest::newRow(extension) << path << ca << true << true << int(Verifier::kTrusted);
    }
    // "setup-.txt" and "setup-" hold the same signed bytes but are refused before any trust check.
    // CheckTrust itself ignores the name, so reason stays kTrusted.
    for (const char* extension : {"txt", ""}) {
        const QString path = signing_.Path(QStringLiteral("setup-") + QLatin1String(extension)
                                           + (*extension ? QStringLiteral(".") : QString())
                                           + QLatin1String(extension));
        QFile::copy(good, path);
        QTest::newRow(*extension ? extension : "no extension") << path << ca << false << false
                                                          << int(Verifier::kTrusted);
    }
    QVERIFY2(signing_.IsValid(), qPrintable(signing_.LastError()));
}

void TestSetupSignature::verifyFile()
{
    QFETCH(QString, path);
    QFETCH(QString, caFile);
    QFETCH(bool, accepted);
    QFETCH(bool, trustChecked);
    QFETCH(int, reason);
    QVERIFY(QFileInfo::exists(path));
    // The change in the counter shows how many trust checks this one VerifyFile call ran.
    const int checksBefore = Verifier::TrustCheckCount();
    QCOMPARE(SignVerifier::VerifyFile(path, caFile, kMaker), accepted);
    QCOMPARE(Verifier::TrustCheckCount() - checksBefore, trustChecked ? 1 : 0);
    // No accepted name: nothing passes.
    QVERIFY(!SignVerifier::VerifyFile(path, caFile, QString()));

    // The reason column is checked on a Verifier set up with the same CA file and the same single
    // name.
    Verifier verifier;
    verifier.SetTrustedCaFile(caFile);
    verifier.SetSignerNames({kMaker});
    QCOMPARE(verifier.CheckTrust(path, Verifier::kAcceptedSigner), reason);
}

// kHashOnly skips the chain. The rogue leaf passes with it and fails with 0, an unsigned file
// still has no signature, and adding kAcceptedSigner still refuses the name "X".
void TestSetupSignature::hashOnlyIgnoresTheChain()
{
    const QString rogue = Signed(QStringLiteral("hash-rogue.run"),
                                 signing_.MakeLeaf(QStringLiteral("hash-rogue"), rogueCa_, QStringLiteral("X")),
                                 {});
    Verifier verifier;
    verifier.SetTrustedCaFile(makerCa_.certificate);
    QCOMPARE(verifier.CheckTrust(rogue, Verifier::kHashOnly), int(Verifier::kTrusted));
    QCOMPARE(verifier.CheckTrust(rogue, 0), int(Verifier::kUntrustedChain));
    QCOMPARE(verifier.CheckTrust(setup_, Verifier::kHashOnly), int(Verifier::kNoSignature));
    verifier.SetSignerNames({kMaker});
    QCOMPARE(verifier.CheckTrust(rogue, Verifier::kHashOnly | Verifier::kAcceptedSigner),
             int(Verifier::kSignerNotAccepted));
}

void TestSetupSignature::certificatesOfTheFile()
{
    const QString good = Signed(QStringLiteral("certs.run"), maker_, {makerCa_.certificate});
    Verifier verifier;
    QVector<CertInfo> list;
    QCOMPARE(verifier.ReadFileCertificates(
                 good, Options({CertificateTool::kReadSubject, CertificateTool::kReadIssuer,
                                CertificateTool::kReadSerialNumber}),
                 list),
             0);
    QCOMPARE(list.size(), 2);
    // The order of the two certificates is not assumed, so the leaf is picked by its subject.
    const CertInfo& leaf = list.at(0).subject == kMaker ? list.at(0) : list.at(1);
    const CertInfo& root = list.at(0).subject == kMaker ? list.at(1) : list.at(0);
    QCOMPARE(leaf.subject, kMaker);
    QCOMPARE(leaf.issuer, QStringLiteral("Marbeck Test CA"));
    // The serial 0x03A201 given in initTestCase reads back as lowercase hex bytes separated by
    // spaces.
    QCOMPARE(leaf.serialNumber, QStringLiteral("03 a2 01"));
    QCOMPARE(root.subject, QStringLiteral("Marbeck Test CA"));

    // Only what was asked is read.
    list.clear();
    // Only the serial was asked for, so the subject stays empty.
    QCOMPARE(verifier.ReadFileCertificates(good, Options({CertificateTool::kReadSerialNumber}), list), 0);
    QVERIFY(list.at(0).subject.isEmpty());
    QVERIFY(!list.at(0).serialNumber.isEmpty());

    list.clear();
    // Pins -3 for an unsigned file and -1 for a missing one. Both leave the list empty.
    QCOMPARE(verifier.ReadFileCertificates(setup_, Options({0}), list), -3);
    QCOMPARE(verifier.ReadFileCertificates(signing_.Path(QStringLiteral("missing.run")), Options({0}), list), -1);
    QVERIFY(list.isEmpty());
}

void TestSetupSignature::signerDetails()
{
    const QString beside =
        Signed(QStringLiteral("details.run"),
               signing_.MakeLeaf(QStringLiteral("details"), makerCa_, QStringLiteral("Other Corp")),
               {maker_.certificate});
    Verifier verifier;
    verifier.SetSignerNames({kMaker});
    // HasAcceptedSigner judges the signer alone, not the maker's certificate placed beside it.
    QVERIFY(!verifier.HasAcceptedSigner(beside));
    verifier.SetSignerNames({QStringLiteral("Other Corp")});
    QVERIFY(verifier.HasAcceptedSigner(beside));

    CertificateTool::FileObejct object(beside);
    CertInfo info;
    QCOMPARE(verifier.ReadSignerInfo(&object, CertOptions(), info), 0);
    QCOMPARE(verifier.ReadSignerInfo(nullptr, Options({0}), info), 87);
    // After the call with bits 0 and 2, info holds the signer's subject and issuer.
    QCOMPARE(verifier.ReadSignerInfo(&object, Options({0, 2}), info), 0);
    QCOMPARE(info.subject, QStringLiteral("Other Corp"));
    QCOMPARE(info.issuer, QStringLiteral("Marbeck Test CA"));
    QCOMPARE(verifier.ReadSignerInfo(&object, Options({1}), info), 0);
    QVERIFY(info.timeStampSubject.isEmpty());
    QCOMPARE(verifier.ReadSignerInfo(&object, Options({4}), info), -9);
    QCOMPARE(verifier.ReadSignerInfo(&object, Options({3}), info), -5);
    CertificateTool::FileObejct unsigned_(setup_);
    QCOMPARE(verifier.ReadSignerInfo(&unsigned_, Options({0}), info), -1);

    // A true third argument compares without regard to case. A match gives 0, and an unsigned file
    // gives -2.
    QCOMPARE(verifier.CompareSignerSubject(beside, QStringLiteral("Other Corp"), false), 0);
    QVERIFY(verifier.CompareSignerSubject(beside, QStringLiteral("other corp"), false) != 0);
    QCOMPARE(verifier.CompareSignerSubject(beside, QStringLiteral("other corp"), true), 0);
    QCOMPARE(verifier.CompareSignerSubject(setup_, QStringLiteral("Other Corp"), false), -2);

    QString name;
    // Gives the signer's subject and returns false for an unsigned or missing file.
    QVERIFY(SignVerifier::GetSignerName(beside, name));
    QCOMPARE(name, QStringLiteral("Other Corp"));
    QVERIFY(!SignVerifier::GetSignerName(setup_, name));
    QVERIFY(!SignVerifier::GetSignerName(signing_.Path(QStringLiteral("none.exe")), name));
}

void TestSetupSignature::optionBitsAreBounded()
{
    CertOptions options;
    options.set(5);
    QVERIFY(options.test(5));
    // Bit 5 is the last valid bit; testing bit 6 throws.
    QVERIFY_EXCEPTION_THROWN(options.test(6), std::out_of_range);
}

void TestSetupSignature::fileNames_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("extension");
    QTest::newRow("windows path") << "C:\\a\\setup.EXE" << "setup.EXE" << "EXE";
    QTest::newRow("posix path") << "/tmp/x/setup.run" << "setup.run" << "run";
    // The last backslash is taken as the separator even when a slash follows it. The extension is
    // everything after the last dot: "d/e".
    QTest::newRow("backslash wins") << "a/b\\c.d/e" << "c.d/e" << "d/e";
    // With a separator at the end, the name is the whole path and there is no extension.
    QTest::newRow("separator at the end") << "/tmp/x/" << "/tmp/x/" << "";
    // Only the part after the last dot is the extension: "gz".
    QTest::newRow("no separator") << "setup.tar.gz" << "setup.tar.gz" << "gz";
    QTest::newRow("no extension") << "/tmp/setup" << "setup" << "";
    QTest::newRow("ends with a dot") << "/tmp/setup." << "setup." << "";
}

void TestSetupSignature::fileNames()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QFETCH(QString, extension);
    QCOMPARE(SignVerifier::GetFileName(path), name);
    QCOMPARE(SignVerifier::GetFileExtension(path), extension);
    // A path wrapped in double quotes is still found.
    QVERIFY(SignVerifier::FileExists(QLatin1Char('"') + setup_ + QLatin1Char('"')));
}

void TestSetupSignature::threadReportsOnTheCallersThread()
{
    auto* edition = new EditionConfig;
    // VerifyThread checks against the CA file and signer name set in this installed config.
    edition->updateCaFile_ = makerCa_.certificate;
    edition->setupSignerName_ = kMaker;
    EditionConfig::InstallForTest(edition);
    const QString good = Signed(QStringLiteral("thread.run"), maker_, {});

    for (const QString& path : {good, setup_}) {
        VerifyThread thread;
        thread.SetFilePath(path);
        QList<int> values;
        QList<QThread*> threads;
        QObject receiver;
        // The receiver lives on the test's thread, so the signal is delivered through its event
        // loop. QTRY_COMPARE spins that loop until the call has run.
        connect(&thread, &VerifyThread::sig_VerifyThreadFinish, &receiver, [&](int value) {
            values.append(value);
            threads.append(QThread::currentThread());
        });
        thread.start();
        QTRY_COMPARE(values.size(), 1);
        QVERIFY(thread.wait(5000));
        // The signed file reports 0 and the unsigned setup reports -1.
        QCOMPARE(values.first(), path == good ? 0 : -1);
        QCOMPARE(threads.first(), QThread::currentThread());
        QCOMPARE(thread.GetFilePath(), path);
    }
    // A blank config replaces this one, so the CA and name do not carry over to later tests.
    EditionConfig::InstallForTest(new EditionConfig);
}

void TestSetupSignature::scriptRefusesSignedInput()
{
    const QString good = Signed(QStringLiteral("twice.run"), maker_, {});
    QVERIFY(!good.isEmpty());
    // A separate signing setup with its own CA. Signing an already signed file fails whatever the
    // key, and the reason is given in LastError.
    TestCodeSigning other;
    const TestCodeSigning::Identity ca = other.MakeCa(QStringLiteral("ca"), QStringLiteral("CA"));
    const TestCodeSigning::Identity leaf = other.MakeLeaf(QStringLiteral("leaf"), ca, kMaker);
    QVERIFY(other.IsValid());
    QVERIFY(!other.Sign(good, leaf, {}, other.Path(QStringLiteral("again.run"))));
    QVERIFY(other.LastError().contains(QStringLiteral("signed already")));
}

QTEST_GUILESS_MAIN(TestSetupSignature)
#include "tst_setupsignature.moc"
