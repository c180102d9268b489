#pragma once

#include "login/CertificateTool.h"

#include <QtCore/QStringList>
#include <QtCore/QVector>

#include <openssl/types.h>

namespace CertificateTool {

// Verifies the signature trailer of a setup file with OpenSSL against a store that holds only the
// maker's CA (never the system's), and reads the certificates a signature carries. One object
// per check; every method may run on any thread.
class Verifier
{
public:
    // CheckTrust flags: bit 0 checks only that the signature matches the file; bit 1 also
    // requires the accepted signer name.
    static constexpr unsigned kHashOnly = 1;
    static constexpr unsigned kAcceptedSigner = 2;

    // CheckTrust results: 0 trusted, negative otherwise.
    enum TrustResult
    {
        kTrusted = 0,
        kNoSignature = -1,        // no trailer, or the file cannot be read
        kBadSignature = -2,       // not one detached signature that matches the bytes
        kUntrustedChain = -3,     // does not chain to the configured CA
        kNotCodeSigning = -4,     // the signer's certificate is not for code signing
        kNoTrustedCa = -5,        // no CA configured or none readable
        kSignerNotAccepted = -6,  // the signing certificate does not carry an accepted name
    };

    void SetSignerNames(const QStringList& names);
    // The PEM file of the maker's CA certificate, the only trust anchor.
    void SetTrustedCaFile(const QString& path);

    int CheckTrust(const QString& path, unsigned flags) const;
    // True when the simple display name of the certificate that made the signature equals one
    // of the accepted names exactly. Other certificates in the file do not count.
    bool HasAcceptedSigner(const QString& path) const;

    // Every certificate carried in the file's signature. 0, or -1 unreadable file, -3 no
    // signature, -5 a signature that cannot be parsed.
    int ReadFileCertificates(const QString& path, const CertOptions& options,
                             QVector<CertInfo>& out) const;
    bool ReadCertificate(X509* certificate, const CertOptions& options, CertInfo& info) const;
    bool GetCertNames(X509* certificate, QString* issuer, QString* subject) const;
    // The signer's details: 0, 87 (no object), or a negative code (-1 unreadable, -2 no
    // signer, -5 no publisher information, -6 no signer certificate, -7 a name not read,
    // -9 no time stamp).
    int ReadSignerInfo(ObejctInterface* object, const CertOptions& options, CertInfo& info) const;
    bool ReadSignerSubject(const QString& path, QString& subject) const;
    // -2 when no subject is read, else the comparison (0 equal).
    int CompareSignerSubject(const QString& path, const QString& name, bool ignoreCase) const;

    // Test seam: how many trust checks were started in this process.
    static int TrustCheckCount();

private:
    QStringList signerNames_;
    QString caFile_;
};

}  // namespace CertificateTool
