/*
 * Implements the helpers declared in FuzzSupport.h. Broken prints the failed invariant and aborts,
 * while Text and Json turn fuzzer bytes into a QString or a QJsonDocument. Before parsing, Json
 * rejects any object that repeats a key, using a small scanner of its own. The timing helpers
 * measure the calling thread's CPU time against a budget of fixed plus rate times length. StartQt
 * must run before any Qt object is made; it creates the application once per process, inside a
 * temporary home that is removed at exit.
 */
#include "FuzzSupport.h"

#include "app/TextScan.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QSet>
#include <QtCore/QVector>
#include <QtGui/QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace Fuzz {

void Broken(const char* invariant, const char* file, int line, const QString& detail)
{
    QString shown = detail;
    // A detail longer than 300 characters is cut. A 1000-character text prints its first 300
    // characters followed by "... (1000 characters)".
    if (shown.size() > 300)
        shown = shown.left(300) + QStringLiteral("... (%1 characters)").arg(detail.size());
    std::fprintf(stderr, "\nINVARIANT BROKEN at %s:%d: %s\n  %s\n", file, line, invariant,
                 shown.toUtf8().constData());
    std::fflush(stderr);
    std::abort();
}

QString Text(const uint8_t* data, size_t size)
{
    // After the 0xFF byte, each pair of bytes gives one UTF-16 unit, low byte first, and an odd
    // last byte is dropped. So FF 41 00 42 gives "A".
    if (size > 0 && data[0] == 0xFF) {
        QString text;
        for (size_t i = 1; i + 1 < size; i += 2)
            text.append(QChar(static_cast<ushort>(data[i] | (data[i + 1] << 8))));
        return text;
    }
    return QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<int>(size));
}

QString AsDocumentText(QString text)
{
    // The pair is replaced first so that it becomes one "\n" rather than two.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (QChar& c : text) {
        if (TextScan::IsLineBreak(c))
            c = QLatin1Char('\n');
    }
    return text;
}

QString Repeated(const QString& unit, int length)
{
    if (unit.isEmpty())
        return unit;
    // The count rounds up: unit "ab" with length 5 gives (5 + 1) / 2 = 3 copies, six characters.
    return unit.repeated((length + unit.size() - 1) / unit.size());
}

namespace {

// The string starting at the quote json[at], with its escapes read; `at` ends after it.
QString ReadString(const QByteArray& json, int& at)
{
    // Bytes between escapes are collected and decoded together, so a multibyte UTF-8 sequence is
    // never split.
    QByteArray raw;
    QString text;
    for (++at; at < json.size() && json[at] != '"'; ++at) {
        if (json[at] != '\\') {
            raw.append(json[at]);
            continue;
        }
        text += QString::fromUtf8(raw);
        raw.clear();
        if (++at >= json.size())
            break;
        if (json[at] == 'u' && at + 4 < json.size()) {
            text += QChar(static_cast<ushort>(json.mid(at + 1, 4).toUInt(nullptr, 16)));
            at += 4;
        } else {
            text += QLatin1Char(json[at]);
        }
    }
    // This steps past the closing quote. On unterminated text, at ends beyond the size and the
    // caller's loop stops.
    ++at;
    return text + QString::fromUtf8(raw);
}

// True when an object of the text repeats a key, however well formed the rest is.
bool RepeatsKey(const QByteArray& json)
{
    // Both vectors grow and shrink together, one entry per open bracket.
    QVector<QSet<QString>> objects;  // keys so far of each open object; arrays hold none
    QVector<bool> isObject;
    bool keyNext = false;
    for (int at = 0; at < json.size();) {
        const char c = json[at];
        if (c == '"') {
            const QString text = ReadString(json, at);
            if (keyNext && !objects.isEmpty()) {
                if (objects.last().contains(text))
                    return true;
                objects.last().insert(text);
            }
            keyNext = false;
            continue;
        }
        if (c == '{' || c == '[') {
            objects.append(QSet<QString>());
            isObject.append(c == '{');
            keyNext = c == '{';
        } else if ((c == '}' || c == ']') && !objects.isEmpty()) {
            objects.removeLast();
            isObject.removeLast();
            keyNext = false;
        } else if (c == ',') {
            // After a comma a key follows only inside an object. For {"a":1,"a":2}, the comma sets
            // keyNext, and the second "a" is found in the set.
            keyNext = !isObject.isEmpty() && isObject.last();
        }
        ++at;
    }
    return false;
}

}  // namespace

QJsonDocument Json(const uint8_t* data, size_t size)
{
    // fromRawData does not copy, so the bytes must outlive json, which they do within this call.
    const QByteArray json =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<int>(size));
    if (RepeatsKey(json))
        return QJsonDocument();
    return QJsonDocument::fromJson(json);
}

qint64 CpuMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    // For example, 2 s and 500000 ns give 2000500 µs.
    return static_cast<qint64>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

qint64 LinearBudget(int length, qint64 fixedMicroseconds, qint64 perCharacterMicroseconds)
{
    // With the defaults, 10000 characters get 100000 + 5 × 10000 = 150000 µs.
    return fixedMicroseconds + perCharacterMicroseconds * length;
}

void CheckLinearTime(const char* what, int length, qint64 spent, qint64 fixedMicroseconds,
                     qint64 perCharacterMicroseconds)
{
    const qint64 budget = LinearBudget(length, fixedMicroseconds, perCharacterMicroseconds);
    // The report shows both figures in milliseconds.
    if (spent > budget)
        Broken("time linear in the length", __FILE__, __LINE__,
               QStringLiteral("%1: %2 characters took %3 ms, budget %4 ms")
                   .arg(QLatin1String(what))
                   .arg(length)
                   .arg(spent / 1000.0)
                   .arg(budget / 1000.0));
}

void StartQt(bool gui)
{
    if (QCoreApplication::instance())
        return;
    // mkdtemp fills in the X's in place; without a home the run cannot go on, so it aborts.
    char home[] = "/tmp/holvik-fuzz-XXXXXX";
    if (!mkdtemp(home))
        std::abort();
    const QByteArray base(home);
    // The directory is kept in a static because the exit handler is a plain function and cannot
    // capture it.
    static QString removeAtExit;
    removeAtExit = QString::fromUtf8(base);
    std::atexit([] { QDir(removeAtExit).removeRecursively(); });
    qputenv("HOME", base);
    qputenv("XDG_CONFIG_HOME", base + "/.config");
    qputenv("XDG_CACHE_HOME", base + "/.cache");
    qputenv("XDG_DATA_HOME", base + "/.local/share");
    qputenv("XDG_RUNTIME_DIR", base);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt keeps references to argc and argv for the application's lifetime, so they are static. The
    // application itself is never deleted.
    static int argc = 1;
    static char name[] = "holvik-fuzz";
    static char* argv[] = {name, nullptr};
    if (gui)
        new QGuiApplication(argc, argv);
    else
        new QCoreApplication(argc, argv);
}

}  // namespace Fuzz
