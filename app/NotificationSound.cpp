#include "app/NotificationSound.h"

#include "app/ModuleLibrary.h"
#include "app/SoundModule.h"
#include "base/Log.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

SoundPlayer g_player = nullptr;

// 0 not asked yet, 1 a sound server answered, -1 none did (when last asked).
int g_soundServer = 0;

bool UnixSocketAnswers(const QString& path)
{
    const QByteArray native = path.toLocal8Bit();
    sockaddr_un address{};
    if (native.isEmpty() || size_t(native.size()) >= sizeof(address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool answered = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return answered;
}

void PlayOnSpeaker(const QString& path)
{
    if (!QCoreApplication::instance())
        return;
    // Without a sound server every effect would complain on the terminal: ask until one answers
    // (it may start after the first notification), and say each change once.
    if (g_soundServer <= 0) {
        const int answer = SoundServerAnswers() ? 1 : -1;
        if (answer < 0 && g_soundServer == 0)
            WriteLog(1, "PlayNotificationSound", "%s", "no sound server answers: notification sounds stay silent");
        else if (answer > 0 && g_soundServer < 0)
            WriteLog(1, "PlayNotificationSound", "%s", "a sound server answers: notification sounds play");
        g_soundServer = answer;
    }
    if (g_soundServer < 0 || !QFileInfo(path).isFile())
        return;
    // The sound module is loaded with the first sound (tried once).
    static const auto play = reinterpret_cast<SoundModuleEntry>(
        ModuleLibrary::Resolve(HOLVIK_SOUND_MODULE_FILE, HOLVIK_SOUND_MODULE_ENTRY));
    if (play)
        play(path);
}

}  // namespace

bool SoundServerAnswers()
{
    // The sound server's socket (PulseAudio, or PipeWire in its place), where its clients look.
    const QString server = qEnvironmentVariable("PULSE_SERVER");
    if (!server.isEmpty()) {
        if (server.startsWith(QLatin1Char('/')))
            return UnixSocketAnswers(server);
        if (server.startsWith(QLatin1String("unix:")))
            return UnixSocketAnswers(server.mid(5));
        return true;  // a server over the network: playing is the only way to ask it
    }
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && UnixSocketAnswers(runtime + QStringLiteral("/pulse/native")))
        return true;
    return UnixSocketAnswers(QStringLiteral("/var/run/pulse/native"));
}

void SetSoundPlayerForTest(SoundPlayer player)
{
    g_player = player;
}

void ForgetSoundServerForTest()
{
    g_soundServer = 0;
}

void PlayNotificationSound(int index)
{
    if (index < 0 || index > 3)
        return;
    const QString path =
        QStringLiteral("%1/sound/%2.wav").arg(QCoreApplication::applicationDirPath()).arg(index + 1);
    if (g_player)
        g_player(path);
    else
        PlayOnSpeaker(path);
}
