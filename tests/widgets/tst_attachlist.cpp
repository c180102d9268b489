// The attachment list of the composers: adding local and server files with the duplicate notice,
// tiles and their pictures, geometry and painting, clicks and the cursor, upload progress (also
// over a real upload to the local service) and choosing files.

#include "api/FileRecords.h"
#include "api/StorageRecords.h"
#include "app/CommonUtilFolders.h"
#include "app/CommonUtilPaint.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "app/FileIconTable.h"
#include "app/UserConfig.h"
#include "chat/ImageAttachList.h"
#include "chat/ImageAttachListItem.h"
#include "chat/ImageAttachListItemDelegate.h"
#include "feed/compose/AttachFilesTransferWidget.h"
#include "image/PixPool.h"
#include "login/AgreementDlg.h"
#include "resources/HolvikResources.h"
#include "start/KitRegistration.h"
#include "tests/support/RequestsBack.h"
#include "tests/support/ServiceFixture.h"
#include "widgets/FileChooser.h"
#include "widgets/MsgBox.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThreadPool>
#include <QtCore/QTranslator>
#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QTextDocument>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QProxyStyle>

#include <memory>

namespace {

// Sizes built from this pass the 32-bit range. For example, 3 * kGiB of 6 * kGiB must still come
// out as 500 on the 0..1000 progress bar.
const qint64 kGiB = qint64(1) << 30;

// A style whose scroll bars are 17 pixels wide.
class WideScrollBarStyle : public QProxyStyle
{
public:
    // Only the scroll bar extent is changed; every other metric goes to the base proxy style.
    // contentHeight installs this style so the layout does not depend on the platform's scroll bar
    // width.
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_ScrollBarExtent)
            return 17;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// The process's peak resident size (the kernel's high-water mark), in KiB; -1 when unknown.
qint64 PeakResidentKiB()
{
    // The file exists only on Linux. Elsewhere this returns -1, and
    // undecodablePictureIsNotReadWhole then fails its check that the reading is positive.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // A line such as "VmHWM:   51200 kB" loses its six-character key, is trimmed to "51200 kB" and
    // split at the space, giving 51200. If the number cannot be parsed, toLongLong yields 0.
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// The thumbnail path is built from the id, so each id gets its own PixPool thumbnail key. The
// tests pass type 2 for picture files, matching what GetFileType reports for local pictures. An
// owner of -1 is stored as the largest quint64, and GetOwner is expected to give back -1.
file_info ServerFile(const QString& id, const QString& name, int type = 1, qint64 owner = 101)
{
    file_info file;
    file.id = id;
    file.name = name;
    file.type = type;
    file.owner = quint64(owner);
    file.size = 2048;
    file.thumbnail.host = QStringLiteral("files.vrel.example");
    file.thumbnail.path = QStringLiteral("/thumb/") + id;
    return file;
}

// The whole pixmap is one colour, so the sampled centre pixel shows which cached size was picked,
// even after scaling to 60 x 60.
QPixmap Solid(const QColor& color, int size = 40)
{
    QPixmap picture(size, size);
    picture.fill(color);
    return picture;
}

// The plain text a tooltip shows.
QString ShownToolTip(const QListWidgetItem* item)
{
    // Tooltips are HTML. Rendering them through a QTextDocument lets the tests compare against the
    // text the user sees, with markup applied and entities decoded.
    QTextDocument document;
    document.setHtml(item->toolTip());
    return document.toPlainText();
}

void SendMouse(QWidget* target, QEvent::Type type, const QPoint& position)
{
    // A press carries the left button in both fields. A release names the left button but holds
    // none, as after letting go. A move names none. sendEvent delivers the event at once, so the
    // cursor can be checked on the next line.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, position, target->mapToGlobal(position), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Message boxes answered and recorded while the test runs.
struct Boxes
{
    // While one Boxes lives, every MsgBox call is recorded and answered Ok without showing a box.
    // Tests declare it before the list, so the list is destroyed first while the hook is still
    // set. The destructor clears the hook.
    Boxes()
    {
        MsgBox::SetHookForTest([this](const msgbox_call& call) {
            calls.append(call);
            return QMessageBox::Ok;
        });
    }
    ~Boxes() { MsgBox::SetHookForTest(nullptr); }

    // Calls are kept in the order the boxes were asked for.
    QList<msgbox_call> calls;
};

// What the file dialog was set up with, and the answer given in the user's place.
struct ChooserAnswer
{
    ChooserAnswer(bool accept, const QStringList& files, const QString& goTo = QString())
    {
        // The hook runs in place of the dialog's event loop. The settings are read before any
        // navigation, so startFolder is the folder the code under test chose. Moving to goTo
        // stands for the user browsing elsewhere, which lets chooseFiles see which folder gets
        // stored. The chosen files are filled in only on accept.
        FileChooser::SetHookForTest([this, accept, files, goTo](QFileDialog& dialog, QStringList& chosen) {
            ++runs;
            startFolder = dialog.directory().absolutePath();
            title = dialog.windowTitle();
            filters = dialog.nameFilters();
            mode = dialog.fileMode();
            readOnly = dialog.testOption(QFileDialog::ReadOnly);
            if (!goTo.isEmpty())
                dialog.setDirectory(goTo);
            if (accept)
                chosen = files;
            return accept;
        });
    }
    ~ChooserAnswer() { FileChooser::SetHookForTest(nullptr); }

    // This stays 0 when the code returns before opening the dialog, as in the refused agreement
    // row.
    int runs = 0;
    QString startFolder;
    QString title;
    QStringList filters;
    // The default differs from the expected ExistingFiles, so a dialog that never ran fails the
    // mode comparison.
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    bool readOnly = false;
};

}  // namespace

class TestAttachList : public QObject
{
    Q_OBJECT

private slots:
    // These fixtures are shared by all test functions: the two files are written once and the
    // service is started once. "some notes" is 10 bytes, which is the size countsAndServerRemoval
    // expects for text_. A failed start stops the whole run with the service's error text.
    void initTestCase()
    {
        HolvikInitResources();
        EditionConfig::InstallForTest(new EditionConfig);
        FileIconTable::Load();
        RegisterKitServices();
        CreateUserConfig(QStringLiteral("attach@vrel.example"));
        QVERIFY(dir_.isValid());
        text_ = Write(QStringLiteral("notes.txt"), "some notes");
        other_ = Write(QStringLiteral("plan.pdf"), "%PDF-1.4\n");
        QVERIFY2(StartService(service_), qPrintable(service_.ErrorString()));
    }

    // Runs before each test function. Some tests install a changed edition (watermark, edition 3)
    // or fill the thumbnail pool. Both are replaced here so no row sees another's state. The last
    // folder is emptied so chooseFiles starts from nothing.
    void init()
    {
        EditionConfig::InstallForTest(new EditionConfig);
        PixPool::ClearAll();
        RegisterKitServices();
        UserConfig::GetInstance()->SetLastOpenDirPath(QString());
    }

    void cleanupTestCase() { service_.Stop(); }

    // ---- adding

    void sameLocalFilesTwiceGiveOneNotice()
    {
        Boxes boxes;
        ImageAttachList list;
        // The spy exists before both calls. Its count of 0 below shows that AddLocalFiles itself
        // emits no adjustment request.
        QSignalSpy adjust(&list, &ImageAttachList::sig_NeedToAdjust);
        list.AddLocalFiles({text_, other_});
        QCOMPARE(boxes.calls.size(), 0);
        // Both paths are already listed. One notice is shown for the batch, not one per file.
        list.AddLocalFiles({text_, other_});
        QCOMPARE(boxes.calls.size(), 1);
        QCOMPARE(boxes.calls.first().title, QStringLiteral("notice"));
        QCOMPARE(boxes.calls.first().text, QStringLiteral("The same file already exists."));
        QCOMPARE(boxes.calls.first().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(boxes.calls.first().parent, &list);
        QCOMPARE(list.count(), 2);
        QCOMPARE(adjust.count(), 0);
        bool duplicate = false;
        // The single-file call reports the duplicate only through its out parameter.
        list.AddLocalFile(text_, duplicate);
        QVERIFY(duplicate);
        QCOMPARE(boxes.calls.size(), 1);  // a single file only reports it
    }

    void listedServerFileAndANewOne()
    {
        Boxes boxes;
        ImageAttachList list;
        // This first call happens before the spy, so only the second call's emission is counted.
        QVERIFY(list.AddServerFiles({ServerFile(QStringLiteral("f1"), QStringLiteral("a.txt"))}));
        QSignalSpy adjust(&list, &ImageAttachList::sig_NeedToAdjust);
        // The same record again plus a new one: one notice, one added tile, and one adjustment
        // request for the call.
        QVERIFY(list.AddServerFiles(
            {ServerFile(QStringLiteral("f1"), QStringLiteral("a.txt")), ServerFile(QStringLiteral("f2"), QStringLiteral("b.txt"))}));
        QCOMPARE(list.count(), 2);
        QCOMPARE(boxes.calls.size(), 1);
        QCOMPARE(boxes.calls.first().text, QStringLiteral("The same file already exists."));
        QCOMPARE(adjust.count(), 1);
    }

    void noticeInTheUsersLanguage()
    {
        QTranslator korean;
        QVERIFY(korean.load(QStringLiteral(":/Holvik/Holvik_ko.qm")));
        // The translator is removed before any check. A failing QCOMPARE returns from the
        // function, and this way the later tests still see English texts.
        QCoreApplication::installTranslator(&korean);
        Boxes boxes;
        ImageAttachList list;
        // The same path twice in one call is enough to raise the notice.
        list.AddLocalFiles({text_, text_});
        QCoreApplication::removeTranslator(&korean);
        QCOMPARE(boxes.calls.size(), 1);
        QCOMPARE(boxes.calls.first().title, QStringLiteral("알림"));
        QCOMPARE(boxes.calls.first().text, QStringLiteral("같은 파일이 이미 있습니다."));
    }

    void skippedSilently()
    {
        Boxes boxes;
        ImageAttachList list;
        QSignalSpy adjust(&list, &ImageAttachList::sig_NeedToAdjust);
        // A missing file and an empty path are both skipped without a notice.
        list.AddLocalFiles({dir_.filePath(QStringLiteral("missing.txt")), QString()});
        // An empty record list returns false and emits nothing.
        QVERIFY(!list.AddServerFiles({}));
        // Records without an id or without a name are dropped. The call still returns true and
        // emits once, which is the single count asserted below.
        QVERIFY(list.AddServerFiles({ServerFile(QString(), QStringLiteral("no id.txt")), ServerFile(QStringLiteral("f3"), QString())}));
        QCOMPARE(list.count(), 0);
        QCOMPARE(boxes.calls.size(), 0);
        QCOMPARE(adjust.count(), 1);  // the call with records, not the empty one
    }

    void countsAndServerRemoval()
    {
        ImageAttachList list;
        list.AddLocalFiles({text_, other_});
        list.AddServerFiles({ServerFile(QStringLiteral("f1"), QStringLiteral("a.txt")),
                             ServerFile(QStringLiteral("f2"), QStringLiteral("b.png"), 2)});
        QCOMPARE(list.GetLocalFileCount(), 2);
        QCOMPARE(list.GetServerFileCount(), 2);
        // Local files come first, then server files in the order given, so index 3 is f2.
        QCOMPARE(list.GetItems().size(), 4);
        QCOMPARE(list.GetItems().at(3)->GetFileId(), QStringLiteral("f2"));
        QCOMPARE(list.GetItems().at(0)->pathOrName_, text_);
        QCOMPARE(list.GetItems().at(0)->GetFileSize(), qint64(10));
        // A .txt file reports type 1, while the picture tests expect 2.
        QCOMPARE(list.GetItems().at(0)->GetFileType(), 1);
        QSignalSpy adjust(&list, &ImageAttachList::sig_NeedToAdjust);
        // Removing the server tiles emits the adjustment request twice here. The local tiles stay.
        list.RemoveServerFiles();
        QCOMPARE(adjust.count(), 2);
        QCOMPARE(list.GetServerFileCount(), 0);
        QCOMPARE(list.GetLocalFileCount(), 2);
    }

    // ---- tiles and their pictures

    void deletedServerFile()
    {
        // A thumbnail in the pool is not looked up for a deleted file.
        const file_info gone = ServerFile(QStringLiteral("gone"), QStringLiteral("<b>photo.png"), 2, -1);
        // Both sizes that serverImageThumbnail shows are looked up are filled with blue. So a blue
        // picture would prove the pool was consulted for the deleted file.
        for (const int size : {300, 500})
            PixPool::StorePixmap(PixPool::GetThumbUrl(gone.thumbnail.host, gone.thumbnail.path, 0, size),
                                 Solid(Qt::blue), false, true);
        ImageAttachList list;
        list.resize(300, 200);
        list.AddServerFiles({gone});
        ImageAttachListItem* entry = list.GetItems().first();
        const QImage picture = entry->GetPicture();
        // Either no picture or one that is not blue passes.
        QVERIFY(picture.isNull() || picture.pixelColor(picture.rect().center()) != QColor(Qt::blue));
        QCOMPARE(entry->GetOwner(), qint64(-1));
        // The literal "<b>" survives HTML rendering. This shows the name is escaped in the
        // tooltip, and "(Deleted file)" is added for the -1 owner.
        QCOMPARE(ShownToolTip(entry), QStringLiteral("<b>photo.png (Deleted file)"));
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const QImage image = list.viewport()->grab().toImage();
        const QRect tile = list.visualItemRect(entry);
        // The red mark of the file-error picture (its circle left of the white stroke), stretched
        // into the 58 x 58 picture area.
        const QColor mark = image.pixelColor(tile.left() + 8 + 36 * 58 / 60, tile.top() + 8 + 44 * 58 / 60);
        QVERIFY2(mark.red() > 200 && mark.green() < 120, qPrintable(mark.name()));
    }

    void serverImageThumbnail_data()
    {
        // The rows show that size 300 wins when both are cached, 500 is the fallback, and nothing
        // cached gives the file-type icon. A watermark edition always uses the icon, even with
        // both sizes cached.
        QTest::addColumn<bool>("cached300");
        QTest::addColumn<bool>("cached500");
        QTest::addColumn<bool>("watermark");
        QTest::addColumn<QString>("expected");  // a colour, or "icon"
        QTest::newRow("size 300") << true << true << false << "#ff0000";
        QTest::newRow("size 500") << false << true << false << "#0000ff";
        QTest::newRow("none cached") << false << false << false << "icon";
        QTest::newRow("watermark edition") << true << true << true << "icon";
    }
    void serverImageThumbnail()
    {
        QFETCH(bool, cached300);
        QFETCH(bool, cached500);
        QFETCH(bool, watermark);
        QFETCH(QString, expected);
        auto* edition = new EditionConfig;
        edition->imageWatermark_ = watermark;
        EditionConfig::InstallForTest(edition);
        // The data tag serves as the id, giving each row its own thumbnail keys on top of the pool
        // clearing in init.
        const file_info file = ServerFile(QString::fromLatin1(QTest::currentDataTag()), QStringLiteral("shot.png"), 2);
        if (cached300)
            PixPool::StorePixmap(PixPool::GetThumbUrl(file.thumbnail.host, file.thumbnail.path, 0, 300), Solid(Qt::red), false, true);
        if (cached500)
            PixPool::StorePixmap(PixPool::GetThumbUrl(file.thumbnail.host, file.thumbnail.path, 0, 500), Solid(Qt::blue), false, true);
        ImageAttachList list;
        list.AddServerFiles({file});
        const QImage picture = list.GetItems().first()->GetPicture();
        if (expected == QLatin1String("icon")) {
            const QIcon icon = FileIconTable::IconForFile(QStringLiteral("shot.png"), false);
            QVERIFY(!picture.isNull());
            // The icon is rendered at the size it actually takes for a square as wide as the
            // picture. The picture must equal that rendering pixel for pixel.
            QCOMPARE(picture, icon.pixmap(icon.actualSize(QSize(picture.width(), picture.width()))).toImage());
        } else {
            // The 40 pixel square from the pool is scaled to 60 x 60, so its centre is pixel (30,
            // 30).
            QCOMPARE(picture.size(), QSize(60, 60));
            QCOMPARE(picture.pixelColor(30, 30), QColor(expected));
        }
    }

    void localPictures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<bool>("picture");
        // "suffix lies" holds PNG bytes under a .jpg name and still decodes. "not a picture" holds
        // text under a .png name: its type is still 2, but it gets no picture.
        QTest::newRow("photo") << "photo.jpg" << QByteArray("JPEG") << true;
        QTest::newRow("suffix lies") << "drawing.jpg" << QByteArray("PNG") << true;
        QTest::newRow("not a picture") << "broken.png" << QByteArray() << false;
    }
    void localPictures()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, format);
        QFETCH(bool, picture);
        const QString path = dir_.filePath(name);
        if (format.isEmpty()) {
            // Write returns an empty path on failure, so this checks the text file really was
            // written.
            QVERIFY(!Write(name, "no picture here").isEmpty());
        } else {
            QImage image(1200, 800, QImage::Format_RGB32);
            image.fill(QColor(0, 160, 0));
            // A 1200 x 800 image, so the 60 x 60 tile picture is a real scale-down.
            QVERIFY(image.save(path, format.constData()));
        }
        ImageAttachList list;
        bool duplicate = false;
        list.AddLocalFile(path, duplicate);
        ImageAttachListItem* entry = list.GetItems().first();
        QCOMPARE(entry->GetFileType(), 2);
        QCOMPARE(ShownToolTip(entry), name);
        // Decoded on a worker: the file-type icon until then.
        QVERIFY(entry->PicturePending());
        // Before the decode ends, the tile already has a picture (the file-type icon).
        QVERIFY(!entry->GetPicture().isNull());
        QTRY_VERIFY(!entry->PicturePending());
        // After decoding, content that is not a picture leaves the picture null rather than
        // keeping the icon.
        QCOMPARE(entry->GetPicture().isNull(), !picture);
        if (picture) {
            QCOMPARE(entry->GetPicture().size(), QSize(60, 60));
            const QColor middle = entry->GetPicture().pixelColor(30, 30);
            // The JPEG row loses some accuracy, hence the tolerance of 8 around the filled 160
            // green.
            QVERIFY2(qAbs(middle.green() - 160) < 8 && middle.red() < 8, qPrintable(middle.name()));
        }
    }

    // A large file with a picture's suffix that no decoder reads (no TIFF decoder is installed):
    // finding that out does not read the file into memory.
    void undecodablePictureIsNotReadWhole()
    {
        const QString path = dir_.filePath(QStringLiteral("scan.tif"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Only these four bytes are written; the rest of the 256 MiB is a hole.
        QVERIFY(file.write("II*\0", 4) == 4);
        // Sparse: it costs no disk.
        QVERIFY(file.resize(256 * 1024 * 1024));
        file.close();
        // The high-water mark is used because even a brief whole read would raise it and keep it
        // raised after the buffer is freed.
        const qint64 before = PeakResidentKiB();
        QVERIFY(before > 0);
        ImageAttachList list;
        bool duplicate = false;
        list.AddLocalFile(path, duplicate);
        ImageAttachListItem* entry = list.GetItems().first();
        QCOMPARE(entry->GetFileType(), 2);
        QVERIFY(entry->PicturePending());
        QTRY_VERIFY(!entry->PicturePending());
        QVERIFY(entry->GetPicture().isNull());
        const qint64 grown = PeakResidentKiB() - before;
        // A whole read of the file would add about 262144 KiB. The bound is 32768 KiB.
        QVERIFY2(grown < 32 * 1024, qPrintable(QStringLiteral("%1 KiB").arg(grown)));
    }

    // A tile whose entry went before its picture was decoded: the picture is dropped, and the list
    // (also a list destroyed meanwhile) is left alone.
    void tileDecodedAfterRemoval()
    {
        const QString path = dir_.filePath(QStringLiteral("gone.jpg"));
        QImage image(1200, 800, QImage::Format_RGB32);
        image.fill(QColor(0, 0, 200));
        QVERIFY(image.save(path, "JPEG"));
        bool duplicate = false;
        {
            // This list is destroyed while its decode may still be running. A decode that ends
            // later must not reach it.
            ImageAttachList destroyed;
            destroyed.AddLocalFile(path, duplicate);
        }
        ImageAttachList list;
        list.AddLocalFile(path, duplicate);
        // The entry is deleted while its decode is pending.
        delete list.takeItem(0);
        // The list is down to text_ alone, so the second add of path is not a duplicate and makes
        // a new tile at the end.
        list.AddLocalFile(text_, duplicate);
        QCOMPARE(list.count(), 1);
        list.AddLocalFile(path, duplicate);
        ImageAttachListItem* entry = list.GetItems().last();
        QTRY_VERIFY(!entry->PicturePending());
        // The tile filled with blue 200 shows above 180 after scaling and JPEG loss.
        QCOMPARE(entry->GetPicture().pixelColor(30, 30).blue() > 180, true);
        // A text file starts no decode, so its tile is never pending.
        QVERIFY(!list.GetItems().first()->PicturePending());
        // Every decode has ended (the gone list's and the taken entry's too) and handed back.
        QThreadPool::globalInstance()->waitForDone();
        // Queued hand-backs from the finished decodes are delivered here. The count staying at 2
        // shows the stale results added nothing.
        QCoreApplication::processEvents();
        QCOMPARE(list.count(), 2);
    }

    // ---- geometry and painting

    void emptyListPaintsTheHint()
    {
        ImageAttachList list;
        list.resize(300, 150);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QCOMPARE(list.GetContentHeight(), 0);
        QWidget* viewport = list.viewport();
        // The expected image carries the viewport's logical DPI, so text drawn into it gets the
        // same font scaling as the viewport grab.
        QImage expected(viewport->size(), QImage::Format_ARGB32_Premultiplied);
        expected.setDotsPerMeterX(qRound(viewport->logicalDpiX() / 0.0254));
        expected.setDotsPerMeterY(qRound(viewport->logicalDpiY() / 0.0254));
        // The empty list paints this light grey background and the grey two-line hint through the
        // same DrawText call. An exact image comparison is therefore possible.
        expected.fill(QColor(245, 245, 245));
        {
            QPainter painter(&expected);
            painter.setFont(viewport->font());
            CommonUtil::DrawText(&painter, viewport->rect(), 0x84,
                                 QStringLiteral("There are no attachments.\nPress the button below and attach a file."),
                                 9, false, Qt::gray);
        }
        // Converted to the expected image's format; comparing images of different formats does not
        // match.
        QImage shown = viewport->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(shown, expected);
    }

    void contentHeight()
    {
        ImageAttachList list;
        WideScrollBarStyle style;
        list.setStyle(&style);
        // No frame and no scroll bar leave the viewport exactly 300 wide, as checked below.
        list.setFrameShape(QFrame::NoFrame);
        list.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list.resize(300, 400);
        for (int i = 0; i < 5; ++i)
            list.AddLocalFiles({Write(QStringLiteral("f%1.txt").arg(i), "x")});
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QCOMPARE(list.viewport()->width(), 300);
        QCOMPARE(list.visualItemRect(list.item(0)).size(), QSize(74, 110));
        // Four 74-wide tiles fit in 300 (296), so 5 tiles take 2 rows of 110, or 220. The asserted
        // 222 is 2 pixels more than the rows alone.
        QCOMPARE(list.GetContentHeight(), 222);
    }

    void resizeAsksForAdjustment()
    {
        ImageAttachList list;
        list.resize(300, 200);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QSignalSpy adjust(&list, &ImageAttachList::sig_NeedToAdjust);
        // A resize of the shown list emits exactly one adjustment request.
        list.resize(400, 200);
        QCOMPARE(adjust.count(), 1);
    }

    // ---- clicks and the cursor

    void closeButtonWhileUploading()
    {
        ImageAttachList list;
        list.resize(300, 200);
        list.AddLocalFiles({text_, other_});
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        auto* delegate = qobject_cast<ImageAttachListItemDelegate*>(list.itemDelegate());
        const QModelIndex first = list.model()->index(0, 0);
        const QRect close = delegate->GetCloseRect(first);
        QVERIFY(!close.isEmpty());
        // An invalid index gives an empty rectangle, not a spot of the first tile.
        QCOMPARE(delegate->GetCloseRect(QModelIndex()), QRect());
        QWidget* viewport = list.viewport();
        const QImage normal = viewport->grab().toImage();

        // While uploading, the tiles are painted without their close buttons.
        list.uploading_ = true;
        const QImage uploading = viewport->grab().toImage();
        QVERIFY(normal != uploading);
        QImage patched = uploading;
        {
            QPainter painter(&patched);  // the close spots of the normal picture copied over it
            // Source mode copies the normal pixels, alpha included, instead of blending them over
            // the uploading picture.
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            for (int row = 0; row < list.count(); ++row) {
                const QRect spot = delegate->GetCloseRect(list.model()->index(row, 0));
                painter.drawImage(spot, normal, spot);
            }
        }
        QCOMPARE(patched, normal);  // the close buttons are all that differs

        QSignalSpy adjust(&list, &ImageAttachList::sig_NeedToAdjust);
        QSignalSpy clicked(&list, &ImageAttachList::sig_Clicked);
        // While uploading, a click on the close spot still emits sig_Clicked but removes nothing.
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, close.center());
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(list.count(), 2);
        SendMouse(viewport, QEvent::MouseMove, close.center());
        // The pointing-hand cursor still shows over the close spot during uploading. 40 pixels
        // below it, the arrow comes back.
        QCOMPARE(viewport->cursor().shape(), Qt::PointingHandCursor);
        SendMouse(viewport, QEvent::MouseMove, close.center() + QPoint(0, 40));
        QCOMPARE(viewport->cursor().shape(), Qt::ArrowCursor);

        list.uploading_ = false;
        // Not uploading, the same click removes the first tile and emits one adjustment request,
        // leaving other_.
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, close.center());
        QCOMPARE(list.count(), 1);
        QCOMPARE(list.GetItems().first()->pathOrName_, other_);
        QCOMPARE(adjust.count(), 1);
    }

    void dragIsNoClick()
    {
        ImageAttachList list;
        list.resize(300, 200);
        list.AddLocalFiles({text_});
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        auto* delegate = qobject_cast<ImageAttachListItemDelegate*>(list.itemDelegate());
        const QPoint spot = delegate->GetCloseRect(list.model()->index(0, 0)).center();
        QSignalSpy clicked(&list, &ImageAttachList::sig_Clicked);
        QTest::mousePress(list.viewport(), Qt::LeftButton, Qt::NoModifier, spot);
        // A release 3 pixels away from the press counts as a drag: no click signal, no removal and
        // no selection.
        QTest::mouseRelease(list.viewport(), Qt::LeftButton, Qt::NoModifier, spot + QPoint(3, 0));
        QCOMPARE(clicked.count(), 0);
        QCOMPARE(list.count(), 1);
        QVERIFY(list.selectedItems().isEmpty());
    }

    // ---- upload progress

    void progressReports()
    {
        ImageAttachList list;
        list.AddLocalFiles({text_});
        auto* row = new AttachFilesTransferWidget;
        list.setItemWidget(list.item(0), row);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // The callback gets only a void*. It must hold the AttachTransferRow base address, the
        // same type passed to post_files in uploadToTheService.
        void* context = static_cast<AttachTransferRow*>(row);
        QProgressBar* bar = row->GetProgressBar();
        // With removal disabled, a report clears cancel, so the upload goes on.
        list.SetRemoveEnabled(false);

        bool cancel = true;
        // 3 GiB of 6 GiB gives 500 on the 0..1000 bar. The values go past 2^31 to check the
        // arithmetic on 64-bit sizes.
        ImageAttachList::OnUploadProgress(context, text_, 3 * kGiB, 6 * kGiB, cancel);
        QCOMPARE(bar->minimum(), 0);
        QCOMPARE(bar->maximum(), 1000);
        QCOMPARE(bar->value(), 500);
        QVERIFY(!cancel);
        QVERIFY(bar->isVisible());

        for (bool preset : {true, false}) {
            cancel = preset;
            // A report with a total of 0 leaves cancel as it was and the bar unchanged, whatever
            // cancel held.
            ImageAttachList::OnUploadProgress(context, text_, 0, 0, cancel);
            QCOMPARE(cancel, preset);
            QCOMPARE(bar->value(), 500);
        }
        cancel = true;
        // Without a context, cancel is left as it was.
        ImageAttachList::OnUploadProgress(nullptr, text_, 1, 2, cancel);
        QVERIFY(cancel);

        list.SetRemoveEnabled(true);
        // 4 of 6 gives 666.67, which lands on 666. cancel is still true from the null-context
        // call.
        ImageAttachList::OnUploadProgress(context, text_, 4 * kGiB, 6 * kGiB, cancel);
        QVERIFY(cancel);
        QCOMPARE(bar->value(), 666);
        // A complete report hides the bar. Enabling removal has marked the row as cancelled.
        ImageAttachList::OnUploadProgress(context, text_, 6 * kGiB, 6 * kGiB, cancel);
        QVERIFY(!bar->isVisible());
        QVERIFY(row->IsCancel());
    }

    // A real upload: the bar moves with the library's reports; enabling removal mid-way cancels.
    void uploadToTheService_data()
    {
        QTest::addColumn<bool>("cancelMidway");
        QTest::newRow("whole upload") << false;
        QTest::newRow("removal enabled mid-way") << true;
    }
    void uploadToTheService()
    {
        QFETCH(bool, cancelMidway);
        // The service state is reset and user 101 signed in, so each row starts from an empty
        // request log.
        QVERIFY(ResetService(service_));
        SignIn(service_, 101);
        // 8 MiB is large enough that the body cannot all be sent before the hold at 64 KiB.
        const QString path = Write(QStringLiteral("big.bin"), QByteArray(8 * 1024 * 1024, 'b'));
        ImageAttachList list;
        list.AddLocalFiles({path});
        auto* row = new AttachFilesTransferWidget;
        list.setItemWidget(list.item(0), row);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.uploading_ = true;
        list.SetRemoveEnabled(false);
        QList<int> values;
        QProgressBar* bar = row->GetProgressBar();
        // The list is the connection's context, so the lambda is dropped with the list before
        // values goes out of scope.
        connect(bar, &QProgressBar::valueChanged, &list, [&](int value) { values << value; });
        // Mid-way: the body held after its first piece, so that the upload is under way for sure
        // (the socket buffers may take a whole body of this size at once).
        if (cancelMidway)
            service_.HoldUploadsAfter(64 * 1024);

        Holvikapi api;
        Results<post_files_Ret> results;
        post_files_Arg arg;
        arg.team = 7;
        arg.path = path;
        // The row's AttachTransferRow base is the context handed to OnUploadProgress on each
        // report.
        QVERIFY(api.post_files(arg, static_cast<AttachTransferRow*>(row), &ImageAttachList::OnUploadProgress, &results,
                               &Results<post_files_Ret>::Callback));
        if (cancelMidway) {
            QTRY_COMPARE(service_.UploadsHeld(), 1);
            QTRY_VERIFY(!values.isEmpty());
            QVERIFY2(values.last() < 1000, "the socket buffers took the whole body before the hold: a larger file is needed");
            // Enabling removal here makes the next report ask to cancel.
            list.SetRemoveEnabled(true);
            // The rest read slowly: the next report finds the body still under way, and cancels.
            service_.SetUploadReading(64 * 1024, 20);
            service_.ReleaseHeld();
        }
        // Both waits must pass before the results are counted.
        QVERIFY(results.Wait());
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(results.Count(), 1);
        QVERIFY(!values.isEmpty());
        if (cancelMidway) {
            // The cancelled run expects result 6 with the bar short of 1000 and still shown. The
            // whole run expects 0 with the bar at 1000 and hidden.
            QCOMPARE(results.Last().http_result, 6);
            QVERIFY(values.last() < 1000);
            QVERIFY(bar->isVisible());
            // The service reads on to the end of what was sent: a body that did not come whole is
            // neither handled nor recorded.
            service_.SetUploadReading(0, 0);
            // Reading is back to full speed until the service has drained what was sent. Only then
            // is the request log checked.
            QTRY_COMPARE(service_.UploadsReading(), 0);
            QVERIFY(service_.RequestsMatching(LocalService::Role::File, "POST", QStringLiteral("/v[0-9]+/files/.*")).isEmpty());
        } else {
            QCOMPARE(results.Last().http_result, 0);
            QCOMPARE(values.last(), 1000);
            QVERIFY(!bar->isVisible());
            QCOMPARE(results.Last().files.size(), 1);
        }
    }

    // ---- choosing files

    void chooseFiles_data()
    {
        QTest::addColumn<bool>("lastFolderSet");
        QTest::addColumn<bool>("accept");
        QTest::newRow("last folder, accepted") << true << true;
        QTest::newRow("last folder, cancelled") << true << false;
        QTest::newRow("downloads, accepted") << false << true;
        QTest::newRow("downloads, cancelled") << false << false;
    }
    void chooseFiles()
    {
        QFETCH(bool, lastFolderSet);
        QFETCH(bool, accept);
        // The downloads folder must exist to be the dialog's start folder when no last folder is
        // set.
        QVERIFY(QDir().mkpath(CommonUtil::GetDownloadsFolder()));
        const QString last = QDir(dir_.path()).absolutePath();
        if (lastFolderSet)
            UserConfig::GetInstance()->SetLastOpenDirPath(last);
        QTemporaryDir elsewhere;
        // The hook moves the dialog to elsewhere, while the chosen files lie in dir_. This shows
        // the stored folder is where the dialog ended, not the files' folder.
        ChooserAnswer answer(accept, {text_, other_}, elsewhere.path());
        ImageAttachList list;
        QSignalSpy adjust(&list, &ImageAttachList::sig_NeedToAdjust);
        // SelectFiles returns whether the dialog was accepted.
        QCOMPARE(list.SelectFiles(), accept);
        QCOMPARE(answer.runs, 1);
        QCOMPARE(answer.startFolder,
                 lastFolderSet ? last : QDir(CommonUtil::GetDownloadsFolder()).absolutePath());
        QCOMPARE(answer.title, QStringLiteral("Select Files"));
        QCOMPARE(answer.filters, QStringList{QStringLiteral("Files(*)")});
        QCOMPARE(answer.mode, QFileDialog::ExistingFiles);
        QVERIFY(answer.readOnly);
        QCOMPARE(list.count(), accept ? 2 : 0);
        // SelectFiles emits one adjustment request after adding, while AddLocalFiles alone emitted
        // none in the first test.
        QCOMPARE(adjust.count(), accept ? 1 : 0);
        // Cancelling leaves the stored folder untouched: the last folder or empty.
        const QString stored = accept ? QDir(elsewhere.path()).absolutePath() : (lastFolderSet ? last : QString());
        QCOMPARE(UserConfig::GetInstance()->LastOpenDirPath(), stored);
    }

    void agreementComesFirstInEditionThree_data()
    {
        QTest::addColumn<int>("agreement");
        QTest::newRow("refused") << 0;
        QTest::newRow("agreed") << 1;
    }
    void agreementComesFirstInEditionThree()
    {
        QFETCH(int, agreement);
        auto* edition = new EditionConfig;
        edition->editionType_ = 3;
        EditionConfig::InstallForTest(edition);
        // The forced agreement result is reset right after the call, before any check can return
        // early, so later tests get the real dialog behaviour.
        AgreementDlg::SetResultForTest(agreement);
        ChooserAnswer answer(true, {text_});
        ImageAttachList list;
        const bool chosen = list.SelectFiles();
        AgreementDlg::SetResultForTest(-1);
        QCOMPARE(chosen, agreement == 1);
        // Refusing (0) stops before the file dialog: no runs, no files, false returned. Agreeing
        // (1) gives one run and one file.
        QCOMPARE(answer.runs, agreement);
        QCOMPARE(list.count(), agreement);
    }

private:
    // Returns the full path in dir_, or an empty string if the file cannot be opened or is written
    // short. An existing file of that name is overwritten.
    QString Write(const QString& name, const QByteArray& data)
    {
        const QString path = dir_.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
            return QString();
        return path;
    }

    // Lives as long as the test object, so every written file stays until the run ends.
    QTemporaryDir dir_;
    // Started in initTestCase, reset per row in uploadToTheService, and stopped in
    // cleanupTestCase.
    LocalService service_;
    QString text_;
    QString other_;
};

// The test object is a Q_OBJECT class defined in this .cpp, so the moc output included below is
// needed to build its slots.
QTEST_MAIN(TestAttachList)
#include "tst_attachlist.moc"
