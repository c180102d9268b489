#pragma once

// Settings of the signed-in account: one INI file per login id beside the global settings file,
// groups "MainConfig", "OnceConfig" and "Information". Created anew at each login by
// CreateUserConfig; every window reads and writes it on the GUI thread. Each accessor opens and
// closes its group, so between calls the object stands at the root group.

#include <QtCore/QSettings>
#include <QtCore/QVariant>
#include <QtCore/QVector>
#include <QtGui/QColor>

class UserConfig : public QSettings
{
public:
    UserConfig(QSettings::Format format, QSettings::Scope scope, const QString& organization,
               const QString& application, QObject* parent);
    ~UserConfig() override;

    // The settings of the signed-in account; null before the first login of the process.
    static UserConfig* GetInstance();
    // The login id the current instance was created for.
    static QString userId_;

    template <typename T>
    void Save_ConfigVal(const QString& group, const QString& key, const T& value);
    template <typename T>
    void Load_ConfigVal(const QString& group, const QString& key, T& value);
    void Remove_ConfigVal(const QString& group, const QString& key);

    // Preferences (group "MainConfig").
    int AutoLockTime();
    void SetAutoLockTime(const int& minutes);
    bool CloseDownWnd();
    void SetCloseDownWnd(const bool& on);
    bool DownFolderOpen();
    void SetDownFolderOpen(const bool& on);
    bool DownPathRouting();
    void SetDownPathRouting(const bool& on);
    QString DownPathTarget();
    void SetDownPathTarget(const QString& folder);
    bool EnableQuickChat();
    void SetEnableQuickChat(const bool& on);
    bool EnableQuickMain();
    void SetEnableQuickMain(const bool& on);
    bool GroupListSplitLeft();
    void SetGroupListSplitLeft(const bool& left);
    bool HideNoNotiGroupsOnNewsFeed();
    void SetHideNoNotiGroupsOnNewsFeed(const bool& on);
    bool MaintainLayout();
    void SetMaintainLayout(const bool& on);
    bool MessageSoundOn();
    void SetMessageSoundOn(const bool& on);
    bool NotifyPCStatus();
    void SetNotifyPCStatus(const bool& on);
    bool OrgSuggestChatting();
    void SetOrgSuggestChatting(const bool& on);
    bool P2PAutoAccept();
    void SetP2PAutoAccept(const bool& on);
    bool PreViewChattImage();
    void SetPreViewChattImage(const bool& on);
    int PushAnimation();
    void SetPushAnimation(const int& kind);
    bool PushChattingContents();
    void SetPushChattingContents(const bool& on);
    bool PushFeedContents();
    void SetPushFeedContents(const bool& on);
    bool PushNoteContents();
    void SetPushNoteContents(const bool& on);
    bool ShowDutyDepartmentTree();
    void SetShowDutyDepartmentTree(const bool& on);
    bool ShowExitRoom();
    void SetShowExitRoom(const bool& on);
    bool ShowRankDepartmentTree();
    void SetShowRankDepartmentTree(const bool& on);
    bool ShowStatusMsgDepartmentTree();
    void SetShowStatusMsgDepartmentTree(const bool& on);
    int SystemIdleCheckMin();
    void SetSystemIdleCheckMin(const int& minutes);
    int TrayOpenType();
    void SetTrayOpenType(const int& kind);
    bool UserFavorites();
    void SetUserFavorites(const bool& on);
    QString VornPathTarget(const QString& defaultPath);
    void SetVornPathTarget(const QString& folder);

    // View state (group "MainConfig").
    int AttachFileViewAscentType(int defaultValue);
    void SetAttachFileViewAscentType(const int& type);
    int AttachFileViewFilterOrderType(int defaultValue);
    void SetAttachFileViewFilterOrderType(const int& section);
    QByteArray ChangeViewGeometry();
    void SetChangeViewGeometry(const QByteArray& geometry);
    int ChangeViewPosX();
    void SetChangeViewPosX(const int& x);
    int ChangeViewPosY();
    void SetChangeViewPosY(const int& y);
    QByteArray ChattingDlgGeometry();
    void SetChattingDlgGeometry(const QByteArray& geometry);
    int FileViewAscentType(int defaultValue);
    void SetFileViewAscentType(const int& type);
    QString FileViewFilterFileType();
    void SetFileViewFilterFileType(const QString& kind);
    int FileViewFilterOrderType(int defaultValue);
    void SetFileViewFilterOrderType(const int& section);
    bool FileViewFilterOwner(bool defaultValue);
    void SetFileViewFilterOwner(const bool& on);
    bool FileViewListMode();
    void SetFileViewListMode(const bool& list);
    qulonglong FileViewSelectedTeam();
    void SetFileViewSelectedTeam(const qulonglong& index);
    QVector<quint64> GroupListCollapse();
    void SetGroupListCollapse(const QVector<quint64>& ids);
    QList<int> GroupListSplitSizes();
    void SetGroupListSplitSizes(const QList<int>& sizes);
    QByteArray ImageViewGeometry();
    void SetImageViewGeometry(const QByteArray& geometry);
    bool ImageViewShowToolBox();
    void SetImageViewShowToolBox(const bool& on);
    QByteArray MainWindowGeometry();
    void SetMainWindowGeometry(const QByteArray& geometry);
    QByteArray MainWindowState();
    void SetMainWindowState(const QByteArray& state);
    QByteArray NoteBoxGeometry();
    void SetNoteBoxGeometry(const QByteArray& geometry);
    QByteArray NoteWidgetGeometry();
    void SetNoteWidgetGeometry(const QByteArray& geometry);
    QString NoticeCheckedTime();
    void SetNoticeCheckedTime(const QString& time);
    QByteArray NoticeDlgSize();
    void SetNoticeDlgSize(const QByteArray& geometry);
    QColor PreviewPaintColor();
    void SetPreviewPaintColor(const QColor& color);
    int PreviewPaintShape();
    void SetPreviewPaintShape(const int& shape);
    QByteArray ReplyModificationGeometry();
    void SetReplyModificationGeometry(const QByteArray& geometry);

    // One-time flags (groups "OnceConfig" and "Information").
    bool BalloonNewGroupFeed();
    void SetBalloonNewGroupFeed(const bool& shown);
    bool FirstFileDownload();
    void SetFirstFileDownload(const bool& first);
    bool FirstWatchSetting();
    void SetFirstWatchSetting(const bool& first);
    QString LastOpenDirPath();
    void SetLastOpenDirPath(const QString& folder);

private:
    // Reads `key` of `group`: `defaultValue` when missing, the stored value converted to T, or
    // T's zero when it cannot be converted.
    template <typename T>
    T ReadValue(const QString& group, const QString& key, const T& defaultValue);

    Q_DISABLE_COPY(UserConfig)
};

// Replaces the current per-user settings with those of `loginId` (called once per login).
void CreateUserConfig(const QString& loginId);
