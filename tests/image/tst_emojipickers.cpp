// The emoji and emoticon pickers offscreen: categories read from a fixture emoji set through the
// pool, clicks, keys and deactivation, the emoticon collections of a fixture folder with the
// pictures that must be left out, and the sets the build lays beside the program.

#include "app/DpiUtil.h"
#include "app/ResourceFolders.h"
#include "image/EmojiIconListItem.h"
#include "image/EmojiPickWidget.h"
#include "image/EmoticonPickWidget.h"
#include "image/PixPool.h"
#include "tests/org/OrgFixture.h"
#include "tests/support/BodyFixtures.h"
#include "widgets/ContentsEdit.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QDir>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTranslator>
#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextEdit>

#include <memory>
#include <QtTest/QtTest>

namespace {

// Fills and worker threads end on their own; the machine may be slow.
constexpr int kWaitMs = 30000;

// Writes a filled PNG and returns whether the save succeeded. A Format_Mono image is filled with
// colour index 0, because a mono fill takes an index; every other format is filled with the opaque
// ARGB value.
bool SavePicture(const QString& path, const QSize& size, QImage::Format format = QImage::Format_ARGB32)
{
    QImage picture(size, format);
    picture.fill(format == QImage::Format_Mono ? 0u : 0xff3080ffu);
    return picture.save(path, "PNG");
}

// Finds a category's list by its object name, so category 3 is "iconList3_". findChild gives
// nullptr when no list has that name.
QListWidget* ListNamed(QWidget* picker, int number)
{
    return picker->findChild<QListWidget*>(QStringLiteral("iconList%1_").arg(number));
}

// Reads the code of each row in list order. The cast takes every row to be an EmojiIconListItem,
// as the emoji picker fills them.
QStringList Codes(QListWidget* list)
{
    QStringList codes;
    for (int i = 0; i < list->count(); ++i)
        codes << static_cast<EmojiIconListItem*>(list->item(i))->code_;
    return codes;
}

// Sends the deactivation straight to the window, so the picker handles it at once without another
// window having to take focus.
void Deactivate(QWidget* window)
{
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(window, &deactivate);
}

// Gives true only when the window becomes active within qWaitForWindowActive's default timeout.
bool ShowActive(QWidget* window)
{
    window->show();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

}  // namespace

// QtTest runs initTestCase once, then runs init and cleanup around every slot below. Each test
// therefore starts from an emptied fixture root that holds only the default emoji set.
class TestPickers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void emojiCategoryListsItsPictures();
    void emojiClickInsertsAndStays();
    void emojiClosesOnEscapeAndDeactivation_data();
    void emojiClosesOnEscapeAndDeactivation();
    void emojiTabWalksTheCategories();
    void emojiEmptyCategoryIsReadAgain();
    void emojiInTheInputExportsAsText();

    void emoticonWithoutCollections();
    void emoticonTabsAndPictures();
    void emoticonDoubleClickSendsAndHides();
    void emoticonHidesAndKeepsItsTab_data();
    void emoticonHidesAndKeepsItsTab();

    void pickersMoveWithADragAndCloseOnEscape_data();
    void pickersMoveWithADragAndCloseOnEscape();

    void shippedSets();

private:
    // Loads the fixture emoji set into the pool and points the resolver at the fixture root.
    void UseEmojiList(const QByteArray& list, const QStringList& pictures);
    // Emoticon collections are the subfolders of this folder. Each subfolder becomes one tab of
    // the emoticon picker.
    QString CustomFolder() const { return root_.filePath(QStringLiteral("image/custom")); }
    EmoticonPickWidget* OpenEmoticonPicker();

    // Kept as a member because the translator must stay alive while it is installed, which is for
    // the whole run.
    QTranslator english_;
    // Emptied and refilled by init before every test, and removed with the test object.
    QTemporaryDir root_;
    // Held by the fixture, so cleanup deletes the emoticon picker even when a QVERIFY has returned
    // from the test early.
    std::unique_ptr<EmoticonPickWidget> emoticons_;
};

void TestPickers::initTestCase()
{
    // The English translation lets the tests compare titles and tab names with English text.
    QVERIFY(OrgFixture::InstallEnglish(english_));
    QVERIFY(root_.isValid());
}

void TestPickers::init()
{
    // A scale factor of 1.0 makes the icon sizes exact in pixels: emoji icons are 18 x 18 and
    // emoticons fit in 100 x 100.
    DpiUtil::SetScaleFactorForTest(1.0f);
    // Wipes what the previous test wrote, such as emoticon folders, before the emoji folder is
    // made again.
    QDir(root_.path()).removeRecursively();
    QVERIFY(QDir().mkpath(root_.filePath(QStringLiteral("image/emoji"))));
    ResourceFolders::SetRootsForTest({root_.path()});
    // Default set: category 1 lists 1f600, the line "1f601 1f602" and 2639; category 2 lists
    // 1f332. Only 1f600 and 1f332 get pictures, so category 1 should show just 1f600.
    UseEmojiList("[1]\n1f600\n1f601 1f602\n2639\n[2]\n1f332\n", {QStringLiteral("1f600"), QStringLiteral("1f332")});
}

void TestPickers::cleanup()
{
    // The picker is deleted while the resource roots still point at the fixture, and the roots are
    // cleared only after that.
    emoticons_.reset();
    ResourceFolders::SetRootsForTest({});
}

void TestPickers::UseEmojiList(const QByteArray& list, const QStringList& pictures)
{
    const QString folder = root_.filePath(QStringLiteral("image/emoji"));
    // Writes the list and the named pictures into the folder; the pool then reloads the set from
    // there.
    QVERIFY(WriteEmojiSet(folder, list, pictures));
    // The pool is a singleton, so this reload is what every picker made afterwards reads.
    PixPool::GetInstance()->LoadEmoji();
}

void TestPickers::emojiCategoryListsItsPictures()
{
    EmojiPickWidget picker;
    QVERIFY(ShowActive(&picker));
    // Category 1 is the one chosen when the picker is shown.
    QCOMPARE(picker.CurrentCategory(), 1);
    // Filling runs in the background, so the test waits until it ends before reading the list.
    QTRY_VERIFY_WITH_TIMEOUT(!picker.IsFilling(), kWaitMs);
    // "1f601 1f602" is not one hexadecimal number; 2639 has no picture.
    QCOMPARE(Codes(ListNamed(&picker, 1)), QStringList{QStringLiteral("1f600")});
    // At scale 1.0 each emoji icon holds a single 18 x 18 size.
    QCOMPARE(ListNamed(&picker, 1)->item(0)->icon().availableSizes().value(0), QSize(18, 18));
    // Only the chosen category is shown and filled. Categories 2 to 7 stay hidden and empty until
    // they are chosen.
    for (int n = 2; n <= 7; ++n)
        QVERIFY2(ListNamed(&picker, n)->isHidden() && ListNamed(&picker, n)->count() == 0, qPrintable(QString::number(n)));
    // The title is painted: look for black text pixels in the strip above the line.
    const QImage shot = picker.grab().toImage();
    // The strip from (10, 8), 100 x 20 pixels, covers the category title. Any pixel with a grey
    // value under 100 counts as title text.
    const QImage strip = shot.copy(10, 8, 100, 20);
    bool dark = false;
    for (int y = 0; y < strip.height() && !dark; ++y)
        for (int x = 0; x < strip.width() && !dark; ++x)
            dark = qGray(strip.pixel(x, y)) < 100;
    QVERIFY(dark);
    // These check that the installed translator maps the category keys to the English names the
    // picker shows.
    QCOMPARE(QCoreApplication::translate("EmojiPickWidget", "people"), QStringLiteral("People"));
    QCOMPARE(QCoreApplication::translate("EmojiPickWidget", "travel"), QStringLiteral("Travel & Places"));
    QCOMPARE(picker.windowTitle(), QStringLiteral("Emoji"));
    // The button of category 2 shows its code's picture; that of category 3 (no picture) none.
    QVERIFY(!picker.findChild<QSkinButton*>(QStringLiteral("emojiButton2_"))->SkinPixmap().isNull());
    QVERIFY(picker.findChild<QSkinButton*>(QStringLiteral("emojiButton3_"))->SkinPixmap().isNull());
}

// Checks that a click on an item emits the pick signal and leaves the picker open, and that a
// click beside the items emits nothing.
void TestPickers::emojiClickInsertsAndStays()
{
    EmojiPickWidget picker;
    QSignalSpy picked(&picker, &EmojiPicker::sig_InsertEmojiPixmap);
    QVERIFY(ShowActive(&picker));
    QListWidget* list = ListNamed(&picker, 1);
    // The wait gives the background fill time to add its one item.
    QTRY_COMPARE_WITH_TIMEOUT(list->count(), 1, kWaitMs);
    const QPoint centre = list->visualItemRect(list->item(0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    QCOMPARE(picked.count(), 2);
    // The signal's first argument carries the code as a number, so 1f600 arrives as 0x1f600.
    QCOMPARE(picked.at(0).at(0).toUInt(), 0x1f600u);
    QVERIFY(picker.isVisible());
    // Clicking beside the items picks nothing.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(list->width() - 5, list->height() - 5));
    QCOMPARE(picked.count(), 2);
}

void TestPickers::emojiClosesOnEscapeAndDeactivation_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Esc") << true;
    QTest::newRow("deactivation") << false;
}

void TestPickers::emojiClosesOnEscapeAndDeactivation()
{
    // One row closes with Esc, the other with a deactivation. Both must end in the picker being
    // deleted.
    QFETCH(bool, escape);
    auto* picker = new EmojiPickWidget;
    // With WA_DeleteOnClose, closing the picker deletes it later through deleteLater, and QPointer
    // turns null at that moment.
    picker->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<EmojiPickWidget> alive(picker);
    QVERIFY(ShowActive(picker));
    if (escape)
        QTest::keyClick(picker, Qt::Key_Escape);
    else
        Deactivate(picker);
    // The deletion is deferred, so the test polls until the pointer is null instead of checking it
    // once.
    QTRY_VERIFY(!alive);
}

void TestPickers::pickersMoveWithADragAndCloseOnEscape_data()
{
    QTest::addColumn<bool>("emoji");
    QTest::newRow("emoji") << true;
    QTest::newRow("emoticons") << false;
}

// Both pickers are frameless: a drag on their background moves them by the pointer's travel, and
// Esc closes them (the emoticon picker only hides).
void TestPickers::pickersMoveWithADragAndCloseOnEscape()
{
    QFETCH(bool, emoji);
    std::unique_ptr<QWidget> picker;
    if (emoji)
        picker = std::make_unique<EmojiPickWidget>();
    else
        picker = std::make_unique<EmoticonPickWidget>();
    QVERIFY(ShowActive(picker.get()));
    // Moving to (100, 100) gives a known start, so the expected position is start plus travel,
    // here (140, 125).
    picker->move(100, 100);
    const QPoint start = picker->pos();
    // (3, 3) lies on the picker's own background near its corner, not on a child widget, so the
    // press starts a drag.
    const QPoint inside(3, 3);
    QMouseEvent press(QEvent::MouseButtonPress, inside, picker->mapToGlobal(inside), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(picker.get(), &press);
    const QPoint travel(40, 25);
    // The global point moves by the same (40, 25) as the local one; the pointer's travel is what
    // the picker follows.
    QMouseEvent drag(QEvent::MouseMove, inside + travel, picker->mapToGlobal(inside) + travel, Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(picker.get(), &drag);
    // Window moves can be applied later by the window system, so the position is polled.
    QTRY_COMPARE(picker->pos(), start + travel);
    // A move without a button pressed moves nothing (tracked, so that such a move reaches the
    // picker at all; a sent event is handled at once).
    picker->setMouseTracking(true);
    // The global point differs from the press point, so if a move without a held button were
    // followed the window would shift. Its position must stay the same.
    QMouseEvent hover(QEvent::MouseMove, inside, picker->mapToGlobal(inside) + travel, Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(picker.get(), &hover);
    QCOMPARE(picker->pos(), start + travel);
    QTest::keyClick(picker.get(), Qt::Key_Escape);
    // Hiding may be applied later, so visibility is polled.
    QTRY_VERIFY(!picker->isVisible());
}

void TestPickers::emojiTabWalksTheCategories()
{
    EmojiPickWidget picker;
    QVERIFY(ShowActive(&picker));
    QStringList seen;
    // Seven Tabs step through categories 2 to 7 and then wrap back to 1. Each category's list must
    // be shown once it is chosen.
    for (int i = 0; i < 7; ++i) {
        QTest::keyClick(&picker, Qt::Key_Tab);
        seen << QString::number(picker.CurrentCategory());
        QCOMPARE(ListNamed(&picker, picker.CurrentCategory())->isHidden(), false);
    }
    QCOMPARE(seen.join(QLatin1Char(' ')), QStringLiteral("2 3 4 5 6 7 1"));
    QTRY_VERIFY_WITH_TIMEOUT(!picker.IsFilling(), kWaitMs);
    // Category 2 was filled once it was chosen, and it shows its one pictured code.
    QCOMPARE(Codes(ListNamed(&picker, 2)), QStringList{QStringLiteral("1f332")});
}

void TestPickers::emojiEmptyCategoryIsReadAgain()
{
    EmojiPickWidget picker;
    QVERIFY(ShowActive(&picker));
    // The default set has no category 3, so its list fills empty.
    picker.OnButton3();
    QCOMPARE(picker.CurrentCategory(), 3);
    QTRY_VERIFY_WITH_TIMEOUT(!picker.IsFilling(), kWaitMs);
    QCOMPARE(ListNamed(&picker, 3)->count(), 0);
    // The set changes while the picker is open: the empty category is read again when chosen,
    // a filled one is kept.
    UseEmojiList("[1]\n1f354\n[3]\n1f354\n", {QStringLiteral("1f354")});
    // Going to category 1 first makes the next call a change back to 3, which reads the empty
    // category again.
    picker.OnButton1();
    picker.OnButton3();
    QTRY_VERIFY_WITH_TIMEOUT(!picker.IsFilling(), kWaitMs);
    QCOMPARE(Codes(ListNamed(&picker, 3)), QStringList{QStringLiteral("1f354")});
    // Category 1 was already filled, so it keeps 1f600 from the old set and does not take 1f354
    // from the new one.
    QCOMPARE(Codes(ListNamed(&picker, 1)), QStringList{QStringLiteral("1f600")});
}

void TestPickers::emojiInTheInputExportsAsText()
{
    ContentsEdit input;
    EmojiPickWidget picker;
    // The picked code goes to the input as it would in the program, so the input's picture and its
    // exported text can both be checked.
    connect(&picker, &EmojiPicker::sig_InsertEmojiPixmap, &input, &ContentsEdit::OnInsertEmojiPixmap);
    QVERIFY(ShowActive(&picker));
    QListWidget* list = ListNamed(&picker, 1);
    QTRY_COMPARE_WITH_TIMEOUT(list->count(), 1, kWaitMs);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(0)).center());
    // The input holds the picture, and its text for sending holds the character.
    QVERIFY(input.toHtml().contains(QStringLiteral("<img")));
    QVector<TagRange> ranges;
    // GetPlainContents turns the inserted picture back into U+1F600, one UCS-4 character.
    QCOMPARE(input.GetPlainContents(ranges), QString::fromUcs4(U"\U0001F600", 1));
}

EmoticonPickWidget* TestPickers::OpenEmoticonPicker()
{
    // Stored in emoticons_, so cleanup deletes it. A null result means the window never became
    // active, and each caller checks for it with QVERIFY.
    emoticons_ = std::make_unique<EmoticonPickWidget>();
    if (!ShowActive(emoticons_.get()))
        return nullptr;
    return emoticons_.get();
}

void TestPickers::emoticonWithoutCollections()
{
    // init wiped the root, so image/custom does not exist and there are no collections.
    EmoticonPickWidget* picker = OpenEmoticonPicker();
    QVERIFY(picker);
    // The tabs are made by the first show, which has run.
    QVERIFY(picker->findChildren<QPushButton*>().isEmpty());
    QVERIFY(picker->findChildren<QListWidget*>().isEmpty());
    // A Tab with no tabs to walk is sent before the grab, and the grab then checks that no title
    // was drawn.
    QTest::keyClick(picker, Qt::Key_Tab);
    // No title: nothing dark between the frame and the line under the title.
    const QImage strip = picker->grab().toImage().copy(5, 5, 200, 20);
    for (int y = 0; y < strip.height(); ++y)
        for (int x = 0; x < strip.width(); ++x)
            QVERIFY(qGray(strip.pixel(x, y)) > 200);
}

// The tab's name comes from its folder: sorba_1 is shown as "Faces" and misc keeps its own name,
// and misc takes the first tab. Files go in only when they read as pictures: readme.txt is left
// out by content, huge.png is left out as well, and c.data is kept.
void TestPickers::emoticonTabsAndPictures()
{
    const QString faces = CustomFolder() + QStringLiteral("/sorba_1");
    const QString misc = CustomFolder() + QStringLiteral("/misc");
    QVERIFY(QDir().mkpath(faces) && QDir().mkpath(misc));
    QVERIFY(SavePicture(faces + QStringLiteral("/a.png"), QSize(300, 200)));
    QVERIFY(SavePicture(faces + QStringLiteral("/b.png"), QSize(40, 40)));
    // 10000 x 10000 pixels, stored as mono to keep the file small on disk; it must not appear in
    // the list.
    QVERIFY(SavePicture(faces + QStringLiteral("/huge.png"), QSize(10000, 10000), QImage::Format_Mono));
    QFile text(faces + QStringLiteral("/readme.txt"));
    QVERIFY(text.open(QIODevice::WriteOnly) && text.write("not a picture\n") > 0);
    text.close();
    // A picture whose name does not tell its format still counts.
    QVERIFY(QImage(faces + QStringLiteral("/b.png")).save(faces + QStringLiteral("/c.data"), "PNG"));

    EmoticonPickWidget* picker = OpenEmoticonPicker();
    QVERIFY(picker);
    QTRY_VERIFY(picker->findChild<QPushButton*>(QStringLiteral("tabButton1_")) &&
                picker->findChild<QPushButton*>(QStringLiteral("tabButton1_"))->isChecked());
    const QList<QPushButton*> tabs = {picker->findChild<QPushButton*>(QStringLiteral("tabButton1_")),
                                      picker->findChild<QPushButton*>(QStringLiteral("tabButton2_"))};
    QVERIFY(tabs.at(1));
    QCOMPARE(picker->findChildren<QPushButton*>().size(), 2);
    QCOMPARE(tabs.at(0)->text(), QStringLiteral("misc"));
    QCOMPARE(tabs.at(1)->text(), QStringLiteral("Faces"));
    for (QPushButton* tab : tabs) {
        // Each tab button carries its list in the "list" property. All the lists share the
        // listWidget_ parent, where only the chosen one is shown.
        auto* list = qobject_cast<QListWidget*>(qvariant_cast<QObject*>(tab->property("list")));
        QVERIFY(list && list->parentWidget() == picker->findChild<QWidget*>(QStringLiteral("listWidget_")));
    }
    // The empty folder's tab is shown first, then the collection.
    auto* facesList = qobject_cast<QListWidget*>(qvariant_cast<QObject*>(tabs.at(1)->property("list")));
    QTest::mouseClick(tabs.at(1), Qt::LeftButton);
    QVERIFY(!facesList->isHidden());
    QTRY_VERIFY_WITH_TIMEOUT(!picker->IsFilling(), kWaitMs);
    QStringList files;
    for (int i = 0; i < facesList->count(); ++i) {
        files << QFileInfo(facesList->item(i)->data(Qt::UserRole).toString()).fileName();
        const QSize size = facesList->item(i)->icon().availableSizes().value(0);
        // Every icon is scaled down to fit in 100 x 100.
        QVERIFY(size.width() <= 100 && size.height() <= 100);
    }
    QCOMPARE(files, (QStringList{QStringLiteral("a.png"), QStringLiteral("b.png"), QStringLiteral("c.data")}));
    // The 300 x 200 picture keeps its aspect ratio: 200 * 100 / 300 = 66.7, stored as 66, which
    // gives 100 x 66.
    QCOMPARE(facesList->item(0)->icon().availableSizes().value(0), QSize(100, 66));
    // Tab after the last tab selects the first.
    QTest::keyClick(picker, Qt::Key_Tab);
    // Only the chosen tab's list is shown, so moving to the first tab hides the Faces list.
    QVERIFY(tabs.at(0)->isChecked());
    QVERIFY(facesList->isHidden());
}

// Checks that a single click sends nothing, and that a double click sends the picture's file path
// and hides the picker.
void TestPickers::emoticonDoubleClickSendsAndHides()
{
    const QString faces = CustomFolder() + QStringLiteral("/sorba_1");
    QVERIFY(QDir().mkpath(faces));
    QVERIFY(SavePicture(faces + QStringLiteral("/smile.png"), QSize(64, 64)));
    EmoticonPickWidget* picker = OpenEmoticonPicker();
    QVERIFY(picker);
    QSignalSpy sent(picker, &EmoticonPickWidget::sig_EmoticonPixmap);
    QListWidget* list = nullptr;
    // The tabs and lists are made after the first show, so the test waits until list 1 exists.
    QTRY_VERIFY((list = picker->findChild<QListWidget*>(QStringLiteral("iconList1_"))) != nullptr);
    QTRY_COMPARE_WITH_TIMEOUT(list->count(), 1, kWaitMs);
    // As the window system delivers a double click: a click, then the second press.
    const QPoint centre = list->visualItemRect(list->item(0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    QCOMPARE(sent.count(), 0);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    QCOMPARE(sent.count(), 1);
    QCOMPARE(sent.at(0).at(0).toString(), faces + QStringLiteral("/smile.png"));
    QVERIFY(!picker->isVisible());
}

void TestPickers::emoticonHidesAndKeepsItsTab_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Esc") << true;
    QTest::newRow("deactivation") << false;
}

void TestPickers::emoticonHidesAndKeepsItsTab()
{
    QFETCH(bool, escape);
    // Two empty collections give two tabs. That lets the second tab be chosen before the picker is
    // hidden.
    for (const char* name : {"misc", "sorba_1"})
        QVERIFY(QDir().mkpath(CustomFolder() + QLatin1Char('/') + QLatin1String(name)));
    EmoticonPickWidget* picker = OpenEmoticonPicker();
    QVERIFY(picker);
    const QPointer<EmoticonPickWidget> alive(picker);
    QTRY_VERIFY(picker->findChild<QPushButton*>(QStringLiteral("tabButton1_")));
    auto* second = picker->findChild<QPushButton*>(QStringLiteral("tabButton2_"));
    QTRY_VERIFY(picker->findChild<QPushButton*>(QStringLiteral("tabButton1_"))->isChecked());
    QTest::mouseClick(second, Qt::LeftButton);
    if (escape)
        QTest::keyClick(picker, Qt::Key_Escape);
    else
        Deactivate(picker);
    // The emoticon picker only hides. The QPointer check after the short wait shows that it was
    // not deleted.
    QVERIFY(!picker->isVisible());
    QTest::qWait(20);
    QVERIFY(alive);
    // On the second show the picker keeps its chosen tab and does not make its tabs again; there
    // are still exactly two buttons.
    QVERIFY(ShowActive(picker));
    QTest::qWait(50);
    QVERIFY(second->isChecked());
    QCOMPARE(picker->findChildren<QPushButton*>().size(), 2);
}

// The sets of the build tree: seven categories whose codes all have pictures, two collections.
void TestPickers::shippedSets()
{
    // CTest sets this to the build tree that holds the shipped sets. Outside CTest the test is
    // skipped.
    const QString build = qEnvironmentVariable("HOLVIK_TEST_BINARY_DIR");
    if (build.isEmpty())
        QSKIP("run through CTest");
    ResourceFolders::SetRootsForTest({build});
    PixPool::GetInstance()->LoadEmoji();
    for (int category = 1; category <= 7; ++category) {
        // Looks up every code listed for the category. Each one, read as hexadecimal, must have a
        // picture in the pool.
        const QStringList codes = PixPool::emojiCategories_.values(category);
        QVERIFY2(!codes.isEmpty(), qPrintable(QString::number(category)));
        for (const QString& code : codes)
            QVERIFY2(!PixPool::EmojiImages().value(code.toUInt(nullptr, 16)).isNull(), qPrintable(code));
    }
    // Exactly two collection folders ship with the build.
    QCOMPARE(QDir(build + QStringLiteral("/image/custom")).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
             (QStringList{QStringLiteral("sorba_1"), QStringLiteral("sorba_2")}));
    EmoticonPickWidget* picker = OpenEmoticonPicker();
    QVERIFY(picker);
    QTRY_VERIFY(picker->findChild<QPushButton*>(QStringLiteral("tabButton2_")));
    // The first shipped collection must fill with at least ten pictures.
    QTRY_VERIFY_WITH_TIMEOUT(!picker->IsFilling() && picker->findChild<QListWidget*>(QStringLiteral("iconList1_"))->count() >= 10,
                             kWaitMs);
}

QTEST_MAIN(TestPickers)
#include "tst_emojipickers.moc"
