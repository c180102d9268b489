#pragma once

// Shared by the fuzz targets: turning the fuzzer's bytes into text or JSON, a broken invariant as
// a crash with its reason (libFuzzer keeps the input that caused it), and a time budget that grows
// with the length of the input, so that matching whose time grows with the square of the length
// is caught as surely as a crash.

#include <QtCore/QByteArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QString>

#include <cstddef>
#include <cstdint>

namespace Fuzz {

// Reports the broken invariant (with the text involved, shortened) and aborts.
[[noreturn]] void Broken(const char* invariant, const char* file, int line, const QString& detail);

// Input bytes as UTF-8; an input whose first byte is 0xFF is the UTF-16 (little-endian) text of the
// rest, so that lone surrogates and any other code unit can be reached.
QString Text(const uint8_t* data, size_t size);

// `unit` repeated until the text holds at least `length` characters (empty stays empty).
QString Repeated(const QString& unit, int length);

// The text as a plain-text document holds it: "\r\n" and every other paragraph break become "\n".
QString AsDocumentText(QString text);

// Bytes as a JSON document; a null document when they are not JSON, and also when an object
// repeats a key: Qt's reader leaks the value that the repeated key replaces.
QJsonDocument Json(const uint8_t* data, size_t size);

// CPU time of the calling thread, in microseconds (not wall time: a loaded machine does not
// stretch it).
qint64 CpuMicroseconds();

// Fails when `spent` microseconds exceed a budget linear in `length`: the fixed part covers the
// set-up and the odd pause of the sanitizers' allocator, the rate is about a hundred times what a
// linear reading needs with the sanitizers on.
void CheckLinearTime(const char* what, int length, qint64 spent, qint64 fixedMicroseconds = 100000,
                     qint64 perCharacterMicroseconds = 5);

// CPU microseconds that `work` takes on the calling thread.
template <typename Work>
qint64 CpuMicrosecondsOf(Work&& work)
{
    const qint64 start = CpuMicroseconds();
    work();
    return CpuMicroseconds() - start;
}

// The budget of CheckLinearTime.
qint64 LinearBudget(int length, qint64 fixedMicroseconds, qint64 perCharacterMicroseconds);

// CheckLinearTime for a measurement that can be repeated (`measure` returns the microseconds of
// one run): a run over the budget is repeated, up to three runs, and the fastest counts. A pause
// of the sanitizers' allocator (its quarantine, new pages) or a first call's set-up makes one run
// slow; a reading that is not linear makes every run slow.
template <typename Measure>
void CheckLinearTimeOf(const char* what, int length, Measure&& measure, qint64 fixedMicroseconds = 100000,
                       qint64 perCharacterMicroseconds = 5)
{
    const qint64 budget = LinearBudget(length, fixedMicroseconds, perCharacterMicroseconds);
    qint64 fastest = measure();
    for (int run = 1; run < 3 && fastest > budget; ++run)
        fastest = qMin(fastest, static_cast<qint64>(measure()));
    CheckLinearTime(what, length, fastest, fixedMicroseconds, perCharacterMicroseconds);
}

// Makes Qt usable without a display (offscreen platform) and keeps settings, caches and the log
// in a private temporary home. `gui` creates a QGuiApplication, otherwise a QCoreApplication.
void StartQt(bool gui);

}  // namespace Fuzz

#define FUZZ_CHECK(condition, detail)                                                                   \
    do {                                                                                                \
        if (!(condition))                                                                               \
            ::Fuzz::Broken(#condition, __FILE__, __LINE__, (detail));                                   \
    } while (0)
