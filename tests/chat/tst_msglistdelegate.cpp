// The message rows as the list shows them: measures of every kind, own and other people's
// bubbles, the rectangles the view tests the mouse against, bot buttons, footers and icons, read
// counts, upload progress, the search highlight and the kept measures.

#include "MsgRowFixture.h"

#include "app/CommonUtilFormat.h"
#include "app/CommonUtilMarkup.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilText.h"
#include "app/ResourceTextDocument.h"
#include "chat/MessageActions.h"
#include "chat/MsgRowStyle.h"
#include "chat/MsgUploadProgress.h"
#include "image/PixPool.h"
#include "rooms/MsgReadCounts.h"

#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtTest/QtTest>

#include <memory>

using namespace MsgRowFixture;

namespace {

// Looks the text up in the "MsgListItemDelegate" translation context, so an expected string
// matches what the delegate paints under the translator that initTestCase installs through SetUp.
QString TrDelegate(const char* text)
{
    return QCoreApplication::translate("MsgListItemDelegate", text);
}

// Loads a picture from the application's image resources and converts it to premultiplied ARGB32,
// the format painted rows are read back in, so QImage equality compares pixels rather than
// formats. A name that is not in the resources gives a null image, which then fails the size and
// pixel checks that use it.
QImage Picture(const QString& name)
{
    return QImage(QStringLiteral(":/Holvik/image/") + name).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The picture as it looks drawn on white.
QImage OnWhite(const QImage& picture)
{
    // The canvas takes the picture's own size, so the result can be compared with a same-sized
    // crop of a painted row. The white fill followed by a source-over draw blends transparent and
    // half-transparent pixels onto white, as they blend onto the white viewport.
    QImage canvas(picture.size(), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.drawImage(0, 0, picture);
    return canvas;
}

// The time text the delegate is expected to paint beside a sent message: the message's created
// value, cast to uint and passed through the shared AM/PM formatter.
QString TimeText(const msg_info& msg)
{
    return CommonUtil::FormatAmPmTime(uint(msg.created));
}

// Builds one read-count range. As readCounts and readCountIndex show, count applies to every
// message id from msgstart to msgend with both ends included, so Range(3, 10, 20) makes ids 10
// through 20 show "3".
msg_count_info Range(uint count, quint64 first, quint64 last)
{
    msg_count_info range;
    range.cnt = count;
    range.msgstart = first;
    range.msgend = last;
    return range;
}

}  // namespace

// Qt Test fixture for the message delegate. Every test gets a new MsgListView from init and loses
// it in cleanup, and the private helpers Delegate, Index and Add all act on that view, so rows,
// read counts, highlight text and kept measures never carry over from one test to the next.
class TestMsgListDelegate : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests. If the fixture's set-up fails, or the temporary directory could
    // not be made, the whole run stops here, since LocalFile and sizesWithoutARow build their
    // paths inside that directory.
    void initTestCase()
    {
        QVERIFY(SetUp(english_, session_));
        QVERIFY(files_.isValid());
    }

    // The wait for exposure gives the viewport its real width before any row is measured. Measures
    // depend on that width, as keptMeasures shows when it resizes the view.
    void init()
    {
        view_ = std::make_unique<MsgListView>();
        SetUpList(*view_);
        QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
    }

    // The view goes first, with its delegate and kept measures. A default EditionConfig is then
    // installed again because splitFooter installs one with personalCloud_ changed, and every
    // later test would otherwise lay out footers with that setting.
    void cleanup()
    {
        view_.reset();
        EditionConfig::InstallForTest(new EditionConfig);
    }

    // Same text from the own user and from another sender. The bubbles must be the same size. Only
    // the other sender's row adds a photo and a name above the bubble, and the checks below fix
    // the exact offsets between these parts.
    void ownAndOtherBubbles()
    {
        const QString text = QStringLiteral("The same few words from both of us");
        Add(Message(1, 1, kMe, text));
        Add(Message(1, 2, kAlice, text));
        LayOut(*view_);
        const QModelIndex own = Index(0);
        const QModelIndex other = Index(1);
        const QRect ownBubble = Delegate()->GetBubbleRect(own);
        const QRect otherBubble = Delegate()->GetBubbleRect(other);
        QVERIFY(ownBubble.isValid());
        QCOMPARE(otherBubble.size(), ownBubble.size());

        const QRect name = Delegate()->GetNameRect(other);
        const QRect photo = Delegate()->GetPhotoRect(other);
        // QRect's bottom minus top is one less than the height, so the other row is taller by the
        // name's height plus 5. For a name spanning rows 0 to 15 (16 high), that makes the other
        // row 21 pixels taller.
        QCOMPARE(SizeOf(*view_, 1).height() - SizeOf(*view_, 0).height(), name.bottom() - name.top() + 6);
        QCOMPARE(SizeOf(*view_, 0).width(), view_->viewport()->width());
        // The photo size goes through DpiUtil scaling. The offsets checked on the following lines
        // are plain pixels.
        QCOMPARE(photo.size(), QSize(DpiUtil::Scale(43), DpiUtil::Scale(43)));
        const QRect otherRow = view_->visualRect(other);
        // The photo sits at the row's top edge, 12 pixels in from the left. The name starts 8
        // pixels right of the photo and on the same top line. The bubble starts 4 pixels right of
        // the photo and 5 below the name.
        QCOMPARE(photo.topLeft(), otherRow.topLeft() + QPoint(12, 0));
        QCOMPARE(name.left(), photo.right() + 8);
        QCOMPARE(name.top(), photo.top());
        QCOMPARE(otherBubble.left(), photo.right() + 4);
        QCOMPARE(otherBubble.top(), name.bottom() + 5);

        const QRect ownRow = view_->visualRect(own);
        // The own bubble is flush with the row's top and ends 10 pixels before the row's right
        // edge. Own rows have no photo and no name, so both rectangles come back empty and
        // invalid.
        QCOMPARE(ownBubble.right(), ownRow.right() - 10);
        QCOMPARE(ownBubble.top(), ownRow.top());
        QVERIFY(!Delegate()->GetPhotoRect(own).isValid());
        QVERIFY(!Delegate()->GetNameRect(own).isValid());
        QCOMPARE(Delegate()->GetPhotoRect(own), QRect());

        // The text sits inside the margins on the tail's side.
        QCOMPARE(Delegate()->GetTextRect(own, QRect()), ownBubble.adjusted(11, 11, -14, -11));
        // The own row is asked with an empty rectangle and still gets its insets from its bubble,
        // so the delegate finds the bubble itself when none is passed. Other senders' rows mirror
        // the own insets: 14 on the left and 11 on the right.
        QCOMPARE(Delegate()->GetTextRect(other, otherBubble), otherBubble.adjusted(14, 11, -11, -11));
    }

    // A one-letter message would need less room than the bubble pictures. Each bubble is still at
    // least as large as its picture, and the own bubble is exactly as wide as its picture, so the
    // picture's size acts as the floor.
    void smallBubblesKeepTheImageSize()
    {
        Add(Message(1, 1, kMe, QStringLiteral("x")));
        Add(Message(1, 2, kAlice, QStringLiteral("x")));
        LayOut(*view_);
        const QRect own = Delegate()->GetBubbleRect(Index(0));
        const QRect other = Delegate()->GetBubbleRect(Index(1));
        const QSize ownImage = Picture(QStringLiteral("bg_chat_blue.png")).size();
        const QSize otherImage = Picture(QStringLiteral("bg_chat_white.png")).size();
        QVERIFY(own.width() >= ownImage.width() && own.height() >= ownImage.height());
        QVERIFY(other.width() >= otherImage.width() && other.height() >= otherImage.height());
        QCOMPARE(own.width(), ownImage.width());
    }

    // The background is the bubble image stretched in nine parts: corners of 19 x 14, the image's
    // row 14 down the sides, and the left part's last column across the middle.
    void bubbleBackgroundIsTheImageStretched()
    {
        // The own text has two lines and is wider than the picture, so both the horizontal and the
        // vertical stretched parts of the nine-part drawing are in use.
        Add(Message(1, 1, kMe, QStringLiteral("Some words that make a bubble wider than its image\nand two lines")));
        Add(Message(1, 2, kAlice, QStringLiteral("Other words, other bubble")));
        LayOut(*view_);
        // For each of the two rows, the expected background is assembled by hand from the same
        // picture the delegate uses, then compared pixel by pixel with the painted bubble.
        for (int row = 0; row < 2; ++row) {
            const QRect bubble = Delegate()->GetBubbleRect(Index(row));
            const QImage image = Picture(row == 0 ? QStringLiteral("bg_chat_blue.png") : QStringLiteral("bg_chat_white.png"));
            const int w = bubble.width();
            const int h = bubble.height();
            // The expected picture starts transparent so that OnWhite later blends it onto white
            // exactly as the delegate's drawing blends onto the viewport.
            QImage expected(w, h, QImage::Format_ARGB32_Premultiplied);
            expected.fill(Qt::transparent);
            {
                QPainter p(&expected);
                // Left column: the top-left 19 by 14 corner, then the picture's row 14 repeated
                // for every y from 14 to h - 15, then the bottom-left corner from the picture's
                // last 14 rows at h - 14. For h = 60, the side row fills y 14 to 45 and the corner
                // fills 46 to 59.
                p.drawImage(QPoint(0, 0), image.copy(0, 0, 19, 14));
                for (int y = 14; y <= h - 15; ++y)
                    p.drawImage(QPoint(0, y), image.copy(0, 14, 19, 1));
                p.drawImage(QPoint(0, h - 14), image.copy(0, image.height() - 14, 19, 14));
            }
            // The middle is copied from column 18 of the left part already drawn, not from the
            // source picture. The stretched middle therefore repeats the finished left edge,
            // including its stretched side.
            const QImage column = expected.copy(18, 0, 1, h);
            {
                QPainter p(&expected);
                // The middle column fills x from 19 to w - 20. The right part mirrors the left one
                // from the picture's last 19 columns and is placed at w - 19.
                for (int x = 19; x <= w - 20; ++x)
                    p.drawImage(QPoint(x, 0), column);
                p.drawImage(QPoint(w - 19, 0), image.copy(image.width() - 19, 0, 19, 14));
                for (int y = 14; y <= h - 15; ++y)
                    p.drawImage(QPoint(w - 19, y), image.copy(image.width() - 19, 14, 19, 1));
                p.drawImage(QPoint(w - 19, h - 14), image.copy(image.width() - 19, image.height() - 14, 19, 14));
            }
            const QImage painted = PaintRow(*view_, row).copy(bubble);
            const QImage background = OnWhite(expected);
            // Everything but the text itself (whose last glyph may reach a pixel further).
            const QRect text = Delegate()->GetTextRect(Index(row), bubble).translated(-bubble.topLeft()).adjusted(-1, -1, 1, 1);
            int compared = 0;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    if (text.contains(x, y))
                        continue;
                    QVERIFY2(painted.pixelColor(x, y) == background.pixelColor(x, y),
                             qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                    ++compared;
                }
            }
            // 2 * (19 * 14) * 2 is 1064, the area of all four corners together. More compared
            // pixels than that means the skipped text area cannot have swallowed the background
            // check.
            QVERIFY(compared > 2 * (19 * 14) * 2);
        }
    }

    // Two messages with the same text, one with cut set. The cut one must be exactly
    // DpiUtil::Scale(32) taller, which is room for the 32-pixel footer that
    // allViewFooterAboveTheButtons checks.
    void cutMessageIsTaller()
    {
        Add(Message(1, 1, kMe, QStringLiteral("The beginning of a long text")));
        msg_info cut = Message(1, 2, kMe, QStringLiteral("The beginning of a long text"));
        cut.cut = true;
        Add(cut);
        LayOut(*view_);
        QCOMPARE(SizeOf(*view_, 1).height() - SizeOf(*view_, 0).height(), DpiUtil::Scale(32));
    }

    void sizesWithoutARow()
    {
        // The file paths in the first two rows are never written, so those uploads have no local
        // file behind them.
        Add(Message(-4, 0, kMe, files_.filePath(QStringLiteral("gone.txt"))));
        Add(Message(-5, 0, kMe, files_.filePath(QStringLiteral("gone.png"))));
        Add(Message(7, 3, kAlice, QStringLiteral("a kind from the future")));
        Add(Message(0, 4, kAlice));
        Add(Message(-3, 0, 0));
        Add(Message(-10, 0, 0));
        LayOut(*view_);
        // Rows 0 to 3 are a missing file upload, a missing image upload, kind 7 and kind 0. All
        // four get QSize(-1, -1), and the missing upload has neither a bubble nor a cancel
        // rectangle. Rows 4 and 5, kinds -3 and -10 with user 0, are 30 high.
        for (int row = 0; row < 4; ++row)
            QCOMPARE(SizeOf(*view_, row), QSize(-1, -1));
        QCOMPARE(Delegate()->GetBubbleRect(Index(0)), QRect());
        QCOMPARE(Delegate()->GetUploadCancelRect(Index(0)), QRect());
        QCOMPARE(SizeOf(*view_, 4).height(), 30);
        QCOMPARE(SizeOf(*view_, 5).height(), 30);

        QStyleOptionViewItem option = Option(*view_, Index(4));
        // Without a widget in the option, sizeHint gives QSize(-1, -1). With an empty option rect
        // it gives 20 by 20, and an invalid index again gives QSize(-1, -1).
        option.widget = nullptr;
        QCOMPARE(Delegate()->sizeHint(option, Index(4)), QSize(-1, -1));
        option = Option(*view_, Index(4));
        option.rect = QRect();
        QCOMPARE(Delegate()->sizeHint(option, Index(4)), QSize(20, 20));
        QCOMPARE(Delegate()->sizeHint(Option(*view_, Index(4)), QModelIndex()), QSize(-1, -1));

        // The space under the last row.
        const QSize last = SizeOf(*view_, 5);
        // SetBottomSpace adds its 40 pixels only to the last row. The row before it keeps its
        // height of 30.
        view_->SetBottomSpace(40);
        QCOMPARE(SizeOf(*view_, 5).height(), last.height() + 40);
        QCOMPARE(SizeOf(*view_, 4).height(), 30);
    }

    // Text that looks like markup stays literal. The kept document holds the tags as plain
    // characters, and its natural width is within one pixel of the literal string's advance in the
    // document's default font.
    void markupIsShownAsTyped()
    {
        Add(Message(1, 1, kBob, QStringLiteral("<b>x</b>")));
        LayOut(*view_);
        const QTextDocument* document = Delegate()->GetMessageDocument(Index(0));
        QVERIFY(document);
        QCOMPARE(document->toPlainText(), QStringLiteral("<b>x</b>"));
        const QFontMetricsF metrics(document->defaultFont());
        // DocumentNaturalRect takes a non-const pointer, hence the cast on the delegate's kept
        // document.
        QVERIFY(qAbs(CommonUtil::DocumentNaturalRect(const_cast<QTextDocument*>(document)).width() -
                     metrics.horizontalAdvance(QStringLiteral("<b>x</b>"))) <= 1.0);

        PaintRecorder recorder(view_->viewport()->size());
        RecordRow(*view_, 0, recorder);
        const QRect text = Delegate()->GetTextRect(Index(0), QRect());
        // The recorder captures painted text, so this confirms the literal tags are drawn inside
        // the text rectangle that GetTextRect reports for the row.
        QCOMPARE(recorder.TextIn(text), QStringLiteral("<b>x</b>"));
        // The sender's name too, at 9 pt bold in grey.
        const PaintRecorder::Text* name = recorder.Find(QStringLiteral("<b>Bob</b>"));
        QVERIFY(name);
        QVERIFY(name->font.bold());
        QCOMPARE(name->color, MsgRowStyle::NameColor());
        // The test looks the name run up as the literal "<b>Bob</b>" and requires its centre to
        // fall inside the name rectangle the delegate reports.
        QVERIFY(Delegate()->GetNameRect(Index(0)).contains(name->box.center().toPoint()));
    }

    // The view's text selection shows as white text on blue, and only in its row.
    void textSelection()
    {
        Add(Message(1, 1, kAlice, QStringLiteral("select these words please")));
        Add(Message(1, 2, kAlice, QStringLiteral("select these words please")));
        LayOut(*view_);
        // The test sets the view's selection fields directly instead of dragging. Start 13 and end
        // 7 select characters 7 to 12 of "select these words please", which is the run "these ".
        view_->textSelIndex_ = Index(0);
        view_->textSelStart_ = 13;
        view_->textSelEnd_ = 7;  // the view keeps the drag's direction
        PaintRecorder selected(view_->viewport()->size());
        RecordRow(*view_, 0, selected);
        // The selected run is painted as its own text piece, separate from the "select " before
        // it, so each piece can be found with its colour.
        const PaintRecorder::Text* words = selected.Find(QStringLiteral("these "));
        QVERIFY(words);
        QCOMPARE(words->color, QColor(Qt::white));
        QCOMPARE(selected.Find(QStringLiteral("select "))->color, QColor(Qt::black));
        bool blue = false;
        // Somewhere in the row a fill in the selected-text background colour must have been
        // painted.
        for (const Painted::Fill& fill : selected.painted.fills)
            blue = blue || fill.color == MsgRowStyle::SelectedTextBackground();
        QVERIFY(blue);
        PaintRecorder other(view_->viewport()->size());
        RecordRow(*view_, 1, other);
        // The second row holds the same text, but it is not the selection's index. It is painted
        // as exactly three whole pieces, the name, the text and the time, with no split around the
        // selected words.
        QCOMPARE(other.TextList(), (QStringList{QStringLiteral("Alice"), QStringLiteral("select these words please"),
                                                TimeText(*view_->GetModel()->GetMessage(Index(1)))}));
        // The kept document is not changed by the selection.
        QCOMPARE(Delegate()->GetMessageDocument(Index(0))->toPlainText(), QStringLiteral("select these words please"));
        // The selection index is cleared again so no later paint in this view carries a stale
        // selection.
        view_->textSelIndex_ = QModelIndex();
    }

    // An embedded widget row places its widget over the row and paints nothing.
    void embeddedWidgetRow()
    {
        Add(Message(1, 1, kMe, QStringLiteral("above")));
        Add(Message(-3, 0, 0));
        LayOut(*view_);
        // setIndexWidget gives the widget to the view. The 5 by 5 geometry is set on purpose, so
        // the paint on the next line must move the widget onto the row's visual rect.
        auto* more = new QWidget;
        view_->setIndexWidget(Index(1), more);
        more->setGeometry(0, 0, 5, 5);
        const QImage painted = PaintRow(*view_, 1);
        QCOMPARE(more->geometry(), view_->visualRect(Index(1)));
        // The delegate itself leaves no ink in the embedded widget's row.
        QCOMPARE(CountInk(painted, painted.rect()), 0);
    }

    // A "#{42}" tag is shown as "#42" and reported as one TagRange with id 42. The address becomes
    // a link anchor, and the tag's characters are bold.
    void tagsAndLinksInTheText()
    {
        Add(Message(1, 1, kAlice, QStringLiteral("see #{42} at https://example.com/a")));
        LayOut(*view_);
        QVector<TagRange> ranges;
        const QTextDocument* document = Delegate()->GetMessageDocument(Index(0), &ranges);
        QVERIFY(document);
        QCOMPARE(document->toPlainText(), QStringLiteral("see #42 at https://example.com/a"));
        QCOMPARE(ranges.size(), 1);
        QCOMPARE(ranges.first().id, quint64(42));
        // The link's text is found at its place.
        QTextCursor cursor(const_cast<QTextDocument*>(document));
        // QTextCursor::charFormat reports the character just before the cursor, so a position of
        // index + 1 tests the character at index.
        cursor.setPosition(document->toPlainText().indexOf(QStringLiteral("example")) + 1);
        QCOMPARE(cursor.charFormat().anchorHref(), QStringLiteral("https://example.com/a"));
        // The tag is bold.
        cursor.setPosition(ranges.first().start + 1);
        QVERIFY(cursor.charFormat().fontWeight() >= QFont::Bold);
    }

    // Each row gives the sender's text and cut flag, the text that must be shown, and the
    // characters whose links are checked with their expected addresses.
    void linksComeFromTheSendersText_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("cut");
        QTest::addColumn<QString>("shown");
        // Each shown character whose link is checked, with the address it must lead to (empty: none).
        QTest::addColumn<QStringList>("characters");
        QTest::addColumn<QStringList>("hrefs");
        // Builds a QStringList from Latin-1 literals so each data row stays on a few lines.
        const auto texts = [](std::initializer_list<const char*> items) {
            QStringList list;
            for (const char* item : items)
                list << QString::fromLatin1(item);
            return list;
        };
        // Each data row fixes one boundary. A tag ends an address before it. Braces without a tag
        // stay inside the address. The "..." added to a cut text is never linked. A tag right
        // before an address stays unlinked. Each line of a cut text keeps its own link.
        QTest::newRow("tag inside an address")
            << QStringLiteral("http://#{3}") << false << QStringLiteral("http://#3") << texts({"h", "#", "3"})
            << texts({"http://", "", ""});
        QTest::newRow("tag after braces inside an address")
            << QStringLiteral("file://{6,B}#{22}") << false << QStringLiteral("file://{6,B}#22")
            << texts({"f", "B", "#", "2"}) << texts({"file://{6,B}", "file://{6,B}", "", ""});
        QTest::newRow("cut address") << QStringLiteral("see http://x") << true << QStringLiteral("see http://x...")
                                     << texts({"x", "."}) << texts({"http://x", ""});
        QTest::newRow("tag before an address") << QStringLiteral("#{3}http://y") << false << QStringLiteral("#3http://y")
                                               << texts({"#", "3", "y"}) << texts({"", "", "http://y"});
        QTest::newRow("cut second line")
            << QStringLiteral("a http://a\nb https://b/c") << true << QStringLiteral("a http://a\nb https://b/c...")
            << texts({"a", "c", "."}) << texts({"http://a", "https://b/c", ""});
    }

    void linksComeFromTheSendersText()
    {
        QFETCH(QString, content);
        QFETCH(bool, cut);
        QFETCH(QString, shown);
        QFETCH(QStringList, characters);
        QFETCH(QStringList, hrefs);
        // The row's text and cut flag go into a message from another sender, and its document is
        // read back with the tag ranges.
        msg_info msg = Message(1, 1, kAlice, content);
        msg.cut = cut;
        Add(msg);
        LayOut(*view_);
        QVector<TagRange> ranges;
        const QTextDocument* document = Delegate()->GetMessageDocument(Index(0), &ranges);
        QVERIFY(document);
        QCOMPARE(document->toPlainText(), shown);
        // Every reported tag range must be non-empty and lie inside the shown text.
        for (const TagRange& range : qAsConst(ranges)) {
            QVERIFY(range.start >= 0 && range.start < range.end);
            QVERIFY(range.end <= shown.size());
        }
        // A link reads as the address it opens, and no tag is part of one.
        QVector<QPair<QString, QString>> links;  // address, text
        // One anchor can be split over several fragments when formats differ inside it.
        // Consecutive fragments with the same href are joined into one link. The previous href
        // starts empty in each block, so a link never runs from one line into the next.
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            QString previous;
            for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
                const QString href = it.fragment().charFormat().anchorHref();
                if (!href.isEmpty() && href == previous)
                    links.last().second += it.fragment().text();
                else if (!href.isEmpty())
                    links.append({href, it.fragment().text()});
                previous = href;
            }
        }
        // The visible text of each joined link must equal the address it opens.
        for (const auto& link : qAsConst(links))
            QCOMPARE(link.second, link.first);
        // A cursor at a tag's end reads the format of the character just before that end, which
        // must carry no link.
        for (const TagRange& range : qAsConst(ranges)) {
            QTextCursor cursor(const_cast<QTextDocument*>(document));
            cursor.setPosition(range.end);
            QVERIFY(cursor.charFormat().anchorHref().isEmpty());
        }
        int from = 0;
        for (int i = 0; i < characters.size(); ++i) {
            // The last occurrence for "a" and ".", which also stand in the text before.
            const int at = characters[i] == QLatin1String("a") || characters[i] == QLatin1String(".")
                               ? shown.lastIndexOf(characters[i])
                               : shown.indexOf(characters[i], from);
            QVERIFY2(at >= 0, qPrintable(characters[i]));
            from = at + 1;
            QTextCursor cursor(const_cast<QTextDocument*>(document));
            cursor.setPosition(at + 1);
            QCOMPARE(cursor.charFormat().anchorHref(), hrefs[i]);
        }
    }

    // Kinds -4 and -5, as the row names say, are a file upload and an image upload with no
    // preview. Both must lay out the cancel button and the bar the same way.
    void uploadCancelAndProgressBar_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("file") << -4;
        QTest::newRow("image without preview") << -5;
    }

    void uploadCancelAndProgressBar()
    {
        QFETCH(int, kind);
        // The 3000-byte file is written to disk, unlike the missing paths in sizesWithoutARow, so
        // this upload row gets a bubble.
        Add(Message(kind, 0, kMe, LocalFile(QStringLiteral("report.txt"), 3000)));
        LayOut(*view_);
        const QRect bubble = Delegate()->GetBubbleRect(Index(0));
        const QRect cancel = Delegate()->GetUploadCancelRect(Index(0));
        QVERIFY(bubble.isValid());
        // The cancel button ends 59 pixels left of the bubble, is centred 11 pixels above the
        // bubble's bottom, and has exactly the close picture's size.
        QCOMPARE(cancel.right(), bubble.left() - 59);
        QCOMPARE(cancel.center().y(), bubble.bottom() - 11);
        const QImage cancelImage = Picture(QStringLiteral("btn_close_circle.png"));
        QCOMPARE(cancel.size(), cancelImage.size());

        const QImage painted = PaintRow(*view_, 0);
        // The painted button must match the picture drawn on white, pixel for pixel.
        QCOMPARE(painted.copy(cancel), OnWhite(cancelImage));
        // The bar: 50 by 3 pixels, from 54 to 5 left of the bubble, 12 to 10 above its bottom.
        const QRect bar(QPoint(bubble.left() - 54, bubble.bottom() - 12), QPoint(bubble.left() - 5, bubble.bottom() - 10));
        // With nothing sent yet, the whole 50 by 3 bar, 150 pixels, has the plain progress colour.
        // Ink counted over the bar grown by one row up and down is still 150, so nothing is drawn
        // just above or below it.
        QCOMPARE(CountColor(painted, bar, MsgRowStyle::ProgressColor()), 150);
        QCOMPARE(CountInk(painted, bar.adjusted(0, -1, 0, 1)), 150);
        // An invalid index has no cancel rectangle.
        QCOMPARE(Delegate()->GetUploadCancelRect(QModelIndex()), QRect());
    }

    // Kinds -6, -7 and -8 are sending, failed and failed upload, as the rows say. The last two
    // share the error picture.
    void statusMarks_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("image");
        QTest::newRow("sending") << -6 << QStringLiteral("icon_chat_loading.png");
        QTest::newRow("failed") << -7 << QStringLiteral("icon_error.png");
        QTest::newRow("failed upload") << -8 << QStringLiteral("icon_error.png");
    }

    void statusMarks()
    {
        QFETCH(int, kind);
        QFETCH(QString, image);
        const msg_info pending = Message(kind, 0, kMe, QStringLiteral("on its way"));
        Add(pending);
        Add(Message(1, 5, kMe, QStringLiteral("sent")));
        LayOut(*view_);
        const QRect bubble = Delegate()->GetBubbleRect(Index(0));
        const QRect mark = Delegate()->GetStatusMarkRect(Index(0));
        // The mark sits 5 pixels left of the bubble with its bottom 2 pixels above the bubble's
        // bottom, and shows the row's picture on white. The sent row, kind 1, has no mark.
        QCOMPARE(mark.right(), bubble.left() - 5);
        QCOMPARE(mark.bottom(), bubble.bottom() - 2);
        QCOMPARE(PaintRow(*view_, 0).copy(mark), OnWhite(Picture(image)));
        QCOMPARE(Delegate()->GetStatusMarkRect(Index(1)), QRect());

        // No time and no count beside a message that is not sent.
        get_messages_status_Ret status;
        // The range covers ids 0 to 10, which includes the pending message's id 0. Only the
        // message text is still drawn: neither a time nor a count.
        status.counts = {Range(4, 0, 10)};
        Delegate()->SetReadCounts(status);
        PaintRecorder recorder(view_->viewport()->size());
        RecordRow(*view_, 0, recorder);
        QCOMPARE(recorder.TextList(), QStringList{QStringLiteral("on its way")});
    }

    // Two "text" buttons and one "url" button below a message from another sender, next to a
    // message without buttons. The checks fix the button area and how a point maps to a button.
    void botButtonRows()
    {
        msg_info bot = Message(1, 1, kAlice, QStringLiteral("Pick one"));
        bot.extras.msg_buttons = {Button(QStringLiteral("text"), QStringLiteral("Yes")),
                                  Button(QStringLiteral("text"), QStringLiteral("No")),
                                  Button(QStringLiteral("url"), QStringLiteral("Open"), QStringLiteral("https://example.com"))};
        Add(bot);
        Add(Message(1, 2, kAlice, QStringLiteral("no buttons")));
        LayOut(*view_);
        const QModelIndex index = Index(0);
        const QSize size = Delegate()->BotButtonsSize(index);
        // A message without buttons reports QSize(-1, -1) as its buttons size.
        QCOMPARE(Delegate()->BotButtonsSize(Index(1)), QSize(-1, -1));
        const QRect bubble = Delegate()->GetBubbleRect(index);
        // The button area spans the bubble's full width and ends at the bubble's bottom. Its top
        // sits the buttons' total height above that bottom.
        const QRect area = Delegate()->GetButtonsRect(index, bubble);
        QCOMPARE(area.bottom(), bubble.bottom());
        QCOMPARE(area.top(), bubble.bottom() - size.height());
        QCOMPARE(area.left(), bubble.left());
        QCOMPARE(area.right(), bubble.right());

        // Each row is as high as its label (or the link mark) + 21.
        const int linkHeight = Picture(QStringLiteral("icon_bot_link.png")).height();
        const int yes = qMax(linkHeight, LabelHeight(QStringLiteral("Yes"))) + 21;
        const int no = qMax(linkHeight, LabelHeight(QStringLiteral("No"))) + 21;
        const int open = qMax(linkHeight, LabelHeight(QStringLiteral("Open"))) + 21;
        QCOMPARE(size.height(), yes + no + open);
        // Hit testing at the area's horizontal centre. The offsets from 0 through yes pick "Yes",
        // and yes + 1 already picks "No". So if yes were 38, y offsets 0 to 38 would hit "Yes" and
        // 39 would hit "No".
        const int x = area.center().x();
        QCOMPARE(Delegate()->BotButtonAt(index, QPoint(x, area.top()), area).button_text, QStringLiteral("Yes"));
        QCOMPARE(Delegate()->BotButtonAt(index, QPoint(x, area.top() + yes), area).button_text, QStringLiteral("Yes"));
        QCOMPARE(Delegate()->BotButtonAt(index, QPoint(x, area.top() + yes + 1), area).button_text, QStringLiteral("No"));
        QCOMPARE(Delegate()->BotButtonAt(index, QPoint(x, area.top() + yes + no), area).button_text, QStringLiteral("No"));
        // The lowest pixel row hits the "url" button, which comes back with its type and address.
        const extra_button_info link = Delegate()->BotButtonAt(index, QPoint(x, area.bottom()), area);
        QCOMPARE(link.type, QStringLiteral("url"));
        QCOMPARE(link.url, QStringLiteral("https://example.com"));
        // A point just left of the area gives a default extra_button_info: empty type, empty text
        // and version 0.
        const extra_button_info none = Delegate()->BotButtonAt(index, QPoint(area.left() - 1, area.top()), area);
        QCOMPARE(none.type, QString());
        QCOMPARE(none.button_text, QString());
        QCOMPARE(none.version, 0);
    }

    void longButtonLabel()
    {
        // A 150-character label is shown as its first 100 characters plus "...", 103 characters in
        // all.
        const QString label = QStringLiteral("abcdefghij").repeated(15);
        const QString shown = label.left(100) + QStringLiteral("...");
        QCOMPARE(MsgListItemDelegate::BotButtonLabel(Button(QStringLiteral("text"), label)), shown);
        msg_info longLabel = Message(1, 1, kAlice, QStringLiteral("?"));
        longLabel.extras.msg_buttons = {Button(QStringLiteral("text"), label)};
        msg_info shortened = Message(1, 2, kAlice, QStringLiteral("?"));
        shortened.extras.msg_buttons = {Button(QStringLiteral("text"), shown)};
        Add(longLabel);
        Add(shortened);
        LayOut(*view_);
        // A button with the long label measures the same as one whose label is already the
        // shortened text, so the row is measured with the cut label.
        QCOMPARE(Delegate()->BotButtonsSize(Index(0)), Delegate()->BotButtonsSize(Index(1)));
        QCOMPARE(SizeOf(*view_, 0), SizeOf(*view_, 1));

        PaintRecorder recorder(view_->viewport()->size());
        RecordRow(*view_, 0, recorder);
        const QRect bubble = Delegate()->GetBubbleRect(Index(0));
        // The text painted inside the button area is the shortened label.
        QCOMPARE(recorder.TextIn(Delegate()->GetButtonsRect(Index(0), bubble)), shown);
    }

    // A cut message with one button. The "AllView" footer is 32 high, ends one pixel above the
    // buttons, and runs from the bubble's left edge to 5 pixels before its right edge.
    void allViewFooterAboveTheButtons()
    {
        msg_info cut = Message(1, 1, kMe, QStringLiteral("The first part of a long answer"));
        cut.cut = true;
        cut.extras.msg_buttons = {Button(QStringLiteral("text"), QStringLiteral("More"))};
        Add(cut);
        LayOut(*view_);
        const QModelIndex index = Index(0);
        const QRect bubble = Delegate()->GetBubbleRect(index);
        const QRect footer = Delegate()->GetFooterRect(index, bubble);
        const QRect buttons = Delegate()->GetButtonsRect(index, bubble);
        QCOMPARE(footer.height(), 32);
        QCOMPARE(footer.bottom() + 1, buttons.top());
        QCOMPARE(footer.left(), bubble.left());
        QCOMPARE(footer.right(), bubble.right() - 5);

        PaintRecorder recorder(view_->viewport()->size());
        RecordRow(*view_, 0, recorder);
        QCOMPARE(recorder.TextIn(footer), TrDelegate("AllView"));
        QCOMPARE(recorder.TextIn(buttons), QStringLiteral("More"));
        // BubbleFooterTexts is static and returns only the footer text for a cut message; the
        // button label is not among its texts.
        QCOMPARE(MsgListItemDelegate::BubbleFooterTexts(cut), QStringList{TrDelegate("AllView")});

        // Without buttons the footer is the bubble's last 32 pixels.
        msg_info plain = cut;
        // The copy keeps the cut flag but drops the buttons, and it is added as row 1.
        plain.extras.msg_buttons.clear();
        Add(plain);
        LayOut(*view_);
        const QRect plainBubble = Delegate()->GetBubbleRect(Index(1));
        QCOMPARE(Delegate()->GetFooterRect(Index(1), plainBubble).bottom(), plainBubble.bottom());
    }

    // Runs once without and once with cloud storage, as set through personalCloud_ on a newly
    // installed EditionConfig.
    void splitFooter_data()
    {
        QTest::addColumn<bool>("cloud");
        QTest::newRow("without cloud storage") << false;
        QTest::newRow("with cloud storage") << true;
    }

    void splitFooter()
    {
        QFETCH(bool, cloud);
        // The installed config applies to all code that reads the edition until cleanup installs a
        // default one again.
        auto* edition = new EditionConfig;
        edition->personalCloud_ = cloud;
        EditionConfig::InstallForTest(edition);
        // A 171-wide footer at x 100. Left and right start as 1 by 1 rectangles, so the checks see
        // that SplitFooter writes both of them.
        const QRect footer(100, 50, 171, 32);
        QRect left(1, 1, 1, 1);
        QRect right(1, 1, 1, 1);
        MsgListItemDelegate::SplitFooter(footer, left, right);
        if (!cloud) {
            // Without cloud storage, the left part takes the whole footer and the right part
            // becomes a null QRect.
            QCOMPARE(left, footer);
            QCOMPARE(right, QRect());
            QVERIFY(!right.isValid());
        } else {
            // With cloud storage, the footer is split in halves 171 / 2 = 85 wide. The left half
            // covers x 100 to 184, and the right half starts at left.right(), so the two halves
            // share column 184.
            QCOMPARE(left, QRect(100, 50, 85, 32));
            QCOMPARE(right, QRect(left.right(), 50, 85, 32));
        }
        // SplitHalves splits the footer in half whatever the edition says.
        MsgListItemDelegate::SplitHalves(footer, left, right);
        QCOMPARE(left, QRect(100, 50, 85, 32));
        QCOMPARE(right.left(), left.right());

        // A file card's footer says what it offers.
        Add(FileMessage(1, kAlice, QStringLiteral("plan.pdf"), 4096));
        LayOut(*view_);
        const QRect bubble = Delegate()->GetBubbleRect(Index(0));
        const QRect cardFooter = Delegate()->GetFooterRect(Index(0), bubble);
        // The file card's footer ends at the bubble's bottom and starts 5 pixels right of the
        // bubble's left edge, since this card comes from another sender.
        QCOMPARE(cardFooter.bottom(), bubble.bottom());
        QCOMPARE(cardFooter.left(), bubble.left() + 5);
        MsgListItemDelegate::SplitFooter(cardFooter, left, right);
        PaintRecorder recorder(view_->viewport()->size());
        RecordRow(*view_, 0, recorder);
        QCOMPARE(recorder.TextIn(left), TrDelegate("Save to pc"));
        if (cloud)
            QCOMPARE(recorder.TextIn(right), TrDelegate("Save to cloud"));
        // "Save to cloud" appears anywhere in the row only when cloud storage is on.
        QCOMPARE(recorder.TextList().contains(TrDelegate("Save to cloud")), cloud);
    }

    // The file's owner and id pick the footer. As the rows show, owner kAllOnesId gives the
    // deleted text, id "AA" gives the expired text, deleted wins when both apply, and a kept file
    // offers "Save to pc".
    void fileFootersAndIcons_data()
    {
        QTest::addColumn<quint64>("owner");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("footer");
        QTest::addColumn<bool>("errorIcon");
        QTest::newRow("deleted and expired: deleted wins") << kAllOnesId << QStringLiteral("AA")
                                                           << "The file has been deleted." << true;
        QTest::newRow("deleted") << kAllOnesId << QStringLiteral("F1") << "The file has been deleted." << true;
        QTest::newRow("expired") << kAlice << QStringLiteral("AA") << "Files that have expired periods" << true;
        QTest::newRow("kept") << kAlice << QStringLiteral("F1") << "Save to pc" << false;
    }

    void fileFootersAndIcons()
    {
        QFETCH(quint64, owner);
        QFETCH(QString, id);
        QFETCH(QString, footer);
        QFETCH(bool, errorIcon);
        // The data holds the untranslated source text, turned to Latin-1 because the translate
        // call takes a char pointer.
        const QString expected = TrDelegate(footer.toLatin1().constData());
        const QImage fileIcon = Picture(QStringLiteral("icon_chat_file.png"));
        // The shared error picture, fitted to the file icon's size.
        const QImage errorImage =
            CommonUtil::ScaleDownPixmap(QPixmap::fromImage(Picture(QStringLiteral("icon_chat_file_error.png"))),
                                        fileIcon.size())
                .toImage()
                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // The error picture is scaled to the file icon's size. It must still differ from that
        // icon, or the icon check below could not tell the two apart.
        QCOMPARE(errorImage.size(), fileIcon.size());
        QVERIFY(errorImage != fileIcon);
        // The same file card is added once from the own user and once from another sender.
        for (const quint64 sender : {kMe, kAlice}) {
            // The message id is one more than the current row count, so each card added in this
            // loop has an id of its own.
            msg_info file = FileMessage(quint64(view_->GetModel()->rowCount() + 1), sender, QStringLiteral("a.zip"), 10);
            file.file.owner = owner;
            file.file.id = id;
            // BubbleFooterTexts is static, so the footer text can be checked on the record before
            // the row is added.
            QCOMPARE(MsgListItemDelegate::BubbleFooterTexts(file), QStringList{expected});
            const int row = Add(file);
            LayOut(*view_);
            const QRect bubble = Delegate()->GetBubbleRect(Index(row));
            PaintRecorder recorder(view_->viewport()->size());
            RecordRow(*view_, row, recorder);
            QCOMPARE(recorder.TextIn(Delegate()->GetFooterRect(Index(row), bubble)), expected);
            // The error icon only on own cards.
            const QImage shown = errorIcon && sender == kMe ? errorImage : fileIcon;
            // FileCardIcon returns the expected picture, and some pixmap drawn in the row equals
            // it. The file name is painted in the title colour in both cases.
            QCOMPARE(Delegate()->FileCardIcon(file).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), shown);
            bool drawn = false;
            for (const Painted::Picture& picture : recorder.painted.pictures)
                drawn = drawn || picture.pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied) == shown;
            QVERIFY(drawn);
            QCOMPARE(recorder.Find(QStringLiteral("a.zip"))->color, MsgRowStyle::TitleColor());
        }
    }

    // With spare_text1 to spare_text3 set, the message counts as a link card. Its content holds a
    // title line and an address line.
    void linkCard()
    {
        msg_info card = Message(1, 1, kAlice, QStringLiteral("Plan\nhttps://docs.example.com/plan"));
        card.spare.spare_text1 = QStringLiteral("Plan");
        card.spare.spare_text2 = QStringLiteral("https://docs.example.com/open");
        card.spare.spare_text3 = QStringLiteral("https://docs.example.com/property");
        QVERIFY(MsgListItemDelegate::IsLinkCard(card));
        Add(card);
        // The copy gets id 2, becomes own and has a first line far too long for any bubble.
        msg_info wide = card;
        wide.msg = 2;
        wide.user = kMe;
        wide.content = QStringLiteral("A very long first line that goes on and on beyond any bubble width here\nx");
        Add(wide);
        LayOut(*view_);
        const QRect bubble = Delegate()->GetBubbleRect(Index(0));
        // A short title: 150 pixels of content.
        QCOMPARE(bubble.width(), 150 + 14 + 11);
        // The link card's footer ends at the bubble's bottom. SplitHalves puts "Property" in its
        // left half and "Copy URL" in its right half.
        const QRect footer = Delegate()->GetLinkFooterRect(Index(0), bubble);
        QCOMPARE(footer.bottom(), bubble.bottom());
        QRect left;
        QRect right;
        MsgListItemDelegate::SplitHalves(footer, left, right);
        PaintRecorder recorder(view_->viewport()->size());
        RecordRow(*view_, 0, recorder);
        QCOMPARE(recorder.TextIn(left), TrDelegate("Property"));
        QCOMPARE(recorder.TextIn(right), TrDelegate("Copy URL"));
        const PaintRecorder::Text* title = recorder.Find(QStringLiteral("Plan"));
        QVERIFY(title);
        QVERIFY(title->font.bold());
        QCOMPARE(title->color, MsgRowStyle::TitleColor());
        // No painted text contains "https", and the delegate keeps no message document for a link
        // card.
        QVERIFY(!recorder.TextList().join(QString()).contains(QStringLiteral("https")));
        QVERIFY(Delegate()->GetMessageDocument(Index(0)) == nullptr);

        // A long first line: the bubble's widest and the title cut at its end.
        QCOMPARE(Delegate()->GetBubbleRect(Index(1)).width(), Delegate()->BubbleMaxWidth());
        PaintRecorder wideRecorder(view_->viewport()->size());
        RecordRow(*view_, 1, wideRecorder);
        bool elided = false;
        for (const QString& text : wideRecorder.TextList())
            elided = elided || (text.startsWith(QStringLiteral("A very long")) && text.endsWith(QChar(0x2026)));
        QVERIFY(elided);
    }

    // A "text" button is painted in 0x00a8ff while the view's actions have a chat room, and in
    // 0xaaaaaa without one. TextButtonColor must report the same colour as the one painted.
    void textButtonColors()
    {
        msg_info bot = Message(1, 1, kAlice, QStringLiteral("Pick"));
        bot.extras.msg_buttons = {Button(QStringLiteral("text"), QStringLiteral("Yes")),
                                  Button(QStringLiteral("url"), QStringLiteral("Site"), QStringLiteral("https://example.com"))};
        Add(bot);
        LayOut(*view_);
        for (const bool inChat : {true, false}) {
            // PutInChatWindow gives the actions a chat room. Setting the room to nullptr takes it
            // away again.
            if (inChat)
                PutInChatWindow(*view_);
            else
                view_->GetActions()->SetChatRoom(nullptr);
            PaintRecorder recorder(view_->viewport()->size());
            RecordRow(*view_, 0, recorder);
            const PaintRecorder::Text* yes = recorder.Find(QStringLiteral("Yes"));
            QVERIFY(yes);
            QCOMPARE(yes->color, inChat ? QColor(0x00, 0xa8, 0xff) : QColor(0xaa, 0xaa, 0xaa));
            QCOMPARE(Delegate()->TextButtonColor(), yes->color);
            // "url" buttons keep the text colour and start after the link mark.
            const PaintRecorder::Text* site = recorder.Find(QStringLiteral("Site"));
            QVERIFY(site);
            QCOMPARE(site->color, QColor(Qt::black));
            const QRect bubble = Delegate()->GetBubbleRect(Index(0));
            // A "url" label starts after the 14-pixel left inset, the link picture and a 5-pixel
            // gap, with one pixel of slack.
            QVERIFY(site->box.left() >= bubble.left() + 14 + Picture(QStringLiteral("icon_bot_link.png")).width() + 5 - 1);
            // "text" labels are centred in the bubble.
            QVERIFY(qAbs(yes->box.center().x() - (bubble.left() + 14 + bubble.right() - 11) / 2.0) <= 2.0);
        }
        // The chat room is taken away again after the loop.
        view_->GetActions()->SetChatRoom(nullptr);
    }

    // The three ranges overlap. Id 20 lies in both 10..20 and 15..25 and shows "3", and id 21 lies
    // in both 21..30 and 15..25 and shows "1". The first range listed that holds an id decides its
    // count. Ids 9 and 31 fall outside every range and give no text.
    void readCounts()
    {
        get_messages_status_Ret status;
        status.counts = {Range(3, 10, 20), Range(1, 21, 30), Range(9, 15, 25)};
        Delegate()->SetReadCounts(status);
        QCOMPARE(Delegate()->GetReadCounts().counts.size(), 3);
        QCOMPARE(Delegate()->UnreadCountText(Message(1, 10, kMe)), QStringLiteral("3"));
        QCOMPARE(Delegate()->UnreadCountText(Message(1, 20, kMe)), QStringLiteral("3"));
        QCOMPARE(Delegate()->UnreadCountText(Message(1, 21, kMe)), QStringLiteral("1"));
        QCOMPARE(Delegate()->UnreadCountText(Message(1, 30, kMe)), QStringLiteral("1"));
        QCOMPARE(Delegate()->UnreadCountText(Message(1, 31, kMe)), QString());
        QCOMPARE(Delegate()->UnreadCountText(Message(1, 9, kMe)), QString());

        const msg_info ownStart = Message(1, 10, kMe, QStringLiteral("own"));
        const msg_info otherEnd = Message(1, 30, kAlice, QStringLiteral("other"));
        const msg_info outside = Message(1, 40, kMe, QStringLiteral("outside"));
        // Kind 5 with id 12 lies inside range 10..20, yet its row draws the time without any
        // count.
        const msg_info deleted = Message(5, 12, kMe);
        Add(ownStart);
        Add(otherEnd);
        Add(outside);
        Add(deleted);
        LayOut(*view_);

        PaintRecorder own(view_->viewport()->size());
        RecordRow(*view_, 0, own);
        // In the own row, the count "3" is bold in the count colour. The time sits left of the
        // bubble, and the count left of the time, each with a 5-pixel gap and one pixel of slack.
        const PaintRecorder::Text* ownCount = own.Find(QStringLiteral("3"));
        const PaintRecorder::Text* ownTime = own.Find(TimeText(ownStart));
        QVERIFY(ownCount && ownTime);
        QCOMPARE(ownCount->color, MsgRowStyle::CountColor());
        QVERIFY(ownCount->font.bold());
        QCOMPARE(ownTime->color, MsgRowStyle::TimeColor());
        const QRect ownBubble = Delegate()->GetBubbleRect(Index(0));
        QVERIFY(ownTime->box.right() <= ownBubble.left() - 5 + 1);
        QVERIFY(ownCount->box.right() <= ownTime->box.left() - 5 + 1);

        PaintRecorder other(view_->viewport()->size());
        RecordRow(*view_, 1, other);
        // In the other sender's row, the layout is mirrored: the time is right of the bubble and
        // the count right of the time.
        const PaintRecorder::Text* otherCount = other.Find(QStringLiteral("1"));
        const PaintRecorder::Text* otherTime = other.Find(TimeText(otherEnd));
        QVERIFY(otherCount && otherTime);
        const QRect otherBubble = Delegate()->GetBubbleRect(Index(1));
        QVERIFY(otherTime->box.left() >= otherBubble.right() + 5 - 1);
        QVERIFY(otherCount->box.left() >= otherTime->box.right() + 5 - 1);

        PaintRecorder none(view_->viewport()->size());
        RecordRow(*view_, 2, none);
        // Id 40 lies in no range, so its row draws only the text and the time.
        QCOMPARE(none.TextList(), (QStringList{QStringLiteral("outside"), TimeText(outside)}));

        PaintRecorder gone(view_->viewport()->size());
        RecordRow(*view_, 3, gone);
        QVERIFY(gone.Find(TimeText(deleted)));
        QVERIFY(!gone.Find(QStringLiteral("3")));
    }

    // The index answers as a walk through the ranges in their order would.
    void readCountIndex()
    {
        // The fixed seed makes the ranges the same on every run. Each of the 1000 ranges starts
        // below 5000 and spans up to 40 ids, so overlaps are common and the first-match rule is
        // tested many times.
        QRandomGenerator random(23);
        QVector<msg_count_info> ranges;
        for (int i = 0; i < 1000; ++i) {
            const quint64 first = random.bounded(5000);
            ranges.append(Range(uint(i), first, first + random.bounded(40)));
        }
        // A range whose start lies above its end holds no id. The next range ends at the largest
        // quint64, which tests the very end of the id space.
        ranges.append(Range(7, 10, 5));  // holds nothing
        ranges.append(Range(8, std::numeric_limits<quint64>::max() - 1, std::numeric_limits<quint64>::max()));
        MsgReadCounts counts;
        counts.SetRanges(ranges);
        auto walk = [&ranges](quint64 id, uint& count) {
            for (const msg_count_info& range : ranges) {
                if (range.msgstart <= id && id <= range.msgend) {
                    count = range.cnt;
                    return true;
                }
            }
            return false;
        };
        // Besides both extremes and one id just outside the last range, every id from 0 to 5099 is
        // checked, past the highest end any random range can reach, 5039.
        QVector<quint64> ids{0, std::numeric_limits<quint64>::max(), std::numeric_limits<quint64>::max() - 2};
        for (quint64 id = 0; id < 5100; ++id)
            ids.append(id);
        for (const quint64 id : ids) {
            uint expected = 0;
            uint found = 0;
            const bool held = walk(id, expected);
            QCOMPARE(counts.FindCount(id, found), held);
            if (held)
                QCOMPARE(found, expected);
        }
        // After the ranges are cleared, no id is found.
        counts.SetRanges({});
        uint unused = 0;
        QVERIFY(!counts.FindCount(10, unused));
    }

    void uploadProgress()
    {
        // A 100-byte own file upload whose progress record is bound to the row. The bar's 50
        // columns are then checked as the sent and total bytes change.
        const int row = Add(Message(-4, 0, kMe, LocalFile(QStringLiteral("big.iso"), 100)));
        LayOut(*view_);
        const QModelIndex index = Index(row);
        MsgUploadProgress upload;
        // Start binds the progress record to this delegate and row. OnUploadProgress later updates
        // the record and repaints that row.
        upload.Start(Delegate(), index);
        const QRect bubble = Delegate()->GetBubbleRect(index);
        const QRect bar(QPoint(bubble.left() - 54, bubble.bottom() - 12), QPoint(bubble.left() - 5, bubble.bottom() - 10));
        // Done-colour pixels in the bar divided by the bar's height of 3 give the number of done
        // columns.
        auto doneColumns = [&]() {
            const QImage painted = PaintRow(*view_, row);
            return CountColor(painted, bar, MsgRowStyle::ProgressDoneColor()) / bar.height();
        };
        QCOMPARE(doneColumns(), 0);

        PaintCounter paints;
        // Paints still pending are run first and the counter is then set to zero, so only repaints
        // caused by the calls below are counted.
        view_->viewport()->installEventFilter(&paints);
        QCoreApplication::processEvents();
        paints.paints = 0;
        bool cancel = false;
        // 0 of 0: nothing stored, nothing repainted.
        MsgListItemDelegate::OnUploadProgress(&upload, QStringLiteral("big.iso"), 0, 0, cancel);
        QCoreApplication::processEvents();
        QCOMPARE(paints.paints, 0);
        QCOMPARE(upload.sent_, quint64(0));
        QCOMPARE(upload.total_, quint64(0));
        QVERIFY(!cancel);

        // 0 of something: the first column.
        MsgListItemDelegate::OnUploadProgress(&upload, QString(), 0, 1000, cancel);
        QCOMPARE(upload.total_, quint64(1000));
        QCOMPARE(doneColumns(), 1);
        // Zero bytes of a known total already colours the whole first column, all 3 of its pixels.
        QCOMPARE(CountColor(PaintRow(*view_, row), QRect(bar.left(), bar.top(), 1, 3), MsgRowStyle::ProgressDoneColor()), 3);
        // The progress call leads to a repaint of the viewport, which may arrive after some delay.
        QTRY_VERIFY(paints.paints > 0);

        // Half, in 32 and beyond 32 bits: columns 0 to 25.
        MsgListItemDelegate::OnUploadProgress(&upload, QString(), 52428800, 104857600, cancel);
        QCOMPARE(upload.Percent(), 50);
        // 52428800 of 104857600 bytes is 50 percent and gives 26 done columns, 50 * 50 / 100 + 1.
        // The 5 << 30 and 10 << 30 values exceed 32 bits and still give 50 percent. Sending
        // everything fills all 50 columns.
        QCOMPARE(doneColumns(), 26);
        MsgListItemDelegate::OnUploadProgress(&upload, QString(), 5LL << 30, 10LL << 30, cancel);
        QCOMPARE(upload.sent_, quint64(5) << 30);
        QCOMPARE(upload.Percent(), 50);
        QCOMPARE(doneColumns(), 26);
        MsgListItemDelegate::OnUploadProgress(&upload, QString(), 10LL << 30, 10LL << 30, cancel);
        QCOMPARE(doneColumns(), 50);
        QVERIFY(!cancel);

        // Canceled: the library is told to stop and nothing is stored.
        upload.canceled_ = true;
        // With canceled_ set, the call sets the cancel flag and leaves the stored 10 << 30 sent
        // bytes as they were.
        MsgListItemDelegate::OnUploadProgress(&upload, QString(), 1, 10LL << 30, cancel);
        QVERIFY(cancel);
        QCOMPARE(upload.sent_, quint64(10) << 30);

        // A detached record (its row gone) does nothing.
        upload.Detach();
        // The flag is cleared first to show that the detached record leaves it false. The row's
        // bar then shows no done column.
        cancel = false;
        MsgListItemDelegate::OnUploadProgress(&upload, QString(), 1, 2, cancel);
        QVERIFY(!cancel);
        QCOMPARE(doneColumns(), 0);
    }

    // Two views, each with its own delegate and progress record, upload the same file. Cancelling
    // one upload and updating the other must not affect either one.
    void uploadsOfTwoWindowsStayApart()
    {
        MsgListView second;
        SetUpList(second);
        const QString path = LocalFile(QStringLiteral("both.bin"), 10);
        view_->GetModel()->AppendMessage(Message(-4, 0, kMe, path));
        second.GetModel()->AppendMessage(Message(-4, 0, kMe, path));
        LayOut(*view_);
        LayOut(second);
        MsgUploadProgress first;
        MsgUploadProgress other;
        first.Start(view_->GetDelegate(), view_->GetModel()->index(0, 0));
        other.Start(second.GetDelegate(), second.GetModel()->index(0, 0));
        bool firstCancel = false;
        bool otherCancel = false;
        MsgListItemDelegate::OnUploadProgress(&first, QString(), 10, 100, firstCancel);
        MsgListItemDelegate::OnUploadProgress(&other, QString(), 90, 100, otherCancel);
        other.canceled_ = true;
        // This update comes after cancelling, so it is not stored and the second record stays at
        // 90 percent.
        MsgListItemDelegate::OnUploadProgress(&other, QString(), 95, 100, otherCancel);
        MsgListItemDelegate::OnUploadProgress(&first, QString(), 20, 100, firstCancel);
        QVERIFY(otherCancel);
        QVERIFY(!firstCancel);
        QCOMPARE(first.Percent(), 20);
        QCOMPARE(other.Percent(), 90);

        auto done = [](MsgListView& view) {
            const QRect bubble = view.GetDelegate()->GetBubbleRect(view.GetModel()->index(0, 0));
            const QRect bar(QPoint(bubble.left() - 54, bubble.bottom() - 12), QPoint(bubble.left() - 5, bubble.bottom() - 10));
            return CountColor(PaintRow(view, 0), bar, MsgRowStyle::ProgressDoneColor()) / 3;
        };
        // 20 percent gives 50 * 20 / 100 + 1 = 11 done columns, and 90 percent gives 46, each in
        // its own window.
        QCOMPARE(done(*view_), 50 * 20 / 100 + 1);
        QCOMPARE(done(second), 50 * 90 / 100 + 1);
    }

    // Kind 100 is only a marker here. The test turns it into a kind 1 link card, and a link card
    // is never highlighted.
    void searchHighlight_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("highlighted");
        QTest::newRow("text") << 1 << "a message here" << true;
        QTest::newRow("deleted") << 5 << "" << true;
        QTest::newRow("sending") << -6 << "pending message" << true;
        QTest::newRow("failed") << -7 << "failed message" << true;
        QTest::newRow("link card") << 100 << "message card\nhttps://docs.example.com/x" << false;
        QTest::newRow("invitation") << 3 << "" << false;
        QTest::newRow("a member left") << 4 << "" << false;
        QTest::newRow("divider") << -1 << "message divider" << false;
        QTest::newRow("notice") << -2 << "message notice" << false;
        QTest::newRow("pill") << -9 << "message pill" << false;
    }

    void searchHighlight()
    {
        QFETCH(int, kind);
        QFETCH(QString, content);
        QFETCH(bool, highlighted);
        // The bot is both the sender and the only member in users.
        msg_info msg = Message(kind == 100 ? 1 : kind, 1, kBot, content);
        if (kind == 100) {
            msg.spare.spare_text1 = QStringLiteral("card");
            msg.spare.spare_text2 = QStringLiteral("https://docs.example.com/open");
            msg.spare.spare_text3 = QStringLiteral("https://docs.example.com/property");
        }
        msg.users = {kBot};
        Add(msg);
        LayOut(*view_);
        const QRect row = view_->visualRect(Index(0));
        // Before a highlight text is set, the row holds no highlight colour at all.
        QCOMPARE(CountColor(PaintRow(*view_, 0), row, MsgRowStyle::HighlightBackground()), 0);
        view_->SetHighlightText(QStringLiteral("message"));
        LayOut(*view_);
        const QImage painted = PaintRow(*view_, 0);
        const int marked = CountColor(painted, view_->visualRect(Index(0)), MsgRowStyle::HighlightBackground());
        QCOMPARE(marked > 0, highlighted);
        // Inside the text (a fraction of a pixel may round out of its rectangle).
        if (highlighted) {
            const QRect text = Delegate()->GetTextRect(Index(0), QRect()).adjusted(-1, -1, 1, 1);
            // Every highlighted pixel must lie inside the text rectangle grown by one pixel.
            QCOMPARE(CountColor(painted, text, MsgRowStyle::HighlightBackground()), marked);
        }
    }

    // Adds one more "wide" per pass until highlighting "wide" in bold makes the text wrap onto
    // more lines than the plain text. One word never changes the height, and the loop fails if 119
    // words never make the row taller.
    void boldHighlightThatWrapsMakesTheRowTaller()
    {
        bool taller = false;
        for (int words = 1; words < 120 && !taller; ++words) {
            const QString text = QStringLiteral("wide ").repeated(words).trimmed();
            // The model and the highlight are cleared on each pass, so every plain measure starts
            // from a new row with no highlight.
            view_->GetModel()->Clear();
            view_->SetHighlightText(QString());
            Add(Message(1, 1, kAlice, text));
            const int plain = SizeOf(*view_, 0).height();
            view_->SetHighlightText(QStringLiteral("wide"));
            const int bold = SizeOf(*view_, 0).height();
            QVERIFY(bold >= plain);
            if (words == 1)
                QCOMPARE(bold, plain);
            taller = bold > plain;
        }
        QVERIFY(taller);
    }

    // Deleted messages from both sides must leave room for the notice picture to the left of the
    // text.
    void deletedMessageLeavesRoomForItsMark()
    {
        Add(Message(5, 1, kMe));
        Add(Message(5, 2, kAlice));
        LayOut(*view_);
        const int notice = Picture(QStringLiteral("icon_noti.png")).width();
        for (int row = 0; row < 2; ++row) {
            const QRect bubble = Delegate()->GetBubbleRect(Index(row));
            const QRect text = Delegate()->GetTextRect(Index(row), bubble);
            const QMargins margins = row == 0 ? MsgRowStyle::OwnMargins() : MsgRowStyle::OtherMargins();
            // The text starts after the side's margin, the notice picture and a 10-pixel gap, and
            // ends at the right margin. It is at least as wide as the deleted text's natural
            // width.
            QCOMPARE(text.left(), bubble.left() + margins.left() + notice + 10);
            QCOMPARE(text.right(), bubble.right() - margins.right());
            const QTextDocument* document = Delegate()->GetMessageDocument(Index(row));
            QCOMPARE(document->toPlainText(), MsgListModel::DeletedMessageText());
            QVERIFY(text.width() >= CommonUtil::DocumentNaturalRect(const_cast<QTextDocument*>(document)).width());
            // The mark lies left of the text, never over it.
            const QImage painted = PaintRow(*view_, row);
            const QRect mark(text.left() - 10 - notice, bubble.top(), notice, bubble.height());
            // The area from the gap back to the picture's width holds pixels of the grey
            // 170,170,170.
            QVERIFY(CountColor(painted, mark, QColor(170, 170, 170)) > 0);
        }
    }

    void picturesAndThumbnails()
    {
        // In these cases a picture is brought down to at most 300 wide, keeping its shape: 600 by
        // 400 gives 300 by 200, and 900 by 300 gives 300 by 100. 100 by 50 stays as it is. The
        // very narrow 10 by 400 and 14 by 100 both give 40 by 40.
        QCOMPARE(MsgListItemDelegate::ThumbnailSize(QSize(600, 400)), QSize(300, 200));
        QCOMPARE(MsgListItemDelegate::ThumbnailSize(QSize(100, 50)), QSize(100, 50));
        QCOMPARE(MsgListItemDelegate::ThumbnailSize(QSize(10, 400)), QSize(40, 40));
        QCOMPARE(MsgListItemDelegate::ThumbnailSize(QSize(14, 100)), QSize(40, 40));
        QPixmap big(900, 300);
        big.fill(Qt::red);
        QCOMPARE(MsgListItemDelegate::ScaleThumbnail(big).size(), QSize(300, 100));

        // The last argument 2 makes this file card a picture. Before any pixmap is loaded, the
        // bubble takes its size from the thumbnail's width and height.
        msg_info picture = FileMessage(1, kAlice, QStringLiteral("photo.jpg"), 1000, 2);
        picture.file.thumbnail.width = 600;
        picture.file.thumbnail.height = 400;
        Add(picture);
        LayOut(*view_);
        const QRect name = Delegate()->GetNameRect(Index(0));
        QCOMPARE(Delegate()->GetBubbleRect(Index(0)).size(), QSize(300, 200));
        // The row height is the name rectangle's bottom minus top, plus 6, plus 15, plus the
        // 200-high bubble.
        QCOMPARE(SizeOf(*view_, 0).height(), name.bottom() - name.top() + 6 + 15 + 200);

        // The loaded thumbnail replaces the stand-in, and the row is measured anew.
        QPixmap loaded(120, 60);
        loaded.fill(QColor(10, 200, 30));
        // CachePixmap with a 120 by 60 pixmap resizes the bubble to that size. More than 100 * 50
        // green pixels must then be painted inside it.
        view_->CachePixmap(picture.file.id, loaded);
        QCOMPARE(Delegate()->GetBubbleRect(Index(0)).size(), QSize(120, 60));
        const QImage painted = PaintRow(*view_, 0);
        QVERIFY(CountColor(painted, Delegate()->GetBubbleRect(Index(0)), QColor(10, 200, 30)) > 100 * 50);

        // An image being uploaded shows its preview, fitted like a thumbnail, with the bar beside.
        const QString path = LocalFile(QStringLiteral("shot.png"), 10);
        QPixmap preview(200, 150);
        preview.fill(QColor(200, 40, 40));
        // The preview registered in PixPool for this path gives the own image upload a 200 by 150
        // bubble and a row 165 high.
        QVERIFY(PixPool::SetPreviewPixmap(path, preview));
        const int upload = Add(Message(-5, 0, kMe, path));
        LayOut(*view_);
        const QRect bubble = Delegate()->GetBubbleRect(Index(upload));
        QCOMPARE(bubble.size(), QSize(200, 150));
        QCOMPARE(SizeOf(*view_, upload).height(), 150 + 15);
        // With no name above it, the bubble sits 10 pixels in from the row's right edge. Its
        // cancel button ends 59 pixels left of it, as for a file upload.
        QCOMPARE(bubble.right(), view_->visualRect(Index(upload)).right() - 10);
        const QImage uploading = PaintRow(*view_, upload);
        QVERIFY(CountColor(uploading, bubble, QColor(200, 40, 40)) > 190 * 140);
        QCOMPARE(Delegate()->GetUploadCancelRect(Index(upload)).right(), bubble.left() - 59);
    }

    void systemLines()
    {
        msg_info invite = Message(3, 1, kAlice);
        // The invitation lists two users. The crowd copy lists 501 users, so its line wraps over
        // many lines.
        invite.users = {kBob, kMe};
        Add(invite);
        Add(Message(-1, 0, 0, QStringLiteral("You've read this far.")));
        Add(Message(-9, 0, 0, QStringLiteral("2023-11-14")));
        msg_info crowd = invite;
        crowd.users.clear();
        for (int i = 0; i < 501; ++i)
            crowd.users.append(kFirstInvitee + quint64(i));
        Add(crowd);
        LayOut(*view_);
        const QRect viewport = view_->viewport()->rect();
        // The invitation text is measured in 8 pt, word-wrapped, 75 pixels in from each side. The
        // row is that height (bottom minus top) plus 28, which is more than 200 pixels for the
        // crowd.
        const QRect text = CommonUtil::TextBoundingRect(8, false, viewport.adjusted(75, 0, -75, 0),
                                                        Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                                                        MsgListModel::InviteMessageText(crowd));
        QCOMPARE(SizeOf(*view_, 3).height(), text.bottom() - text.top() + 28);
        QVERIFY(SizeOf(*view_, 3).height() > 200);

        // Selecting the line tints its text, not the whole row.
        const QRect row = view_->visualRect(Index(0));
        // Selecting the line leaves the row's corner white.
        const QColor plain = PaintRow(*view_, 0).pixelColor(row.left() + 2, row.top() + 2);
        view_->selectionModel()->select(Index(0), QItemSelectionModel::Select);
        const QImage painted = PaintRow(*view_, 0);
        QCOMPARE(painted.pixelColor(row.left() + 2, row.top() + 2), plain);
        QCOMPARE(plain, QColor(Qt::white));
        const QRect drawn = CommonUtil::TextBoundingRect(8, false, row.adjusted(75, 0, -75, 0),
                                                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                                                         MsgListModel::InviteMessageText(invite));
        // Inside the text area, white pixels show before selection and none after. More than half
        // of the area then has the selection tint over white.
        QVERIFY(CountColor(PaintRow(*view_, 1), drawn, QColor(Qt::white)) > 0);
        QCOMPARE(CountColor(painted, drawn, QColor(Qt::white)), 0);
        // The tinted colour is worked out by drawing SelectionTint over one white pixel, so it
        // matches how the delegate blends the tint.
        QImage tinted(1, 1, QImage::Format_ARGB32_Premultiplied);
        tinted.fill(Qt::white);
        QPainter(&tinted).fillRect(tinted.rect(), MsgRowStyle::SelectionTint());
        QVERIFY(CountColor(painted, drawn, tinted.pixelColor(0, 0)) > drawn.width() * drawn.height() / 2);
        PaintRecorder recorder(view_->viewport()->size());
        RecordRow(*view_, 0, recorder);
        // Word-wrapped: the blank where a line breaks is not drawn.
        QCOMPARE(recorder.TextList().join(QString()).remove(QLatin1Char(' ')),
                 MsgListModel::InviteMessageText(invite).remove(QLatin1Char(' ')));
        // The first painted text piece is in the system line colour.
        QVERIFY(recorder.TextList().size() >= 1);
        QCOMPARE(recorder.painted.texts.first().color, MsgRowStyle::SystemLineColor());

        // A divider draws its two lines beside the text; a pill its grey background.
        const QImage divider = PaintRow(*view_, 1);
        const QRect dividerRow = view_->visualRect(Index(1));
        // The divider line colour must appear more than 20 times left of the centre minus 60
        // pixels and right of the centre plus 60. The pill row must hold more than 100 pixels of
        // the pill colour.
        QVERIFY(CountColor(divider, dividerRow.adjusted(0, 0, -dividerRow.width() / 2 - 60, 0),
                           MsgRowStyle::DividerLineColor()) > 20);
        QVERIFY(CountColor(divider, dividerRow.adjusted(dividerRow.width() / 2 + 60, 0, 0, 0),
                           MsgRowStyle::DividerLineColor()) > 20);
        QVERIFY(CountColor(PaintRow(*view_, 2), view_->visualRect(Index(2)), MsgRowStyle::PillColor()) > 100);
    }

    void keptMeasures()
    {
        // The rows cover a long wrapped text with links and tags, a short own text, a file card,
        // kind 3 and a pill.
        const QString longText = QStringLiteral("Some words and a link https://example.com and a tag #{7}. ").repeated(30);
        Add(Message(1, 1, kAlice, longText));
        Add(Message(1, 2, kMe, QStringLiteral("short")));
        Add(FileMessage(3, kAlice, QStringLiteral("report.pdf"), 123456));
        Add(Message(3, 4, kAlice));
        Add(Message(-9, 0, 0, QStringLiteral("today")));
        LayOut(*view_);
        QVector<QSize> first;
        for (int row = 0; row < 5; ++row)
            first.append(SizeOf(*view_, row));
        // Asking for every size again gives the same results without raising MeasuredCount, so the
        // second round uses the kept measures.
        const int measured = Delegate()->MeasuredCount();
        for (int row = 0; row < 5; ++row)
            QCOMPARE(SizeOf(*view_, row), first[row]);
        QCOMPARE(Delegate()->MeasuredCount(), measured);

        // A fresh list measures alike.
        MsgListView fresh;
        // A second list holding copies of the same records must measure every row the same.
        SetUpList(fresh);
        for (int row = 0; row < 5; ++row)
            fresh.GetModel()->AppendMessage(*view_->GetModel()->GetMessage(Index(row)));
        LayOut(fresh);
        // The scroll bar comes up from a posted layout request: a busy machine can take longer.
        QTRY_COMPARE(fresh.viewport()->width(), view_->viewport()->width());
        for (int row = 0; row < 5; ++row)
            QCOMPARE(SizeOf(fresh, row), first[row]);

        // A record changed in place, without any signal, is measured anew.
        view_->GetModel()->GetMessageAt(Index(1))->content = longText;
        // Both lists get the long text in row 1. MeasuredCount goes up by exactly one, so only the
        // changed row is measured again.
        fresh.GetModel()->GetMessageAt(fresh.GetModel()->index(1, 0))->content = longText;
        QCOMPARE(SizeOf(*view_, 1), SizeOf(fresh, 1));
        QVERIFY(SizeOf(*view_, 1).height() > first[1].height());
        QCOMPARE(Delegate()->MeasuredCount(), measured + 1);

        // A removed row takes its measure; a new record in its place is measured for itself.
        view_->GetModel()->RemoveRow(1);
        // The record inserted at row 1 has the same size as the short row had before, not the long
        // text's measure.
        view_->GetModel()->InsertMessage(1, Message(1, 9, kMe, QStringLiteral("new")));
        QCOMPARE(SizeOf(*view_, 1), first[1]);
        // Another width: everything anew, as a fresh list of that width measures it.
        view_->resize(300, 440);
        fresh.resize(300, 440);
        LayOut(*view_);
        LayOut(fresh);
        QVERIFY(SizeOf(*view_, 0).height() > first[0].height());
        QCOMPARE(SizeOf(*view_, 0).width(), view_->viewport()->width());
        for (const int row : {0, 2, 3, 4})
            QCOMPARE(SizeOf(*view_, row), SizeOf(fresh, row));
        QCOMPARE(Delegate()->GetMessageDocument(Index(0))->toPlainText(),
                 fresh.GetDelegate()->GetMessageDocument(fresh.GetModel()->index(0, 0))->toPlainText());
        QCOMPARE(Delegate()->GetMessageDocument(Index(0))->size(),
                 fresh.GetDelegate()->GetMessageDocument(fresh.GetModel()->index(0, 0))->size());
    }

    // Every kind paints inside its own row, so that neighbours never overwrite each other.
    void everyKindStaysInItsRow()
    {
        // The tall window lets every row fit inside the viewport, which the loop below checks.
        view_->resize(420, 1500);
        Add(Message(-10, 0, 0));
        Add(Message(-9, 0, 0, QStringLiteral("2023-11-14")));
        Add(Message(1, 1, kAlice, QStringLiteral("Hello from Alice with #{42} and https://example.com")));
        Add(Message(1, 2, kMe, QStringLiteral("Own reply")));
        msg_info cut = Message(1, 3, kBob, QStringLiteral("A long bot answer that was cut"));
        cut.cut = true;
        cut.extras.msg_buttons = {Button(QStringLiteral("text"), QStringLiteral("Yes")),
                                  Button(QStringLiteral("url"), QStringLiteral("Open site"), QStringLiteral("https://x"))};
        Add(cut);
        Add(FileMessage(4, kAlice, QStringLiteral("quarterly-report.xlsx"), 123456));
        msg_info deletedFile = FileMessage(5, kMe, QStringLiteral("deleted.zip"), 99);
        deletedFile.file.owner = kAllOnesId;
        Add(deletedFile);
        msg_info video = FileMessage(6, kAlice, QStringLiteral("clip.mp4"), 1, 3);
        video.file.thumbnail.width = 200;
        video.file.thumbnail.height = 120;
        Add(video);
        Add(Message(5, 7, kAlice));
        msg_info invite = Message(3, 8, kAlice);
        invite.users = {kBob, kMe};
        Add(invite);
        Add(Message(4, 9, kBob));
        Add(Message(-1, 0, 0, QStringLiteral("You've read this far.")));
        msg_info card = Message(1, 10, kMe, QStringLiteral("Plan document\nhttps://docs.example.com"));
        card.spare.spare_text1 = QStringLiteral("a");
        card.spare.spare_text2 = QStringLiteral("b");
        card.spare.spare_text3 = QStringLiteral("c");
        Add(card);
        Add(Message(-2, 0, 0, QStringLiteral("A notice")));
        Add(Message(-4, 0, kMe, LocalFile(QStringLiteral("upload.bin"), 5000)));
        Add(Message(-5, 0, kMe, LocalFile(QStringLiteral("upload.png"), 5000)));
        Add(Message(-6, 0, kMe, QStringLiteral("sending")));
        Add(Message(-7, 0, kMe, QStringLiteral("failed to send")));
        Add(Message(-8, 0, kMe, QStringLiteral("/tmp/failed.bin")));
        // Read counts for ids 1 to 10 make the count text appear in the rows that show one.
        get_messages_status_Ret status;
        status.counts = {Range(2, 1, 10)};
        Delegate()->SetReadCounts(status);
        LayOut(*view_);
        for (int row = 0; row < view_->GetModel()->rowCount(); ++row) {
            // Each row is selected before it is painted, so the selected drawing is checked as
            // well. Its ink must be greater than zero and lie wholly inside its own visual rect.
            view_->selectionModel()->select(Index(row), QItemSelectionModel::Select);
            const QImage painted = PaintRow(*view_, row);
            const QRect rect = view_->visualRect(Index(row));
            QVERIFY2(rect.bottom() < view_->viewport()->height(), qPrintable(QString::number(row)));
            QVERIFY2(CountInk(painted, rect) > 0, qPrintable(QString::number(row)));
            QCOMPARE(CountInk(painted, painted.rect()), CountInk(painted, rect));
        }
    }

private:
    // Shortcuts into the current view. Add returns the row number of the appended message.
    MsgListItemDelegate* Delegate() const { return view_->GetDelegate(); }
    QModelIndex Index(int row) const { return view_->GetModel()->index(row, 0); }
    int Add(const msg_info& msg) { return view_->GetModel()->AppendMessage(msg).row(); }

    // Writes the given number of 'x' bytes so the upload path exists with that size. If the file
    // cannot be opened, the path is still returned, only without a file behind it.
    QString LocalFile(const QString& name, int bytes)
    {
        const QString path = files_.filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray(bytes, 'x'));
        return path;
    }

    // Measures a button label the same way the button-row check expects: document font scaled, no
    // margin, and wrapped at BubbleMaxWidth minus 25, the sum of the 14 and 11 text insets.
    int LabelHeight(const QString& label) const
    {
        ResourceTextDocument document;
        CommonUtil::ScaleDocumentFont(&document);
        document.setDocumentMargin(0);
        document.setTextWidth(Delegate()->BubbleMaxWidth() - 25);
        document.setPlainText(label);
        return int(document.size().height());
    }

    // The translator, session and temporary directory live for the whole run. The temporary
    // directory and its files are removed when the fixture is destroyed.
    QTranslator english_;
    Session session_;
    QTemporaryDir files_;
    std::unique_ptr<MsgListView> view_;
};

// QTEST_MAIN supplies main. The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestMsgListDelegate)
#include "tst_msglistdelegate.moc"
