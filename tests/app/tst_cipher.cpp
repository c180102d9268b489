/*
 * Qt Test cases for CipherUtil's key preparation, its AES-128 and AES-256 ECB encryption, its
 * built-in keys and its seeded byte scrambler. Encryption is checked against output sizes, against
 * the openssl command-line tool, and against wrong keys or damaged data. The scrambler is checked
 * for round trips, for recorded outputs and for how far one damaged byte spreads. Each X_data
 * table feeds the X function through named QFETCH columns. Some tests install their own
 * EditionConfig, and init starts every test function from a freshly constructed one.
 */
#include "app/CipherUtil.h"
#include "app/EditionConfig.h"

#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

class TestCipher : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void prepareKey_data();
    void prepareKey();
    void encryptSizes_data();
    void encryptSizes();
    void agreesWithOpenSslTool_data();
    void agreesWithOpenSslTool();
    void wrongKeyGivesNothing_data();
    void wrongKeyGivesNothing();
    void builtInKeys();
    void builtInKeysComeFromEdition();
    void scrambleRoundTrip_data();
    void scrambleRoundTrip();
    void scrambleDamageStaysLocalToTail();
    void scrambledBytesStayAsStored_data();
    void scrambledBytesStayAsStored();
};

void TestCipher::init()
{
    // QtTest calls init before every test function, so a config that one test loads from a
    // settings file does not carry over into the next test.
    EditionConfig::InstallForTest(new EditionConfig);
}

void TestCipher::prepareKey_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("expected");
    // Mode 0 pads to the next multiple of 16 with bytes equal to the pad length: 16 bytes gain a
    // full block of sixteen 0x10, 5 bytes gain eleven 0x0B, and an empty key becomes sixteen 0x10.
    QTest::newRow("pad 16-byte key with a whole block")
        << QByteArray("0123456789abcdef") << 0
        << QByteArray("0123456789abcdef") + QByteArray(16, char(16));
    QTest::newRow("pad 5-byte key") << QByteArray("abcde") << 0
                                    << QByteArray("abcde") + QByteArray(11, char(11));
    QTest::newRow("pad empty key") << QByteArray() << 0 << QByteArray(16, char(16));
    // Mode 1 repeats the key: five bytes come back as eight copies (40 bytes), while 32 bytes come
    // back unchanged. Any other mode, such as 7, returns the key as given.
    QTest::newRow("repeat 5 -> 40") << QByteArray("abcde") << 1 << QByteArray("abcde").repeated(8);
    QTest::newRow("repeat 32 stays") << QByteArray(32, 'k') << 1 << QByteArray(32, 'k');
    QTest::newRow("other mode unchanged") << QByteArray("abc") << 7 << QByteArray("abc");
}

void TestCipher::prepareKey()
{
    QFETCH(QByteArray, key);
    QFETCH(int, mode);
    QFETCH(QByteArray, expected);
    QCOMPARE(CipherUtil::PrepareKey(key, mode), expected);
}

void TestCipher::encryptSizes_data()
{
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<int>("cipher");
    QTest::addColumn<int>("size");
    // Cipher 0 is AES-128 and 1 is AES-256. Output rounds up to whole 16-byte blocks, and 16 bytes
    // give 32 because a full padding block is added. Empty input gives empty output rather than a
    // padding block, and an unknown cipher such as 2 gives nothing.
    QTest::newRow("empty gives empty, 128") << QByteArray() << 0 << 0;
    QTest::newRow("empty gives empty, 256") << QByteArray() << 1 << 0;
    QTest::newRow("1 byte") << QByteArray("x") << 1 << 16;
    QTest::newRow("15 bytes") << QByteArray(15, 'a') << 0 << 16;
    QTest::newRow("16 bytes gives 32") << QByteArray(16, 'a') << 1 << 32;
    QTest::newRow("16 bytes gives 32, 128") << QByteArray(16, 'a') << 0 << 32;
    QTest::newRow("unknown cipher") << QByteArray("data") << 2 << 0;
}

void TestCipher::encryptSizes()
{
    QFETCH(QByteArray, plain);
    QFETCH(int, cipher);
    QFETCH(int, size);
    // The 20-byte key pads to 32 bytes in mode 0 (twelve 0x0C bytes), so it is long enough for
    // both ciphers.
    const QByteArray key("a key of some length");
    const QByteArray enc = CipherUtil::Encrypt(plain, key, 0, cipher);
    QCOMPARE(enc.size(), size);
    // Only non-empty ciphertext is decrypted back, since empty plaintext and an unknown cipher
    // leave nothing to round-trip.
    if (size > 0)
        QCOMPARE(CipherUtil::Decrypt(enc, key, 0, cipher), plain);
}

void TestCipher::agreesWithOpenSslTool_data()
{
    QTest::addColumn<int>("cipher");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<int>("keyMode");
    QTest::addColumn<QByteArray>("plain");
    // The rows cover both ciphers, both key modes, a key shorter than one block, and plaintexts of
    // one and several blocks.
    QTest::newRow("aes-128-ecb") << 0 << QByteArray("sixteen byte key") << 0
                                 << QByteArray("hello, holvik");
    QTest::newRow("aes-256-ecb built-in style") << 1 << CipherUtil::DefaultBuiltInKey(3) << 0
                                                << QByteArray("user@example.com");
    QTest::newRow("aes-256-ecb repeated key") << 1 << QByteArray("short") << 1
                                              << QByteArray("a longer text spanning blocks...");
    QTest::newRow("aes-128-ecb short key padded") << 0 << QByteArray("abc") << 0
                                                  << QByteArray(40, 'z');
}

void TestCipher::agreesWithOpenSslTool()
{
    QFETCH(int, cipher);
    QFETCH(QByteArray, key);
    QFETCH(int, keyMode);
    QFETCH(QByteArray, plain);
    // The -K option of openssl takes the raw key in hex, so the prepared key is cut to 16 or 32
    // bytes. This expects CipherUtil to use the same leading bytes. For example, "sixteen byte
    // key" pads to 32 bytes and is cut back to its own 16.
    const QByteArray prepared = CipherUtil::PrepareKey(key, keyMode).left(cipher == 0 ? 16 : 32);

    QProcess tool;
    // ECB needs no IV. Without -a or -base64, openssl writes raw binary ciphertext with its
    // default block padding. The tool must be on PATH, or waitForStarted fails.
    tool.start(QStringLiteral("openssl"),
               {QStringLiteral("enc"),
                cipher == 0 ? QStringLiteral("-aes-128-ecb") : QStringLiteral("-aes-256-ecb"),
                QStringLiteral("-K"), QString::fromLatin1(prepared.toHex()), QStringLiteral("-nosalt")});
    QVERIFY(tool.waitForStarted());
    tool.write(plain);
    // Closing stdin gives openssl end-of-file, so it can pad the last block and exit. Without it,
    // waitForFinished would time out.
    tool.closeWriteChannel();
    QVERIFY(tool.waitForFinished());
    QCOMPARE(tool.exitCode(), 0);
    const QByteArray expected = tool.readAllStandardOutput();
    QVERIFY(!expected.isEmpty());
    QCOMPARE(CipherUtil::Encrypt(plain, key, keyMode, cipher), expected);
    // The tool's ciphertext is decrypted by CipherUtil too, so both directions must agree with
    // openssl.
    QCOMPARE(CipherUtil::Decrypt(expected, key, keyMode, cipher), plain);
}

void TestCipher::wrongKeyGivesNothing_data()
{
    QTest::addColumn<int>("cipher");
    QTest::addColumn<QByteArray>("plain");
    QTest::newRow("128, short") << 0 << QByteArray("secret");
    QTest::newRow("256, short") << 1 << QByteArray("secret");
    // This plaintext is 25 bytes, which encrypts to two blocks (32 bytes).
    QTest::newRow("256, two blocks") << 1 << QByteArray("a token of twenty-five ch");
}

void TestCipher::wrongKeyGivesNothing()
{
    QFETCH(int, cipher);
    QFETCH(QByteArray, plain);
    const QByteArray right("the right key, 20");
    const QByteArray enc = CipherUtil::Encrypt(plain, right, 0, cipher);
    QVERIFY(!enc.isEmpty());
    // Both keys are 17 bytes and pad to the same length, so only their content differs. A wrong
    // key must yield an empty result, not garbage.
    QCOMPARE(CipherUtil::Decrypt(enc, QByteArray("the wrong key, 20"), 0, cipher), QByteArray());
    QCOMPARE(CipherUtil::Decrypt(enc, right, 0, cipher), plain);
    // Damaged data: not a whole number of blocks.
    QCOMPARE(CipherUtil::Decrypt(enc.left(enc.size() - 1), right, 0, cipher), QByteArray());
    // AES-256 with a prepared key under 32 bytes is refused instead of read past the key.
    QCOMPARE(CipherUtil::Encrypt(plain, QByteArray("short key"), 0, 1), QByteArray());
}

void TestCipher::builtInKeys()
{
    // Valid indices are 0 to 3. Each key must be 32 uppercase hex characters, and the inner loop
    // checks it against every earlier key, so all four must differ.
    for (int i = 0; i < 4; ++i) {
        const QByteArray key = CipherUtil::BuiltInKey(i);
        QCOMPARE(key.size(), 32);
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$"))
                    .match(QString::fromLatin1(key)).hasMatch());
        for (int j = 0; j < i; ++j)
            QVERIFY(CipherUtil::BuiltInKey(j) != key);
    }
    // Indices outside 0 to 3 give an empty key, and built-in encryption with such an index gives
    // empty output.
    QCOMPARE(CipherUtil::BuiltInKey(4), QByteArray());
    QCOMPARE(CipherUtil::BuiltInKey(-1), QByteArray());
    QCOMPARE(CipherUtil::EncryptWithBuiltInKey("data", 4), QByteArray());

    // Built-in encryption uses exactly the 32 characters as the AES-256 key.
    const QByteArray plain("login id");
    // The key is the 32 characters as text, not hex-decoded, and goes through key mode 0 with
    // AES-256.
    QCOMPARE(CipherUtil::EncryptWithBuiltInKey(plain, 2),
             CipherUtil::Encrypt(plain, CipherUtil::BuiltInKey(2), 0, 1));
    QCOMPARE(CipherUtil::DecryptWithBuiltInKey(CipherUtil::EncryptWithBuiltInKey(plain, 2), 2),
             plain);
}

void TestCipher::builtInKeysComeFromEdition()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("edition.ini"));
    {
        // QSettings writes to the file when it is destroyed at the end of this scope, so the file
        // is complete before LoadEditionSettings reads it.
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue(QStringLiteral("Edition/CipherKey1"),
                          QStringLiteral("00112233445566778899AABBCCDDEEFF"));
        settings.setValue(QStringLiteral("Edition/ScrambleOffset"), 7);
    }
    const QByteArray defaultKey1 = CipherUtil::BuiltInKey(1);
    // The input is 37 bytes, so the last 27 bytes stay zero in both buffers and any difference
    // comes from the scrambled part.
    QByteArray before(64, '\0');
    const QByteArray input("the same input for both constant sets");
    // This is scrambled under the config installed by init, before the edition file is loaded.
    CipherUtil::ScrambleBytes(before.data(), input.constData(), input.size(), 3);

    auto* edition = new EditionConfig;
    edition->LoadEditionSettings(path);
    EditionConfig::InstallForTest(edition);
    // Only CipherKey1 is overridden, so key 1 changes while key 0 stays at its default.
    QCOMPARE(CipherUtil::BuiltInKey(1), QByteArray("00112233445566778899AABBCCDDEEFF"));
    QCOMPARE(CipherUtil::BuiltInKey(0), CipherUtil::DefaultBuiltInKey(0));
    QVERIFY(defaultKey1 != CipherUtil::BuiltInKey(1));
    QByteArray after(64, '\0');
    CipherUtil::ScrambleBytes(after.data(), input.constData(), input.size(), 3);
    // The same input and seed now scramble differently, so the ScrambleOffset setting affects
    // ScrambleBytes.
    QVERIFY(before != after);
}

void TestCipher::scrambleRoundTrip_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("seed");
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    // The inputs cover every byte value, a long run of zeros and a single high-bit byte. The seeds
    // run up to 0xFFFF, the largest quint16.
    QTest::newRow("every byte value") << all << 0;
    QTest::newRow("text, seed 0xFFFF") << QByteArray("cache file contents") << 0xFFFF;
    QTest::newRow("zeros") << QByteArray(1000, '\0') << 1234;
    QTest::newRow("one byte") << QByteArray("\x80", 1) << 42;
}

void TestCipher::scrambleRoundTrip()
{
    QFETCH(QByteArray, input);
    QFETCH(int, seed);
    QByteArray scrambled(input.size(), '\0');
    CipherUtil::ScrambleBytes(scrambled.data(), input.constData(), input.size(), quint16(seed));
    // Scrambling must change the data, even when the input is all zeros.
    QVERIFY(scrambled != input);
    QByteArray restored(input.size(), '\0');
    CipherUtil::UnscrambleBytes(restored.data(), scrambled.constData(), scrambled.size(),
                                quint16(seed));
    QCOMPARE(restored, input);

    // Another seed does not restore it.
    QByteArray other(input.size(), '\0');
    // The seed is narrowed to quint16. For 0xFFFF, adding 0x100 gives 0x100FF, which narrows to
    // 0x00FF, so the seed still differs.
    CipherUtil::UnscrambleBytes(other.data(), scrambled.constData(), scrambled.size(),
                                quint16(seed + 0x100));
    QVERIFY(other != input);

    // Count 0 leaves the output alone.
    QByteArray untouched("keep");
    // With a count of 0, nothing is written to the destination.
    CipherUtil::ScrambleBytes(untouched.data(), input.constData(), 0, quint16(seed));
    QCOMPARE(untouched, QByteArray("keep"));
}

void TestCipher::scrambledBytesStayAsStored_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("seed");
    QTest::addColumn<QByteArray>("stored");
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    // Recorded from the build before the arithmetic moved to unsigned numbers: data scrambled by
    // earlier versions must read back.
    QTest::newRow("text") << QByteArray("cache file contents") << 0
                          << QByteArray::fromHex("39d8af5240ad333499f5ff6db96ea8f26da19b");
    QTest::newRow("text, seed 0xFFFF") << QByteArray("cache file contents") << 0xFFFF
                                       << QByteArray::fromHex("394c2305d08ade0a4ac10607d177f020f56daf");
    QTest::newRow("high bytes") << QByteArray("\x80\xff\xfe\x7f\x00\x01", 6) << 1234
                                << QByteArray::fromHex("df57a8167224");
    QTest::newRow("every byte value") << all << 63858
                                      << QByteArray::fromHex(
                                             "536418ee1b62ebe49f4783aa752831022a2c080a6c5926e16bcc4eee2ecd7bea"
                                             "5475583e52b547df5d450811047ca7e319c7171d119be66f625024f8365f0ae0"
                                             "206c9aef559a0f346f31758c8a412b8430056780efc0d757496cd4194ede4aea"
                                             "b78f4481f63dea96b064f95d1b80e63f1aab4417494ff10e4a567059e4404d13"
                                             "381427824dbb59dbfacc53e80aaf7a6583e4c58c43bbd8376d58906c12811c9d"
                                             "c8568c763265afcf3d22d668b5252c12f9d2e11519538e21cdc5d870a458c2ed"
                                             "ee091142b9f71b2326747afd352405d6b61822b8c9834c55ba697d791cfb1c9a"
                                             "e4a8bbb4549f54e10853460c857fffd2b56c5d8f3477542dc740e5a7795ef258");
}

void TestCipher::scrambledBytesStayAsStored()
{
    QFETCH(QByteArray, input);
    QFETCH(int, seed);
    QFETCH(QByteArray, stored);
    QByteArray scrambled(input.size(), '\0');
    CipherUtil::ScrambleBytes(scrambled.data(), input.constData(), input.size(), quint16(seed));
    // Hex strings are compared so that a failure prints readable values.
    QCOMPARE(scrambled.toHex(), stored.toHex());
    QByteArray restored(input.size(), '\0');
    // Unscrambling starts from the stored bytes, not from fresh output, so reading recorded data
    // is tested on its own.
    CipherUtil::UnscrambleBytes(restored.data(), stored.constData(), stored.size(), quint16(seed));
    QCOMPARE(restored, input);
}

void TestCipher::scrambleDamageStaysLocalToTail()
{
    const QByteArray input("0123456789abcdefghijklmnopqrstuvwxyz");
    QByteArray scrambled(input.size(), '\0');
    CipherUtil::ScrambleBytes(scrambled.data(), input.constData(), input.size(), 99);
    // XOR with 0x5A always changes byte 10. Unscrambling must still restore bytes 0 to 9, which
    // shows that damage does not reach earlier bytes.
    scrambled[10] = char(scrambled[10] ^ 0x5A);
    QByteArray restored(input.size(), '\0');
    CipherUtil::UnscrambleBytes(restored.data(), scrambled.constData(), scrambled.size(), 99);
    QCOMPARE(restored.left(10), input.left(10));
    QVERIFY(restored.at(10) != input.at(10));
}

// No widgets are used, so a GUI-less application object is enough.
QTEST_GUILESS_MAIN(TestCipher)
#include "tst_cipher.moc"
