/*
 * Builds, with OpenSSL, a self-signed certificate authority on a P-256 key and a server
 * certificate it signs for loopback names. The certificates and keys are kept as owned raw
 * pointers, next to their PEM text. Generate clears earlier material, then makes both keys, the CA
 * certificate, the server certificate, and last the PEM forms. Any failing step records the
 * OpenSSL error for that step and clears everything, so the object is either complete or empty.
 * IssueServerCertificate reuses the CA to sign further certificates with fresh keys, and hands
 * them back only as PEM, keeping nothing.
 */
#include "localservice/TestCertificateAuthority.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/ec.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace {

QString OpenSslError(const char* step)
{
    char text[256] = {0};
    // Takes the oldest error off the thread's OpenSSL error queue and formats it into 256 bytes,
    // truncating longer text.
    ERR_error_string_n(ERR_get_error(), text, sizeof(text));
    return QStringLiteral("%1: %2").arg(QLatin1String(step), QLatin1String(text));
}

bool AddExtension(X509* cert, X509* issuer, int nid, const char* value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // No config database is used, so values must be written out inline. Issuer and subject are set
    // so that "hash" and "keyid:always" can find the keys they derive from.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_nconf_nid(nullptr, &ctx, nid, value);
    if (!ext)
        return false;
    const bool ok = X509_add_ext(cert, ext, -1) == 1;
    // The extension is freed whether or not adding it succeeded.
    X509_EXTENSION_free(ext);
    return ok;
}

// A certificate for `key` named `commonName`, with a random serial, valid from an hour ago for
// 30 days; issuer fields are set by the caller.
X509* NewCertificate(EVP_PKEY* key, const char* commonName)
{
    X509* cert = X509_new();
    if (!cert)
        return nullptr;
    BIGNUM* serial = BN_new();
    // 63 random bits with no top or bottom bit forced, so the serial is non-negative, below 2^63,
    // and may be shorter. It is written into the certificate's own serial field.
    bool ok = serial && BN_rand(serial, 63, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) == 1
              && BN_to_ASN1_INTEGER(serial, X509_get_serialNumber(cert)) != nullptr;
    BN_free(serial);
    // Version value 2 is X.509 v3, which extensions need. notBefore lies an hour back, and
    // notAfter is 30L * 24 * 3600 = 2,592,000 seconds, which is 30 days, ahead.
    ok = ok && X509_set_version(cert, 2) == 1
         && X509_gmtime_adj(X509_getm_notBefore(cert), -3600) != nullptr
         && X509_gmtime_adj(X509_getm_notAfter(cert), 30L * 24 * 3600) != nullptr
         && X509_set_pubkey(cert, key) == 1;
    X509_NAME* name = X509_get_subject_name(cert);
    ok = ok
         && X509_NAME_add_entry_by_txt(name, "O", MBSTRING_UTF8,
                                       reinterpret_cast<const unsigned char*>("Holvik local service"),
                                       -1, -1, 0) == 1
         && X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                                       reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0) == 1;
    // On any failure the partly built certificate is freed, so callers see either null or a
    // complete certificate that is not yet signed.
    if (!ok) {
        X509_free(cert);
        return nullptr;
    }
    return cert;
}

QByteArray ToPem(X509* cert)
{
    BIO* bio = BIO_new(BIO_s_mem());
    QByteArray pem;
    if (bio && PEM_write_bio_X509(bio, cert) == 1) {
        char* data = nullptr;
        const long size = BIO_get_mem_data(bio, &data);
        // Memory BIO data is not NUL-terminated, so the length comes from BIO_get_mem_data. When
        // either step fails, the result stays empty, which the callers test for.
        pem = QByteArray(data, static_cast<int>(size));
    }
    BIO_free(bio);
    return pem;
}

QByteArray KeyToPem(EVP_PKEY* key)
{
    BIO* bio = BIO_new(BIO_s_mem());
    QByteArray pem;
    // Written without a cipher or passphrase, so the PEM holds the key in the clear.
    if (bio && PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr) == 1) {
        char* data = nullptr;
        const long size = BIO_get_mem_data(bio, &data);
        pem = QByteArray(data, static_cast<int>(size));
    }
    BIO_free(bio);
    return pem;
}

// Signs `cert` as a server certificate of `caCert` for the names.
bool SignServer(X509* cert, X509* caCert, EVP_PKEY* caKey, const char* altNames)
{
    // Stops at the first failing step. Signing comes last because anything added to the
    // certificate after it would not be covered by the signature. The issuer name is the CA's
    // subject.
    return X509_set_issuer_name(cert, X509_get_subject_name(caCert)) == 1
           && AddExtension(cert, caCert, NID_basic_constraints, "critical,CA:FALSE")
           && AddExtension(cert, caCert, NID_key_usage, "critical,digitalSignature,keyAgreement")
           && AddExtension(cert, caCert, NID_ext_key_usage, "serverAuth")
           && AddExtension(cert, caCert, NID_subject_alt_name, altNames)
           && AddExtension(cert, caCert, NID_subject_key_identifier, "hash")
           && AddExtension(cert, caCert, NID_authority_key_identifier, "keyid:always")
           && X509_sign(cert, caKey, EVP_sha256()) != 0;
}

}  // namespace

TestCertificateAuthority::TestCertificateAuthority() = default;

QByteArray TestCertificateAuthority::ServerKeyPem() const
{
    // Empty before a successful Generate, or after a failed one.
    return serverKey_ ? KeyToPem(serverKey_) : QByteArray();
}

bool TestCertificateAuthority::IssueServerCertificate(const char* altNames, QByteArray* certificatePem,
                                                      QByteArray* keyPem) const
{
    // Needs the CA from a successful Generate.
    if (!caCert_ || !caKey_)
        return false;
    EVP_PKEY* key = EVP_EC_gen("P-256");
    // The common name is always "relay", whatever altNames says.
    X509* cert = key ? NewCertificate(key, "relay") : nullptr;
    const bool ok = cert && SignServer(cert, caCert_, caKey_, altNames);
    if (ok) {
        *certificatePem = ToPem(cert);
        *keyPem = KeyToPem(key);
    }
    // Both free functions accept null, so this one cleanup covers every path.
    X509_free(cert);
    EVP_PKEY_free(key);
    // Also false when PEM encoding produced nothing. On early failure the output arrays are left
    // as the caller passed them.
    return ok && !certificatePem->isEmpty() && !keyPem->isEmpty();
}

TestCertificateAuthority::~TestCertificateAuthority()
{
    Clear();
}

void TestCertificateAuthority::Clear()
{
    X509_free(caCert_);
    X509_free(serverCert_);
    EVP_PKEY_free(caKey_);
    EVP_PKEY_free(serverKey_);
    // Nulled after freeing, so Clear can run again, from Generate, fail or the destructor, without
    // freeing anything twice.
    caCert_ = serverCert_ = nullptr;
    caKey_ = serverKey_ = nullptr;
    caPem_.clear();
    serverPem_.clear();
}

bool TestCertificateAuthority::Generate(QString* error)
{
    // Clearing first means a second Generate replaces everything with a new CA and server
    // certificate.
    Clear();
    // Every failure path returns through here, so the object never keeps a half-built CA.
    auto fail = [&](const char* step) {
        if (error)
            *error = OpenSslError(step);
        Clear();
        return false;
    };

    caKey_ = EVP_EC_gen("P-256");
    serverKey_ = EVP_EC_gen("P-256");
    if (!caKey_ || !serverKey_)
        return fail("key generation");

    caCert_ = NewCertificate(caKey_, "Holvik local test CA");
    // The issuer is its own subject, which makes the CA self-signed.
    if (!caCert_ || X509_set_issuer_name(caCert_, X509_get_subject_name(caCert_)) != 1)
        return fail("CA certificate");
    // pathlen:0 lets this CA sign end-entity certificates only. The CA certificate is signed with
    // its own key after its extensions are added.
    if (!AddExtension(caCert_, caCert_, NID_basic_constraints, "critical,CA:TRUE,pathlen:0")
        || !AddExtension(caCert_, caCert_, NID_key_usage, "critical,keyCertSign,cRLSign")
        || !AddExtension(caCert_, caCert_, NID_subject_key_identifier, "hash")
        || X509_sign(caCert_, caKey_, EVP_sha256()) == 0)
        return fail("CA certificate extensions");

    serverCert_ = NewCertificate(serverKey_, "localhost");
    if (!serverCert_)
        return fail("server certificate");
    if (!SignServer(serverCert_, caCert_, caKey_, "DNS:localhost,IP:127.0.0.1,IP:127.0.0.2,IP:0:0:0:0:0:0:0:1"))
        return fail("server certificate extensions");

    // PEM forms are produced last, from the finished and signed certificates.
    caPem_ = ToPem(caCert_);
    serverPem_ = ToPem(serverCert_);
    if (caPem_.isEmpty() || serverPem_.isEmpty())
        return fail("PEM encoding");
    return true;
}
