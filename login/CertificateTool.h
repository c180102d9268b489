#pragma once

// The records of the setup signature check (see CertificateVerifier.h for the checks).
//
// A signed setup is the installer followed by a trailer: a DER CMS SignedData over the installer
// bytes (detached, SHA-256, the signer's certificate and its chain inside), the length of that
// DER as 8 bytes big-endian, then the 8 bytes of kSignatureMagic. tools/sign-setup.sh writes it.

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <bitset>

namespace CertificateTool {

constexpr char kSignatureMagic[] = "HVKSIGN1";  // 8 bytes, no terminator in the file
constexpr int kTrailerSize = 16;
constexpr int kMaxSignatureSize = 1024 * 1024;

// What to read about a certificate or a signature; testing a bit above 5 throws out_of_range.
using CertOptions = std::bitset<6>;
enum CertOption
{
    kReadSubject = 0,
    kReadTimeStampNames = 1,
    kReadIssuer = 2,
    kReadPublisherInfo = 3,
    kReadSigningTime = 4,
    kReadSerialNumber = 5,
};

// What was read about one certificate or one signature.
struct CertInfo
{
    QString subject;           // simple display name (CN, else OU, else O, else e-mail)
    QString issuer;            // simple display name of the issuer
    QString timeStampSubject;  // of the time-stamp signer, when there is one
    QString timeStampIssuer;
    QString serialNumber;      // "03 a2 01": lower-case bytes, most significant first
    QString programName;       // publisher information: not carried by these signatures
    QString publisherLink;
    QString moreInfoLink;
    QDateTime signingTime;     // of the time stamp, when there is one
};

// An object whose signature can be read.
class ObejctInterface
{
public:
    virtual ~ObejctInterface() = default;
    // 1: a file.
    virtual int Type() const = 0;
    virtual QString Name() const = 0;
};

class FileObejct : public ObejctInterface
{
public:
    explicit FileObejct(const QString& path) : path_(path) {}
    int Type() const override { return kFileType; }
    QString Name() const override { return path_; }

    static constexpr int kFileType = 1;

private:
    QString path_;
};

}  // namespace CertificateTool
