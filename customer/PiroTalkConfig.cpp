#include "customer/PiroTalkConfig.h"

#include "app/EditionConfig.h"

#include <QtCore/QFileInfo>
#include <QtCore/QMutex>
#include <QtCore/QSettings>

namespace {

QMutex g_mutex;
bool g_loaded = false;
PiroTalkConfig g_config;

PiroTalkConfig Load()
{
    PiroTalkConfig config;
    const QString path = EditionConfig::EditionSettingsPath();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return config;
    QSettings settings(path, QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("PiroTalk"));
    config.organizationHost = settings.value(QStringLiteral("OrganizationHost"), config.organizationHost).toString();
    config.telephonyHost = settings.value(QStringLiteral("TelephonyHost"), config.telephonyHost).toString();
    config.telephonyPort = settings.value(QStringLiteral("TelephonyPort"), config.telephonyPort).toInt();
    config.callPageBase = settings.value(QStringLiteral("CallPageBase"), config.callPageBase).toString();
    config.directoryNamespace = settings.value(QStringLiteral("Namespace"), config.directoryNamespace).toString();
    return config;
}

}  // namespace

QString PiroTalkConfig::BuildNamespace()
{
    return QStringLiteral(HOLVIK_DIRECTORY_NAMESPACE);
}

PiroTalkConfig PiroTalkConfig::Current()
{
    QMutexLocker lock(&g_mutex);
    if (!g_loaded) {
        g_config = Load();
        g_loaded = true;
    }
    return g_config;
}

void PiroTalkConfig::InstallForTest(const PiroTalkConfig& config)
{
    QMutexLocker lock(&g_mutex);
    g_config = config;
    g_loaded = true;
}
