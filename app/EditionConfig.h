#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

class CustomData;
class HCustomBtnController_base;
class QWidget;

// A customer program offered in the top-bar menu.
struct EditionLauncher
{
    QString label;
    QString program;    // may hold "%applicationdir%"
    QString arguments;  // may hold "%userid%"
};

// Everything that differs between customer editions, fixed when the program is built. The hosts
// come from the build settings; the client credentials are built-in values that an edition
// settings file may replace (see LoadEditionSettings). One instance per process.
class EditionConfig
{
public:
    EditionConfig();
    ~EditionConfig();

    static bool CreateInstance();
    static EditionConfig* GetInstance();
    // Tests build editions with other values; takes ownership and replaces the current one.
    static void InstallForTest(EditionConfig* edition);

    QString GetOrganizationName() const { return organizationName_; }
    QString GetApplicationName() const { return applicationName_; }
    QString GetAppGuid() const { return appGuid_; }
    QString GetAnalyticsTrackingId() const { return analyticsTrackingId_; }
    QString GetVersionInfoUrl() const { return versionInfoUrl_; }
    QString GetSetupUrl() const { return setupUrl_; }
    bool IsUpdateEnabled() const { return updateEnabled_; }
    // The maker's CA that a downloaded setup's signature must chain to, and the name its signing
    // certificate must carry. No CA: no setup is ever accepted.
    QString GetUpdateCaFile() const { return updateCaFile_; }
    QString GetSetupSignerName() const { return setupSignerName_; }
    QString GetDispatcherHost() const { return dispatcherHost_; }
    QString GetAuthHost() const { return authHost_; }
    QString GetEdgeHost() const { return edgeHost_; }
    QString GetEventHost() const { return eventHost_; }
    QString GetFileHost() const { return fileHost_; }
    QString GetClientId() const { return clientId_; }
    QString GetClientSecret() const { return clientSecret_; }
    QString GetWebBaseUrl() const { return webBaseUrl_; }
    QString GetHomepageUrl() const { return homepageUrl_; }
    QString GetNewTeamUrl() const { return newTeamUrl_; }
    QString GetInviteUrl() const { return inviteUrl_; }
    QString GetCloudUrl() const { return cloudUrl_; }
    QString GetAdminUrl() const { return adminUrl_; }
    QString GetNoticeUrl() const { return noticeUrl_; }
    QString GetSupportUrl() const { return supportUrl_; }
    QString GetMailComposeUrl() const { return mailComposeUrl_; }
    QString GetUrlScheme() const { return urlScheme_; }
    QString GetResourceFolder() const { return resourceFolder_; }
    QWidget* GetCustomHeadWidget() const { return customHeadWidget_; }
    QList<EditionLauncher> GetLaunchers() const { return launchers_; }
    CustomData* GetCustomData() const { return customData_; }
    // The edition's custom top-bar buttons; null when it has none.
    HCustomBtnController_base* GetCustomButtonController() const { return customButtonController_; }
    // Notes: the top bar's note button and its F8 shortcut.
    bool IsNoteEnabled() const { return noteEnabled_; }
    // The own-profile editor edits and saves; when false it shows the profile without its edit
    // controls and its save button only closes it.
    bool IsProfileEditable() const { return profileEditable_; }
    // Leaving a chat room removes it for good (the leave request's delete flag) in these editions.
    bool LeavesRoomsForGood() const { return editionType_ == 3 || editionType_ == 4; }
    QString GetExtraCaFile() const { return extraCaFile_; }
    // The absolute folder of the tray helper program; the program's own folder when none is set.
    QString GetTrayHelperFolder() const;
    // The absolute folder of the keyboard-hook library (libDorrel.so); the program's own folder
    // when none is set.
    QString GetKeyHookFolder() const;
    // The single-sign-on agent on the session bus: its name, object path and interface.
    QString GetSsoAgentService() const { return ssoAgentService_; }
    QString GetSsoAgentPath() const { return ssoAgentPath_; }
    QString GetSsoAgentInterface() const { return ssoAgentInterface_; }
    // The session library of a single-sign-on client: an absolute path, never looked up elsewhere.
    QString GetSsoSessionLibrary() const { return ssoSessionLibrary_; }

    // The product name that user-facing texts insert, whatever the application name.
    static QString GetProductName();

    // ":/Holvik/image/<resource folder><name>", or the default icon set when the edition has none.
    QString GetEditionImagePath(const QString& name) const;

    // Reads the client credentials, the extra CA file, the update signer settings and the tray
    // helper's and the keyboard hook's folders from the edition settings file: the file named by HOLVIK_EDITION_SETTINGS,
    // else "holvik-edition.ini" beside the program. Missing values keep the built-in ones.
    void LoadEditionSettings(const QString& path);
    static QString EditionSettingsPath();

    int editionType_;
    QString organizationName_;
    QString applicationName_;
    QString appGuid_;
    QString analyticsTrackingId_;
    bool analyticsEnabled_;
    QString versionInfoUrl_;
    bool updateEnabled_;
    QString setupUrl_;
    int p2pPort_;
    int teamRefreshIntervalMs_;
    int presenceRefreshIntervalMs_;
    QString dispatcherHost_;
    QString authHost_;
    QString edgeHost_;
    QString eventHost_;
    QString fileHost_;
    QString clientId_;
    QString clientSecret_;
    QString webBaseUrl_;
    QString homepageUrl_;
    QString newTeamUrl_;
    QString inviteUrl_;
    QString cloudUrl_;
    QString adminUrl_;
    QString noticeUrl_;
    QString supportUrl_;
    // The web page that composes a mail to colleagues (query "toMail": comma-separated addresses).
    QString mailComposeUrl_;
    QString urlScheme_;
    int loginIdKind_;
    bool savePassword_;
    int defaultAutoLockTime_;
    int profileDateMode_;
    QString resourceFolder_;
    QWidget* customHeadWidget_;
    QList<EditionLauncher> launchers_;
    CustomData* customData_;
    HCustomBtnController_base* customButtonController_;
    // Customer pages of the button controllers. SorbaTalk: the groupware start page and the
    // chatbot page's base. zanfu: the groupware hosts ("host" or "host:port") whose pages and
    // counts may be fetched (over https only), the schemes besides https that the messenger link
    // may use, and the key of the link pages' password cipher.
    QString sorbaGroupwareUrl_;
    QString sorbaChatbotUrl_;
    QStringList groupwareHosts_;
    QStringList messengerSchemes_;
    QByteArray groupwareLinkKey_;
    bool clickToCall_;
    bool defaultUserFavorites_;
    int defaultTrayOpenType_;
    bool defaultEnableQuickChat_;
    bool mergeEqualJobTitle_;
    // Kept with the edition record only: the own-profile editor does not read it.
    bool profileEditorVariant_;
    bool showReaderMembers_;
    bool showUnreadReaders_;
    bool functionalUnitGroups_;
    bool profileEditable_;
    bool defaultOrgSuggestChatting_;
    bool downloadReceipts_;
    bool deletePostInList_;
    bool imageWatermark_;
    bool personalCloud_;
    bool expandTeamsOnLoad_;
    bool dragAndDrop_;
    bool feedGroupAutoJoin_;
    bool feedGroupUnreadBadge_;
    // The feed tab lists the fixed feed groups under a header of their own ("Freezes").
    bool feedGroupFreeze_;
    bool extendedStorage_;
    bool backup_;
    bool deleteMessage_;
    // The colleague menu offers "Send a note".
    bool noteEnabled_;
    // Per-team user statuses are loaded, shown and chosen.
    bool userStatusEnabled_;
    // One user-status choice applies to every team (the top bar's status chooser).
    bool sharedUserStatus_;
    // Linux: a PEM file of extra CA certificates trusted for the service (the local service's).
    QString extraCaFile_;
    // Linux: a PEM file holding only the maker's CA that signs the setup programs.
    QString updateCaFile_;
    // The simple display name of the maker's signing certificate, compared exactly.
    QString setupSignerName_;
    // Linux: where the tray helper program lies, an absolute folder (empty: the program folder).
    QString trayHelperFolder_;
    // Linux: where the keyboard-hook library lies, an absolute folder (empty: the program folder).
    QString keyHookFolder_;
    // Linux: the single-sign-on agent's bus name, object path and interface.
    QString ssoAgentService_;
    QString ssoAgentPath_;
    QString ssoAgentInterface_;
    // Linux: the absolute path of the single-sign-on client's session library.
    QString ssoSessionLibrary_;
    // The four built-in cipher keys and the byte scrambler's constants (the edition settings
    // file may replace them; data written with one set is readable only with the same set).
    QList<QByteArray> cipherKeys_;
    quint32 scrambleOffset_;
    quint32 scrambleMultiplier_;
    quint32 scrambleAddend_;

private:
    Q_DISABLE_COPY(EditionConfig)
};
