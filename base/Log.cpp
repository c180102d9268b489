/*
 * Writes diagnostic lines. Each WriteLog variant compares its level with the cached trace level
 * before formatting anything. WriteLine then formats under a mutex, adds the time and process id,
 * appends the line to the log file in the private temporary folder and can echo it to qDebug. The
 * trace level and the echo flag come from per-user settings read by LoadTraceSettings. FuncTrace
 * and ExecTimeGuard are scope guards built on the same writer.
 */
#include "base/Log.h"

#include "base/PrivateFolder.h"
#include "base/SettingsLock.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMutex>
#include <QtCore/QSettings>
#include <QtCore/QtDebug>

#include <atomic>
#include <cstdarg>

namespace {

// The size is checked before each write, so the file is deleted whole once it has passed the
// limit, and the line that finds it too big starts the new file.
constexpr qint64 kMaxLogSize = 52428800;  // 50 MiB: a larger file is started anew

// Zero until LoadTraceSettings runs, so only calls with level 0 or lower write before that.
std::atomic<int> g_traceLevel{0};
std::atomic<bool> g_output{false};
// Serialises the formatting and the append, so lines from several threads never interleave.
QBasicMutex g_logMutex;
std::atomic<ExecTimeGuard::ElapsedSource> g_elapsedSource{nullptr};

// The caller owns the returned object. A stale lock is removed first so that reading the switch
// does not wait on it.
QSettings* OpenTraceSwitch()
{
    auto* settings = new QSettings(QSettings::NativeFormat, QSettings::UserScope,
                                   QStringLiteral("Marbeck"), QCoreApplication::applicationName());
    SettingsLock::RemoveOwnerless(settings->fileName());
    settings->beginGroup(QStringLiteral("FuncTrace"));
    return settings;
}

// The file is opened and closed for every line, which hands each line to the system at once. An
// empty path drops the line, and also skips the qDebug echo.
void WriteLine(const QString& scope, const char* format, va_list args)
{
    QMutexLocker lock(&g_logMutex);
    const QString message = QString::vasprintf(format, args);
    const QString line = QStringLiteral("%1 %2 : %3").arg(MakeLogLinePrefix(), scope, message);

    const QString path = GetLogFilePath();
    if (path.isEmpty())
        return;
    QFileInfo info(path);
    if (info.exists() && info.size() > kMaxLogSize)
        QFile::remove(path);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        file.write(line.toUtf8());
        file.write("\r\n", 2);
        file.close();
    }
    if (g_output.load(std::memory_order_relaxed))
        qDebug().noquote() << line;
}

}  // namespace

// The level is checked before va_start, so a disabled level costs no formatting.
void WriteLog(int level, const char* scope, const char* format, ...)
{
    if (g_traceLevel.load(std::memory_order_relaxed) < level)
        return;
    va_list args;
    va_start(args, format);
    WriteLine(QString::fromUtf8(scope), format, args);
    va_end(args);
}

void WriteLog(int level, const QString& scope, const char* format, ...)
{
    if (g_traceLevel.load(std::memory_order_relaxed) < level)
        return;
    va_list args;
    va_start(args, format);
    WriteLine(scope, format, args);
    va_end(args);
}

void WriteTraceLog(const QString& scope, int level, const char* format, ...)
{
    if (g_traceLevel.load(std::memory_order_relaxed) < level)
        return;
    va_list args;
    va_start(args, format);
    WriteLine(scope, format, args);
    va_end(args);
}

QString GetLogFilePath()
{
    const QString folder = PrivateFolder::TempFolder(QCoreApplication::applicationName());
    if (folder.isEmpty())
        return QString();
    return folder + QStringLiteral("/Holvik.log");
}

QString MakeLogLinePrefix()
{
    // The process id is 0 when no application object exists yet.
    const qint64 pid = QCoreApplication::instance() ? QCoreApplication::applicationPid() : 0;
    return QStringLiteral("[%1](P:%2)")
        .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")))
        .arg(pid);
}

void LoadTraceSettings()
{
    QScopedPointer<QSettings> settings(OpenTraceSwitch());
    g_traceLevel.store(settings->value(QStringLiteral("trace"), 0).toInt());
    // The echo is on only when the stored value is exactly 1.
    g_output.store(settings->value(QStringLiteral("output"), 0).toInt() == 1);
}

void SetTraceLevel(int level)
{
    {
        QScopedPointer<QSettings> settings(OpenTraceSwitch());
        settings->setValue(QStringLiteral("trace"), level);
        settings->sync();
    }
    LoadTraceSettings();
}

int GetTraceLevel()
{
    return g_traceLevel.load();
}

namespace {
constexpr char kEntryMark[] = "<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<";
constexpr char kExitMark[] = ">>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>";
// 43 mark characters plus the terminating null in each.
static_assert(sizeof(kEntryMark) == 44 && sizeof(kExitMark) == 44, "43 marks each");
}  // namespace

FuncTrace::FuncTrace(const QString& scope) : scope_(scope)
{
    WriteTraceLog(scope_, 1, "%s", kEntryMark);
}

FuncTrace::~FuncTrace()
{
    WriteTraceLog(scope_, 1, "%s", kExitMark);
}

ExecTimeGuard::ExecTimeGuard(const char* scope, int limitMs) : scopeLiteral_(scope), limit_(limitMs)
{
    timer_.start();
}

ExecTimeGuard::ExecTimeGuard(const QString& scope, int limitMs) : scope_(scope), limit_(limitMs)
{
    timer_.start();
}

// Only a time strictly over the limit is logged: with a 100 ms limit, 100 ms writes nothing and
// 101 ms writes a line.
ExecTimeGuard::~ExecTimeGuard()
{
    const ElapsedSource source = g_elapsedSource.load();
    const qint64 elapsed = source ? source(timer_) : timer_.elapsed();
    if (elapsed > limit_) {
        const QString scope = scopeLiteral_ ? QString::fromUtf8(scopeLiteral_) : scope_;
        WriteLog(1, scope, "Execution time is too long!! [%d]", int(elapsed));
    }
}

void ExecTimeGuard::SetElapsedSourceForTest(ElapsedSource source)
{
    g_elapsedSource.store(source);
}
