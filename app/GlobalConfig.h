#pragma once

#include <QtCore/QSettings>

// The options that belong to the system user rather than to a signed-in account, in an INI file
// (group "Option") that only the owner may read. The login id, the password and the refresh token
// are stored enciphered; the token is bound to the network hardware address.
class GlobalConfig : public QSettings
{
public:
    // Replaces the process-wide object (file "<org>/<app>/<app>.ini" in the user's config folder).
    static GlobalConfig* CreateInstance(QObject* parent);
    static GlobalConfig* GetInstance();
    ~GlobalConfig() override;

    bool AutoLogin();
    void SetAutoLogin(bool on);
    QString AutoLoginToken();
    void SetAutoLoginToken(const QString& token);
    QString LoginId();
    void SetLoginId(const QString& id);
    QString LoginPassword();
    void SetLoginPassword(const QString& password);
    bool AutoRunOnBoot();
    void SetAutoRunOnBoot(bool on);
    // Mirrors the option into the desktop's autostart entry.
    void UpdateRunEntry(bool enabled);
    QString Language();
    void SetLanguage(const QString& language);
    bool Beta();
    void SetBeta(bool on);
    int TextScale();
    void SetTextScale(int percent);
    bool PrevExecute();
    void SetPrevExecute(bool on);
    // The debug flag that a hidden command of the colleague search switches; held in memory only.
    bool IsDebugMode() const { return debugMode_; }
    void SetDebugMode(bool on) { debugMode_ = on; }

private:
    GlobalConfig(const QString& organization, const QString& application, QObject* parent);

    QVariant ReadValue(const QString& group, const QString& key);
    bool HasValue(const QString& group, const QString& key);
    void WriteValue(const QString& group, const QString& key, const QVariant& value);
    void RemoveValue(const QString& group, const QString& key);
    bool ReadBool(const QString& key, bool fallback);
    QByteArray ReadSealed(const QString& key);
    void WriteSealed(const QString& key, const QByteArray& inner);

    bool debugMode_ = false;
    Q_DISABLE_COPY(GlobalConfig)
};
