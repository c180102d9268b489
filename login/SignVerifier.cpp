/*
 * Checks a file's signature against a CA file and one accepted signer name, and reads a signed
 * file's signer subject. Paths are split by hand into file name and extension for the extension
 * checks. Every operation is static, and each check builds its own CertificateTool::Verifier.
 */
#include "login/SignVerifier.h"

#include "app/EditionConfig.h"
#include "login/CertificateVerifier.h"

#include <QtCore/QFileInfo>
#include <QtCore/QStringList>

bool SignVerifier::VerifyFile(const QString& path)
{
    const EditionConfig* edition = EditionConfig::GetInstance();
    return VerifyFile(path, edition->GetUpdateCaFile(), edition->GetSetupSignerName());
}

bool SignVerifier::VerifyFile(const QString& path, const QString& caFile, const QString& signerName)
{
    // Each of these preconditions fails before the file is opened.
    if (!IsAllowedExtension(path) || caFile.isEmpty() || signerName.isEmpty())
        return false;
    CertificateTool::Verifier verifier;
    verifier.SetSignerNames({signerName});
    verifier.SetTrustedCaFile(caFile);
    // Any non-negative CheckTrust result counts as trusted.
    return verifier.CheckTrust(path, CertificateTool::Verifier::kAcceptedSigner) >= 0;
}

bool SignVerifier::IsAllowedExtension(const QString& path)
{
    const QString extension = GetFileExtension(path).toLower();
    return extension == QLatin1String("exe") || extension == QLatin1String("msi")
           || extension == QLatin1String("dll") || extension == QLatin1String("run");
}

bool SignVerifier::GetSignerName(const QString& path, QString& name)
{
    if (path.isEmpty() || !FileExists(path))
        return false;
    const QString extension = GetFileExtension(path).toLower();
    // msi passes VerifyFile's extension check but not this one, so GetSignerName returns false for
    // an msi file and leaves name unchanged.
    if (extension != QLatin1String("exe") && extension != QLatin1String("dll")
        && extension != QLatin1String("run"))
        return false;
    CertificateTool::Verifier verifier;
    QString subject;
    if (!verifier.ReadSignerSubject(path, subject))
        return false;
    name = subject;
    return true;
}

bool SignVerifier::FileExists(const QString& path)
{
    QString plain = path;
    // Every double quote is removed, so a quoted path such as "C:/a b/x.exe" is checked as C:/a
    // b/x.exe.
    plain.remove(QLatin1Char('"'));
    return QFileInfo::exists(plain);
}

QString SignVerifier::GetFileName(const QString& path)
{
    // A backslash wins even when a slash comes later: a\b/c.exe gives b/c.exe.
    int separator = path.lastIndexOf(QLatin1Char('\\'));
    if (separator < 0)
        separator = path.lastIndexOf(QLatin1Char('/'));
    if (separator < 0 || separator == path.size() - 1)
        return path;
    return path.mid(separator + 1);
}

QString SignVerifier::GetFileExtension(const QString& path)
{
    // Taking the file name first keeps a dot in a folder name out of the result: v1.2\setup gives
    // no extension, while setup.tar.run gives run.
    const QString name = GetFileName(path);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot == name.size() - 1)
        return QString();
    return name.mid(dot + 1);
}
