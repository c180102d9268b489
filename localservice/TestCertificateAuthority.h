#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

typedef struct x509_st X509;
typedef struct evp_pkey_st EVP_PKEY;

// A throw-away certificate authority and the server certificate it signs for the local service:
// EC P-256 keys, the server certificate valid for DNS:localhost and IP:127.0.0.1 (and ::1).
// Clients trust the service by adding CaPem() to their CA list.
class TestCertificateAuthority
{
public:
    TestCertificateAuthority();
    ~TestCertificateAuthority();
    TestCertificateAuthority(const TestCertificateAuthority&) = delete;
    TestCertificateAuthority& operator=(const TestCertificateAuthority&) = delete;

    bool Generate(QString* error = nullptr);

    QByteArray CaPem() const { return caPem_; }
    QByteArray ServerCertificatePem() const { return serverPem_; }
    QByteArray ServerKeyPem() const;
    // A further server certificate signed by this CA for the given subjectAltName value (such as
    // "DNS:wrong.example"), with a key of its own.
    bool IssueServerCertificate(const char* altNames, QByteArray* certificatePem, QByteArray* keyPem) const;
    // Owned by this object.
    X509* ServerCertificate() const { return serverCert_; }
    EVP_PKEY* ServerKey() const { return serverKey_; }
    X509* CaCertificate() const { return caCert_; }

private:
    void Clear();

    X509* caCert_ = nullptr;
    EVP_PKEY* caKey_ = nullptr;
    X509* serverCert_ = nullptr;
    EVP_PKEY* serverKey_ = nullptr;
    QByteArray caPem_;
    QByteArray serverPem_;
};
