#include "app/EditionConfig.h"
#include "app/FileIconTable.h"
#include "resources/HolvikResources.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QRegularExpression>
#include <QtCore/QTranslator>
#include <QtCore/QXmlStreamReader>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtTest/QtTest>

#include <algorithm>

namespace {

const char* const kLanguages[] = {"en", "ko", "ja", "zh", "zh-TW"};

// Top folders of the source tree that are not the program.
const char* const kNotProgram[] = {"tests", "bench", "fuzz", "localservice", "tools", ".git"};

// Every .cpp and .h of the program under `folder`, build folders left out.
void ProgramSources(const QDir& folder, bool top, QStringList* files)
{
    if (folder.exists(QStringLiteral("CMakeCache.txt")))
        return;
    for (const QFileInfo& entry : folder.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (entry.isDir()) {
            const QByteArray name = entry.fileName().toUtf8();
            if (!top || std::none_of(std::begin(kNotProgram), std::end(kNotProgram),
                                     [&name](const char* skipped) { return name == skipped; }))
                ProgramSources(QDir(entry.filePath()), false, files);
        } else if (entry.suffix() == QLatin1String("cpp") || entry.suffix() == QLatin1String("h")) {
            files->append(entry.filePath());
        }
    }
}

// The resource paths a template with "%1" takes, for the templates whose values are a fixed list.
QStringList Expand(const QString& pattern)
{
    QStringList values;
    if (pattern == QLatin1String(":/Holvik/image/file_icon/icon_file_%1.png"))
        values = FileIconTable::Keys();
    else if (pattern == QLatin1String(":/Holvik/Holvik_%1.qm"))
        for (const char* lang : kLanguages)
            values.append(QString::fromLatin1(lang));
    QStringList paths;
    for (const QString& value : values)
        paths.append(pattern.arg(value));
    return paths;
}

}  // namespace

class TestResources : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { HolvikInitResources(); }
    void catalogues_data()
    {
        QTest::addColumn<QString>("lang");
        for (const char* lang : kLanguages)
            QTest::newRow(lang) << QString::fromLatin1(lang);
    }
    void catalogues()
    {
        QFETCH(QString, lang);
        const QString path = QStringLiteral(":/Holvik/Holvik_%1.qm").arg(lang);
        QVERIFY(QFile::exists(path));
        QTranslator translator;
        QVERIFY(translator.load(path));
    }
    // Source texts that read as identifiers or word-for-word renderings, as the English catalogue
    // words them.
    void englishRenderings_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("english");
        const char* const rows[][3] = {
            {"HeadWidget", "%0Y %1M %2D %3", "%2 / %1 / %0 %3"},
            {"HeadWidget", "%0Y %1M %2D", "%2 / %1 / %0"},
            {"HeadWidget", "%0M %1D", "%1 / %0"},
            {"HeadWidget", "%0M %1D %2", "%1 / %0 %2"},
            {"HeadWidget", "%0 before Min", "%0 min ago"},
            {"ChattingDlg", "Total %0Count", "%0 members"},
            {"ChattingDlg", "Select JoinPeoples", "Invite people"},
            {"JoinOtherDlg", "(%0users)", "(%0users)"},
            {"RoomListDlg", "Confirm", "OK"},
            {"RoomMenuWidget", "Confirm", "OK"},
            {"MainWindow", "notice", "Notice"},
            {"HeadWidget", "make team", "Make team"},
            {"HeadWidget", "logout", "Logout"},
            {"HeadWidget", "quit", "Exit"},
            {"HeadWidget", "switch to lock mode", "Switch to lock"},
            {"HeadWidget", "link", "Shortcuts"},
            {"TrayManager", "Log out", "Logout"},
            {"TrayManager", "Quit", "Exit"},
            {"ChangeViewWidget", "Colleagues&Conversations", "Colleagues & Conversations"},
        };
        for (const auto& row : rows) {
            QTest::newRow(row[1]) << QString::fromLatin1(row[0]) << QString::fromLatin1(row[1])
                                  << QString::fromLatin1(row[2]);
        }
    }
    void englishRenderings()
    {
        QFETCH(QString, context);
        QFETCH(QString, source);
        QFETCH(QString, english);
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral(":/Holvik/Holvik_en.qm")));
        QCOMPARE(translator.translate(context.toLatin1().constData(), source.toLatin1().constData()), english);
    }
    void pictures() { QVERIFY(QFile::exists(QStringLiteral(":/Holvik/image/app_icon.png"))); }
    // Every resource the program's sources name is compiled in: a literal ":/Holvik/..." path (also
    // inside style sheets), a bare picture name joined to a ":/Holvik/image/" prefix (found directly
    // there or in an edition's folder: some pictures only one edition has), a path whose first part
    // is the edition's resource folder (in every edition's folder), and a "%1" path filled from the
    // fixed list it takes. A built path of another form fails until this test learns what it can be.
    void sourcePaths_data()
    {
        QTest::addColumn<QStringList>("candidates");
        const QDir root(qEnvironmentVariable("HOLVIK_TEST_SOURCE_DIR"));
        QStringList files;
        ProgramSources(root, true, &files);
        // A scan that finds nothing must not pass.
        QVERIFY(files.size() > 100);
        const QString images = QStringLiteral(":/Holvik/image/");
        QStringList editions;  // "customer/<key>/"
        for (const QString& key : QDir(images + QStringLiteral("customer")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            editions.append(QStringLiteral("customer/%1/").arg(key));
        QVERIFY(editions.contains(EditionConfig().GetResourceFolder()));
        const QRegularExpression literal(QStringLiteral(":/Holvik/[A-Za-z0-9_./%-]*"));
        const QRegularExpression name(QStringLiteral("\"([A-Za-z0-9_]+\\.(?:png|ico|gif|jpg))\""));
        const QRegularExpression editionPath(QStringLiteral("^:/Holvik/image/%1/?([^%]+)$"));
        const QRegularExpression namesJoinedLater(QStringLiteral("^:/Holvik/image/%1/?%2$"));
        QMap<QString, QStringList> candidates;  // the row's name: the paths of which one must exist
        for (const QString& path : files) {
            QFile file(path);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
            const QString text = QString::fromUtf8(file.readAll());
            const QString where = root.relativeFilePath(path);
            for (auto it = literal.globalMatch(text); it.hasNext();) {
                const QRegularExpressionMatch found = it.next();
                const QString used = found.captured();
                const QString row = QStringLiteral("%1 (%2)").arg(used, where);
                if (used.endsWith(QLatin1Char('/')) || namesJoinedLater.match(used).hasMatch())
                    continue;  // a prefix: the names joined to it are bare names below
                if (!used.contains(QLatin1Char('%'))) {
                    candidates[row] = QStringList{QDir::cleanPath(used)};
                    continue;
                }
                const QRegularExpressionMatch inEdition = editionPath.match(used);
                const int end = text.indexOf(QLatin1Char(';'), found.capturedEnd());
                const QString statement = text.mid(found.capturedEnd(), end - found.capturedEnd());
                if (inEdition.hasMatch() && statement.contains(QLatin1String("GetResourceFolder"))) {
                    for (const QString& folder : editions)
                        candidates[QStringLiteral("%1 in %2 (%3)").arg(used, folder, where)] =
                            QStringList{images + folder + inEdition.captured(1)};
                    continue;
                }
                const QStringList expanded = Expand(used);
                if (expanded.isEmpty())
                    candidates[row] = QStringList();  // fails: a template of unknown values
                for (const QString& each : expanded)
                    candidates[QStringLiteral("%1 (%2)").arg(each, where)] = QStringList{each};
            }
            for (auto it = name.globalMatch(text); it.hasNext();) {
                const QString bare = it.next().captured(1);
                QStringList places{images + bare};
                for (const QString& folder : editions)
                    places.append(images + folder + bare);
                candidates[QStringLiteral("%1 (%2)").arg(bare, where)] = places;
            }
        }
        for (auto it = candidates.constBegin(); it != candidates.constEnd(); ++it)
            QTest::newRow(qPrintable(it.key())) << it.value();
    }
    void sourcePaths()
    {
        QFETCH(QStringList, candidates);
        QVERIFY2(!candidates.isEmpty(), "a path built from a template whose values this test does not know");
        const auto present = std::find_if(candidates.cbegin(), candidates.cend(),
                                          [](const QString& path) { return QFile::exists(path); });
        QVERIFY2(present != candidates.cend(), qPrintable(candidates.join(QLatin1String(" or ")) + QStringLiteral(" missing")));
        if (!present->endsWith(QLatin1String(".qm")))
            QVERIFY2(QImageReader(*present).canRead(), qPrintable(*present + QStringLiteral(" is not a picture")));
    }
    // Two resource files naming one path for two files: one of them silently hides the other.
    void everyPathOneFile()
    {
        const QDir folder(qEnvironmentVariable("HOLVIK_TEST_SOURCE_DIR") + QStringLiteral("/resources"));
        const QStringList files = folder.entryList({QStringLiteral("*.qrc")}, QDir::Files);
        QVERIFY(!files.isEmpty());
        QHash<QString, QString> source;
        for (const QString& name : files) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QXmlStreamReader xml(&file);
            QString prefix;
            while (!xml.atEnd()) {
                if (xml.readNext() != QXmlStreamReader::StartElement)
                    continue;
                if (xml.name() == QLatin1String("qresource")) {
                    prefix = xml.attributes().value(QLatin1String("prefix")).toString();
                } else if (xml.name() == QLatin1String("file")) {
                    const QString alias = xml.attributes().value(QLatin1String("alias")).toString();
                    const QString text = xml.readElementText();
                    const QString path = QDir::cleanPath(QStringLiteral(":/%1/%2").arg(prefix, alias.isEmpty() ? text : alias));
                    const QString from = QDir::cleanPath(folder.filePath(text));
                    QVERIFY2(source.value(path, from) == from,
                             qPrintable(QStringLiteral("%1: %2 and %3").arg(path, source.value(path), from)));
                    source.insert(path, from);
                }
            }
            QVERIFY2(!xml.hasError(), qPrintable(name));
        }
    }
    // The tray's pictures are the icon files, with their transparent parts.
    void trayPictures_data()
    {
        QTest::addColumn<QString>("path");
        for (const char* folder : {"", "customer/vrelholvik/", "customer/sorbatalk/"}) {
            for (const char* name : {"icon_main.ico", "icon_logout.ico", "icon_new.ico", "icon_empty.ico", "icon_new_empty.ico"})
                QTest::newRow(qPrintable(QLatin1String(folder) + QLatin1String(name)))
                    << QStringLiteral(":/Holvik/image/%1%2").arg(QLatin1String(folder), QLatin1String(name));
        }
        QTest::newRow("icon_lock.ico") << QStringLiteral(":/Holvik/image/icon_lock.ico");
    }
    void trayPictures()
    {
        QFETCH(QString, path);
        QImageReader reader(path);
        QCOMPARE(reader.format(), QByteArray("ico"));
        const QImage picture = reader.read();
        QVERIFY(!picture.isNull());
        QCOMPARE(qAlpha(picture.pixel(0, 0)), 0);
        // The program reads the PNG of each size beside it (CommonUtil::LoadIcoIcon: no plugin
        // needed): the same pictures.
        const QString base = path.left(path.size() - 4);
        for (const int size : {16, 32}) {
            QImageReader png(QStringLiteral("%1_%2.png").arg(base).arg(size), "png");
            QCOMPARE(png.size(), QSize(size, size));
            if (size != picture.width())
                continue;
            const QImage drawn = png.read().convertToFormat(QImage::Format_ARGB32);
            const QImage ico = picture.convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < size; ++y) {
                for (int x = 0; x < size; ++x) {
                    const QRgb a = drawn.pixel(x, y), b = ico.pixel(x, y);
                    QCOMPARE(qAlpha(a), qAlpha(b));
                    if (qAlpha(a) == 255)
                        QCOMPARE(a, b);
                }
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestResources)
#include "tst_resources.moc"
