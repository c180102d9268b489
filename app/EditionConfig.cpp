/*
 * Holds one process-wide record of edition settings: the constructor fills in built-in values,
 * then CreateInstance reads an optional INI file over the client credentials, cipher keys,
 * scrambler constants, helper folders, CA files and setup signer name. GetInstance creates the
 * record on first use and returns the same pointer after that, and InstallForTest swaps in another
 * one. The record owns its custom head widget, custom data and button controller, and deletes them
 * when it is destroyed.
 */
#include "app/EditionConfig.h"

#include "app/CipherUtil.h"
#include "app/EditionBuildSettings.h"
#include "edition/CustomData.h"
#include "edition/HCustomBtnController_base.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QSettings>
#include <QtWidgets/QWidget>

namespace {
// The one record that GetInstance hands out; null until CreateInstance or InstallForTest runs.
EditionConfig* g_instance = nullptr;

QString Https(const char* host, const char* path = "")
{
    return QStringLiteral("https://") + QLatin1String(host) + QLatin1String(path);
}
}  // namespace

// An editionType_ of 4 makes LeavesRoomsForGood true. The hosts come from build-time macros, and
// every value set here holds unless LoadEditionSettings replaces it.
EditionConfig::EditionConfig()
    : editionType_(4),
      organizationName_(QStringLiteral("VrelHolvik")),
      applicationName_(QStringLiteral("VrelHolvik")),
      appGuid_(QStringLiteral("{6A1E0C47-3B9D-4F28-8E55-2D7C90B4A613}")),
      analyticsTrackingId_(),
      analyticsEnabled_(false),
      versionInfoUrl_(Https(HOLVIK_BUILD_WEB_HOST, "/app/VersionInfo.dat")),
      updateEnabled_(true),
      setupUrl_(Https(HOLVIK_BUILD_WEB_HOST, "/app/VRELHolvikSetup.exe")),
      p2pPort_(1417),
      teamRefreshIntervalMs_(1800000),
      presenceRefreshIntervalMs_(300000),
      dispatcherHost_(QStringLiteral(HOLVIK_BUILD_DISPATCHER_HOST)),
      authHost_(QStringLiteral(HOLVIK_BUILD_AUTH_HOST)),
      edgeHost_(QStringLiteral(HOLVIK_BUILD_EDGE_HOST)),
      eventHost_(QStringLiteral(HOLVIK_BUILD_EVENT_HOST)),
      fileHost_(QStringLiteral(HOLVIK_BUILD_FILE_HOST)),
      clientId_(QStringLiteral("vrelcli-pc")),
      clientSecret_(QStringLiteral("h3cd2gc8au3io2hh")),
      webBaseUrl_(Https(HOLVIK_BUILD_WEB_HOST)),
      homepageUrl_(),
      newTeamUrl_(Https(HOLVIK_BUILD_WEB_HOST, "/team/new")),
      inviteUrl_(Https(HOLVIK_BUILD_WEB_HOST, "/team/invite")),
      cloudUrl_(Https(HOLVIK_BUILD_CLOUD_WEB_HOST)),
      adminUrl_(Https(HOLVIK_BUILD_WEB_HOST, "/admin")),
      noticeUrl_(Https(HOLVIK_BUILD_WEB_HOST, "/notice")),
      supportUrl_(),
      mailComposeUrl_(Https(HOLVIK_BUILD_WEB_HOST, "/mail/compose")),
      urlScheme_(QStringLiteral("holvik-vrelholvik:")),
      loginIdKind_(2),
      savePassword_(false),
      defaultAutoLockTime_(0),
      profileDateMode_(2),
      resourceFolder_(QStringLiteral("customer/vrelholvik/")),
      customHeadWidget_(nullptr),
      launchers_(),
      customData_(nullptr),
      customButtonController_(nullptr),
      sorbaGroupwareUrl_(QStringLiteral("http://gw.sorbatalk.example")),
      sorbaChatbotUrl_(QStringLiteral("http://chatbot.sorbatalk.example:3000/UI")),
      groupwareHosts_(),
      messengerSchemes_(),
      groupwareLinkKey_("pelmirot_kdq_zem"),
      clickToCall_(false),
      defaultUserFavorites_(true),
      defaultTrayOpenType_(3),
      defaultEnableQuickChat_(false),
      mergeEqualJobTitle_(true),
      profileEditorVariant_(true),
      showReaderMembers_(false),
      showUnreadReaders_(true),
      functionalUnitGroups_(false),
      profileEditable_(true),
      defaultOrgSuggestChatting_(false),
      downloadReceipts_(false),
      deletePostInList_(true),
      imageWatermark_(false),
      personalCloud_(false),
      expandTeamsOnLoad_(false),
      dragAndDrop_(true),
      feedGroupAutoJoin_(true),
      feedGroupUnreadBadge_(true),
      feedGroupFreeze_(false),
      extendedStorage_(true),
      backup_(false),
      deleteMessage_(true),
      noteEnabled_(true),
      userStatusEnabled_(true),
      sharedUserStatus_(true),
      updateCaFile_(),
      setupSignerName_(QStringLiteral("Marbeck Co., Ltd.")),
      ssoAgentService_(QStringLiteral("com.vrel.EnterpriseSSOAgent")),
      ssoAgentPath_(QStringLiteral("/com/vrel/EnterpriseSSOAgent")),
      ssoAgentInterface_(QStringLiteral("com.vrel.EnterpriseSSOAgent")),
      ssoSessionLibrary_(QStringLiteral("/opt/RTSSOClient/lib/libVarrow.so")),
      scrambleOffset_(CipherUtil::kDefaultScrambleOffset),
      scrambleMultiplier_(CipherUtil::kDefaultScrambleMultiplier),
      scrambleAddend_(CipherUtil::kDefaultScrambleAddend)
{
    // There are exactly four built-in keys, indices 0 to 3. LoadEditionSettings reads one override
    // for each entry present here, so this count fixes which CipherKeyN names are looked up.
    for (int i = 0; i < 4; ++i)
        cipherKeys_.append(CipherUtil::DefaultBuiltInKey(i));
}

// The three pointers are owned. Deleting a null pointer does nothing, so an edition without them
// needs no check.
EditionConfig::~EditionConfig()
{
    delete customHeadWidget_;
    delete customData_;
    delete customButtonController_;
    launchers_.clear();
}

bool EditionConfig::CreateInstance()
{
    // Any earlier record is deleted first, so callers must not keep pointers taken from it. The
    // settings file is read right after construction, so its values replace the built-in ones.
    delete g_instance;
    g_instance = new EditionConfig;
    g_instance->LoadEditionSettings(EditionSettingsPath());
    return true;
}

EditionConfig* EditionConfig::GetInstance()
{
    if (!g_instance)
        CreateInstance();
    return g_instance;
}

void EditionConfig::InstallForTest(EditionConfig* edition)
{
    // Installing the current record again must not delete it, or g_instance would point at freed
    // memory.
    if (g_instance != edition)
        delete g_instance;
    g_instance = edition;
}

QString EditionConfig::GetProductName()
{
    return QStringLiteral("Holvik");
}

QString EditionConfig::GetEditionImagePath(const QString& name) const
{
    // resourceFolder_ ends with a slash, so name follows it directly.
    return QStringLiteral(":/Holvik/image/") + resourceFolder_ + name;
}

QString EditionConfig::GetTrayHelperFolder() const
{
    // A folder taken from the settings file wins. Otherwise it is the program's folder, or an
    // empty string before a QCoreApplication exists.
    if (!trayHelperFolder_.isEmpty())
        return trayHelperFolder_;
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}

QString EditionConfig::GetKeyHookFolder() const
{
    if (!keyHookFolder_.isEmpty())
        return keyHookFolder_;
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}

QString EditionConfig::EditionSettingsPath()
{
    // The environment variable, when set and non-empty, wins over the file beside the program.
    const QString fromEnv = qEnvironmentVariable("HOLVIK_EDITION_SETTINGS");
    if (!fromEnv.isEmpty())
        return fromEnv;
    const QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                     : QString();
    // Without an application object there is no program folder, and the resulting empty path makes
    // LoadEditionSettings skip loading.
    return dir.isEmpty() ? QString() : dir + QStringLiteral("/holvik-edition.ini");
}

void EditionConfig::LoadEditionSettings(const QString& path)
{
    // With no path or no such file, every built-in value stays.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    QSettings settings(path, QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("Edition"));
    // Each read passes the current value as the default, so a key that is absent from the
    // [Edition] group keeps that value.
    clientId_ = settings.value(QStringLiteral("ClientId"), clientId_).toString();
    clientSecret_ = settings.value(QStringLiteral("ClientSecret"), clientSecret_).toString();
    for (int i = 0; i < cipherKeys_.size(); ++i) {
        const QString name = QStringLiteral("CipherKey%1").arg(i);
        // The keys are named CipherKey0 to CipherKey3. The text is taken as Latin-1, so characters
        // outside Latin-1 become '?'.
        cipherKeys_[i] = settings.value(name, QString::fromLatin1(cipherKeys_.at(i))).toString().toLatin1();
    }
    // A value that is present but not a number converts to 0 instead of keeping the default.
    scrambleOffset_ = settings.value(QStringLiteral("ScrambleOffset"), scrambleOffset_).toUInt();
    scrambleMultiplier_ = settings.value(QStringLiteral("ScrambleMultiplier"), scrambleMultiplier_).toUInt();
    scrambleAddend_ = settings.value(QStringLiteral("ScrambleAddend"), scrambleAddend_).toUInt();
    // Resolves a relative name against the settings file's folder: "ca.pem" in
    // /etc/x/holvik-edition.ini becomes /etc/x/ca.pem. Absolute names pass through unchanged.
    const auto besideSettings = [&path](const QString& file) {
        return QFileInfo(file).isAbsolute() ? file
                                            : QFileInfo(path).absolutePath() + QLatin1Char('/') + file;
    };
    // Never a relative folder: the helper is not looked for where the program happens to run.
    const QString helperFolder = settings.value(QStringLiteral("TrayHelperFolder")).toString();
    // An empty or relative value fails isAbsolute and leaves the previous folder, where empty
    // means the program folder.
    if (QFileInfo(helperFolder).isAbsolute())
        trayHelperFolder_ = helperFolder;
    const QString hookFolder = settings.value(QStringLiteral("KeyHookFolder")).toString();
    if (QFileInfo(hookFolder).isAbsolute())
        keyHookFolder_ = hookFolder;
    const QString ca = settings.value(QStringLiteral("ExtraCaFile")).toString();
    if (!ca.isEmpty())
        extraCaFile_ = besideSettings(ca);
    const QString updateCa = settings.value(QStringLiteral("UpdateCaFile")).toString();
    if (!updateCa.isEmpty())
        updateCaFile_ = besideSettings(updateCa);
    setupSignerName_ = settings.value(QStringLiteral("SetupSignerName"), setupSignerName_).toString();
}
