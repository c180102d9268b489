/*
 * Keeps one per-login settings object behind a file-scope pointer. CreateUserConfig deletes any
 * earlier object, derives an INI file name from the edition's names and the login id, creates that
 * file owner-only when it is absent, and installs the new object for GetInstance. Each preference
 * is a getter and setter pair, generated by macros or written out. Writes go through
 * Save_ConfigVal, which first clears a stale lock file. Reads use either ReadValue, which converts
 * to the key's type and falls back to a default only when the key is absent, or Load_ConfigVal,
 * which gives a type default.
 */
#include "app/UserConfig.h"

#include "app/CipherUtil.h"
#include "app/CommonUtilFolders.h"
#include "app/EditionConfig.h"
#include "app/ItemColors.h"
#include "base/Log.h"
#include "base/SettingsLock.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <type_traits>

namespace {

// Null until CreateUserConfig runs, and again once the installed object is destroyed.
UserConfig* g_userConfig = nullptr;

// Group names in the INI file; each getter and setter pair uses one fixed group.
const QString kMain = QStringLiteral("MainConfig");
const QString kOnce = QStringLiteral("OnceConfig");
const QString kInformation = QStringLiteral("Information");

// Built-in key variant of the collapsed feed-group list.
const int kCollapseKeyIndex = 3;

// The QSettings object serves only to learn where Qt places an INI file for these names; its
// folder is returned.
QString SettingsFolder(const QString& organization, const QString& application)
{
    const QSettings probe(QSettings::IniFormat, QSettings::UserScope, organization, application);
    return QFileInfo(probe.fileName()).absolutePath();
}

// The settings file name holds the login id; it must stay one name inside the settings folder.
bool IsInFolder(const QString& file, const QString& folder)
{
    // For example, an id "a/b" makes folder/App_a/b.ini, whose absolutePath is folder/App_a, so
    // the check fails.
    const QFileInfo info(file);
    return info.absolutePath() == folder && info.fileName() != QLatin1String("..");
}

// Settings files hold account data: create them owner-only (later saves keep the mode).
void PrepareOwnerOnlyFile(const QString& path)
{
    // An existing file is left alone, and so is a symbolic link, even a dangling one that exists()
    // reports as absent; the mode of either is never changed here.
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // NewOnly refuses to open a file that already exists, so only a fresh, empty file is created
    // here.
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

}  // namespace

// The login id exactly as passed to the last CreateUserConfig call, not its file-name form.
QString UserConfig::userId_;

UserConfig::UserConfig(QSettings::Format format, QSettings::Scope scope, const QString& organization,
                       const QString& application, QObject* parent)
    : QSettings(format, scope, organization, application, parent)
{
    SettingsLock::RemoveOwnerless(fileName());
}

UserConfig::~UserConfig()
{
    // Only the installed object clears the global, so destroying any other UserConfig leaves the
    // current one reachable.
    if (g_userConfig == this)
        g_userConfig = nullptr;
}

UserConfig* UserConfig::GetInstance()
{
    return g_userConfig;
}

void CreateUserConfig(const QString& loginId)
{
    UserConfig::userId_ = loginId;
    // The old object goes first, so GetInstance returns null until the new one is installed at the
    // end of this function.
    delete g_userConfig;
    g_userConfig = nullptr;

    const EditionConfig* edition = EditionConfig::GetInstance();
    const QString appName = edition->GetApplicationName();
    // The organization becomes "<org>/<app>", so the file lands in a per-application subfolder,
    // e.g. Org/App/App_<id>.ini under the user INI location.
    const QString organization = QStringLiteral("%1/%2").arg(edition->GetOrganizationName(), appName);
    const QString folder = SettingsFolder(organization, appName);

    QString application = QStringLiteral("%1_%2").arg(appName, CommonUtil::SafeFileName(loginId));
    QSettings::Format format = QSettings::IniFormat;
    const QString expected = folder + QLatin1Char('/') + application + QStringLiteral(".ini");
    // If the name made by SafeFileName still leads out of the folder, the raw id is replaced by
    // the hex of its UTF-8 bytes, which holds only 0-9 and a-f: "a/b" becomes "612f62".
    if (!IsInFolder(expected, folder)) {
        WriteLog(1, "CreateUserConfig", "login id does not make a file name, using its hex form");
        application = QStringLiteral("%1_%2").arg(appName, QString::fromLatin1(loginId.toUtf8().toHex()));
    }
    // Built from the final application name, so the owner-only file is the same path QSettings
    // opens below.
    PrepareOwnerOnlyFile(folder + QLatin1Char('/') + application + QStringLiteral(".ini"));

    auto* config = new UserConfig(format, QSettings::UserScope, organization, application,
                                  QCoreApplication::instance());
    // Without fallbacks, reads see only this user's file, not the organization-wide or system
    // files QSettings would also search.
    config->setFallbacksEnabled(false);
    g_userConfig = config;
}

template <typename T>
void UserConfig::Save_ConfigVal(const QString& group, const QString& key, const T& value)
{
    // An empty group or key drops the write silently.
    if (group.isEmpty() || key.isEmpty())
        return;
    // A lock file left by a process that died while writing would block every later write.
    // Only this file's own lock is ever removed.
    const QString lockPath = fileName() + QStringLiteral(".lock");
    const QFileInfo lock(lockPath);
    // A directory, or a symbolic link with the lock's name, is left in place; only a plain file is
    // deleted.
    if (lock.isFile() && !lock.isSymLink()) {
        QFile::remove(lockPath);
        WriteLog(1, "UserConfig::Save_ConfigVal", "delete lock file [group:%ls, key:%ls, file:%ls]",
                 qUtf16Printable(group), qUtf16Printable(key), qUtf16Printable(lockPath));
    }
    // setValue updates QSettings' cache; the file on disk is written later, on sync or
    // destruction.
    beginGroup(group);
    setValue(key, QVariant::fromValue(value));
    endGroup();
}

template <typename T>
void UserConfig::Load_ConfigVal(const QString& group, const QString& key, T& value)
{
    beginGroup(group);
    // A missing key gives an invalid QVariant, which every branch below turns into an empty or
    // zero value.
    const QVariant stored = QSettings::value(key, QVariant());
    endGroup();
    // An int that fails to convert, such as "abc" or a missing key, becomes 0.
    if constexpr (std::is_same<T, int>::value) {
        bool ok = false;
        const int number = stored.toInt(&ok);
        value = ok ? number : 0;
    } else if constexpr (std::is_same<T, QVariantList>::value) {
        value = stored.toList();
    } else {
        // When the stored value cannot convert, QVariant::value gives a default-constructed T.
        value = stored.value<T>();
    }
}

// Only these instantiations exist. Calling Save_ConfigVal or Load_ConfigVal with any other type
// from another file fails at link time.
template void UserConfig::Save_ConfigVal<bool>(const QString&, const QString&, const bool&);
template void UserConfig::Save_ConfigVal<int>(const QString&, const QString&, const int&);
template void UserConfig::Save_ConfigVal<qulonglong>(const QString&, const QString&, const qulonglong&);
template void UserConfig::Save_ConfigVal<QString>(const QString&, const QString&, const QString&);
template void UserConfig::Save_ConfigVal<QByteArray>(const QString&, const QString&, const QByteArray&);
template void UserConfig::Save_ConfigVal<QColor>(const QString&, const QString&, const QColor&);
template void UserConfig::Save_ConfigVal<QVariantList>(const QString&, const QString&, const QVariantList&);
template void UserConfig::Load_ConfigVal<int>(const QString&, const QString&, int&);
template void UserConfig::Load_ConfigVal<QString>(const QString&, const QString&, QString&);
template void UserConfig::Load_ConfigVal<QByteArray>(const QString&, const QString&, QByteArray&);
template void UserConfig::Load_ConfigVal<QVariantList>(const QString&, const QString&, QVariantList&);

// Unlike Save_ConfigVal, this does not clear a stale lock file first.
void UserConfig::Remove_ConfigVal(const QString& group, const QString& key)
{
    beginGroup(group);
    remove(key);
    endGroup();
}

template <typename T>
T UserConfig::ReadValue(const QString& group, const QString& key, const T& defaultValue)
{
    beginGroup(group);
    T result = defaultValue;
    // The default applies only to an absent key. A present value that cannot convert gives T():
    // "yes" read as int gives 0, not the default.
    if (contains(key)) {
        QVariant stored = QSettings::value(key);
        // userType is compared first because INI values come back as strings, and convert() turns
        // "1" into int 1 or bool true.
        const int type = qMetaTypeId<T>();
        if (stored.userType() == type || stored.convert(type))
            result = stored.value<T>();
        else
            result = T();
    }
    endGroup();
    return result;
}

namespace {

// Reads a byte array, text or int key through Load_ConfigVal.
template <typename T>
T Loaded(UserConfig* config, const QString& group, const QString& key)
{
    // Value-initialised, so an int starts at 0 and text or byte arrays start empty.
    T value{};
    config->Load_ConfigVal(group, key, value);
    return value;
}

}  // namespace

// Each macro defines a getter named after the key and a setter with a Set prefix. The key in the
// file is the macro's name: HOLVIK_BOOL_KEY(kMain, MessageSoundOn, true) reads
// MainConfig/MessageSoundOn and gives true when it is absent.
#define HOLVIK_BOOL_KEY(group, name, defaultValue)                                 \
    bool UserConfig::name() { return ReadValue<bool>(group, QStringLiteral(#name), defaultValue); } \
    void UserConfig::Set##name(const bool& on) { Save_ConfigVal(group, QStringLiteral(#name), on); }

// Integer keys in MainConfig go through ReadValue, so an unconvertible stored value reads as 0
// rather than the default.
#define HOLVIK_INT_KEY(name, defaultValue)                                         \
    int UserConfig::name() { return ReadValue<int>(kMain, QStringLiteral(#name), defaultValue); } \
    void UserConfig::Set##name(const int& v) { Save_ConfigVal(kMain, QStringLiteral(#name), v); }

// Keys whose default the caller passes.
#define HOLVIK_CALLER_INT_KEY(name)                                                \
    int UserConfig::name(int defaultValue) { return ReadValue<int>(kMain, QStringLiteral(#name), defaultValue); } \
    void UserConfig::Set##name(const int& v) { Save_ConfigVal(kMain, QStringLiteral(#name), v); }

// Keys read through Load_ConfigVal.
#define HOLVIK_LOADED_KEY(group, type, name)                                       \
    type UserConfig::name() { return Loaded<type>(this, group, QStringLiteral(#name)); } \
    void UserConfig::Set##name(const type& v) { Save_ConfigVal(group, QStringLiteral(#name), v); }

// Preferences.
HOLVIK_INT_KEY(AutoLockTime, EditionConfig::GetInstance()->defaultAutoLockTime_)
HOLVIK_BOOL_KEY(kMain, CloseDownWnd, false)
HOLVIK_BOOL_KEY(kMain, DownFolderOpen, false)
HOLVIK_BOOL_KEY(kMain, DownPathRouting, true)
HOLVIK_BOOL_KEY(kMain, EnableQuickChat, EditionConfig::GetInstance()->defaultEnableQuickChat_)
HOLVIK_BOOL_KEY(kMain, EnableQuickMain, false)
HOLVIK_BOOL_KEY(kMain, GroupListSplitLeft, true)
HOLVIK_BOOL_KEY(kMain, HideNoNotiGroupsOnNewsFeed, false)
HOLVIK_BOOL_KEY(kMain, MaintainLayout, true)
HOLVIK_BOOL_KEY(kMain, MessageSoundOn, true)
HOLVIK_BOOL_KEY(kMain, NotifyPCStatus, false)
HOLVIK_BOOL_KEY(kMain, OrgSuggestChatting, EditionConfig::GetInstance()->defaultOrgSuggestChatting_)
HOLVIK_BOOL_KEY(kMain, P2PAutoAccept, false)
HOLVIK_BOOL_KEY(kMain, PreViewChattImage, true)
HOLVIK_INT_KEY(PushAnimation, 1)
HOLVIK_BOOL_KEY(kMain, PushChattingContents, true)
HOLVIK_BOOL_KEY(kMain, PushFeedContents, true)
HOLVIK_BOOL_KEY(kMain, PushNoteContents, true)
HOLVIK_BOOL_KEY(kMain, ShowDutyDepartmentTree, true)
HOLVIK_BOOL_KEY(kMain, ShowExitRoom, false)
HOLVIK_BOOL_KEY(kMain, ShowRankDepartmentTree, true)
HOLVIK_BOOL_KEY(kMain, ShowStatusMsgDepartmentTree, true)
HOLVIK_INT_KEY(TrayOpenType, EditionConfig::GetInstance()->defaultTrayOpenType_)
HOLVIK_BOOL_KEY(kMain, UserFavorites, EditionConfig::GetInstance()->defaultUserFavorites_)

QString UserConfig::DownPathTarget()
{
    // An empty stored folder, whether absent or saved as "", falls back to the downloads folder on
    // every read.
    const QString folder = Loaded<QString>(this, kMain, QStringLiteral("DownPathTarget"));
    return folder.isEmpty() ? CommonUtil::GetDownloadsFolder() : folder;
}

void UserConfig::SetDownPathTarget(const QString& folder)
{
    Save_ConfigVal(kMain, QStringLiteral("DownPathTarget"), folder);
}

int UserConfig::SystemIdleCheckMin()
{
    const int minutes = Loaded<int>(this, kMain, QStringLiteral("SystemIdleCheckMin"));
    // Load_ConfigVal turns an absent or invalid value into 0, and 0 means unset, so the idle check
    // is 3 minutes; a stored 0 also reads as 3.
    return minutes == 0 ? 3 : minutes;
}

void UserConfig::SetSystemIdleCheckMin(const int& minutes)
{
    Save_ConfigVal(kMain, QStringLiteral("SystemIdleCheckMin"), minutes);
}

QString UserConfig::VornPathTarget(const QString& defaultPath)
{
    const QString folder = Loaded<QString>(this, kMain, QStringLiteral("VornPathTarget"));
    // Falls back to the caller's path whenever the stored folder is empty.
    return folder.isEmpty() ? defaultPath : folder;
}

void UserConfig::SetVornPathTarget(const QString& folder)
{
    Save_ConfigVal(kMain, QStringLiteral("VornPathTarget"), folder);
}

// View state.
HOLVIK_CALLER_INT_KEY(AttachFileViewAscentType)
HOLVIK_CALLER_INT_KEY(AttachFileViewFilterOrderType)
HOLVIK_LOADED_KEY(kMain, QByteArray, ChangeViewGeometry)
HOLVIK_LOADED_KEY(kMain, int, ChangeViewPosX)
HOLVIK_LOADED_KEY(kMain, int, ChangeViewPosY)
HOLVIK_LOADED_KEY(kMain, QByteArray, ChattingDlgGeometry)
HOLVIK_CALLER_INT_KEY(FileViewAscentType)
HOLVIK_CALLER_INT_KEY(FileViewFilterOrderType)
HOLVIK_BOOL_KEY(kMain, FileViewListMode, true)
HOLVIK_LOADED_KEY(kMain, QByteArray, ImageViewGeometry)
HOLVIK_BOOL_KEY(kMain, ImageViewShowToolBox, true)
HOLVIK_LOADED_KEY(kMain, QByteArray, MainWindowGeometry)
HOLVIK_LOADED_KEY(kMain, QByteArray, MainWindowState)
HOLVIK_LOADED_KEY(kMain, QByteArray, NoteBoxGeometry)
HOLVIK_LOADED_KEY(kMain, QByteArray, NoteWidgetGeometry)
HOLVIK_LOADED_KEY(kMain, QString, NoticeCheckedTime)
HOLVIK_LOADED_KEY(kMain, QByteArray, NoticeDlgSize)
HOLVIK_INT_KEY(PreviewPaintShape, 1)
HOLVIK_LOADED_KEY(kMain, QByteArray, ReplyModificationGeometry)

QString UserConfig::FileViewFilterFileType()
{
    return ReadValue<QString>(kMain, QStringLiteral("FileViewFilterFileType"), QString());
}

void UserConfig::SetFileViewFilterFileType(const QString& kind)
{
    Save_ConfigVal(kMain, QStringLiteral("FileViewFilterFileType"), kind);
}

bool UserConfig::FileViewFilterOwner(bool defaultValue)
{
    return ReadValue<bool>(kMain, QStringLiteral("FileViewFilterOwner"), defaultValue);
}

void UserConfig::SetFileViewFilterOwner(const bool& on)
{
    Save_ConfigVal(kMain, QStringLiteral("FileViewFilterOwner"), on);
}

qulonglong UserConfig::FileViewSelectedTeam()
{
    // An absent key reads as team 0.
    return ReadValue<qulonglong>(kMain, QStringLiteral("FileViewSelectedTeam"), 0);
}

void UserConfig::SetFileViewSelectedTeam(const qulonglong& index)
{
    Save_ConfigVal(kMain, QStringLiteral("FileViewSelectedTeam"), index);
}

QVector<quint64> UserConfig::GroupListCollapse()
{
    QVector<quint64> ids;
    // Stored as hex of Base64 of the encrypted text "id|id|...|", so reading undoes hex, then
    // Base64, then decryption with built-in key variant 3. For example, ids 12 and 7 are kept as
    // "12|7|".
    const QByteArray stored = Loaded<QByteArray>(this, kMain, QStringLiteral("GroupListCollapse"));
    // An absent key gives an empty list without any decryption.
    if (stored.isEmpty())
        return ids;
    const QByteArray plain = CipherUtil::DecryptWithBuiltInKey(
        QByteArray::fromBase64(QByteArray::fromHex(stored)), kCollapseKeyIndex);
    // SkipEmptyParts drops the empty part after the trailing "|"; a part that is not a decimal
    // number becomes id 0.
    const QStringList parts = QString::fromUtf8(plain).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    for (const QString& part : parts)
        ids.append(part.toULongLong(nullptr, 10));
    return ids;
}

void UserConfig::SetGroupListCollapse(const QVector<quint64>& ids)
{
    // An empty list removes the key instead of storing an empty ciphertext, so the next read takes
    // the early empty return.
    if (ids.isEmpty()) {
        Remove_ConfigVal(kMain, QStringLiteral("GroupListCollapse"));
        return;
    }
    QString text;
    for (quint64 id : ids)
        text += QStringLiteral("%1|").arg(id);
    const QByteArray stored =
        CipherUtil::EncryptWithBuiltInKey(text.toUtf8(), kCollapseKeyIndex).toBase64().toHex();
    Save_ConfigVal(kMain, QStringLiteral("GroupListCollapse"), stored);
}

QList<int> UserConfig::GroupListSplitSizes()
{
    QList<int> sizes;
    // Each entry becomes an int through toInt; an entry that is not a number gives 0.
    const QVariantList stored = Loaded<QVariantList>(this, kMain, QStringLiteral("GroupListSplitSizes"));
    for (const QVariant& v : stored)
        sizes.append(v.toInt());
    return sizes;
}

void UserConfig::SetGroupListSplitSizes(const QList<int>& sizes)
{
    QVariantList list;
    for (int size : sizes)
        list.append(QVariant(size));
    Save_ConfigVal(kMain, QStringLiteral("GroupListSplitSizes"), list);
}

QColor UserConfig::PreviewPaintColor()
{
    // An absent key gives ItemColors::Red(); a stored value that cannot convert gives a default
    // QColor, following ReadValue.
    return ReadValue<QColor>(kMain, QStringLiteral("PreviewPaintColor"), ItemColors::Red());
}

void UserConfig::SetPreviewPaintColor(const QColor& color)
{
    Save_ConfigVal(kMain, QStringLiteral("PreviewPaintColor"), color);
}

// One-time flags.
HOLVIK_BOOL_KEY(kOnce, BalloonNewGroupFeed, false)
HOLVIK_BOOL_KEY(kInformation, FirstFileDownload, true)
HOLVIK_BOOL_KEY(kInformation, FirstWatchSetting, true)
HOLVIK_LOADED_KEY(kInformation, QString, LastOpenDirPath)
