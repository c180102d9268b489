#pragma once

#include <QtCore/QString>

// The check run on a downloaded setup before it is started: an allowed extension, a signature
// that matches the file and chains to the maker's CA, made by a code-signing certificate that
// carries the accepted signer name. Static operations only.
class SignVerifier
{
public:
    virtual ~SignVerifier() = default;

    // With the edition's CA file and accepted signer name.
    static bool VerifyFile(const QString& path);
    // No CA or no name: false. An extension other than exe, msi, dll or run (case ignored)
    // fails before any trust check.
    static bool VerifyFile(const QString& path, const QString& caFile, const QString& signerName);
    // The signer's subject of an "exe", "dll" or "run" file.
    static bool GetSignerName(const QString& path, QString& name);
    static bool FileExists(const QString& path);
    // The text after the last "\" (else the last "/"); the whole text without one, or when it
    // ends with the separator.
    static QString GetFileName(const QString& path);
    // The file name's text after its last "."; empty without one or when it ends with it.
    static QString GetFileExtension(const QString& path);
    static bool IsAllowedExtension(const QString& path);
};
