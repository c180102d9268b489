/*
 * Checks the signature trailer appended to a setup file and reads the certificates it carries,
 * using OpenSSL CMS. OpenSignedSetup splits the file into installer bytes and DER. ParseSignature
 * accepts only one detached SignedData. CheckTrust then verifies the installer bytes through a
 * custom source BIO over the memory-mapped file, against a store built from the configured CA file
 * only, and afterwards applies the code-signing and accepted-name tests. The reading methods
 * (ReadFileCertificates, ReadSignerInfo and their helpers) parse the same trailer but do not
 * verify it. The only state shared between calls is the atomic counter of trust checks; each
 * Verifier holds just its names and CA path.
 */
#include "login/CertificateVerifier.h"

#include <QtCore/QFile>
#include <QtCore/QtEndian>

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/objects.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>

namespace CertificateTool {

namespace {

// Atomic because CheckTrust may run on any thread; it counts started checks, including ones that
// fail early.
std::atomic<int> g_trustChecks{0};

struct CmsFree
{
    void operator()(CMS_ContentInfo* cms) const { CMS_ContentInfo_free(cms); }
};
struct StoreFree
{
    void operator()(X509_STORE* store) const { X509_STORE_free(store); }
};
struct BioFree
{
    void operator()(BIO* bio) const { BIO_free(bio); }
};
using CmsPtr = std::unique_ptr<CMS_ContentInfo, CmsFree>;
using StorePtr = std::unique_ptr<X509_STORE, StoreFree>;
using BioPtr = std::unique_ptr<BIO, BioFree>;

// A setup file split into its installer bytes and its signature.
struct SignedSetup
{
    // Kept open in the struct because CheckTrust maps its installer bytes; the mapping lasts only
    // while this QFile lives.
    QFile file;
    // Number of installer bytes before the signature. For a 1000-byte file with a stored length of
    // 200 it is 1000 - 16 - 200 = 784.
    qint64 payloadLength = 0;
    QByteArray der;
};

// 0, -1 unreadable, -3 no signature trailer.
int OpenSignedSetup(const QString& path, SignedSetup& setup)
{
    setup.file.setFileName(path);
    if (!setup.file.open(QIODevice::ReadOnly))
        return -1;
    const qint64 size = setup.file.size();
    // A file must hold the 16-byte trailer plus more than one byte, or it is treated as unsigned.
    if (size <= kTrailerSize + 1)
        return -3;
    if (!setup.file.seek(size - kTrailerSize))
        return -1;
    const QByteArray trailer = setup.file.read(kTrailerSize);
    if (trailer.size() != kTrailerSize)
        return -1;
    // The last 8 bytes must be the magic; the first 8 of the trailer are the DER length, read
    // big-endian below.
    if (trailer.mid(8) != QByteArray(kSignatureMagic, 8))
        return -3;
    const quint64 length = qFromBigEndian<quint64>(trailer.constData());
    // At least one byte of installer before the signature.
    if (length == 0 || length > quint64(kMaxSignatureSize) || qint64(length) >= size - kTrailerSize)
        return -3;
    setup.payloadLength = size - kTrailerSize - qint64(length);
    if (!setup.file.seek(setup.payloadLength))
        return -1;
    setup.der = setup.file.read(qint64(length));
    // A short read of the DER counts as unreadable (-1), not as a missing signature.
    return setup.der.size() == int(length) ? 0 : -1;
}

// One detached SignedData that uses all of the DER, or null.
CmsPtr ParseSignature(const QByteArray& der)
{
    const auto* start = reinterpret_cast<const unsigned char*>(der.constData());
    const unsigned char* next = start;
    // d2i advances next past what it parsed; comparing it to the end rejects trailing bytes after
    // the ContentInfo.
    CmsPtr cms(d2i_CMS_ContentInfo(nullptr, &next, long(der.size())));
    if (!cms || next != start + der.size() || OBJ_obj2nid(CMS_get0_type(cms.get())) != NID_pkcs7_signed
        || CMS_is_detached(cms.get()) != 1) {
        // Clears the parse errors so they do not show up in a later ERR_peek_last_error on this
        // thread.
        ERR_clear_error();
        return nullptr;
    }
    return cms;
}

// The installer bytes read straight from the mapped file: a source BIO over a 64-bit range, so
// that a large setup is neither copied whole nor limited to an int length.
struct MappedRange
{
    const uchar* data = nullptr;
    qint64 size = 0;
    qint64 position = 0;
};

// Copies at most length bytes from the current position and returns 0 once the range is used up,
// which OpenSSL reads as end of data.
int RangeRead(BIO* bio, char* out, int length)
{
    auto* range = static_cast<MappedRange*>(BIO_get_data(bio));
    const qint64 count = qMin<qint64>(length, range->size - range->position);
    if (count <= 0)
        return 0;
    std::memcpy(out, range->data + range->position, size_t(count));
    range->position += count;
    return int(count);
}

long RangeControl(BIO* bio, int command, long, void*)
{
    const auto* range = static_cast<const MappedRange*>(BIO_get_data(bio));
    switch (command) {
    case BIO_CTRL_EOF:
        return range->position >= range->size ? 1 : 0;
    case BIO_CTRL_PENDING:
        // The remaining count is capped at 0x7fffffff so it fits the long return value even where
        // long is 32 bits and the installer is larger.
        return long(qMin<qint64>(range->size - range->position, 0x7fffffff));
    case BIO_CTRL_FLUSH:
        return 1;
    default:
        return 0;
    }
}

int RangeCreate(BIO* bio)
{
    // Marks the BIO initialised so reads reach RangeRead; the data pointer is attached later with
    // BIO_set_data.
    BIO_set_init(bio, 1);
    return 1;
}

const BIO_METHOD* RangeMethod()
{
    static std::once_flag once;
    static BIO_METHOD* method = nullptr;
    // call_once builds the method a single time even when several threads verify at once; the
    // method is kept for the rest of the process.
    std::call_once(once, [] {
        method = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "mapped range");
        BIO_meth_set_read(method, RangeRead);
        BIO_meth_set_ctrl(method, RangeControl);
        BIO_meth_set_create(method, RangeCreate);
    });
    return method;
}

// The configured CA as the only anchor, any purpose (the code-signing use is checked apart).
StorePtr LoadTrustStore(const QString& caFile)
{
    // An empty path, an unreadable file or a file without any certificate all give null, which
    // CheckTrust reports as kNoTrustedCa.
    if (caFile.isEmpty())
        return nullptr;
    StorePtr store(X509_STORE_new());
    if (!store || X509_STORE_load_file(store.get(), QFile::encodeName(caFile).constData()) != 1) {
        ERR_clear_error();
        return nullptr;
    }
    bool hasCertificate = false;
    STACK_OF(X509_OBJECT)* objects = X509_STORE_get0_objects(store.get());
    for (int i = 0; i < sk_X509_OBJECT_num(objects); ++i)
        hasCertificate |= X509_OBJECT_get_type(sk_X509_OBJECT_value(objects, i)) == X509_LU_X509;
    if (!hasCertificate)
        return nullptr;
    X509_STORE_set_purpose(store.get(), X509_PURPOSE_ANY);
    // Partial-chain lets the configured CA act as the anchor even when it is not self-signed; the
    // purpose is left open because IsCodeSigningCertificate tests the signer's use separately.
    X509_STORE_set_flags(store.get(), X509_V_FLAG_PARTIAL_CHAIN);
    return store;
}

bool IsCodeSigningCertificate(X509* certificate)
{
    const uint32_t flags = X509_get_extension_flags(certificate);
    // The extended key usage must be present and include code signing. A key usage extension is
    // optional, but when present it must allow digital signatures.
    if (!(flags & EXFLAG_XKUSAGE) || !(X509_get_extended_key_usage(certificate) & XKU_CODE_SIGN))
        return false;
    return !(flags & EXFLAG_KUSAGE) || (X509_get_key_usage(certificate) & KU_DIGITAL_SIGNATURE);
}

// CN, else OU, else O, else the e-mail address: the first entry of the first kind present.
QString SimpleDisplayName(const X509_NAME* name)
{
    if (!name)
        return QString();
    const int kinds[] = {NID_commonName, NID_organizationalUnitName, NID_organizationName,
                         NID_pkcs9_emailAddress};
    for (const int nid : kinds) {
        const int index = X509_NAME_get_index_by_NID(name, nid, -1);
        if (index < 0)
            continue;
        unsigned char* utf8 = nullptr;
        const int length =
            ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, index)));
        // A failed conversion ends the search with an empty name instead of trying the next kind.
        if (length < 0) {
            ERR_clear_error();
            return QString();
        }
        const QString text = QString::fromUtf8(reinterpret_cast<const char*>(utf8), length);
        OPENSSL_free(utf8);
        return text;
    }
    return QString();
}

// The certificate that made the first signature, found among those the signature carries.
X509* SignerCertificate(CMS_ContentInfo* cms)
{
    STACK_OF(CMS_SignerInfo)* signers = CMS_get0_SignerInfos(cms);
    if (sk_CMS_SignerInfo_num(signers) < 1)
        return nullptr;
    // With no extra certificates, OpenSSL matches each signer against the certificates inside the
    // signature; errors from unmatched signers are cleared because only the first signer's result
    // matters.
    CMS_set1_signers_certs(cms, nullptr, 0);
    ERR_clear_error();
    X509* signer = nullptr;
    // The certificate comes back as a borrowed pointer that stays owned by cms, so callers must
    // not free it and must not use it after cms is gone.
    CMS_SignerInfo_get0_algs(sk_CMS_SignerInfo_value(signers, 0), nullptr, &signer, nullptr, nullptr);
    return signer;
}

}  // namespace

void Verifier::SetSignerNames(const QStringList& names)
{
    signerNames_ = names;
}

void Verifier::SetTrustedCaFile(const QString& path)
{
    caFile_ = path;
}

int Verifier::TrustCheckCount()
{
    return g_trustChecks;
}

int Verifier::CheckTrust(const QString& path, unsigned flags) const
{
    // Counted before any check, so even an unreadable file increments it.
    ++g_trustChecks;
    SignedSetup setup;
    if (OpenSignedSetup(path, setup) != 0)
        return kNoSignature;
    CmsPtr cms = ParseSignature(setup.der);
    // Exactly one signer, so that the name test below looks at the one verified.
    if (!cms || sk_CMS_SignerInfo_num(CMS_get0_SignerInfos(cms.get())) != 1)
        return kBadSignature;

    StorePtr store;
    // CMS_BINARY keeps OpenSSL from translating line endings in the installer bytes before
    // hashing.
    unsigned int cmsFlags = CMS_BINARY;
    if (flags & kHashOnly) {
        // Hash-only mode skips chain building entirely, so no CA file is needed; the store stays
        // null.
        cmsFlags |= CMS_NO_SIGNER_CERT_VERIFY;
    } else {
        store = LoadTrustStore(caFile_);
        if (!store)
            return kNoTrustedCa;
    }

    // Maps only the installer part; the signature and trailer after payloadLength are not hashed.
    uchar* data = setup.file.map(0, setup.payloadLength);
    if (!data)
        return kNoSignature;
    MappedRange range;
    range.data = data;
    range.size = setup.payloadLength;
    BioPtr content(BIO_new(RangeMethod()));
    if (!content)
        return kNoSignature;
    // The BIO points at the local range. content is declared after range, so it is freed first,
    // and the mapping stays valid until setup closes.
    BIO_set_data(content.get(), &range);
    const int verified = CMS_verify(cms.get(), nullptr, store.get(), content.get(), nullptr, cmsFlags);
    // The last error is taken before clearing; a CMS certificate-verify error means the bytes
    // matched but the chain failed, and anything else counts as a bad signature.
    const unsigned long error = ERR_peek_last_error();
    ERR_clear_error();
    if (verified != 1) {
        const bool chain = ERR_GET_LIB(error) == ERR_LIB_CMS
                           && ERR_GET_REASON(error) == CMS_R_CERTIFICATE_VERIFY_ERROR;
        return chain ? kUntrustedChain : kBadSignature;
    }

    STACK_OF(X509)* signers = CMS_get0_signers(cms.get());
    X509* signer = sk_X509_num(signers) == 1 ? sk_X509_value(signers, 0) : nullptr;
    // Frees only the stack; the signer pointer remains owned by cms, which outlives its use below.
    sk_X509_free(signers);
    if (!signer)
        return kBadSignature;
    if (!(flags & kHashOnly) && !IsCodeSigningCertificate(signer))
        return kNotCodeSigning;
    // The name test runs only when names are configured and kAcceptedSigner is passed; with no
    // names set the flag has no effect.
    if (!signerNames_.isEmpty() && (flags & kAcceptedSigner)
        && !signerNames_.contains(SimpleDisplayName(X509_get_subject_name(signer))))
        return kSignerNotAccepted;
    return kTrusted;
}

// Looks only at the first signer's name; it does not verify the signature or the chain.
bool Verifier::HasAcceptedSigner(const QString& path) const
{
    SignedSetup setup;
    if (OpenSignedSetup(path, setup) != 0)
        return false;
    CmsPtr cms = ParseSignature(setup.der);
    if (!cms)
        return false;
    X509* signer = SignerCertificate(cms.get());
    return signer && signerNames_.contains(SimpleDisplayName(X509_get_subject_name(signer)));
}

int Verifier::ReadFileCertificates(const QString& path, const CertOptions& options,
                                   QVector<CertInfo>& out) const
{
    SignedSetup setup;
    const int opened = OpenSignedSetup(path, setup);
    if (opened != 0)
        return opened;
    CmsPtr cms = ParseSignature(setup.der);
    if (!cms)
        return -5;
    // get1 returns its own references, freed by pop_free below; a signature without certificates
    // leaves out unchanged and still returns 0.
    STACK_OF(X509)* certificates = CMS_get1_certs(cms.get());
    for (int i = 0; i < sk_X509_num(certificates); ++i) {
        CertInfo info;
        if (ReadCertificate(sk_X509_value(certificates, i), options, info))
            out.append(info);
    }
    sk_X509_pop_free(certificates, X509_free);
    return 0;
}

bool Verifier::ReadCertificate(X509* certificate, const CertOptions& options, CertInfo& info) const
{
    if (!certificate)
        return false;
    // Returns true for any non-null certificate; an empty name from GetCertNames leaves the field
    // empty without failing.
    if (options.test(kReadSubject))
        GetCertNames(certificate, nullptr, &info.subject);
    if (options.test(kReadIssuer))
        GetCertNames(certificate, &info.issuer, nullptr);
    if (options.test(kReadSerialNumber)) {
        const ASN1_INTEGER* serial = X509_get0_serialNumber(certificate);
        const unsigned char* bytes = ASN1_STRING_get0_data(serial);
        const int length = ASN1_STRING_length(serial);
        QStringList parts;
        // Each byte becomes two lower-case hex digits, most significant first: bytes 03, A2, 01
        // give "03 a2 01", and a zero-length serial gives "00".
        for (int i = 0; i < length; ++i)
            parts.append(QStringLiteral("%1").arg(uint(bytes[i]), 2, 16, QLatin1Char('0')));
        info.serialNumber = parts.isEmpty() ? QStringLiteral("00") : parts.join(QLatin1Char(' '));
    }
    return true;
}

bool Verifier::GetCertNames(X509* certificate, QString* issuer, QString* subject) const
{
    if (!certificate)
        return false;
    // The issuer is read first, and an empty issuer returns false before the subject is touched.
    if (issuer) {
        *issuer = SimpleDisplayName(X509_get_issuer_name(certificate));
        if (issuer->isEmpty())
            return false;
    }
    if (subject) {
        *subject = SimpleDisplayName(X509_get_subject_name(certificate));
        if (subject->isEmpty())
            return false;
    }
    return true;
}

int Verifier::ReadSignerInfo(ObejctInterface* object, const CertOptions& options, CertInfo& info) const
{
    // With no options set, the call returns 0 before even checking the object.
    if (options.none())
        return 0;
    if (!object)
        return 87;
    if (object->Type() != FileObejct::kFileType)
        return -1;
    SignedSetup setup;
    if (OpenSignedSetup(object->Name(), setup) != 0)
        return -1;
    CmsPtr cms = ParseSignature(setup.der);
    if (!cms)
        return -1;
    if (sk_CMS_SignerInfo_num(CMS_get0_SignerInfos(cms.get())) < 1)
        return -2;
    // These signatures carry no publisher information.
    if (options.test(kReadPublisherInfo))
        return -5;

    int result = 0;
    // The signer certificate is also required when only time-stamp names are asked for, so a
    // missing signer still gives -6.
    if (options.test(kReadSubject) || options.test(kReadTimeStampNames) || options.test(kReadIssuer)) {
        X509* signer = SignerCertificate(cms.get());
        if (!signer)
            return -6;
        if ((options.test(kReadSubject) || options.test(kReadIssuer))
            && !GetCertNames(signer, options.test(kReadIssuer) ? &info.issuer : nullptr,
                             &info.subject))
            result = -7;
        // No time-stamp signer is read: its names stay empty.
    }
    // Requesting the signing time always ends in -9, which also overrides an earlier -7.
    if (options.test(kReadSigningTime))
        result = -9;
    return result;
}

bool Verifier::ReadSignerSubject(const QString& path, QString& subject) const
{
    FileObejct object(path);
    CertOptions options;
    options.set(kReadSubject);
    CertInfo info;
    if (ReadSignerInfo(&object, options, info) != 0)
        return false;
    subject = info.subject;
    return true;
}

// The return value of ReadSignerSubject is not needed: any failure leaves subject empty and gives
// -2. For example, "Maker" against "maker" gives 0 when ignoreCase is true.
int Verifier::CompareSignerSubject(const QString& path, const QString& name, bool ignoreCase) const
{
    QString subject;
    ReadSignerSubject(path, subject);
    if (subject.isEmpty())
        return -2;
    return subject.compare(name, ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
}

}  // namespace CertificateTool
