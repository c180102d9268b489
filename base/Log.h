#pragma once

// The diagnostic log: one file "Holvik.log" in the private temporary folder, one line per call,
// switched on and graded by the per-user trace switch. The client library links its own copy of
// this facility (kept inside it, never exported) and writes into the same file.

#include <QtCore/QElapsedTimer>
#include <QtCore/QString>

// Writes one line when the trace level is at least `level`; nothing is formatted otherwise.
// The format follows QString::asprintf ("%ls" takes QString::utf16()).
void WriteLog(int level, const char* scope, const char* format, ...)
#if defined(Q_CC_GNU)
    __attribute__((format(printf, 3, 4)))
#endif
    ;
void WriteLog(int level, const QString& scope, const char* format, ...);
void WriteTraceLog(const QString& scope, int level, const char* format, ...);

QString GetLogFilePath();
QString MakeLogLinePrefix();

// Reads "trace" and "output" of the trace switch; SetTraceLevel writes "trace" and reloads.
void LoadTraceSettings();
void SetTraceLevel(int level);
int GetTraceLevel();

// Marks entry and exit of a scope at level 1.
class FuncTrace
{
public:
    explicit FuncTrace(const QString& scope);
    ~FuncTrace();

private:
    QString scope_;
    Q_DISABLE_COPY(FuncTrace)
};

// Writes "Execution time is too long!! [ms]" when the scope outlives its limit.
class ExecTimeGuard
{
public:
    ExecTimeGuard(const char* scope, int limitMs);
    ExecTimeGuard(const QString& scope, int limitMs);
    ~ExecTimeGuard();

    // Test seam: replaces the elapsed-time reading of every guard (null restores the timer).
    typedef qint64 (*ElapsedSource)(const QElapsedTimer& timer);
    static void SetElapsedSourceForTest(ElapsedSource source);

private:
    QElapsedTimer timer_;
    QString scope_;
    const char* scopeLiteral_ = nullptr;  // kept unconverted until a line is really written
    int limit_;
    Q_DISABLE_COPY(ExecTimeGuard)
};
