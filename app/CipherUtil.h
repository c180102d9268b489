#pragma once

#include <QtCore/QByteArray>

// Small cryptographic helpers: AES in ECB mode through OpenSSL's EVP interface, the key
// preparation that stretches or pads a key, four built-in keys and a byte scrambler with a 16-bit
// running key for files that only need to be unreadable at a glance. Stateless; any thread.
// The built-in keys and the scrambler's constants are settings of the edition configuration.
class CipherUtil
{
public:
    // 0: pad with n bytes of value n (n = 16 - len % 16); 1: repeat the key until >= 32 bytes.
    static QByteArray PrepareKey(const QByteArray& key, int mode);

    // cipher 0: AES-128-ECB, 1: AES-256-ECB, PKCS#7 padding. Empty on any failure.
    static QByteArray Encrypt(const QByteArray& data, const QByteArray& key, int keyMode, int cipher);
    static QByteArray Decrypt(const QByteArray& data, const QByteArray& key, int keyMode, int cipher);

    // Key variant 0 to 3 (32 characters); empty for any other index.
    static QByteArray BuiltInKey(int index);
    static QByteArray EncryptWithBuiltInKey(const QByteArray& data, int index);
    static QByteArray DecryptWithBuiltInKey(const QByteArray& data, int index);

    static void ScrambleBytes(char* output, const char* input, int count, quint16 seed);
    static void UnscrambleBytes(char* output, const char* input, int count, quint16 seed);

    // The values the edition configuration starts from.
    static QByteArray DefaultBuiltInKey(int index);
    static const quint32 kDefaultScrambleOffset;
    static const quint32 kDefaultScrambleMultiplier;
    static const quint32 kDefaultScrambleAddend;
};
