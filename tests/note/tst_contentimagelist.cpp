// The content image list of the note viewer: its height, the cell size, and where the delegate
// puts thumbnails, placeholders and the play mark (painted into an image, offscreen).

#include "api/FileRecords.h"
#include "image/PixPool.h"
#include "note/ContentImageListItem.h"
#include "note/ContentImageListItemDelegate.h"
#include "note/ContentImageListWidget.h"
#include "resources/HolvikResources.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtTest/QtTest>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QStyleOptionViewItem>

namespace {
// Background colour of an image cell. The placement checks expect it just outside a drawn
// thumbnail, and the plain video cell is filled with it alone; PaintRow's white canvas never shows
// it by itself.
const QColor kCell(0xc0, 0xc0, 0xc0);

// Builds an attachment record whose id and thumbnail path are the same string. Owner 101 is the
// default; the deleted case passes all ones instead, and type 3 is used for the .mp4 row.
file_info Image(const QString& path, int type = 2, quint64 owner = 101)
{
    file_info file;
    file.id = path;
    file.type = type;
    file.owner = owner;
    file.thumbnail.host = QStringLiteral("files.example");
    file.thumbnail.path = path;
    return file;
}

// The pool key the delegate looks the thumbnail up by: the thumbnail's host and path at size 500.
// Storing a pixmap under it lets a row paint without any download.
QString Key(const file_info& file)
{
    return PixPool::MakeThumbUrl(file.thumbnail.host, file.thumbnail.path, 500);
}
}  // namespace

class TestContentImageList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void heights();
    void placement_data();
    void placement();
    void deletedShowsPlaceholder();
    void otherViewsGetNothing();

private:
    QImage PaintRow(ContentImageListWidget& list, int row);
};

void TestContentImageList::initTestCase()
{
    HolvikInitResources();
}

// Drives the delegate directly for one row on a 350 by 350 white canvas. The pixels can then be
// read back without showing the list, and whatever the delegate leaves unpainted stays white, not
// kCell.
QImage TestContentImageList::PaintRow(ContentImageListWidget& list, int row)
{
    QImage canvas(350, 350, QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 350, 350);
    option.widget = &list;
    list.itemDelegate()->paint(&painter, option, list.model()->index(row, 0));
    painter.end();
    return canvas;
}

void TestContentImageList::heights()
{
    ContentImageListWidget list;
    list.setFrameShape(QFrame::NoFrame);
    list.setSpacing(3);
    // The empty list and the three-item list are checked against fixed heights, and the three-item
    // height rests on the 350-pixel size hint checked below.
    QCOMPARE(list.GetListHeight(), 2);
    for (int i = 0; i < 3; ++i)
        list.AddImageItem(Image(QStringLiteral("/h/%1.png").arg(i)));
    QCOMPARE(list.GetListHeight(), 1067);
    QCOMPARE(list.width(), 350);
    QStyleOptionViewItem option;
    option.widget = &list;
    QCOMPARE(list.itemDelegate()->sizeHint(option, list.model()->index(0, 0)), QSize(350, 350));
    // Each added item carries its own row widget, checked here on the last of the three.
    QVERIFY(list.itemWidget(list.item(2)));
}

void TestContentImageList::placement_data()
{
    QTest::addColumn<QSize>("thumb");
    QTest::addColumn<QRect>("drawn");
    // A thumbnail smaller than the cell keeps its size and is centred: (350-200)/2 = 75 across and
    // (350-100)/2 = 125 down. The wider one is halved to 350 by 175, with its top at (350-175)/2 =
    // 87.5, read as 87.
    QTest::newRow("200 x 100 at its own size") << QSize(200, 100) << QRect(75, 125, 200, 100);
    QTest::newRow("700 x 350 scaled to the cell") << QSize(700, 350) << QRect(0, 87, 350, 175);
}

void TestContentImageList::placement()
{
    QFETCH(QSize, thumb);
    QFETCH(QRect, drawn);
    const file_info file = Image(QStringLiteral("/place/%1x%2.png").arg(thumb.width()).arg(thumb.height()));
    QPixmap picture(thumb);
    picture.fill(Qt::blue);
    // The pixmap goes into the pool before the item is added, so the first paint already finds the
    // thumbnail.
    QVERIFY(PixPool::StorePixmap(Key(file), picture, false, true));
    ContentImageListWidget list;
    list.AddImageItem(file);
    const QImage canvas = PaintRow(list, 0);
    QCOMPARE(QColor(canvas.pixel(drawn.topLeft())), QColor(Qt::blue));
    QCOMPARE(QColor(canvas.pixel(drawn.bottomRight())), QColor(Qt::blue));
    // The edge probes are skipped where the picture touches the canvas edge, as the 700 by 350 row
    // does at x 0. The pixel below the bottom edge exists for both rows (226 and 262).
    if (drawn.top() > 0)
        QCOMPARE(QColor(canvas.pixel(drawn.left(), drawn.top() - 1)), kCell);
    if (drawn.left() > 0)
        QCOMPARE(QColor(canvas.pixel(drawn.left() - 1, drawn.top())), kCell);
    QCOMPARE(QColor(canvas.pixel(drawn.left(), drawn.bottom() + 1)), kCell);
}

void TestContentImageList::deletedShowsPlaceholder()
{
    // The blue thumbnail is in the pool, but with this owner the row must not draw it. It must
    // still draw something other than the plain cell colour.
    file_info gone = Image(QStringLiteral("/gone.png"), 2, quint64(-1));
    QPixmap picture(100, 100);
    picture.fill(Qt::blue);
    QVERIFY(PixPool::StorePixmap(Key(gone), picture, false, true));
    ContentImageListWidget list;
    list.AddImageItem(gone);
    list.AddImageItem(Image(QStringLiteral("/missing.mp4"), 3));
    const QImage placeholder = PaintRow(list, 0);
    bool blue = false;
    bool other = false;
    // Sampling every fifth pixel both ways is enough to find either the blue thumbnail or a
    // non-cell mark.
    for (int y = 0; y < 350; y += 5) {
        for (int x = 0; x < 350; x += 5) {
            const QColor colour(placeholder.pixel(x, y));
            blue = blue || colour == QColor(Qt::blue);
            other = other || colour != kCell;
        }
    }
    QVERIFY(!blue);
    QVERIFY(other);
    // A video without a thumbnail in the pool: a plain cell, no play mark.
    QImage plain(350, 350, QImage::Format_ARGB32);
    plain.fill(kCell);
    // The whole image must equal a cell filled with kCell: nothing of a play mark or placeholder
    // is drawn.
    QCOMPARE(PaintRow(list, 1), plain);
}

void TestContentImageList::otherViewsGetNothing()
{
    ContentImageListWidget images;
    images.AddImageItem(Image(QStringLiteral("/x.png")));
    QListWidget other;
    other.addItem(QStringLiteral("row"));
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 350, 350);
    option.widget = &other;
    // Asked about a row of another view, the delegate gives an invalid size, and RowOf finds no
    // row widget for that index.
    QCOMPARE(images.itemDelegate()->sizeHint(option, other.model()->index(0, 0)), QSize(-1, -1));
    QVERIFY(!ContentImageListItemDelegate::RowOf(option, other.model()->index(0, 0)));
}

QTEST_MAIN(TestContentImageList)
#include "tst_contentimagelist.moc"
