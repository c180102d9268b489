// The storage file lists: page sizing, the picture states, the scroll-stop reports, Return on one
// row, and what the delegates paint for expired, ownerless, debug and keyword rows (on a small
// model with the roles and properties of the shared-files model).

#include "app/DpiUtil.h"
#include "app/GlobalConfig.h"
#include "resources/HolvikResources.h"
#include "storage/AttachFileListHeaderView.h"
#include "storage/AttachFileListView.h"
#include "storage/AttachFileModel.h"
#include "storage/StorageFileListHeaderView.h"
#include "storage/StorageFileListView.h"
#include "storage/StorageFileRoles.h"
#include "tests/storage/StorageFixture.h"
#include "tests/support/PaintRecorder.h"

#include <QtCore/QAbstractTableModel>
#include <QtGui/QIcon>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>

using namespace StorageFixture;

namespace {

// The shared-files model as the list reads it: four columns, the record by role (a default record
// with owner -1 out of range), the owner's name, and the paging figures as properties.
class FilesModel : public QAbstractTableModel
{
public:
    // Rows get ids f0, f1, ... and names "file 0.txt", .... The loaded count equals the row count,
    // and the total defaults to 1000, so the list always has more to load unless a test overrides
    // it.
    explicit FilesModel(int rows = 0)
    {
        for (int i = 0; i < rows; ++i)
            files << File(QStringLiteral("f%1").arg(i), QStringLiteral("file %1.txt").arg(i));
        setProperty(StorageFileRoles::kLoadedCount, rows);
        setProperty(StorageFileRoles::kTotalCount, 1000);
    }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : files.size(); }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : 4; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        const file_info file = index.row() < files.size() ? files.at(index.row()) : file_info();
        if (role == StorageFileRoles::FileRole)
            return QVariant::fromValue(file);
        // Columns 1 to 3 return the same fixed text for every row, so painting tests can look for
        // these strings.
        if (role == Qt::DisplayRole && index.column() == 1)
            return QStringLiteral("Owner Name");
        if (role == Qt::DisplayRole && index.column() == 2)
            return QStringLiteral("2026-12-14");
        if (role == Qt::DisplayRole && index.column() == 3)
            return QStringLiteral("1.00KB");
        return QVariant();
    }
    QVariant headerData(int section, Qt::Orientation, int role) const override
    {
        return role == Qt::DisplayRole ? QStringList{"name", "owner", "date", "size"}.value(section) : QVariant();
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        // Every item is draggable on top of the default flags.
        return QAbstractTableModel::flags(index) | Qt::ItemIsDragEnabled;
    }
    // A reset rather than row inserts, so the view drops its layout and rebuilds it from the new
    // rows.
    void SetFiles(const QVector<file_info>& rows)
    {
        beginResetModel();
        files = rows;
        endResetModel();
    }

    QVector<file_info> files;
};

// A list and header over FilesModel. Sections 1 to 3 are fixed at 150, 200 and 100 px, and the
// name column stretches over the rest; at 820 px wide that is 370 px. The vertical scroll bar is
// off, so the viewport keeps the full width.
struct ListUnderTest
{
    explicit ListUnderTest(int rows, int mode = 0, QSize size = QSize(820, 600)) : model(rows)
    {
        view.setFrameShape(QFrame::NoFrame);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setModel(&model);
        header.setModel(&model);
        header.setSectionResizeMode(QHeaderView::Fixed);
        header.resizeSection(1, 150);
        header.resizeSection(2, 200);
        header.resizeSection(3, 100);
        header.setSectionResizeMode(0, QHeaderView::Stretch);
        header.resize(size.width(), 40);
        // The header is attached before the view is sized and shown. UpdateSectionRects and
        // doItemsLayout run last, so the rows are laid out against the final section widths.
        view.SetHeaderView(&header);
        view.resize(size);
        view.show();
        view.SetViewMode(mode);
        // The states test overwrites loadState_ with 0 to 2.
        view.loadState_ = 3;
        header.UpdateSectionRects();
        view.doItemsLayout();
        QApplication::processEvents();
    }

    FilesModel model;
    StorageFileListHeaderView header;
    StorageFileListView view;
};

}  // namespace

class TestStorageFileList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(SetUp(nullptr, nullptr));
        GlobalConfig::CreateInstance(this);
    }
    void cleanup() { GlobalConfig::GetInstance()->SetDebugMode(false); }

    // A -1 offset with a 0 count means nothing is requested, since -1 is the value gotOffset
    // starts with. With 5 loaded in icon mode at 4 columns, the request of 31 from offset 5 ends
    // at 36, exactly 9 full rows. A 6000 px tall list is capped at the limit of 100 that
    // pageRequest passes.
    void pageRequest_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("loaded");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("count");
        QTest::newRow("nothing loaded") << 0 << QSize(820, 600) << 0 << 0 << 0 << 22;
        QTest::newRow("all there") << 0 << QSize(820, 600) << 40 << 40 << -1 << 0;
        QTest::newRow("icon mode ends on a full row") << 1 << QSize(820, 600) << 5 << 100 << 5 << 31;
        QTest::newRow("capped at the limit") << 0 << QSize(820, 6000) << 0 << 0 << 0 << 100;
    }
    void pageRequest()
    {
        QFETCH(int, mode);
        QFETCH(QSize, size);
        QFETCH(int, loaded);
        QFETCH(int, total);
        QFETCH(int, offset);
        QFETCH(int, count);
        ListUnderTest list(loaded, mode, size);
        // The total is set after construction, replacing the default of 1000.
        list.model.setProperty(StorageFileRoles::kTotalCount, total);
        // At 820 px wide, icon mode lays out 4 columns.
        if (mode == 1)
            QCOMPARE(list.view.GetColumnCount(), 4);
        qint64 gotOffset = -1;
        int gotCount = -1;
        list.view.GetPageRequest(100, gotOffset, gotCount);
        QCOMPARE(int(gotOffset), offset);
        QCOMPARE(gotCount, count);
    }

    // What is missing up to the end of the visible range; nothing when it is all there.
    void visibleRequest()
    {
        // There are 3 loaded rows out of a total of 1000, so the request starts at offset 3.
        ListUnderTest list(3);
        qint64 offset = -1;
        int count = -1;
        list.view.GetVisibleRequest(100, offset, count);
        QCOMPARE(offset, qint64(3));
        QCOMPARE(count, 11 - 3);  // the last row: the probe row 0 + 1 x (11 + 1) - 1
        // With 40 loaded, the visible range is fully loaded, so the count is zero or below.
        ListUnderTest full(40);
        full.view.GetVisibleRequest(100, offset, count);
        QVERIFY(count <= 0);
    }

    void visibleRange()
    {
        ListUnderTest list(40);
        int first = -7;
        int count = -7;
        // The list is scrolled 600 px down before the range is read.
        list.view.verticalScrollBar()->setValue(600);
        QApplication::processEvents();
        list.view.GetVisibleRange(first, count);
        QCOMPARE(first, 9);   // one row above the probe row 10
        QCOMPARE(count, 12);  // to 10 + 12 - 1
        // An empty model leaves both outputs untouched, which the -7 starting values reveal.
        ListUnderTest empty(0);
        first = -7;
        count = -7;
        empty.view.GetVisibleRange(first, count);
        QCOMPARE(first, -7);
        QCOMPARE(count, -7);
    }

    // Loading (state 1) draws no text. A non-zero feed group takes precedence over the room for
    // the empty notice. A keyword turns the empty notice into the no-results text.
    void states_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<quint64>("room");
        QTest::addColumn<quint64>("group");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("text");
        QTest::newRow("no source") << 0 << quint64(0) << quint64(0) << "" << "Select a Feedgroup or Chatting room.";
        QTest::newRow("loading") << 1 << quint64(0) << quint64(0) << "" << "";
        QTest::newRow("empty room") << 2 << quint64(5) << quint64(0) << "" << "There are no files on this chatting room.";
        QTest::newRow("empty group") << 2 << quint64(0) << quint64(7) << "" << "There are no files on this group feed.";
        QTest::newRow("group wins") << 2 << quint64(5) << quint64(7) << "" << "There are no files on this group feed.";
        QTest::newRow("no results") << 2 << quint64(0) << quint64(7) << "abc" << "No results were found.";
    }
    void states()
    {
        QFETCH(int, state);
        QFETCH(quint64, room);
        QFETCH(quint64, group);
        QFETCH(QString, keyword);
        QFETCH(QString, text);
        ListUnderTest list(3);
        list.model.setProperty(StorageFileRoles::kRoomId, room);
        list.model.setProperty(StorageFileRoles::kFeedGroupId, group);
        list.view.searchKeyword_ = keyword;
        list.view.loadState_ = state;
        // The viewport is rendered into a recorder that collects the drawn texts. None of these
        // states draws the model's rows, even though three exist.
        PaintRecorder log(list.view.viewport()->size());
        list.view.viewport()->render(&log);
        QCOMPARE(log.TextList().join(QString()), text);
        QVERIFY(!log.TextList().join(QString()).contains(QLatin1String("file 0")));
    }

    // One report 500 ms after the first scroll of a burst; the end only at a non-zero maximum.
    void scrollStop()
    {
        ListUnderTest list(40);
        QSignalSpy stops(&list.view, &StorageListViewBase::sig_scrollStop);
        QSignalSpy ends(&list.view, &StorageListViewBase::sig_scrollEnd);
        // Any timer started during construction must finish before its report is cleared.
        QTRY_VERIFY(!list.view.IsScrollTimerRunning());
        stops.clear();
        list.view.verticalScrollBar()->setValue(10);
        QVERIFY(list.view.IsScrollTimerRunning());
        // The second move falls in the same burst, so one stop is still expected. Reaching the
        // maximum gives exactly one end.
        list.view.verticalScrollBar()->setValue(list.view.verticalScrollBar()->maximum());
        QTRY_COMPARE(stops.size(), 1);
        QCOMPARE(ends.size(), 1);
        // Two rows do not scroll, so the maximum is 0: a stop is reported but no end.
        ListUnderTest shortList(2);
        QSignalSpy shortEnds(&shortList.view, &StorageListViewBase::sig_scrollEnd);
        QSignalSpy shortStops(&shortList.view, &StorageListViewBase::sig_scrollStop);
        shortList.view.StartScrollTimer();
        QTRY_VERIFY(shortStops.size() >= 1);
        QCOMPARE(shortEnds.size(), 0);
    }

    // Return with exactly one row selected emits sig_OnKeyPressEnter with that row and no
    // activated signal.
    void returnOnOneRow()
    {
        ListUnderTest list(5);
        QSignalSpy enter(&list.view, &StorageListViewBase::sig_OnKeyPressEnter);
        QSignalSpy activated(&list.view, &QAbstractItemView::activated);
        list.view.selectionModel()->select(list.model.index(2, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QTest::keyClick(&list.view, Qt::Key_Return);
        QCOMPARE(enter.size(), 1);
        QCOMPARE(enter.first().first().toModelIndex().row(), 2);
        QCOMPARE(activated.size(), 0);
        // The Select flag adds row 3 to row 2. With two rows selected, Return emits nothing new.
        list.view.selectionModel()->select(list.model.index(3, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QTest::keyClick(&list.view, Qt::Key_Return);
        QCOMPARE(enter.size(), 1);
    }

    // Owner -1 or "AA" give the placeholders; an "AA" video with an owner keeps its play mark in
    // icon mode; owner -1 reads "-"; names are plain text; debug mode shows "name - id" with the
    // keyword highlighted.
    void painting()
    {
        ListUnderTest list(0, 0, QSize(900, 400));
        // The ownerless file and the gone video take kAllOnesId as their last argument; the "AA"
        // video without it has an owner.
        file_info ownerless = File(QStringLiteral("f1"), QStringLiteral("report.doc"), 1, kAllOnesId);
        file_info aaVideo = File(QStringLiteral("AA"), QStringLiteral("clip.mp4"), 3);
        file_info goneVideo = File(QStringLiteral("AA"), QStringLiteral("gone.mp4"), 3, kAllOnesId);
        file_info markup = File(QStringLiteral("f4"), QStringLiteral("<b>x</b>"));
        list.model.SetFiles({ownerless, aaVideo, goneVideo, markup});
        list.view.searchKeyword_ = QStringLiteral("f1");
        GlobalConfig::GetInstance()->SetDebugMode(true);
        list.view.doItemsLayout();
        PaintRecorder rows(list.view.viewport()->size());
        list.view.viewport()->render(&rows);
        // The first row's text inside the name column, 60 px high, reads "name - id" because debug
        // mode is on.
        const QString first = rows.TextIn(QRectF(0, 0, list.header.sectionSize(0), 60));
        QCOMPARE(first, QStringLiteral("report.doc - f1"));
        bool highlighted = false;
        // The keyword counts as highlighted only if "f1" is drawn as its own text run in a bold
        // font.
        for (const Painted::Text& text : rows.painted.texts)
            highlighted = highlighted || (text.text == QLatin1String("f1") && text.font.bold());
        QVERIFY(highlighted);
        QVERIFY(rows.TextList().contains(QStringLiteral("-")));
        // The markup name is found as the literal text "<b>x</b>", so it is not rendered as rich
        // text.
        QVERIFY(rows.TextIn(QRectF(0, 180, list.header.sectionSize(0), 60)).contains(QStringLiteral("<b>x</b>")));
        // A placeholder counts as drawn when a painted picture equals the list's small file-none
        // pixmap pixel for pixel.
        const QImage fileNone = list.view.FileNoneSmallPixmap().toImage();
        bool placeholder = false;
        for (const Painted::Picture& picture : rows.painted.pictures)
            placeholder = placeholder || picture.pixmap.toImage() == fileNone;
        QVERIFY(placeholder);

        // Shows one file alone in icon mode and returns how many pictures its tile draws.
        const auto tilePictures = [&](const file_info& file) {
            list.model.SetFiles({file});
            list.view.SetViewMode(1);
            list.view.doItemsLayout();
            PaintRecorder tile(list.view.viewport()->size());
            list.view.viewport()->render(&tile);
            return tile.painted.pictures.size();
        };
        // The video with an owner draws exactly one picture more than the ownerless one, which is
        // its play mark.
        QCOMPARE(tilePictures(aaVideo), tilePictures(goneVideo) + 1);
    }

    // The manager's list: loading, then the empty notice, then rows.
    void attachListStates()
    {
        AttachFileModel model;
        AttachFileListHeaderView header;
        AttachFileListView view;
        view.setModel(&model);
        header.setModel(&model);
        view.SetHeaderView(&header);
        header.resize(800, 40);
        header.resizeSection(0, 400);
        view.resize(800, 400);
        view.show();
        model.AddFiles({File(QStringLiteral("a"), QStringLiteral("alpha.txt"))});
        header.UpdateSectionRects();
        view.doItemsLayout();
        // Only state 1 shows the no-results notice, and only state 2 shows the file rows.
        for (int state : {0, 1, 2}) {
            view.SetDisplayState(state);
            PaintRecorder log(view.viewport()->size());
            view.viewport()->render(&log);
            const QString text = log.TextList().join(QString());
            QCOMPARE(text.contains(QLatin1String("No results were found.")), state == 1);
            QCOMPARE(text.contains(QLatin1String("alpha.txt")), state == 2);
        }
        qint64 count = -1;
        // The count reports the single file that AddFiles put in the model.
        view.GetFileCount(count);
        QCOMPARE(count, qint64(1));
    }
};

QTEST_MAIN(TestStorageFileList)
#include "tst_storagefilelist.moc"
