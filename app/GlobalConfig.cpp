/*
 * Stores per-user options in an INI file through QSettings, with one process-wide instance that
 * CreateInstance replaces. Every option lives in group Option and goes through the
 * ReadValue/WriteValue helpers, which skip writes with an empty group or key. The password and
 * auto-login token are first enciphered with a key derived from the login id or the MAC address.
 * Every sealed value, the login id included, is then wrapped again with a built-in key, Base64 and
 * hex. The login id must be stored before the password, because the password's key is derived from
 * it.
 */
#include "app/GlobalConfig.h"

#include "app/CipherUtil.h"
#include "app/CommonUtilSystem.h"
#include "app/EditionConfig.h"
#include "base/Log.h"
#include "base/PrivateFolder.h"
#include "base/SettingsLock.h"
#include "platform/AutostartEntry.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <sys/stat.h>

namespace {

GlobalConfig* g_globalConfig = nullptr;

const QString kOption = QStringLiteral("Option");

// Key variants: 3 seals every stored value, 0 derives the inner keys.
constexpr int kOuterKey = 3;
constexpr int kDerivedKey = 0;

// Order is encrypt, Base64, then hex, and Unseal undoes it in reverse; the result is plain hex
// text that sits in the INI file unchanged.
QByteArray Seal(const QByteArray& inner)
{
    return CipherUtil::EncryptWithBuiltInKey(inner, kOuterKey).toBase64().toHex();
}

QByteArray Unseal(const QByteArray& stored)
{
    return CipherUtil::DecryptWithBuiltInKey(QByteArray::fromBase64(QByteArray::fromHex(stored)),
                                             kOuterKey);
}

// Example: for ~/.config/<org>/<app>/<app>.ini the folder is ~/.config/<org>/<app>, and its parent
// ~/.config/<org> is set to 0700 unless that parent is the home folder itself.
void MakeOwnerOnly(const QString& file)
{
    const QFileInfo info(file);
    const QString dir = info.absolutePath();
    PrivateFolder::Ensure(dir);
    const QString parent = QFileInfo(dir).absolutePath();
    if (parent != QDir(QDir::homePath()).absolutePath())
        chmod(QFile::encodeName(parent).constData(), 0700);
    // The file is created empty first so its permissions are set before QSettings writes anything
    // into it.
    if (!info.exists()) {
        QFile touch(file);
        if (touch.open(QIODevice::WriteOnly))
            touch.close();
    }
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

}  // namespace

GlobalConfig::GlobalConfig(const QString& organization, const QString& application, QObject* parent)
    : QSettings(QSettings::IniFormat, QSettings::UserScope, organization, application, parent)
{
    // Only the user file is consulted, not system-wide or organization-wide fallbacks.
    setFallbacksEnabled(false);
    SettingsLock::RemoveOwnerless(fileName());
    // The file holds sealed credentials: its folder and the file itself stay owner-only (the
    // settings writer keeps the permissions of the file it replaces).
    MakeOwnerOnly(fileName());
}

GlobalConfig::~GlobalConfig()
{
    // An instance that has already been replaced leaves the global pointer alone.
    if (g_globalConfig == this)
        g_globalConfig = nullptr;
}

GlobalConfig* GlobalConfig::CreateInstance(QObject* parent)
{
    // Any pointer obtained earlier from GetInstance dangles after this delete.
    delete g_globalConfig;
    const EditionConfig* edition = EditionConfig::GetInstance();
    g_globalConfig = new GlobalConfig(
        QStringLiteral("%1/%2").arg(edition->GetOrganizationName(), edition->GetApplicationName()),
        edition->GetApplicationName(), parent);
    return g_globalConfig;
}

GlobalConfig* GlobalConfig::GetInstance()
{
    // Null until CreateInstance has run.
    return g_globalConfig;
}

QVariant GlobalConfig::ReadValue(const QString& group, const QString& key)
{
    // Each helper pairs beginGroup with endGroup, so the group prefix is back at the top level for
    // the next call.
    beginGroup(group);
    const QVariant value = this->value(key);
    endGroup();
    return value;
}

bool GlobalConfig::HasValue(const QString& group, const QString& key)
{
    beginGroup(group);
    const bool has = contains(key);
    endGroup();
    return has;
}

void GlobalConfig::WriteValue(const QString& group, const QString& key, const QVariant& value)
{
    if (group.isEmpty() || key.isEmpty())
        return;
    beginGroup(group);
    setValue(key, value);
    endGroup();
}

void GlobalConfig::RemoveValue(const QString& group, const QString& key)
{
    if (group.isEmpty() || key.isEmpty())
        return;
    beginGroup(group);
    remove(key);
    endGroup();
}

bool GlobalConfig::ReadBool(const QString& key, bool fallback)
{
    // An absent key yields the fallback; a present value that cannot convert to bool reads as
    // false.
    if (!HasValue(kOption, key))
        return fallback;
    const QVariant value = ReadValue(kOption, key);
    return value.canConvert<bool>() && value.toBool();
}

QByteArray GlobalConfig::ReadSealed(const QString& key)
{
    const QByteArray stored = ReadValue(kOption, key).toByteArray();
    // An empty stored value returns empty without unsealing.
    return stored.isEmpty() ? QByteArray() : Unseal(stored);
}

void GlobalConfig::WriteSealed(const QString& key, const QByteArray& inner)
{
    WriteValue(kOption, key, QString::fromLatin1(Seal(inner)));
}

bool GlobalConfig::AutoLogin()
{
    return ReadBool(QStringLiteral("AutoLogin"), false);
}

void GlobalConfig::SetAutoLogin(bool on)
{
    WriteValue(kOption, QStringLiteral("AutoLogin"), on);
}

QString GlobalConfig::AutoLoginToken()
{
    // With no stored token, the MAC address is never looked up.
    if (ReadValue(kOption, QStringLiteral("Token")).toByteArray().isEmpty())
        return QString();
    const QByteArray sealed = ReadSealed(QStringLiteral("Token"));
    const QString mac = CommonUtil::GetMacAddress();
    if (mac.isEmpty()) {
        WriteLog(1, "GlobalConfig::AutoLoginToken", "macaddress is empty!!");
        return QString();
    }
    // The MAC address, enciphered with the derived-key variant, forms the token key, so the token
    // only deciphers where the same address is reported.
    const QByteArray macKey = CipherUtil::EncryptWithBuiltInKey(mac.toUtf8(), kDerivedKey);
    QByteArray token = CipherUtil::Decrypt(sealed, macKey, 0, 1);
    if (!token.isEmpty())
        return QString::fromUtf8(token);

    // Tokens written by earlier versions were keyed by the login id.
    const QString id = LoginId();
    if (id.isEmpty())
        return QString();
    // Tried in turn: the id-derived key with arguments 0,1, the same key with 1,1, then the raw id
    // bytes with 1,1; the first non-empty result wins, and if all fail the result is empty.
    const QByteArray idKey = CipherUtil::EncryptWithBuiltInKey(id.toUtf8(), kDerivedKey);
    token = CipherUtil::Decrypt(sealed, idKey, 0, 1);
    if (token.isEmpty())
        token = CipherUtil::Decrypt(sealed, idKey, 1, 1);
    if (token.isEmpty())
        token = CipherUtil::Decrypt(sealed, id.toUtf8(), 1, 1);
    return QString::fromUtf8(token);
}

void GlobalConfig::SetAutoLoginToken(const QString& token)
{
    if (token.isEmpty()) {
        RemoveValue(kOption, QStringLiteral("Token"));
        return;
    }
    const QString mac = CommonUtil::GetMacAddress();
    // Without a MAC address nothing is written, and any earlier token stays as it was.
    if (mac.isEmpty()) {
        WriteLog(1, "GlobalConfig::SetAutoLoginToken", "macaddress is empty!!");
        return;
    }
    const QByteArray macKey = CipherUtil::EncryptWithBuiltInKey(mac.toUtf8(), kDerivedKey);
    // Only the MAC-keyed form is written here, so the id-keyed attempts in AutoLoginToken serve
    // only values this method did not write.
    WriteSealed(QStringLiteral("Token"), CipherUtil::Encrypt(token.toUtf8(), macKey, 0, 1));
}

QString GlobalConfig::LoginId()
{
    return QString::fromUtf8(ReadSealed(QStringLiteral("Id")));
}

void GlobalConfig::SetLoginId(const QString& id)
{
    if (id.isEmpty()) {
        RemoveValue(kOption, QStringLiteral("Id"));
        return;
    }
    // The stored password stays enciphered under the previous id's key, so after the id changes
    // the password must be set again.
    WriteSealed(QStringLiteral("Id"), id.toUtf8());
}

QString GlobalConfig::LoginPassword()
{
    const QString id = LoginId();
    if (id.isEmpty())
        return QString();
    const QByteArray sealed = ReadSealed(QStringLiteral("Data"));
    if (sealed.isEmpty())
        return QString();
    const QByteArray idKey = CipherUtil::EncryptWithBuiltInKey(id.toUtf8(), kDerivedKey);
    return QString::fromUtf8(CipherUtil::Decrypt(sealed, idKey, 0, 1));
}

void GlobalConfig::SetLoginPassword(const QString& password)
{
    if (password.isEmpty()) {
        RemoveValue(kOption, QStringLiteral("Data"));
        return;
    }
    const QString id = LoginId();
    // Without a stored login id the password is dropped, not stored.
    if (id.isEmpty())
        return;
    const QByteArray idKey = CipherUtil::EncryptWithBuiltInKey(id.toUtf8(), kDerivedKey);
    WriteSealed(QStringLiteral("Data"), CipherUtil::Encrypt(password.toUtf8(), idKey, 0, 1));
}

bool GlobalConfig::AutoRunOnBoot()
{
    // Defaults to on when the option was never written.
    return ReadBool(QStringLiteral("AutoRunOnBoot"), true);
}

void GlobalConfig::SetAutoRunOnBoot(bool on)
{
    WriteValue(kOption, QStringLiteral("AutoRunOnBoot"), on);
    // The option is stored before the autostart entry is touched.
    UpdateRunEntry(on);
}

void GlobalConfig::UpdateRunEntry(bool enabled)
{
    const QString name = EditionConfig::GetInstance()->GetApplicationName();
    if (enabled)
        AutostartEntry::Write(name, CommonUtil::GetModulePath());
    else
        AutostartEntry::Remove(name);
}

QString GlobalConfig::Language()
{
    return ReadValue(kOption, QStringLiteral("Language")).toString();
}

void GlobalConfig::SetLanguage(const QString& language)
{
    WriteValue(kOption, QStringLiteral("Language"), language);
}

bool GlobalConfig::Beta()
{
    return ReadBool(QStringLiteral("Beta"), false);
}

void GlobalConfig::SetBeta(bool on)
{
    WriteValue(kOption, QStringLiteral("Beta"), on);
}

int GlobalConfig::TextScale()
{
    // Defaults to 100 percent when absent; a stored value that is not a number reads as 0.
    if (!HasValue(kOption, QStringLiteral("TextScale")))
        return 100;
    return ReadValue(kOption, QStringLiteral("TextScale")).toInt();
}

void GlobalConfig::SetTextScale(int percent)
{
    WriteValue(kOption, QStringLiteral("TextScale"), percent);
}

bool GlobalConfig::PrevExecute()
{
    return ReadBool(QStringLiteral("PrevExecute"), false);
}

void GlobalConfig::SetPrevExecute(bool on)
{
    if (!on) {
        // Turning it off removes the key, so ReadBool falls back to false.
        RemoveValue(kOption, QStringLiteral("PrevExecute"));
        return;
    }
    WriteValue(kOption, QStringLiteral("PrevExecute"), true);
}
