// The autostart entry's Exec line: the program path quoted as the desktop entry format reads it
// back, a literal percent sign doubled so that it is not taken for a field code.

#include "platform/AutostartEntry.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

class TestAutostartEntry : public QObject
{
    Q_OBJECT

private slots:
    // XDG_CONFIG_HOME points into a temporary directory before any entry is written, so each write
    // lands there; execLine checks this too.
    void initTestCase()
    {
        QVERIFY(config_.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_.path()));
    }

    // Each quote, dollar and backquote gets two backslashes in front, and a backslash becomes
    // four. For example, a\b is written as a\\\\b: escaped once for the quoted argument, and
    // doubled again as a string.
    void execLine_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain") << "/opt/holvik/Holvik" << "\"/opt/holvik/Holvik\"";
        QTest::newRow("space") << "/opt/holvik dir/Holvik" << "\"/opt/holvik dir/Holvik\"";
        QTest::newRow("percent") << "/opt/100%/Holvik" << "\"/opt/100%%/Holvik\"";
        QTest::newRow("percent and a field code's letter") << "/opt/a%f/Holvik" << "\"/opt/a%%f/Holvik\"";
        QTest::newRow("quote, dollar, backquote")
            << "/opt/\"$`/Holvik" << "\"/opt/\\\\\"\\\\$\\\\`/Holvik\"";
        QTest::newRow("backslash") << "/opt/a\\b/Holvik" << "\"/opt/a\\\\\\\\b/Holvik\"";
    }
    void execLine()
    {
        QFETCH(QString, program);
        QFETCH(QString, exec);
        QVERIFY(AutostartEntry::Write(QStringLiteral("HolvikTest"), program));
        QFile file(AutostartEntry::FilePath(QStringLiteral("HolvikTest")));
        QVERIFY(file.fileName().startsWith(config_.path()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file is split into lines, and one line must equal the whole expected Exec line.
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        QVERIFY2(lines.contains(QStringLiteral("Exec=") + exec), qPrintable(lines.join(QLatin1Char('|'))));
        // The entry is removed so that the next row writes a fresh file.
        QVERIFY(AutostartEntry::Remove(QStringLiteral("HolvikTest")));
    }

private:
    QTemporaryDir config_;
};

QTEST_GUILESS_MAIN(TestAutostartEntry)
#include "tst_autostartentry.moc"
