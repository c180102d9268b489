// The body editor driven as a user would: loading and exporting bodies, typing triggers against
// the recording pickers, tag fragments and keys, composition, paste (with its menu) and a
// document that loads nothing from outside the program.

#include "widgets/ContentsEdit.h"
#include "widgets/ContentsDocument.h"

#include "app/CommonUtilMarkup.h"
#include "app/EditionConfig.h"
#include "app/GlobalConfig.h"
#include "image/PixPool.h"
#include "resources/HolvikResources.h"
#include "support/BodyFixtures.h"
#include "support/RecordingTagPickers.h"

#include <QtCore/QMimeData>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtCore/QTranslator>
#include <QtGui/QClipboard>
#include <QtGui/QImage>
#include <QtGui/QInputMethodEvent>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtGui/QTextTable>
#include <QtTest/QtTest>
#include <QtWidgets/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

namespace {

const QString smiley = QString(QChar(0x263A));              // has a picture
const QString grinning = QString::fromUcs4(U"\U0001F600");  // has a picture, two units

// One expected tag fragment: its first position, length, kind and id.
struct Fragment
{
    int start;
    int length;
    int kind;
    quint64 id;
};

// Selects one character with the caret after it, so charFormat reports the format of the character
// at position. A collapsed caret at position would report the character before it.
QTextCharFormat FormatAt(QTextDocument* document, int position)
{
    QTextCursor c(document);
    c.setPosition(position);
    c.setPosition(position + 1, QTextCursor::KeepAnchor);
    return c.charFormat();
}

uint SerialAt(QTextDocument* document, int position)
{
    // A character outside any fragment has no serial property, and toUInt of that gives 0, so 0
    // means untagged.
    return FormatAt(document, position).property(ContentsEdit::TagSerialProperty).toUInt();
}

int ImageCount(QTextDocument* document)
{
    // Counts the fragments whose format is an image format, which is how the emoji pictures the
    // editor inserts are found.
    int count = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat())
                ++count;
        }
    }
    return count;
}

// Closes (or chooses from) the next popup menu and remembers its entries.
class MenuWatcher : public QObject
{
public:
    // With an empty choose, the watcher closes the menu after reading it. Otherwise it triggers,
    // with Return, the action whose text matches exactly, ampersands included.
    explicit MenuWatcher(const QString& choose = QString()) : choose_(choose)
    {
        // A popup shown with exec runs its own event loop, so this timer is what gets to inspect
        // it. The watcher must therefore be built before the call that opens the menu. It polls
        // every 10 ms until a popup appears, then stops.
        connect(&timer_, &QTimer::timeout, this, [this] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            timer_.stop();
            // All entries are read before anything is chosen, so texts_ is complete even when an
            // action is taken.
            for (QAction* action : menu->actions())
                texts_ << action->text();
            for (QAction* action : menu->actions()) {
                if (!choose_.isEmpty() && action->text() == choose_) {
                    menu->setActiveAction(action);
                    QTest::keyClick(menu, Qt::Key_Return);
                    return;
                }
            }
            menu->close();
        });
        timer_.start(10);
    }
    // Stays empty if no popup appeared while the watcher lived.
    QStringList texts_;

private:
    QString choose_;
    QTimer timer_;
};

// A parent that records the keys its child passes on.
class KeyCatcher : public QWidget
{
public:
    QList<int> keys_;

protected:
    // Receives only the keys the child leaves unaccepted, since Qt passes those on to the parent.
    void keyPressEvent(QKeyEvent* e) override { keys_ << e->key(); }
};

QMimeData* ImageAndText(const QString& text)
{
    // Returned without an owner. The tests hand it to the clipboard, which takes ownership.
    auto* data = new QMimeData;
    // A 32x24 picture. The tests compare the sizes of attached images, not their content.
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(Qt::green);
    data->setImageData(image);
    data->setText(text);
    return data;
}

}  // namespace

class TestContentsEdit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // reading
    void readingLoadsFragments_data();
    void readingLoadsFragments();
    void stringReader();
    void loadingHtmlAtTheCaretReadsTheWholeDocument();
    void typingAfterALoadedTagIsPlain();
    // writing
    void plainWordExportsPlain();
    void boldLetterExportsHtml();
    void tagsOffExportPlain();
    void blanksExportEmpty();
    void mentionAndColourExportHtml();
    void rangesInTextOrderWithDuplicates();
    void emojiRoundTrip();
    void editedFragmentIsPlainTextAndNoRange();
    // triggers
    void atAloneAsksNothing();
    void atWithLetterSearchesUsers();
    void nameWithBlankKeepsSearching();
    void fullStopHidesPickers();
    void postTagDigitsOnly();
    void triggerLooksBackHundredCharacters();
    void chatInputOpensPostTagsOnly();
    void tagBetweenTriggerAndCaretOpensNothing();
    void lateCandidateWithoutTriggerChangesNothing();
    // fragments and keys
    void choosingMakesAFragment();
    void choosingAPostTag();
    void deletingInsideTurnsTheRestIntoText();
    void sameLengthChangeKeepsTheTag();
    void adjacentFragmentsKeepSeparateSerials();
    void lengthLimit();
    void enterInOneLineEditorGoesToParent();
    void controlEnterStartsParagraph();
    void pickerKeys();
    void clearStyle();
    void composition();
    void contextMenu();
    // paste
    void imageAndTextAsks_data();
    void imageAndTextAsks();
    void screenshotAttaches();
    void imageRefusedInsertsText();
    void localFileWithImageIsImage();
    void oneLineEditorGetsOneLine();
    void htmlOutsideRichModeIsText();
    void richPasteIsCleaned();
    void richPasteThatCannotBeParsedIsText();
    void pasteMenuIsTranslated();
    // loads
    void pasteLoadsNothing();
    void serverBodyLoadsNothing();
    void hiddenStyleWordsLoadNothing_data();
    void hiddenStyleWordsLoadNothing();
    void documentServesOnlyItsOwnPictures();

private:
    void Type(const QString& text) { QTest::keyClicks(edit_, text); }
    // Both casts give null unless the editor's pickers are the recording types, which init checks
    // for each new editor.
    RecordingMentionPicker* At() const { return dynamic_cast<RecordingMentionPicker*>(edit_->MentionPicker()); }
    RecordingPostTagPicker* Shap() const { return dynamic_cast<RecordingPostTagPicker*>(edit_->PostTagPicker()); }
    QTextDocument* Document() const { return edit_->document(); }
    void Choose(const QString& name, quint64 id, bool member);

    // Holds the emoji set written in initTestCase for as long as the test object lives.
    QTemporaryDir emojiDir_;
    ContentsEdit* edit_ = nullptr;
    // Sizes of the pixmaps the editor hands out through sig_AttachImage, cleared in init.
    QList<QSize> attached_;
};

void TestContentsEdit::initTestCase()
{
    HolvikInitResources();
    EditionConfig::InstallForTest(new EditionConfig);
    GlobalConfig::CreateInstance(this);
    RegisterRecordingTagPickers();
    QVERIFY(emojiDir_.isValid());
    // Pictures exist only for 263a and 1f600, so 1F601 in emojiRoundTrip has none.
    QVERIFY(WriteEmojiSet(emojiDir_.path(), "1f600\n[1]\n1f600\n263a\n", {"263a", "1f600"}));
    PixPool::GetInstance()->LoadEmojiFolder(emojiDir_.path());
}

void TestContentsEdit::init()
{
    edit_ = new ContentsEdit;
    edit_->resize(400, 200);
    edit_->show();
    QVERIFY(QTest::qWaitForWindowExposed(edit_));
    // Every trigger test relies on these pickers; a null here would make At() or Shap()
    // dereference null later.
    QVERIFY(At());
    QVERIFY(Shap());
    attached_.clear();
    connect(edit_, &ContentsEdit::sig_AttachImage, this, [this](QPixmap& pix) { attached_ << pix.size(); });
}

void TestContentsEdit::cleanup()
{
    delete edit_;
    edit_ = nullptr;
    // Clearing the clipboard keeps one test's paste data from reaching the next test.
    QGuiApplication::clipboard()->clear();
}

void TestContentsEdit::Choose(const QString& name, quint64 id, bool member)
{
    tag_user_info info;
    // joined decides the kind. A member gives kind 1 and a non-member gives kind 2, as
    // choosingMakesAFragment shows.
    info.joined = member;
    info.user = id;
    info.name = name;
    // Adds the candidate to the recording picker and emits its selection signal, just as a user
    // picking that row would.
    emit At()->sig_SelectTagItem(At()->AddCandidate(info));
}

void TestContentsEdit::readingLoadsFragments_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QVector<quint64>>("ids");
    QTest::addColumn<QString>("shown");
    // Each fragment is four ints in one flat list. "x Ops #7" gives Ops at 2, length 3, kind 1, id
    // 42, and "#7" at 6, length 2, kind 3, id 7.
    QTest::addColumn<QVector<int>>("fragments");  // start, length, kind, id per fragment

    // With an empty id list a mention loads as kind 1. Listing only other ids makes 42 kind 2, and
    // listing 9 makes id 9 kind 1.
    QTest::newRow("empty id list") << "x @{42,Ops} #{7}" << QVector<quint64>{} << "x Ops #7"
                                   << QVector<int>{2, 3, 1, 42, 6, 2, 3, 7};
    QTest::newRow("id not listed") << "x @{42,Ops} #{7}" << QVector<quint64>{9} << "x Ops #7"
                                   << QVector<int>{2, 3, 2, 42, 6, 2, 3, 7};
    QTest::newRow("id listed") << "@{9,A}" << QVector<quint64>{9} << "A" << QVector<int>{0, 1, 1, 9};
    QTest::newRow("name ends at the first brace") << "@{5,a}b}" << QVector<quint64>{} << "ab}"
                                                  << QVector<int>{0, 1, 1, 5};
    QTest::newRow("only the first comma separates") << "@{5,a,b}" << QVector<quint64>{} << "a,b"
                                                    << QVector<int>{0, 3, 1, 5};
    // 21 digits are more than the largest quint64 can hold, so the id becomes 0 while the name
    // still loads.
    QTest::newRow("21-digit id reads as 0") << "@{123456789012345678901,x}" << QVector<quint64>{} << "x"
                                            << QVector<int>{0, 1, 1, 0};
    // A marker with an empty name, or a post marker with no number, stays as literal text and
    // makes no fragment.
    QTest::newRow("empty name is no marker") << "@{5,} #{}" << QVector<quint64>{} << "@{5,} #{}"
                                             << QVector<int>{};
}

void TestContentsEdit::readingLoadsFragments()
{
    QFETCH(QString, body);
    QFETCH(QVector<quint64>, ids);
    QFETCH(QString, shown);
    QFETCH(QVector<int>, fragments);

    // Loading "old" first shows that a load with true replaces the document instead of adding to
    // it.
    edit_->SetPlainContents("old", {}, false);
    edit_->SetPlainContents(body, ids, true);
    QCOMPARE(edit_->toPlainText(), shown);
    // A load leaves nothing on the undo stack.
    QVERIFY(!Document()->isUndoAvailable());
    QSet<uint> serials;
    for (int f = 0; f + 3 < fragments.size(); f += 4) {
        const int start = fragments[f];
        const uint serial = SerialAt(Document(), start);
        QVERIFY(serial > 0);
        serials.insert(serial);
        // Every character of the fragment carries the same serial, kind and id, along with the
        // fragment's whole shown text.
        for (int i = start; i < start + fragments[f + 1]; ++i) {
            const QTextCharFormat format = FormatAt(Document(), i);
            QCOMPARE(format.property(ContentsEdit::TagSerialProperty).toUInt(), serial);
            QCOMPARE(format.property(ContentsEdit::TagKindProperty).toInt(), fragments[f + 2]);
            QCOMPARE(format.property(ContentsEdit::TagIdProperty).toULongLong(), quint64(fragments[f + 3]));
            QCOMPARE(format.property(ContentsEdit::TagTextProperty).toString(),
                     shown.mid(start, fragments[f + 1]));
        }
    }
    // One distinct serial per fragment.
    QCOMPARE(serials.size(), fragments.size() / 4);
    int tagged = 0;
    for (int i = 0; i < shown.size(); ++i)
        tagged += SerialAt(Document(), i) > 0 ? 1 : 0;
    int expected = 0;
    for (int f = 1; f < fragments.size(); f += 4)
        expected += fragments[f];
    // The number of tagged characters equals the sum of the fragment lengths, so no character
    // outside the listed fragments carries a serial.
    QCOMPARE(tagged, expected);
}

void TestContentsEdit::stringReader()
{
    QString out;
    QVector<TagRange> ranges;
    // The string-only reader uses the editor's name rules: the name ends at the first closing
    // brace. Unlike the editor, it gives kind 2 to a mention when there is no id list.
    QVERIFY(CommonUtil::ParseMentionMarkup("@{5,a}b}", {}, out, ranges));
    QCOMPARE(out, QString("ab}"));
    QCOMPARE(ranges.size(), 1);
    QCOMPARE(ranges[0].text, QString("a"));
    QCOMPARE(ranges[0].kind, 2);  // the string reader: kind 2 also without a list
    // Its ranges leave end at 0.
    QCOMPARE(ranges[0].end, 0);

    out.clear();
    ranges.clear();
    // Only the first comma separates id from name, and listing id 5 makes the mention kind 1.
    QVERIFY(CommonUtil::ParseMentionMarkup("@{5,a,b}", {5}, out, ranges));
    QCOMPARE(ranges[0].text, QString("a,b"));
    QCOMPARE(ranges[0].kind, 1);

    out.clear();
    ranges.clear();
    QVERIFY(CommonUtil::ParseMentionMarkup("@{123456789012345678901,x}", {}, out, ranges));
    QCOMPARE(ranges[0].id, quint64(0));

    out.clear();
    // An empty name makes the reader return false.
    QVERIFY(!CommonUtil::ParseMentionMarkup("@{5,}", {}, out, ranges));
}

void TestContentsEdit::loadingHtmlAtTheCaretReadsTheWholeDocument()
{
    edit_->SetPlainContents("a ", {}, true);
    // Sets raw text past the editor's loaders, so "Old" has no fragment until something reads the
    // document.
    Document()->setPlainText("@{1,Old} ");  // typed marker form, not yet read
    edit_->moveCursor(QTextCursor::End);
    // With false, the HTML goes in at the caret after the kept text, and the whole document is
    // read with the id list {2}. "Old" (id 1, not listed) becomes kind 2 and "New" becomes kind 1.
    edit_->SetHtmlContents("<b>@{2,New}</b>", {2}, false);
    QCOMPARE(edit_->toPlainText(), QString("Old New"));
    QCOMPARE(FormatAt(Document(), 0).property(ContentsEdit::TagKindProperty).toInt(), 2);
    QCOMPARE(FormatAt(Document(), 4).property(ContentsEdit::TagKindProperty).toInt(), 1);
    // An empty body leaves the document as it was, even with true.
    edit_->SetHtmlContents(QString(), {}, true);  // nothing at all
    QCOMPARE(edit_->toPlainText(), QString("Old New"));
}

void TestContentsEdit::typingAfterALoadedTagIsPlain()
{
    edit_->SetPlainContents("hi @{1,A}", {}, true);
    // Text typed right after a loaded fragment does not join it. "A" at 3 keeps its serial, while
    // "x" at 4 has none.
    Type("x");
    QCOMPARE(edit_->toPlainText(), QString("hi Ax"));
    QVERIFY(SerialAt(Document(), 3) > 0);
    QCOMPARE(SerialAt(Document(), 4), 0u);
}

void TestContentsEdit::plainWordExportsPlain()
{
    Type("word");
    bool html = true;
    QVector<TagRange> ranges;
    // With no formatting and no tags, the export is the plain text, html is set false and no
    // ranges are given.
    QCOMPARE(edit_->GetContents(html, ranges), QString("word"));
    QVERIFY(!html);
    QVERIFY(ranges.isEmpty());
}

void TestContentsEdit::boldLetterExportsHtml()
{
    // insertPlainText turns "\n" into a paragraph break.
    edit_->insertPlainText("ab  cd\nef");
    QTextCursor c(Document());
    c.setPosition(0);
    c.setPosition(1, QTextCursor::KeepAnchor);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.mergeCharFormat(bold);
    // An export must add no undo steps, so the count is taken after the formatting and compared
    // after exporting.
    const int undoSteps = Document()->availableUndoSteps();

    bool html = false;
    QVector<TagRange> ranges;
    const QString body = edit_->GetContents(html, ranges);
    QVERIFY(html);
    // The double space survives as non-breaking spaces, in either entity or character form.
    QVERIFY2(body.contains("&nbsp;&nbsp;") || body.contains(QString(2, QChar(QChar::Nbsp))), qPrintable(body));
    QVERIFY2(body.contains("<br />"), qPrintable(body));
    // The second paragraph becomes a <br /> inside one paragraph, so there is a single <p tag.
    QCOMPARE(body.count("<p "), 1);
    QVERIFY(!body.contains("charset"));
    // The visible text is never changed by an export.
    QCOMPARE(edit_->toPlainText(), QString("ab  cd\nef"));
    QCOMPARE(Document()->availableUndoSteps(), undoSteps);

    // It reads back to the same text.
    ContentsEdit again;
    again.SetHtmlContents(body, {}, true);
    // Reading the export back gives line separators and non-breaking spaces, which are mapped back
    // here before comparing.
    QCOMPARE(again.toPlainText().replace(QChar(QChar::LineSeparator), '\n').replace(QChar(QChar::Nbsp), ' '),
             QString("ab  cd\nef"));
}

void TestContentsEdit::tagsOffExportPlain()
{
    // tagTypes_ 0 turns off every tag kind.
    edit_->tagTypes_ = 0;
    edit_->insertPlainText("ab @{1,x}");
    QTextCursor c(Document());
    c.setPosition(1, QTextCursor::KeepAnchor);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.mergeCharFormat(bold);
    bool html = true;
    QVector<TagRange> ranges{TagRange()};
    // With tags off, the export ignores the bold, leaves the marker text as typed and leaves the
    // passed range list untouched.
    QCOMPARE(edit_->GetContents(html, ranges), QString("ab @{1,x}"));
    QVERIFY(!html);
    QCOMPARE(ranges.size(), 1);  // left as it was
    // With tags off, a load reads no markers either.
    edit_->SetPlainContents("@{1,x}", {}, true);
    QCOMPARE(edit_->toPlainText(), QString("@{1,x}"));
}

void TestContentsEdit::blanksExportEmpty()
{
    edit_->insertPlainText("   \n  \n\t");
    bool html = true;
    QVector<TagRange> ranges;
    // A body of only spaces, tabs and breaks exports as an empty string by both paths.
    QCOMPARE(edit_->GetContents(html, ranges), QString());
    QCOMPARE(edit_->GetPlainContents(ranges), QString());
}

void TestContentsEdit::mentionAndColourExportHtml()
{
    edit_->SetPlainContents("@{42,Ops} go", {}, true);
    QTextCursor c(Document());
    c.setPosition(4);
    // Colours "go", at positions 4 to 6 of "Ops go".
    c.setPosition(6, QTextCursor::KeepAnchor);
    QTextCharFormat red;
    red.setForeground(QColor(200, 0, 0));
    c.mergeCharFormat(red);
    bool html = false;
    QVector<TagRange> ranges;
    const QString body = edit_->GetContents(html, ranges);
    QVERIFY(html);
    // The HTML export writes the mention back in its marker form.
    QVERIFY2(body.contains("@{42,Ops}"), qPrintable(body));
    QCOMPARE(ranges.size(), 1);
    QCOMPARE(ranges[0].kind, 1);
    QCOMPARE(ranges[0].id, quint64(42));
    QCOMPARE(ranges[0].text, QString("Ops"));

    // A mention alone is no formatting.
    ContentsEdit fresh;
    fresh.SetPlainContents("@{42,Ops} go", {}, true);
    // A loaded mention with no other formatting exports as plain text carrying the marker.
    QCOMPARE(fresh.GetContents(html, ranges), QString("@{42,Ops} go"));
    QVERIFY(!html);
}

void TestContentsEdit::rangesInTextOrderWithDuplicates()
{
    // Only id 1 is listed, so both "A" mentions are kind 1, "C" is kind 2 and each "#{5}" is kind
    // 3. The ranges come in text order, one per occurrence.
    edit_->SetPlainContents("@{1,A} #{5} @{1,A} #{5} @{3,C}", {1}, true);
    QVector<TagRange> ranges;
    QCOMPARE(edit_->GetPlainContents(ranges), QString("@{1,A} #{5} @{1,A} #{5} @{3,C}"));
    QVector<quint64> ids;
    QVector<int> kinds;
    for (const TagRange& range : ranges) {
        ids << range.id;
        kinds << range.kind;
    }
    QCOMPARE(ids, (QVector<quint64>{1, 5, 1, 5, 3}));
    QCOMPARE(kinds, (QVector<int>{1, 3, 1, 3, 2}));
}

void TestContentsEdit::emojiRoundTrip()
{
    Type("a");
    edit_->OnInsertEmojiPixmap(0x263A);
    edit_->OnInsertEmojiPixmap(0x1F600);
    // The test emoji set has no picture for 1F601, so nothing is inserted.
    edit_->OnInsertEmojiPixmap(0x1F601);  // no picture: nothing
    QCOMPARE(ImageCount(Document()), 2);
    // "a" plus two pictures makes three characters once the final paragraph separator is
    // subtracted. The grinning face takes one position as a picture, although it takes two UTF-16
    // units as text.
    QCOMPARE(Document()->characterCount() - 1, 3);
    QVector<TagRange> ranges;
    const QString body = edit_->GetPlainContents(ranges);
    // The export writes each picture back as its character.
    QCOMPARE(body, "a" + smiley + grinning);
    QCOMPARE(ImageCount(Document()), 2);  // the visible document keeps its pictures

    // Reloading the exported text turns both characters back into pictures.
    edit_->SetPlainContents(body, {}, true);
    QCOMPARE(ImageCount(Document()), 2);
    // OnInsertEmojiText adds the character as text, not as a picture.
    edit_->OnInsertEmojiText(smiley);
    QCOMPARE(ImageCount(Document()), 2);
    QVERIFY(edit_->toPlainText().endsWith(smiley));
}

void TestContentsEdit::editedFragmentIsPlainTextAndNoRange()
{
    edit_->SetPlainContents("@{42,Kim} x", {}, true);
    QTextCursor c(Document());
    c.setPosition(0);
    c.setPosition(1, QTextCursor::KeepAnchor);
    // Replacing "K" with "J" keeps the length, so the fragment keeps its serial while editing.
    c.insertText("J");  // same length: still a fragment while typing
    QVERIFY(SerialAt(Document(), 0) > 0);
    QVector<TagRange> ranges;
    // On export, however, the edited fragment goes out as plain "Jim x" with no marker.
    QCOMPARE(edit_->GetPlainContents(ranges), QString("Jim x"));
    QVERIFY(ranges.isEmpty());  // nobody is told of a mention that is gone
}

void TestContentsEdit::atAloneAsksNothing()
{
    // A lone "@" starts no search and shows no picker.
    Type("@");
    QVERIFY(At()->searches_.isEmpty());
    QVERIFY(!At()->isVisible());
}

void TestContentsEdit::atWithLetterSearchesUsers()
{
    // The team and feed-group indexes are copied into each search.
    edit_->teamIndex_ = 11;
    edit_->feedGroupIndex_ = 22;
    Type("x @k");
    QCOMPARE(At()->searches_.size(), 1);
    const TagSearchRecord& search = At()->searches_[0];
    QCOMPARE(search.team, quint64(11));
    QCOMPARE(search.feedGroup, quint64(22));
    QCOMPARE(search.text, QString("k"));
    // The first page is requested: base 0, from 0, at most 20 results.
    QCOMPARE(search.base, quint64(0));
    QCOMPARE(search.from, 0);
    QCOMPARE(search.limit, 20);
    // The picker is placed by the caret rect at position 2, just before the "@", given in global
    // coordinates.
    QTextCursor trigger(Document());
    trigger.setPosition(3);
    trigger.setPosition(2, QTextCursor::KeepAnchor);
    const QRect local = edit_->cursorRect(trigger);
    QCOMPARE(search.rect, QRect(edit_->viewport()->mapToGlobal(local.topLeft()), local.size()));
    QVERIFY(At()->isVisible());
    QVERIFY(Shap()->searches_.isEmpty());
}

void TestContentsEdit::nameWithBlankKeepsSearching()
{
    Type("@Kim Lee");
    // The blank inside "Kim Lee" does not end the search, and the text sent includes it.
    QVERIFY(!At()->searches_.isEmpty());
    QCOMPARE(At()->searches_.last().text, QString("Kim Lee"));
    QVERIFY(At()->isVisible());
}

void TestContentsEdit::fullStopHidesPickers()
{
    Type("@Kim");
    QVERIFY(At()->isVisible());
    // A full stop ends the trigger. The picker hides, its last text is cleared, and no search is
    // made for "Kim.".
    Type(".");
    QVERIFY(!At()->isVisible());
    QVERIFY(At()->lastText_.isEmpty());
    QCOMPARE(At()->searches_.last().text, QString("Kim"));
}

void TestContentsEdit::postTagDigitsOnly()
{
    edit_->teamIndex_ = 3;
    // "#1" and "#12" each start a search, so there are two, and the last one carries the team.
    Type("see #12");
    QCOMPARE(Shap()->searches_.size(), 2);
    QCOMPARE(Shap()->searches_.last().text, QString("12"));
    QCOMPARE(Shap()->searches_.last().team, quint64(3));
    QVERIFY(Shap()->isVisible());
    // A letter after the digits ends the post tag. The picker hides and its last number goes back
    // to 0.
    Type("a");
    QVERIFY(!Shap()->isVisible());
    QCOMPARE(Shap()->lastNumber_, quint64(0));
    QVERIFY(At()->searches_.isEmpty());
}

void TestContentsEdit::triggerLooksBackHundredCharacters()
{
    // The "@" sits 100 characters back, with 99 letters after it, which is still in reach.
    Type("@" + QString(99, 'a'));
    QCOMPARE(At()->searches_.last().text, QString(99, 'a'));
    QVERIFY(At()->isVisible());
    // With 100 letters the "@" is 101 characters back and out of reach. The picker hides and no
    // search is made for the longer text.
    Type("a");
    QVERIFY(!At()->isVisible());
    QCOMPARE(At()->searches_.last().text.size(), 99);
}

void TestContentsEdit::chatInputOpensPostTagsOnly()
{
    // tagTypes_ 2 allows post tags but not mentions.
    edit_->tagTypes_ = 2;
    Type("@name ");
    QVERIFY(At()->searches_.isEmpty());
    QVERIFY(!At()->isVisible());
    Type("#12");
    QCOMPARE(Shap()->searches_.last().text, QString("12"));
    QVERIFY(Shap()->isVisible());
}

void TestContentsEdit::tagBetweenTriggerAndCaretOpensNothing()
{
    // Loads "@ A", where "A" is a fragment, and then types after it.
    edit_->SetPlainContents("@ @{1,A}", {}, true);
    edit_->moveCursor(QTextCursor::End);  // as the composers do after loading
    edit_->ResetCharFormat();
    Type("x");
    // A fragment lies between the "@" at 0 and the caret, so no search starts.
    QVERIFY(SerialAt(Document(), 2) > 0);
    QVERIFY(At()->searches_.isEmpty());
    QVERIFY(!At()->isVisible());
}

void TestContentsEdit::lateCandidateWithoutTriggerChangesNothing()
{
    Type("@ki");
    QVERIFY(At()->isVisible());
    // Selecting all and typing over it removes the trigger while the picker is open.
    edit_->selectAll();
    Type("hello");
    QVERIFY(!At()->isVisible());
    At()->show();  // a late answer shows the picker again
    // A choice that arrives with no trigger left must leave the text and formats alone and hide
    // the picker again.
    Choose("Kim", 42, true);
    QCOMPARE(edit_->toPlainText(), QString("hello"));
    QVERIFY(!At()->isVisible());
    for (int i = 0; i < 5; ++i)
        QCOMPARE(SerialAt(Document(), i), 0u);
}

void TestContentsEdit::choosingMakesAFragment()
{
    Type("x @ki");
    // Choosing replaces "@ki" with the chosen name as one fragment.
    Choose("Kim", 42, true);
    QCOMPARE(edit_->toPlainText(), QString("x Kim"));
    QVERIFY(!At()->isVisible());
    const uint serial = SerialAt(Document(), 2);
    QVERIFY(serial > 0);
    for (int i = 2; i < 5; ++i) {
        const QTextCharFormat format = FormatAt(Document(), i);
        // Each fragment character is drawn in the tag colours and carries kind, id and the one
        // serial.
        QCOMPARE(format.background().color(), QColor(220, 236, 245));
        QCOMPARE(format.foreground().color(), QColor(0, 168, 255));
        QCOMPARE(format.property(ContentsEdit::TagKindProperty).toInt(), 1);
        QCOMPARE(format.property(ContentsEdit::TagIdProperty).toULongLong(), quint64(42));
        QCOMPARE(format.property(ContentsEdit::TagSerialProperty).toUInt(), serial);
    }
    // Text typed after the fragment is plain: black, with no background and no serial.
    Type("z");
    QCOMPARE(edit_->toPlainText(), QString("x Kimz"));
    QCOMPARE(SerialAt(Document(), 5), 0u);
    QCOMPARE(FormatAt(Document(), 5).foreground().color(), QColor(0, 0, 0));
    QCOMPARE(FormatAt(Document(), 5).background().style(), Qt::NoBrush);

    Type(" @le");
    // Lee, a non-member, becomes kind 2.
    Choose("Lee", 7, false);
    QCOMPARE(edit_->toPlainText(), QString("x Kimz Lee"));
    QCOMPARE(FormatAt(Document(), 7).property(ContentsEdit::TagKindProperty).toInt(), 2);
}

void TestContentsEdit::choosingAPostTag()
{
    Type("see #12");
    tag_feed_info info;
    info.feed = 12345;
    // Choosing replaces "#12" with "#" and the chosen number. The kind 3 fragment starts at the
    // "#" at position 4.
    emit Shap()->sig_SelectTagItem(Shap()->AddCandidate(info));
    QCOMPARE(edit_->toPlainText(), QString("see #12345"));
    QCOMPARE(FormatAt(Document(), 4).property(ContentsEdit::TagKindProperty).toInt(), 3);
    QVector<TagRange> ranges;
    // The post tag exports as "#{12345}".
    QCOMPARE(edit_->GetPlainContents(ranges), QString("see #{12345}"));

    // A candidate without an id is no choice.
    Type(" #9");
    // A default tag_feed_info leaves "#9" as it was typed.
    emit Shap()->sig_SelectTagItem(Shap()->AddCandidate(tag_feed_info()));
    QCOMPARE(edit_->toPlainText(), QString("see #12345 #9"));
}

void TestContentsEdit::deletingInsideTurnsTheRestIntoText()
{
    Type("x @ki");
    Choose("Kim", 42, true);
    QTextCursor c = edit_->textCursor();
    // Backspace at position 4 removes the "i" of "Kim" at position 3.
    c.setPosition(4);
    edit_->setTextCursor(c);
    QTest::keyClick(edit_, Qt::Key_Backspace);
    // Shortening a fragment turns what is left into plain text: "K" and "m" lose their serials and
    // no range is exported.
    QCOMPARE(edit_->toPlainText(), QString("x Km"));
    QCOMPARE(SerialAt(Document(), 2), 0u);
    QCOMPARE(SerialAt(Document(), 3), 0u);
    QVector<TagRange> ranges;
    QCOMPARE(edit_->GetPlainContents(ranges), QString("x Km"));
    QVERIFY(ranges.isEmpty());
}

void TestContentsEdit::sameLengthChangeKeepsTheTag()
{
    Type("x @ki");
    Choose("Kim", 42, true);
    QTextCursor c = edit_->textCursor();
    c.setPosition(3);
    c.setPosition(4, QTextCursor::KeepAnchor);
    edit_->setTextCursor(c);
    // Typing over one selected letter keeps the length, so "Kom" stays tagged.
    Type("o");
    QCOMPARE(edit_->toPlainText(), QString("x Kom"));
    QVERIFY(SerialAt(Document(), 2) > 0);
}

void TestContentsEdit::adjacentFragmentsKeepSeparateSerials()
{
    Type("@a");
    Choose("A", 1, true);
    Type("@b");
    Choose("B", 2, true);
    QCOMPARE(edit_->toPlainText(), QString("AB"));
    const uint first = SerialAt(Document(), 0);
    const uint second = SerialAt(Document(), 1);
    // Fragments that touch keep separate serials, so the export still writes two markers.
    QVERIFY(first > 0 && second > 0 && first != second);
    // The range runs past both ends of "AB". Both fragments still get new serials, higher than the
    // old ones and rising in text order.
    edit_->RefreshTagFormats(-10, 12);
    const uint firstAgain = SerialAt(Document(), 0);
    const uint secondAgain = SerialAt(Document(), 1);
    QVERIFY(firstAgain > second && secondAgain > firstAgain);
    QVector<TagRange> ranges;
    QCOMPARE(edit_->GetPlainContents(ranges), QString("@{1,A}@{2,B}"));

    // Only the first call returns true. The later calls, with either argument, return false, and
    // afterwards no serial remains while the text stays "AB".
    QVERIFY(edit_->RemoveTags(false));
    QVERIFY(!edit_->RemoveTags(true));
    QVERIFY(!edit_->RemoveTags(false));
    QCOMPARE(SerialAt(Document(), 0), 0u);
    QCOMPARE(edit_->toPlainText(), QString("AB"));
}

void TestContentsEdit::lengthLimit()
{
    // 70 pasted characters are cut to the 60 that maxLength_ allows.
    edit_->maxLength_ = 60;
    QGuiApplication::clipboard()->setText(QString(70, 'x'));
    edit_->paste();
    QCOMPARE(edit_->toPlainText(), QString(60, 'x'));

    // The cut never falls between the halves of a pair.
    edit_->clear();
    edit_->maxLength_ = 5;
    // With a limit of 5, "abcd" fills 4 units and the grinning face would need units 5 and 6. It
    // is dropped, along with the "x" after it, rather than being split.
    QGuiApplication::clipboard()->setText("abcd" + grinning + "x");
    edit_->paste();
    QCOMPARE(edit_->toPlainText(), QString("abcd"));
}

void TestContentsEdit::enterInOneLineEditorGoesToParent()
{
    KeyCatcher parent;
    // Keys the editor passes on arrive at KeyCatcher::keyPressEvent.
    edit_->setParent(&parent);
    // In one-line mode, Return and Enter add nothing and go to the parent.
    edit_->singleLine_ = true;
    Type("ab");
    QTest::keyClick(edit_, Qt::Key_Return);
    QTest::keyClick(edit_, Qt::Key_Enter);
    QCOMPARE(edit_->toPlainText(), QString("ab"));
    QCOMPARE(parent.keys_, (QList<int>{Qt::Key_Return, Qt::Key_Enter}));
    // The editor is unparented before the stack parent is destroyed, because a parent deletes its
    // children and cleanup deletes edit_ as well.
    edit_->setParent(nullptr);
}

void TestContentsEdit::controlEnterStartsParagraph()
{
    Type("ab");
    // Control+Return starts a new paragraph, giving two blocks.
    QTest::keyClick(edit_, Qt::Key_Return, Qt::ControlModifier);
    Type("c");
    QCOMPARE(Document()->blockCount(), 2);
    QCOMPARE(edit_->toPlainText(), QString("ab\nc"));
}

void TestContentsEdit::pickerKeys()
{
    QSignalSpy escape(edit_, &ContentsEdit::sig_EscapeKey);
    Type("x @ki");
    QVERIFY(At()->isVisible());
    const int caret = edit_->textCursor().position();
    // While the picker is open, Left and Right do not move the caret.
    QTest::keyClick(edit_, Qt::Key_Left);
    QTest::keyClick(edit_, Qt::Key_Right);
    QCOMPARE(edit_->textCursor().position(), caret);
    // Escape still reaches the editor's signal, exactly once, with the picker open.
    QTest::keyClick(edit_, Qt::Key_Escape);
    QCOMPARE(escape.count(), 1);
    // A click in the text closes the picker and clears its last text, after which the arrow keys
    // move the caret again.
    QTest::mouseClick(edit_->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    QVERIFY(!At()->isVisible());
    QVERIFY(At()->lastText_.isEmpty());
    QTest::keyClick(edit_, Qt::Key_End);
    QTest::keyClick(edit_, Qt::Key_Left);
    QCOMPARE(edit_->textCursor().position(), caret - 1);
}

void TestContentsEdit::clearStyle()
{
    // SetIgnoreTextScale(true) also turns on the rich handling that later tests rely on, such as
    // the "Clear Style" entry and rich paste.
    edit_->SetIgnoreTextScale(true);
    edit_->SetPlainContents("@{42,Ops} " + smiley + " x", {}, true);
    QCOMPARE(ImageCount(Document()), 1);
    // Clear Style removes the picture outright, leaving two spaces, turns the fragment into plain
    // "Ops" and sets the default font size.
    edit_->OnClearStyle();
    QCOMPARE(edit_->toPlainText(), QString("Ops  x"));
    QCOMPARE(ImageCount(Document()), 0);
    for (int i = 0; i < 6; ++i)
        QCOMPARE(SerialAt(Document(), i), 0u);
    QCOMPARE(FormatAt(Document(), 0).fontPointSize(), qreal(DefaultContentFontSize));
}

void TestContentsEdit::composition()
{
    Type("@");
    // A preedit "k" right after "@" already counts for the trigger before it is committed.
    QInputMethodEvent preedit(QStringLiteral("k"), {});
    QApplication::sendEvent(edit_, &preedit);
    QCOMPARE(At()->searches_.size(), 1);
    QCOMPARE(At()->searches_[0].text, QString("k"));

    // Committing the same "k" starts no second search.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("k"));
    QApplication::sendEvent(edit_, &commit);
    QCOMPARE(edit_->toPlainText(), QString("@k"));
    QCOMPARE(At()->searches_.size(), 1);

    // A composition left open when the window loses the focus goes in as text.
    QInputMethodEvent second(QStringLiteral("m"), {});
    QApplication::sendEvent(edit_, &second);
    // Losing window activation with a preedit still open puts "m" in as text.
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(edit_, &deactivate);
    QVERIFY(edit_->toPlainText().startsWith(QString("@km")));
}

void TestContentsEdit::contextMenu()
{
    QSignalSpy cloud(edit_, &ContentsEdit::sig_AttachCloud);
    Type("text");
    {
        MenuWatcher watcher;
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), edit_->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(edit_->viewport(), &event);
        QVERIFY(watcher.texts_.contains("&Undo"));
        QVERIFY(watcher.texts_.contains("Select All"));
        QVERIFY(!watcher.texts_.contains("Clear Style"));
        QVERIFY(!watcher.texts_.contains("Attach From Cloud"));
    }
    edit_->SetIgnoreTextScale(true);
    // Rich mode with cloud attach on adds "Clear Style" and "Attach From Cloud", and choosing the
    // latter emits sig_AttachCloud once.
    edit_->cloudAttach_ = true;
    MenuWatcher watcher("Attach From Cloud");
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), edit_->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(edit_->viewport(), &event);
    QVERIFY(watcher.texts_.contains("Clear Style"));
    QCOMPARE(cloud.count(), 1);
}

void TestContentsEdit::imageAndTextAsks_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("images");

    // Closing the menu pastes nothing, "Text paste" inserts the caption, and "Image paste"
    // attaches one image without adding text.
    QTest::newRow("closed") << QString() << QString() << 0;
    QTest::newRow("text") << "Text paste" << "caption" << 0;
    QTest::newRow("image") << "Image paste" << QString() << 1;
}

void TestContentsEdit::imageAndTextAsks()
{
    QFETCH(QString, choice);
    QFETCH(QString, text);
    QFETCH(int, images);
    edit_->SetAcceptImage(true);
    QGuiApplication::clipboard()->setMimeData(ImageAndText("caption"));
    MenuWatcher watcher(choice);
    edit_->paste();
    // The menu offers the image choice first.
    QCOMPARE(watcher.texts_, (QStringList{"Image paste", "Text paste"}));
    QCOMPARE(edit_->toPlainText(), text);
    QCOMPARE(attached_.size(), images);
}

void TestContentsEdit::screenshotAttaches()
{
    edit_->SetAcceptImage(true);
    QImage shot(40, 30, QImage::Format_ARGB32);
    shot.fill(Qt::red);
    // A clipboard holding only an image attaches it directly, with no menu and no text.
    QGuiApplication::clipboard()->setImage(shot);
    MenuWatcher watcher;
    edit_->paste();
    QVERIFY(watcher.texts_.isEmpty());
    QCOMPARE(attached_, (QList<QSize>{QSize(40, 30)}));
    QVERIFY(edit_->toPlainText().isEmpty());

    // In rich mode an image with text is not asked about either.
    edit_->SetIgnoreTextScale(true);
    QGuiApplication::clipboard()->setMimeData(ImageAndText("caption"));
    edit_->paste();
    // The same watcher is still polling, so its empty list shows that neither paste opened a menu.
    QVERIFY(watcher.texts_.isEmpty());
    QCOMPARE(attached_.size(), 2);
}

void TestContentsEdit::imageRefusedInsertsText()
{
    // Without SetAcceptImage the image part is ignored and the text goes in without a menu.
    QGuiApplication::clipboard()->setMimeData(ImageAndText("caption"));
    MenuWatcher watcher;
    edit_->paste();
    QVERIFY(watcher.texts_.isEmpty());
    QCOMPARE(edit_->toPlainText(), QString("caption"));
    QVERIFY(attached_.isEmpty());
}

void TestContentsEdit::localFileWithImageIsImage()
{
    edit_->SetAcceptImage(true);
    QMimeData* data = ImageAndText("/tmp/picture.png");
    // A local file URL next to the image makes this an image paste: the image is attached with no
    // menu, and the path text is left out.
    data->setUrls({QUrl::fromLocalFile("/tmp/picture.png")});
    QGuiApplication::clipboard()->setMimeData(data);
    MenuWatcher watcher;
    edit_->paste();
    QVERIFY(watcher.texts_.isEmpty());
    QCOMPARE(attached_.size(), 1);
    QVERIFY(edit_->toPlainText().isEmpty());
}

void TestContentsEdit::oneLineEditorGetsOneLine()
{
    edit_->singleLine_ = true;
    // Every line break, CR LF pair and object replacement character becomes a blank, runs of
    // blanks shrink to one and both ends are trimmed, so "  a\nb  c\r\n", then the object
    // character and "d\n", gives "a b c d".
    QGuiApplication::clipboard()->setText("  a\nb  c\r\n" + QString(QChar(QChar::ObjectReplacementCharacter)) + "d\n");
    edit_->paste();
    QCOMPARE(edit_->toPlainText(), QString("a b c d"));
}

void TestContentsEdit::htmlOutsideRichModeIsText()
{
    auto* data = new QMimeData;
    data->setHtml("<b>bold</b><img src=\"x.png\">");
    data->setText("bold");
    QGuiApplication::clipboard()->setMimeData(data);
    // Outside rich mode the text part is pasted instead of the HTML, so there is no bold.
    edit_->paste();
    QCOMPARE(edit_->toPlainText(), QString("bold"));
    QVERIFY(FormatAt(Document(), 0).fontWeight() <= QFont::Normal);

    edit_->clear();
    auto* htmlOnly = new QMimeData;
    htmlOnly->setHtml("<p style=\"color:red\"><b>only</b> html<img src=\"x.png\"></p>");
    QGuiApplication::clipboard()->setMimeData(htmlOnly);
    // With no text part, the HTML's plain text is used, and its formatting and image are dropped.
    edit_->paste();
    QCOMPARE(edit_->toPlainText(), QString("only html"));
    QVERIFY(FormatAt(Document(), 0).fontWeight() <= QFont::Normal);
    QCOMPARE(ImageCount(Document()), 0);
}

void TestContentsEdit::richPasteIsCleaned()
{
    edit_->SetIgnoreTextScale(true);
    auto* data = new QMimeData;
    data->setHtml("<html><body><p align=\"right\" style=\"margin-left:40px\"><b>B</b><img src=\"x.png\">"
                  "<span style=\"color:#ff0000; font-family:Arial\">R</span></p>"
                  "<table cellspacing=\"5\" border=\"3\" width=\"100%\"><tr><td>c</td></tr></table></body></html>");
    data->setText("B R c");
    QGuiApplication::clipboard()->setMimeData(data);
    // Rich paste keeps bold and colour but drops the image and the font family, forces left
    // alignment with no margin, and resets table spacing, border and width.
    edit_->paste();
    QVERIFY2(edit_->toPlainText().startsWith("BR"), qPrintable(edit_->toPlainText()));
    QCOMPARE(ImageCount(Document()), 0);
    QCOMPARE(FormatAt(Document(), 0).fontWeight(), int(QFont::Bold));
    QCOMPARE(FormatAt(Document(), 1).foreground().color(), QColor(255, 0, 0));
    QVERIFY(!FormatAt(Document(), 1).fontFamily().contains("Arial"));
    const QTextBlock first = Document()->begin();
    QCOMPARE(first.blockFormat().alignment(), Qt::AlignLeft);
    QCOMPARE(first.blockFormat().leftMargin(), 0.0);
    QTextCursor inTable(Document());
    // The table is found through the cell that holds "c".
    inTable.setPosition(edit_->toPlainText().indexOf('c'));
    QTextTable* table = inTable.currentTable();
    QVERIFY(table);
    QCOMPARE(table->format().cellSpacing(), 0.0);
    QCOMPARE(table->format().border(), 1.0);
    QCOMPARE(table->format().width().type(), QTextLength::VariableLength);
}

void TestContentsEdit::richPasteThatCannotBeParsedIsText()
{
    edit_->SetIgnoreTextScale(true);
    auto* data = new QMimeData;
    // With 10000 nested divs the HTML is not used. The text part goes in plain, so "deep" at
    // position 6 is not bold.
    data->setHtml(QString("<div>").repeated(10000) + "<b>deep</b>");
    data->setText("plain deep");
    QGuiApplication::clipboard()->setMimeData(data);
    edit_->paste();
    QCOMPARE(edit_->toPlainText(), QString("plain deep"));
    QVERIFY(FormatAt(Document(), 6).fontWeight() <= QFont::Normal);
}

void TestContentsEdit::pasteMenuIsTranslated()
{
    QTranslator korean;
    // The translation comes from compiled-in resources, and the load must succeed for the
    // comparison to mean anything.
    QVERIFY(korean.load(":/Holvik/Holvik_ko.qm"));
    QCoreApplication::installTranslator(&korean);
    ContentsEdit edit;
    edit.SetAcceptImage(true);
    edit.show();
    QGuiApplication::clipboard()->setMimeData(ImageAndText("caption"));
    MenuWatcher watcher;
    edit.paste();
    // The translator is removed after the menu texts are read but before comparing, so a failed
    // check leaves no translator behind for later tests.
    QCoreApplication::removeTranslator(&korean);
    QCOMPARE(watcher.texts_, (QStringList{QString::fromUtf8("이미지 붙여넣기"), QString::fromUtf8("텍스트 붙여넣기")}));
}

void TestContentsEdit::pasteLoadsNothing()
{
    OutsideResources outside;
    QVERIFY(outside.Ready());
    const QString remote = outside.Remote();
    edit_->SetIgnoreTextScale(true);
    // Four kinds of outside reference: an imported style sheet, a remote image, table and cell
    // backgrounds, and event attributes.
    for (const QString& html :
         {QStringLiteral("<style>@import url(%1x.css);</style><p>a</p>").arg(remote),
          QStringLiteral("<img src=\"%1i.png\">b").arg(remote),
          QStringLiteral("<table background=\"%1t.png\"><tr><td style=\"background-image:url(%1c.png)\">c"
                         "</td></tr></table>")
              .arg(remote),
          QStringLiteral("<p onload=\"fetch('%1o')\" onmouseover=\"x()\">d</p>").arg(remote)}) {
        auto* data = new QMimeData;
        data->setHtml(html);
        QGuiApplication::clipboard()->setMimeData(data);
        edit_->paste();
    }
    edit_->grab();
    // A document asks for its resources while it is laid out and painted (just now, by the grab):
    // a connection made for one waits at the listener already.
    QCoreApplication::processEvents();
    QCOMPARE(outside.Connections(), 0);
    // The kept HTML may name neither the remote host nor the event attributes, and no image may
    // survive.
    const QString html = Document()->toHtml();
    QVERIFY(!html.contains("127.0.0.1"));
    QVERIFY(!html.contains("onload"));
    QVERIFY(!html.contains("onmouseover"));
    QCOMPARE(ImageCount(Document()), 0);
}

void TestContentsEdit::serverBodyLoadsNothing()
{
    OutsideResources outside;
    QVERIFY(outside.Ready());
    edit_->resize(400, 300);
    // Loads a body that names the local picture by path and by file URL, a remote image, and a CSS
    // background with the path.
    edit_->SetHtmlContents(QStringLiteral("<img src=\"%1\"><img src=\"file://%1\"><img src=\"%2i.png\">"
                                          "<p style=\"background-image:url(%1)\">x</p>")
                               .arg(outside.LocalPicture(), outside.Remote()),
                           {}, true);
    // After painting, no pixel may come from the picture.
    QCOMPARE(outside.MarkedPixels(*edit_), 0);
    // A document asks for its resources while it is laid out and painted (just now, by the grab):
    // a connection made for one waits at the listener already.
    QCoreApplication::processEvents();
    QCOMPARE(outside.Connections(), 0);
}

void TestContentsEdit::hiddenStyleWordsLoadNothing_data()
{
    QTest::addColumn<QString>("style");
    // %1 is a local picture: a loading word hidden by a character that the HTML writer leaves out.
    QTest::newRow("SOH in url, a colour word in a comment")
        << QStringLiteral("background-image:ur\x01l(%1)/*color*/");
    QTest::newRow("backspace") << QStringLiteral("background-image:ur\x08l(%1)/*color*/");
    QTest::newRow("SYN") << QStringLiteral("background-image:u\x16rl(file://%1);color:red");
    // A plain path in url(), with the colour word only inside a comment.
    QTest::newRow("plain path") << QStringLiteral("background:url(%1) /*color*/");
}

void TestContentsEdit::hiddenStyleWordsLoadNothing()
{
    QFETCH(QString, style);
    OutsideResources outside;
    QVERIFY(outside.Ready());
    edit_->resize(400, 300);
    edit_->SetIgnoreTextScale(true);
    // The same style is put on a table cell, a paragraph and a span.
    const QString html = QStringLiteral("<table><tr><td style=\"%1\">cell</td></tr></table>"
                                        "<p style=\"%1\">c</p><span style=\"%1\">s</span>")
                             .arg(style.arg(outside.LocalPicture()));
    auto* data = new QMimeData;
    data->setHtml(html);
    QGuiApplication::clipboard()->setMimeData(data);
    edit_->paste();
    // The text still arrives; only the picture reference must be gone, both from the HTML and from
    // the painted pixels.
    QVERIFY(Document()->toPlainText().contains(QLatin1String("cell")));
    QVERIFY(!Document()->toHtml().contains(outside.LocalPicture()));
    QCOMPARE(outside.MarkedPixels(*edit_), 0);
}

void TestContentsEdit::documentServesOnlyItsOwnPictures()
{
    // What the reader asks for when HTML names a picture: only compiled-in resources and the
    // pictures the document holds itself come back.
    OutsideResources outside;
    QVERIFY(outside.Ready());
    // ContentsDocument's resource lookup is checked directly, with no editor.
    ContentsDocument document;
    const QImage own(3, 3, QImage::Format_RGB32);
    // A picture added with addResource under a plain name comes back as it was held.
    document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("held")), own);
    const QString path = outside.LocalPicture();
    // The marked picture is recognised by its size, so any name form that returned it would fail
    // the check below.
    const QSize mark = QImage(path).size();
    QVERIFY(!mark.isEmpty());
    for (const QUrl& name : {QUrl::fromLocalFile(path), QUrl(path), QUrl(QStringLiteral("file://") + path),
                             QUrl(outside.Remote() + QStringLiteral("x.png"))}) {
        const QImage got = qvariant_cast<QImage>(document.resource(QTextDocument::ImageResource, name));
        QVERIFY2(got.size() != mark, qPrintable(name.toString()));
        // No style sheet is served for any of these names.
        QVERIFY(document.resource(QTextDocument::StyleSheetResource, name).isNull());
    }
    QCOMPARE(qvariant_cast<QImage>(document.resource(QTextDocument::ImageResource, QUrl(QStringLiteral("held")))).size(),
             QSize(3, 3));
    // Compiled-in qrc pictures are still served.
    QVERIFY(!qvariant_cast<QImage>(document.resource(QTextDocument::ImageResource,
                                                     QUrl(QStringLiteral("qrc:/Holvik/image/icon_search.png"))))
                 .isNull());
    // None of the lookups opened a connection.
    QCOMPARE(outside.Connections(), 0);
}

QTEST_MAIN(TestContentsEdit)
#include "tst_contentsedit.moc"
