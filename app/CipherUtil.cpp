/*
 * Wraps OpenSSL's EVP cipher calls for AES-128 and AES-256 in ECB mode and adds a byte scrambler
 * driven by a 16-bit running key. Encrypt and Decrypt both go through Run, which prepares the key
 * with PrepareKey, picks the algorithm and returns empty if any step fails. The built-in-key
 * variants read their keys from the edition configuration and always use key mode 0 with AES-256.
 * The scrambler reads its three constants from that configuration on every call, and nothing is
 * kept between calls.
 */
#include "app/CipherUtil.h"

#include "app/EditionConfig.h"

#include <openssl/evp.h>

#include <memory>

const quint32 CipherUtil::kDefaultScrambleOffset = 0x5A3C;
const quint32 CipherUtil::kDefaultScrambleMultiplier = 0x8C4B;
const quint32 CipherUtil::kDefaultScrambleAddend = 0x3D27;

namespace {

enum class Direction { Encrypt, Decrypt };

struct CtxFree
{
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

// Empty data or an empty key gives empty output at once. With mode 0 and cipher 1, a 5-byte key
// pads to 16 bytes and is refused. A 32-byte key pads to 48 bytes, of which the cipher reads only
// the first 32.
QByteArray Run(Direction direction, const QByteArray& data, const QByteArray& key, int keyMode,
               int cipher)
{
    if (data.isEmpty() || key.isEmpty())
        return QByteArray();
    const QByteArray prepared = CipherUtil::PrepareKey(key, keyMode);
    const EVP_CIPHER* algorithm = nullptr;
    int keyLength = 0;
    if (cipher == 0) {
        algorithm = EVP_aes_128_ecb();
        keyLength = 16;
    } else if (cipher == 1) {
        algorithm = EVP_aes_256_ecb();
        keyLength = 32;
    } else {
        return QByteArray();
    }
    // A prepared key shorter than the cipher needs is refused rather than read past its end.
    if (prepared.size() < keyLength)
        return QByteArray();

    try {
        // The deleter frees the context on every return path, the early ones included.
        std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
        if (!ctx)
            return QByteArray();
        const auto* keyBytes = reinterpret_cast<const unsigned char*>(prepared.constData());
        const int enc = direction == Direction::Encrypt ? 1 : 0;
        if (EVP_CipherInit_ex(ctx.get(), algorithm, nullptr, keyBytes, nullptr, enc) != 1)
            return QByteArray();
        // With padding on, a decryption whose last block has no valid padding, as with a wrong
        // key, fails in EVP_CipherFinal_ex and yields empty.
        EVP_CIPHER_CTX_set_padding(ctx.get(), 1);
        // Encryption adds at most one 16-byte block, so 17 spare bytes cover update and final
        // together; the buffer is cut to the real length below.
        QByteArray out(data.size() + 17, Qt::Uninitialized);
        auto* outBytes = reinterpret_cast<unsigned char*>(out.data());
        int updated = 0;
        if (EVP_CipherUpdate(ctx.get(), outBytes, &updated,
                             reinterpret_cast<const unsigned char*>(data.constData()),
                             data.size()) != 1)
            return QByteArray();
        int finished = 0;
        if (EVP_CipherFinal_ex(ctx.get(), outBytes + updated, &finished) != 1)
            return QByteArray();
        out.resize(updated + finished);
        return out;
    } catch (...) {
        return QByteArray();
    }
}

// Each configured 32-bit value is truncated to 16 bits, and the configuration instance is read on
// every call.
void ScrambleConstants(quint16* offset, quint16* multiplier, quint16* addend)
{
    const EditionConfig* edition = EditionConfig::GetInstance();
    *offset = quint16(edition->scrambleOffset_);
    *multiplier = quint16(edition->scrambleMultiplier_);
    *addend = quint16(edition->scrambleAddend_);
}

// The key's next value: (key + byte) * multiplier + addend in 16 bits. Computed in unsigned 32-bit
// arithmetic (two 16-bit numbers promoted to int may overflow it); the low 16 bits, and so the
// stored bytes, are the same.
quint16 NextScrambleKey(quint16 key, qint8 byte, quint16 multiplier, quint16 addend)
{
    // The byte is sign-extended: 0xFF as qint8 is -1, so key 0x0100 plus it gives 0x00FF. With
    // multiplier 3 and addend 5, the next key is 0x00FF * 3 + 5 = 0x0302.
    const quint32 sum = quint16(quint32(key) + quint32(quint16(byte)));
    return quint16((sum * quint32(multiplier) + quint32(addend)) & 0xFFFFu);
}

}  // namespace

QByteArray CipherUtil::PrepareKey(const QByteArray& key, int mode)
{
    QByteArray prepared = key;
    if (mode == 0) {
        // n runs from 1 to 16 and is never 0: a 16-byte key gets a whole block of sixteen 16s, and
        // a 5-byte key gets eleven 11s.
        const int n = 16 - (prepared.size() % 16);
        prepared.append(QByteArray(n, char(n)));
    } else if (mode == 1 && !prepared.isEmpty()) {
        // Each pass doubles the whole buffer, not the original key, so 5 bytes grow to 10, 20,
        // then 40. The empty check keeps this loop from running forever. Any other mode returns
        // the key unchanged.
        while (prepared.size() < 32)
            prepared.append(prepared);
    }
    return prepared;
}

QByteArray CipherUtil::Encrypt(const QByteArray& data, const QByteArray& key, int keyMode,
                               int cipher)
{
    return Run(Direction::Encrypt, data, key, keyMode, cipher);
}

QByteArray CipherUtil::Decrypt(const QByteArray& data, const QByteArray& key, int keyMode,
                               int cipher)
{
    return Run(Direction::Decrypt, data, key, keyMode, cipher);
}

QByteArray CipherUtil::DefaultBuiltInKey(int index)
{
    // Assembled at run time so that no key stands in the binary as one literal.
    static const char alphabet[] = "0123456789ABCDEF";
    // Each row picks 32 positions in the 16-character alphabet, so each key is 32 characters long.
    static const unsigned char picks[4][32] = {
        {7, 3, 12, 0, 9, 14, 2, 5, 11, 1, 6, 15, 8, 4, 13, 10,
         3, 9, 0, 12, 5, 7, 14, 2, 1, 11, 4, 8, 15, 6, 10, 13},
        {12, 5, 1, 8, 14, 3, 10, 6, 0, 9, 15, 2, 7, 13, 4, 11,
         6, 0, 13, 9, 2, 12, 8, 15, 5, 3, 11, 14, 1, 10, 7, 4},
        {2, 14, 9, 6, 4, 11, 0, 13, 7, 15, 3, 10, 12, 1, 8, 5,
         14, 8, 3, 1, 10, 6, 12, 4, 9, 0, 15, 7, 13, 2, 11, 5},
        {10, 1, 15, 4, 6, 8, 13, 3, 2, 12, 0, 7, 5, 14, 9, 11,
         8, 13, 6, 10, 0, 15, 3, 11, 4, 2, 7, 12, 14, 9, 1, 6},
    };
    if (index < 0 || index > 3)
        return QByteArray();
    QByteArray key;
    key.reserve(32);
    for (unsigned char pick : picks[index])
        key.append(alphabet[pick]);
    return key;
}

QByteArray CipherUtil::BuiltInKey(int index)
{
    if (index < 0 || index > 3)
        return QByteArray();
    const EditionConfig* edition = EditionConfig::GetInstance();
    // An index inside 0..3 but past the end of the configured list also gives empty, and the
    // built-in-key helpers then return empty.
    return index < edition->cipherKeys_.size() ? edition->cipherKeys_.at(index) : QByteArray();
}

QByteArray CipherUtil::EncryptWithBuiltInKey(const QByteArray& data, int index)
{
    return Encrypt(data, BuiltInKey(index), 0, 1);
}

QByteArray CipherUtil::DecryptWithBuiltInKey(const QByteArray& data, int index)
{
    return Decrypt(data, BuiltInKey(index), 0, 1);
}

void CipherUtil::ScrambleBytes(char* output, const char* input, int count, quint16 seed)
{
    quint16 offset, multiplier, addend;
    ScrambleConstants(&offset, &multiplier, &addend);
    quint16 key = quint16(seed + offset);
    for (int i = 0; i < count; ++i) {
        // Each byte is XORed with the key's high byte, and the key then advances on the scrambled
        // byte. UnscrambleBytes advances on that same scrambled byte, so for the same seed both
        // walk the same key sequence and undo each other.
        output[i] = char(quint8(input[i]) ^ quint8(key >> 8));
        key = NextScrambleKey(key, qint8(output[i]), multiplier, addend);
    }
}

void CipherUtil::UnscrambleBytes(char* output, const char* input, int count, quint16 seed)
{
    quint16 offset, multiplier, addend;
    ScrambleConstants(&offset, &multiplier, &addend);
    quint16 key = quint16(seed + offset);
    for (int i = 0; i < count; ++i) {
        output[i] = char(quint8(input[i]) ^ quint8(key >> 8));
        // This advances on the input, which is the scrambled byte; advancing on the output would
        // leave ScrambleBytes' key sequence after the first byte.
        key = NextScrambleKey(key, qint8(input[i]), multiplier, addend);
    }
}
