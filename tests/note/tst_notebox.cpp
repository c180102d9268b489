// The note box against the local service over a real socket: paging and filters, the empty-box
// notices, newer notes at the top, the note events, deletions and what the rows paint, and the
// tooltip of a row's names.

#include "tests/note/NoteFixture.h"
#include "tests/support/PastTimer.h"
#include "tests/support/TimeFactor.h"
#include "tests/support/ShownToolTip.h"
#include "tests/support/WatchedFolder.h"

#include "app/CommonUtilWindow.h"
#include "app/DpiUtil.h"
#include "image/PixPool.h"
#include "note/NoteBoxStore.h"
#include "note/NoteListItem.h"
#include "note/NoteListItemDelegate.h"
#include "note/NoteListModel.h"
#include "note/NoteListWidget.h"
#include "note/NoteStyle.h"
#include "note/NoteWidget.h"
#include "widgets/QSkinButton.h"

#include <QtTest/QAbstractItemModelTester>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTranslator>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtTest/QtTest>
#include <QtWidgets/QAction>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollBar>

using namespace NoteFixture;

namespace {
// The texts handed to the tooltip helper.
QStringList& Tips()
{
    // A function-local static, so the list outlives each test function; namesTipAsWritten clears
    // it before it records, so texts from earlier rows are not compared.
    static QStringList tips;
    return tips;
}
// Each call returns a value 1000 larger than the last (1000, 2000, 3000, ...), so every reading
// the tooltip seam takes is later than the one before it.
qint64 TipClock()
{
    static qint64 now = 0;
    return now += 1000;
}
// Given to the tooltip seam as its show callback: it drops the position and keeps only the text,
// passed through TipReads, for namesTipAsWritten to compare.
void RecordTip(const QPoint&, const QString& text)
{
    Tips() << TipReads(text);  // what a person reads
}

// Builds a team-1 note whose title and creation time both follow from its id. For example, Note(7)
// has title "Note 7" and created 1765000007, so sorting by id and sorting by creation give the
// same order. By default the sender is 103 and kMe is the one recipient.
notes_info Note(quint64 id, quint64 sender = 103, QVector<quint64> to = {kMe})
{
    notes_info note;
    note.team = 1;
    note.note = id;
    note.user = sender;
    // Each id in `to` becomes one note_to_info entry, in order; an empty `to` gives a note with no
    // recipients.
    for (const quint64 user : to) {
        note_to_info item;
        item.user = user;
        note.to << item;
    }
    note.title = QStringLiteral("Note %1").arg(id);
    note.created = 1765000000 + id;
    return note;
}
}  // namespace

// Qt Test runs initTestCase once, then init, one test slot and cleanup for every slot and every
// data row. This keeps the service and session alive across the run while each test gets a fresh
// box and message-box recorder.
class TestNoteBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void firstPageBeforeShow();
    void bottomAsksOlder();
    void filterAsksItsBox_data();
    void filterAsksItsBox();
    void heldRequestOwesNewNotes();
    void heldPictureHoldsNoPage();
    void otherBoxAnswerChangesNothing();
    void emptyNotices_data();
    void emptyNotices();
    void showAllNotes();

    void prependKeepsPlace_data();
    void prependKeepsPlace();
    void readEvent_data();
    void readEvent();
    void batchEventReloads_data();
    void batchEventReloads();

    void deleteReadNotes_data();
    void deleteReadNotes();
    void deleteCurrentNote_data();
    void deleteCurrentNote();
    void closingDuringQuestion();

    void unreadAndStatusPaint();
    void recipientsText_data();
    void recipientsText();
    void namesArePlainText();
    void namesTipAsWritten_data();
    void namesTipAsWritten();
    void doubleClickOpensViewer();

private:
    // Creates the dialog and registers it as the host's box. Construction alone is enough to send
    // the first page request; firstPageBeforeShow checks this without showing the box.
    NoteBoxDlg* MakeBox();
    // Counts the Edge GETs whose target matches the pattern "/v3/notes/20/.*". This covers the
    // first, newer and older page requests alike, counted since the service's request log was last
    // cleared.
    int PageRequests() const;
    QByteArray LastPageTarget() const;
    // Paints one cell through the list's delegate into an offscreen image and returns only that
    // cell.
    QImage Render(NoteListWidget* list, int row, int column) const;

    LocalService service_;
    QTranslator english_;
    QTemporaryDir settings_;
    Session session_;
    Pictures pictures_;
    Host host_;
    // Rebuilt for each test, so message-box answers queued and texts seen by one test do not reach
    // the next.
    std::unique_ptr<Boxes> boxes_;
    // A QPointer, so cleanup sees null when a test has already deleted the box
    // (closingDuringQuestion does), and deleting null does nothing.
    QPointer<NoteBoxDlg> box_;
};

void TestNoteBox::initTestCase()
{
    // The service's own error text becomes the failure message if the shared setup cannot start.
    QVERIFY2(StartNoteTests(service_, english_, settings_, session_, pictures_, host_), qPrintable(service_.ErrorString()));
}

void TestNoteBox::init()
{
    // The service state and host are reset before every test, so each test starts from the same
    // seeded notes.
    QVERIFY(ResetNoteTest(service_, host_));
    boxes_ = std::make_unique<Boxes>();
}

void TestNoteBox::cleanup()
{
    // The teardown order matters. The box goes first, and then the host's pointer to it is cleared
    // so no stale pointer stays behind. Scripts are cleared before held answers are released, so a
    // request left held by a failed test ends on default data rather than on a script.
    delete box_.data();
    host_.box = nullptr;
    delete host_.notify.data();
    boxes_.reset();
    service_.ClearScripts();
    service_.ReleaseHeld();
}

NoteBoxDlg* TestNoteBox::MakeBox()
{
    box_ = new NoteBoxDlg;
    host_.box = box_;
    return box_;
}

int TestNoteBox::PageRequests() const
{
    return service_.RequestsMatching(Role::Edge, "GET", QStringLiteral("/v3/notes/20/.*")).size();
}

QByteArray TestNoteBox::LastPageTarget() const
{
    const auto pages = service_.RequestsMatching(Role::Edge, "GET", QStringLiteral("/v3/notes/20/.*"));
    // An empty QByteArray when no page was asked yet, so a QTRY_COMPARE against a real target
    // keeps waiting.
    return pages.isEmpty() ? QByteArray() : pages.last().target;
}

QImage TestNoteBox::Render(NoteListWidget* list, int row, int column) const
{
    // The option is filled the way the view itself would fill it: the viewport's palette and
    // state, the list as widget, and the cell's visual rect in viewport coordinates.
    const QModelIndex index = list->GetModel()->index(row, column);
    QStyleOptionViewItem option;
    option.initFrom(list->viewport());
    option.widget = list;
    option.rect = list->visualRect(index);
    // The image is viewport-sized, so option.rect can be used unchanged both for painting and for
    // cropping.
    QImage image(list->viewport()->size(), QImage::Format_ARGB32);
    // A transparent fill means any pixel the delegate leaves untouched stays transparent. A
    // background colour found at (2, 2) was therefore painted by the delegate.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    list->GetDelegate()->paint(&painter, option, index);
    painter.end();
    // After cropping, (0, 0) of the result is the cell's top-left corner, so callers can sample
    // (2, 2) just inside it.
    return image.copy(option.rect);
}

// ---- paging

void TestNoteBox::firstPageBeforeShow()
{
    NoteBoxDlg* box = MakeBox();
    QVERIFY(!box->isVisible());
    // The request goes out from the event loop after construction, hence the QTRY wait.
    QTRY_COMPARE(PageRequests(), 1);
    // The first page of the Inbox with no filter asks from offset 0 and note 0.
    QCOMPARE(LastPageTarget(), QByteArray("/v3/notes/20/0/0?box=inbox&filtertype=all"));
    NoteListWidget* list = box->GetForm().noteListWidget_;
    QTRY_COMPARE(list->topLevelItemCount(), 20);
    // The tester checks the model's structure now and again on every change while it lives.
    QAbstractItemModelTester tester(list->GetModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Newest first.
    for (int row = 1; row < 20; ++row)
        QVERIFY(list->topLevelItem(row - 1)->info_.note > list->topLevelItem(row)->info_.note);
    // FirstNoteId tracks the top row, which holds the newest note.
    QCOMPARE(list->FirstNoteId(), list->topLevelItem(0)->info_.note);
}

void TestNoteBox::bottomAsksOlder()
{
    NoteBoxDlg* box = MakeBox();
    box->show();
    NoteListWidget* list = box->GetForm().noteListWidget_;
    QTRY_COMPARE(list->topLevelItemCount(), 20);
    GiveProfilePictures(service_);
    // Read before scrolling, because the older-page request carries the id of the current bottom
    // row.
    const quint64 last = list->LastNoteId();
    // One scroll to the end asks for the next page, even while the rows' pictures are on their way.
    const auto scrollToEndOnce = [list] {
        ForgetProfilePictures();
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    };
    scrollToEndOnce();
    // The wait is stretched by TimeFactor, so slower machines get proportionally more time.
    QTRY_COMPARE_WITH_TIMEOUT(list->topLevelItemCount(), 40, 5000 * TimeFactor());
    const auto older = service_.RequestsMatching(Role::Edge, "GET", QStringLiteral("/v3/notes/20/1/.*"));
    QVERIFY(!older.isEmpty());
    // Older pages use the "/v3/notes/20/1/<id>" form, where the id is the bottom note known when
    // the scroll happened.
    QCOMPARE(older.first().target, QStringLiteral("/v3/notes/20/1/%1?box=inbox&filtertype=all").arg(last).toUtf8());
    // Mina's Inbox holds 45 notes: the third page is short, an empty one ends the paging.
    QVERIFY(WaitForRequestsBack());
    scrollToEndOnce();
    QTRY_COMPARE_WITH_TIMEOUT(list->topLevelItemCount(), 45, 5000 * TimeFactor());
    QVERIFY(WaitForRequestsBack());
    scrollToEndOnce();
    // The empty answer sets the store's end flag; from then on no older page is asked.
    QTRY_VERIFY_WITH_TIMEOUT(box->GetStore()->OlderEndReached(), 5000 * TimeFactor());
    const auto olderPages = [this] {
        return service_.RequestsMatching(Role::Edge, "GET", QStringLiteral("/v3/notes/20/1/.*")).size();
    };
    const int asked = olderPages();
    // Scrolling to the top and back to the bottom reaches the end of the list again after the end
    // flag is set.
    list->verticalScrollBar()->setValue(0);
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    // The list tells of its end once its scrolling has rested.
    QVERIFY(WaitPastTimer(NoteStyle::kScrollStopMs));
    QVERIFY(WaitForRequestsBack());
    // No older-page request was added by that second visit to the bottom.
    QCOMPARE(olderPages(), asked);
}

void TestNoteBox::filterAsksItsBox_data()
{
    QTest::addColumn<bool>("sent");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QList<quint64>>("notes");
    QTest::newRow("unread inbox") << false << QByteArray("/v3/notes/20/0/0?box=inbox&filtertype=unread") << QList<quint64>{};
    // In the "booking notes" row the Sent box's reserved filter asks with filtertype=reserve, and
    // note 903 is expected as the only result.
    QTest::newRow("booking notes") << true << QByteArray("/v3/notes/20/0/0?box=sent&filtertype=reserve")
                                   << QList<quint64>{903};
}

void TestNoteBox::filterAsksItsBox()
{
    QFETCH(bool, sent);
    QFETCH(QByteArray, target);
    QFETCH(QList<quint64>, notes);
    NoteBoxDlg* box = MakeBox();
    // Waits for the initial page first, so the page asked by the filter is the last one logged.
    QTRY_COMPARE(PageRequests(), 1);
    if (sent) {
        // The box must be switched to Sent before the reserved filter is triggered, so the
        // reserved filter applies to that box.
        box->GetForm().sentButton_->click();
        box->ReservedAction()->trigger();
    } else {
        box->UnreadAction()->trigger();
    }
    QTRY_COMPARE(LastPageTarget(), target);
    NoteListWidget* list = box->GetForm().noteListWidget_;
    if (!notes.isEmpty()) {
        QTRY_COMPARE(list->topLevelItemCount(), notes.size());
        QCOMPARE(list->topLevelItem(0)->info_.note, notes.first());
    } else {
        // Unread notes only, all of them unread.
        QTRY_VERIFY(list->topLevelItemCount() > 0);
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            QCOMPARE(list->topLevelItem(row)->info_.readtime, quint64(0));
    }
    // The other box's filter stays.
    QCOMPARE(box->InboxFilter(), sent ? 0 : 1);
    QCOMPARE(box->SentFilter(), sent ? 2 : 0);
}

void TestNoteBox::heldRequestOwesNewNotes()
{
    // The scripted first page is an empty notes array whose answer the service holds back until
    // ReleaseHeld.
    LocalService::ScriptedAnswer held = Response::Json(QJsonObject{{QStringLiteral("notes"), QJsonArray{}}});
    held.mode = Response::Hold;
    service_.Script(Role::Edge, "GET", QStringLiteral("/v3/notes/20/0/0"), held);
    NoteBoxDlg* box = MakeBox();
    box->show();
    // Waits until the service actually holds the request, so the scroll signals and the event
    // below all arrive while the first page is outstanding.
    QTRY_COMPARE(service_.HeldCount(), 1);
    NoteListWidget* list = box->GetForm().noteListWidget_;
    emit list->sig_scrollTop();
    emit list->sig_scrollEnd();
    get_events_Ret::Event_Note event;
    event.note = 952;
    box->OnEventNewNote(&event);
    QVERIFY(WaitForRequestsBack([] { return 1; }));  // the held page
    // A top scroll, a bottom scroll and a new-note event all arrived while the first page was
    // still out, and none of them sent a second page request.
    QCOMPARE(PageRequests(), 1);
    // The script is removed before release, so the request owed afterwards is answered from the
    // service's seeded state rather than by the empty script.
    service_.ClearScripts();
    service_.ReleaseHeld();
    // The owed page goes out once the held one has ended; the list was empty, so it is the newest page.
    QTRY_COMPARE(PageRequests(), 2);
    QTRY_COMPARE(list->topLevelItemCount(), 20);
    // The owed request returns a full page whose newest note, 952, is the one the event named.
    QCOMPARE(list->FirstNoteId(), quint64(952));
}

// The rows' photos go through a request object apart from the pages': a new-note event that
// finds a photo on its way asks for the newer page at once.
void TestNoteBox::heldPictureHoldsNoPage()
{
    NoteBoxDlg* box = MakeBox();
    box->show();
    NoteListWidget* list = box->GetForm().noteListWidget_;
    QTRY_COMPARE(list->topLevelItemCount(), 20);
    // The top row's PhotoUserRole gives the sender whose photo the row draws.
    const QModelIndex top = list->GetModel()->index(0, 0);
    const quint64 sender = top.data(NoteListModel::PhotoUserRole).toULongLong();
    QVERIFY(sender != 0);
    // The cached user is given the profile_image from the service state and stored back, so the
    // row has a picture to fetch.
    user_info user = *TeamPool::GetUser(1, sender, 0);
    user.profile_image = service_.State().User(sender).value(QStringLiteral("profile_image")).toString();
    QVERIFY(!user.profile_image.isEmpty());
    TeamPool::InsertUser(user);
    // Cached pictures are dropped, so the scroll stop below has to request the photo from the
    // service.
    ForgetProfilePictures();
    // The thumbnail key is built at a DPI-scaled size of 80, the same key the row asks for; its
    // path is what the held File script matches.
    const QString key = PixPool::GetProfileThumbUrl(1, sender, DpiUtil::Scale(80));
    const QByteArray png = EncodedPicture(QSize(80, 80), Qt::darkCyan);
    QVERIFY(!png.isEmpty());
    LocalService::ScriptedAnswer held = Response::Text(png, 200, "image/png");
    held.mode = Response::Hold;
    service_.Script(Role::File, "GET", QUrl(key).path(QUrl::FullyEncoded), held);
    // A scroll stop over the top row is what starts the row photo loads.
    emit list->sig_scrollStop(top, top);
    QTRY_COMPARE(service_.HeldCount(), 1);
    // The picture goes apart from the pages.
    QVERIFY(!box->GetStore()->IsBusy());

    const int pages = PageRequests();
    // The top note is copied in the service state under id first+1000, so the newer page has
    // something newer to return.
    QJsonObject note = service_.State().Find(QStringLiteral("notes"), qint64(list->FirstNoteId()), QStringLiteral("note"));
    note.insert(QStringLiteral("note"), double(list->FirstNoteId() + 1000));
    note.insert(QStringLiteral("title"), QStringLiteral("Arrived while a photo loads"));
    service_.State().Append(QStringLiteral("notes"), note);
    get_events_Ret::Event_Note event;
    event.note = list->FirstNoteId() + 1000;
    box->OnEventNewNote(&event);
    // Exactly one page request is added even though the photo is still held.
    QTRY_COMPARE(PageRequests(), pages + 1);
    QTRY_COMPARE(list->FirstNoteId(), event.note);
    // The photo is still held, so the page above went out while it was outstanding.
    QCOMPARE(service_.HeldCount(), 1);
    service_.ClearScripts();
    service_.ReleaseHeld();
}

void TestNoteBox::otherBoxAnswerChangesNothing()
{
    NoteBoxDlg* box = MakeBox();
    NoteListWidget* list = box->GetForm().noteListWidget_;
    QTRY_COMPARE(list->topLevelItemCount(), 20);
    // An answer tagged box 1 is handed straight to both callbacks while the dialog shows its
    // Inbox. Neither callback adds note 5000, and both leave the 20 rows as they were.
    get_notes_Ret ret;
    ret.arg.box = 1;
    ret.notes = {Note(5000)};
    box->GetStore()->_get_notes_newer_callback(ret);
    box->GetStore()->_get_notes_older_callback(ret);
    QCOMPARE(list->topLevelItemCount(), 20);
    QVERIFY(list->FirstNoteId() != 5000);
}

void TestNoteBox::emptyNotices_data()
{
    QTest::addColumn<bool>("sent");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<bool>("allButton");
    // Filter 0 is all, 1 is unread and 2 is reserved. The show-all button appears only in the rows
    // where a filter is set.
    QTest::newRow("inbox") << false << 0 << QStringLiteral("There are no notes.") << false;
    QTest::newRow("inbox unread") << false << 1 << QStringLiteral("There are no unread notes.") << true;
    QTest::newRow("sent") << true << 0 << QStringLiteral("There are no notes.") << false;
    QTest::newRow("sent reservation") << true << 2 << QStringLiteral("There are no reserved notes.") << true;
}

void TestNoteBox::emptyNotices()
{
    QFETCH(bool, sent);
    QFETCH(int, filter);
    QFETCH(QString, notice);
    QFETCH(bool, allButton);
    // Every notes page request, in either box and with any filter, gets an empty 204.
    service_.Script(Role::Edge, "GET", QStringLiteral("/v3/notes/.*"), Response::Empty(204));
    NoteBoxDlg* box = MakeBox();
    box->show();
    if (sent)
        box->GetForm().sentButton_->click();
    if (filter == 1)
        box->UnreadAction()->trigger();
    if (filter == 2)
        box->ReservedAction()->trigger();
    // The notice appears only once the empty answer has arrived, hence the QTRY wait.
    QTRY_VERIFY(box->GetForm().infoWidget_->isVisible());
    QCOMPARE(box->GetForm().infoMsgLabel_->text(), notice);
    QCOMPARE(box->GetForm().showAllNotesButton_->isVisible(), allButton);
    QVERIFY(!box->GetForm().noteListWidget_->isVisible());
}

void TestNoteBox::showAllNotes()
{
    // The unread filter gets an empty 204, and any other filter gets one minimal note (902). So
    // the notice shows first, and the list comes back after show-all.
    service_.Script(Role::Edge, "GET", QStringLiteral("/v3/notes/20/0/0"),
                    [](const LocalService::Request& r, ServiceState&) {
                        return r.Query(QStringLiteral("filtertype")) == QLatin1String("unread")
                                   ? Response::Empty(204)
                                   : Response::Json(QJsonObject{{QStringLiteral("notes"),
                                                                 QJsonArray{QJsonObject{{QStringLiteral("note"), 902},
                                                                                        {QStringLiteral("team"), 1},
                                                                                        {QStringLiteral("user"), 103}}}}});
                    });
    NoteBoxDlg* box = MakeBox();
    box->show();
    box->UnreadAction()->trigger();
    QTRY_VERIFY(box->GetForm().showAllNotesButton_->isVisible());
    QTest::mouseClick(box->GetForm().showAllNotesButton_, Qt::LeftButton);
    // Show-all reloads the Inbox with filtertype=all and checks the Inbox "all" action.
    QTRY_COMPARE(LastPageTarget(), QByteArray("/v3/notes/20/0/0?box=inbox&filtertype=all"));
    QVERIFY(box->InboxAllAction()->isChecked());
    QTRY_COMPARE(box->GetForm().noteListWidget_->topLevelItemCount(), 1);
    QVERIFY(box->GetForm().noteListWidget_->isVisible());
    QVERIFY(!box->GetForm().infoWidget_->isVisible());
}

// ---- order and events

void TestNoteBox::prependKeepsPlace_data()
{
    // ascending sets the order of the batch handed in, scrolled whether the list is off the top,
    // and perPixel the scroll mode.
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<bool>("scrolled");
    QTest::addColumn<bool>("perPixel");
    QTest::newRow("ascending at the top") << true << false << true;
    QTest::newRow("descending at the top") << false << false << true;
    QTest::newRow("ascending scrolled") << true << true << true;
    QTest::newRow("descending scrolled") << false << true << true;
    // A list that scrolls row by row counts rows on its scroll bar.
    QTest::newRow("scrolled, row by row") << false << true << false;
}

void TestNoteBox::prependKeepsPlace()
{
    QFETCH(bool, ascending);
    QFETCH(bool, scrolled);
    QFETCH(bool, perPixel);
    NoteBoxDlg* box = MakeBox();
    box->show();
    NoteListWidget* list = box->GetForm().noteListWidget_;
    if (!perPixel)
        list->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    QTRY_COMPARE(list->topLevelItemCount(), 20);
    const quint64 top = list->FirstNoteId();
    // One row of scroll: the scaled row height in pixels, or a single step in per-item mode.
    const int row = perPixel ? DpiUtil::Scale(NoteStyle::kNoteRowHeight) : 1;
    // Two rows down, plus 7 pixels into the third row when scrolling per pixel. With a row height
    // h, v is 2h+7, and after three rows are prepended it should be 5h+7. In per-item mode v goes
    // from 2 to 5.
    const int v = scrolled ? 2 * row + (perPixel ? 7 : 0) : 0;
    // The rows are laid out (and the scroll bar given its range in the mode's steps) a little later.
    QTRY_VERIFY(list->verticalScrollBar()->maximum() >= v);
    list->verticalScrollBar()->setValue(v);
    QCOMPARE(list->verticalScrollBar()->value(), v);
    // The batch is newer than every row; in either order it must end up newest first above the old
    // top.
    QVector<notes_info> batch{Note(top + 1), Note(top + 2), Note(top + 3)};
    if (!ascending)
        std::reverse(batch.begin(), batch.end());
    list->PrependNotes(batch);
    QCOMPARE(list->topLevelItemCount(), 23);
    QCOMPARE(list->topLevelItem(0)->info_.note, top + 3);
    QCOMPARE(list->topLevelItem(1)->info_.note, top + 2);
    QCOMPARE(list->topLevelItem(2)->info_.note, top + 1);
    QCOMPARE(list->topLevelItem(3)->info_.note, top);
    // At the top the bar stays at 0, so the new notes come into view. When scrolled, it moves by
    // exactly three rows, so the view keeps the same content.
    QCOMPARE(list->verticalScrollBar()->value(), scrolled ? v + 3 * row : 0);
    const QModelIndex firstVisible = list->indexAt(QPoint(1, 1));
    QVERIFY(firstVisible.isValid());
    // When scrolled, the note that was first visible before (top-2, the third seeded row) is still
    // first visible.
    QCOMPARE(list->topLevelItem(firstVisible.row())->info_.note, scrolled ? top - 2 : top + 3);
    // Appending takes only what is older than the bottom row.
    const quint64 bottom = list->LastNoteId();
    // Only bottom-1 is older than the bottom row. bottom itself is a duplicate and top+10 is
    // newer, so both are dropped and the count goes from 23 to 24.
    list->AppendNotes({Note(bottom), Note(top + 10), Note(bottom - 1)});
    QCOMPARE(list->topLevelItemCount(), 24);
    QCOMPARE(list->LastNoteId(), bottom - 1);
}

void TestNoteBox::readEvent_data()
{
    QTest::addColumn<quint64>("reader");
    QTest::addColumn<bool>("turnsRead");
    QTest::newRow("read by me") << kMe << true;
    QTest::newRow("read by another") << quint64(102) << false;
}

void TestNoteBox::readEvent()
{
    QFETCH(quint64, reader);
    QFETCH(bool, turnsRead);
    NoteBoxDlg* box = MakeBox();
    box->show();
    NoteListWidget* list = box->GetForm().noteListWidget_;
    QTRY_COMPARE(list->topLevelItemCount(), 20);
    // Finds the first unread row; the seeded page has at least one, as the next check shows.
    int row = 0;
    while (row < 20 && list->topLevelItem(row)->info_.readtime != 0)
        ++row;
    QVERIFY(row < 20);
    const QModelIndex index = list->GetModel()->index(row, NoteListModel::TitleColumn);
    QVERIFY(index.data(NoteListModel::UnreadRole).toBool());
    // The spy counts dataChanged, so the test can check that a read by someone else emits nothing.
    QSignalSpy changed(list->GetModel(), &QAbstractItemModel::dataChanged);
    get_events_Ret::Event_Note event;
    event.note = list->topLevelItem(row)->info_.note;
    event.team = 1;
    event.user = reader;
    box->OnEventReadNote(&event);
    // Only a read by kMe turns the row read; a read by user 102 leaves it unread.
    QCOMPARE(!index.data(NoteListModel::UnreadRole).toBool(), turnsRead);
    QCOMPARE(changed.size(), turnsRead ? 1 : 0);
    const QColor background = Render(list, row, NoteListModel::TitleColumn).pixelColor(2, 2);
    // A row that turns read is painted white, and one that stays unread keeps the unread colour.
    QCOMPARE(background, turnsRead ? QColor(Qt::white) : NoteStyle::UnreadRowColor());
}

void TestNoteBox::batchEventReloads_data()
{
    QTest::addColumn<bool>("sent");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("reloads");
    // For each of the five kinds, the Inbox reloads only for kinds 1 and 5 and the Sent box only
    // for kinds 2 and 4; kind 3 reloads neither.
    for (const int kind : {1, 2, 3, 4, 5}) {
        QTest::addRow("inbox, kind %d", kind) << false << kind << (kind == 1 || kind == 5);
        QTest::addRow("sent, kind %d", kind) << true << kind << (kind == 2 || kind == 4);
    }
}

void TestNoteBox::batchEventReloads()
{
    QFETCH(bool, sent);
    QFETCH(int, kind);
    QFETCH(bool, reloads);
    NoteBoxDlg* box = MakeBox();
    if (sent)
        box->GetForm().sentButton_->click();
    QTRY_VERIFY(box->GetForm().noteListWidget_->topLevelItemCount() > 0);
    const int asked = PageRequests();
    get_events_Ret::Event_Note event;
    event.note_type = quint64(kind);
    box->OnEventRemoveNoteAll(&event);
    // Waits until the service has answered everything outstanding, so a reload that should not
    // happen has had its chance to show up.
    QVERIFY(WaitForRequestsBack());
    QCOMPARE(PageRequests(), asked + (reloads ? 1 : 0));
    if (reloads)
        QVERIFY(LastPageTarget().startsWith("/v3/notes/20/0/0?box="));
}

// ---- deletion

void TestNoteBox::deleteReadNotes_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("sends");
    QTest::newRow("yes") << int(QMessageBox::Yes) << true;
    QTest::newRow("no") << int(QMessageBox::No) << false;
}

void TestNoteBox::deleteReadNotes()
{
    QFETCH(int, answer);
    QFETCH(bool, sends);
    // A notify widget is placed in the host before the box is made; cleanup deletes it.
    host_.notify = new NotifyWidget;
    NoteBoxDlg* box = MakeBox();
    NoteListWidget* list = box->GetForm().noteListWidget_;
    QTRY_COMPARE(list->topLevelItemCount(), 20);
    // The request log is emptied after the first page, so the checks below see only what the
    // deletion sends.
    service_.ClearRequests();
    // The queued answer is consumed by the confirmation question that the action raises.
    boxes_->answers << QMessageBox::StandardButton(answer);
    list->DeleteReadAction()->trigger();
    QCOMPARE(boxes_->Texts(), QStringList{QStringLiteral("Delete note/Are you sure you want to delete all the notes you read?")});
    if (!sends) {
        QVERIFY(WaitForRequestsBack());
        // With No, not a single DELETE of any path is sent.
        QVERIFY(service_.RequestsMatching(Role::Edge, "DELETE", QStringLiteral(".*")).isEmpty());
        return;
    }
    // The bulk deletion is one DELETE to "/v3/notes/5".
    QTRY_COMPARE(service_.RequestsMatching(Role::Edge, "DELETE", QStringLiteral("/v3/notes/5")).size(), 1);
    const qint64 deleted = service_.RequestsMatching(Role::Edge, "DELETE", QStringLiteral("/v3/notes/5")).first().receivedMs;
    // Then the unread-note count is asked again.
    QTRY_VERIFY([&] {
        for (const auto& news : service_.RequestsMatching(Role::Edge, "GET", QStringLiteral("/v3/news/16"))) {
            if (news.receivedMs >= deleted)
                return true;
        }
        return false;
    }());
    // The Inbox reloads without the read notes.
    QTRY_VERIFY(list->topLevelItemCount() > 0);
    // The reloaded rows all have readtime 0.
    QTRY_VERIFY(PageRequests() >= 1);
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        QCOMPARE(list->topLevelItem(row)->info_.readtime, quint64(0));
}

void TestNoteBox::deleteCurrentNote_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("removed");
    // 204, 403 and 404 all remove the row; only 500 keeps it and raises an error box.
    QTest::newRow("204") << 204 << true;
    QTest::newRow("403") << 403 << true;
    QTest::newRow("404") << 404 << true;
    QTest::newRow("500") << 500 << false;
}

void TestNoteBox::deleteCurrentNote()
{
    QFETCH(int, status);
    QFETCH(bool, removed);
    // Without a script the service answers its own way; any other status is forced on the
    // single-note DELETE.
    if (status != 204)
        service_.Script(Role::Edge, "DELETE", QStringLiteral("/v3/note/.*"), Response::Error(status, "refused"));
    NoteBoxDlg* box = MakeBox();
    NoteListWidget* list = box->GetForm().noteListWidget_;
    QTRY_COMPARE(list->topLevelItemCount(), 20);
    // Row 2 is made current in column 1; the current row is the one the delete action targets.
    list->setCurrentIndex(list->GetModel()->index(2, 1));
    const quint64 note = list->topLevelItem(2)->info_.note;
    boxes_->answers << QMessageBox::Yes;
    list->DeleteCurrentAction()->trigger();
    // A single note is deleted at "/v3/note/<id>", unlike the bulk path used for read notes.
    QTRY_COMPARE(service_.RequestsMatching(Role::Edge, "DELETE", QStringLiteral("/v3/note/%1").arg(note)).size(), 1);
    if (removed) {
        QTRY_COMPARE(list->topLevelItemCount(), 19);
        QCOMPARE(list->GetStore()->RowOf(note), -1);
        // Only the confirmation box was shown; no error box followed the removal.
        QCOMPARE(boxes_->calls.size(), 1);
    } else {
        // The error box is the second one recorded. value(1) is empty until it appears, so QTRY
        // keeps polling.
        QTRY_COMPARE(boxes_->Texts().value(1), QStringLiteral("Error/Unknown error occurred."));
        QCOMPARE(list->topLevelItemCount(), 20);
    }
}

void TestNoteBox::closingDuringQuestion()
{
    NoteBoxDlg* box = MakeBox();
    NoteListWidget* list = box->GetForm().noteListWidget_;
    QTRY_COMPARE(list->topLevelItemCount(), 20);
    list->setCurrentIndex(list->GetModel()->index(0, 1));
    service_.ClearRequests();
    // The user signs out while the question is open: the box goes, then the answer comes.
    MsgBox::SetHookForTest([this](const msgbox_call&) {
        delete box_.data();
        return QMessageBox::Yes;
    });
    list->DeleteCurrentAction()->trigger();
    // The hook is cleared right after the trigger returns, so later message boxes in this run are
    // unaffected.
    MsgBox::SetHookForTest(nullptr);
    boxes_ = std::make_unique<Boxes>();
    // The QPointer has turned null, which confirms that the hook really deleted the box.
    QVERIFY(box_.isNull());
    // After the box is gone, the Yes answer leads to no Edge request at all.
    QVERIFY(NothingReached(service_, Role::Edge, 200));
}

// ---- painting

void TestNoteBox::unreadAndStatusPaint()
{
    NoteBoxDlg* box = MakeBox();
    box->show();
    NoteListWidget* list = box->GetForm().noteListWidget_;
    QTRY_COMPARE(list->topLevelItemCount(), 20);
    int unread = 0;
    // Skips rows that are read until the first unread one.
    while (unread < 20 && list->topLevelItem(unread)->info_.readtime != 0)
        ++unread;
    QCOMPARE(Render(list, unread, NoteListModel::TitleColumn).pixelColor(2, 2), NoteStyle::UnreadRowColor());
    QVERIFY(list->GetModel()->index(unread, 0).data(NoteListModel::UnreadRole).toBool());
    // Inbox rows carry status 0.
    QCOMPARE(list->GetModel()->index(unread, 0).data(NoteListModel::StatusRole).toInt(), 0);

    // The failed reservation (status 4) of the Sent box reads "Failure" in red under its date.
    box->GetForm().sentButton_->click();
    // The Sent page arrives asynchronously; note 958 is the one expected to have status 4.
    QTRY_VERIFY(list->GetStore()->RowOf(958) >= 0);
    const int row = list->GetStore()->RowOf(958);
    QCOMPARE(list->GetModel()->index(row, 0).data(NoteListModel::StatusRole).toInt(), 4);
    QCOMPARE(NoteListItemDelegate::StatusText(4), QStringLiteral("Failure"));
    const QImage date = Render(list, row, NoteListModel::DateColumn);
    // Counts strongly red pixels, meaning red above 200 with green and blue below 80.
    // Anti-aliasing blends the edges of the text, so only the cores of the red strokes pass.
    int red = 0;
    for (int y = 0; y < date.height(); ++y) {
        for (int x = 0; x < date.width(); ++x) {
            const QColor c = date.pixelColor(x, y);
            red += c.red() > 200 && c.green() < 80 && c.blue() < 80;
        }
    }
    QVERIFY(red > 5);
    // Sent rows are never unread.
    QCOMPARE(Render(list, row, NoteListModel::TitleColumn).pixelColor(2, 2), QColor(Qt::white));
}

void TestNoteBox::recipientsText_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("names");
    QTest::addColumn<bool>("dots");
    QTest::addColumn<QList<int>>("lines");
    // The tooltip puts 10 names on a line, so 25 names give 10, 10 and 5. The row text and the
    // tooltip stop at 50 names, and "..." marks any beyond that.
    QTest::newRow("25") << 25 << 25 << false << QList<int>{10, 10, 5};
    QTest::newRow("50") << 50 << 50 << false << QList<int>{10, 10, 10, 10, 10};
    QTest::newRow("51") << 51 << 50 << true << QList<int>{10, 10, 10, 10, 10};
}

void TestNoteBox::recipientsText()
{
    QFETCH(int, count);
    QFETCH(int, names);
    QFETCH(bool, dots);
    QFETCH(QList<int>, lines);
    QVector<user_info> users;
    QVector<quint64> ids;
    for (int i = 0; i < count; ++i) {
        ids << 5000 + quint64(i);
        // Users named P0, P1 and so on all belong to department 11, so every id resolves to a
        // short name.
        users << User(1, ids.last(), QStringLiteral("P%1").arg(i), 11);
    }
    StoreTeam(1, QStringLiteral("Vrel Works"), {Department(1, 11, QStringLiteral("Studio"), 0)}, users);
    // A note from kMe to every id, built straight as an item without a list.
    const NoteListItem item(Note(1, kMe, ids), 1);
    QString text = item.personText_;
    QCOMPARE(text.endsWith(QStringLiteral("...")), dots);
    // The dots are removed before splitting, so the last piece is a name and not "...".
    if (dots)
        text.chop(3);
    QCOMPARE(text.split(QStringLiteral(", ")).size(), names);
    QStringList tipLines = item.recipientsToolTip_.split(QLatin1Char('\n'));
    if (dots)
        tipLines.last().chop(3);
    QList<int> counts;
    for (const QString& line : tipLines)
        counts << line.split(QStringLiteral(", "), Qt::SkipEmptyParts).size();
    QCOMPARE(counts, lines);
}

void TestNoteBox::namesArePlainText()
{
    StoreTeam(1, QStringLiteral("Vrel Works"), {Department(1, 11, QStringLiteral("Studio"), 0)},
              {User(1, 103, QStringLiteral("<b>x</b>"), 11), User(1, 104, QStringLiteral("<i>y</i>"), 11),
               User(1, 105, QStringLiteral("Wei"), 11), User(1, 106, QStringLiteral("x"), 11)});
    NoteListWidget list;
    list.SetupHeader(nullptr);
    list.resize(900, 400);
    list.SetBoxType(0);
    list.AppendNotes({Note(10, 103), Note(9, 106)});
    // The Inbox row shows its sender's name as stored, markup characters included.
    QCOMPARE(list.GetModel()->index(0, 0).data().toString(), QStringLiteral("<b>x</b>"));
    // The tooltip of a Sent row's names is plain text (the tooltip shows it converted).
    NoteListWidget sent;
    sent.SetBoxType(1);
    // A Sent row names its recipients (104 and 105), not the sender.
    sent.AppendNotes({Note(11, kMe, {104, 105})});
    QCOMPARE(sent.GetModel()->index(0, 0).data(NoteListModel::ToolTipTextRole).toString(),
             QStringLiteral("<i>y</i>, Wei"));
    // A Sent row has no clickable profile and no photo user.
    QVERIFY(!sent.GetModel()->index(0, 0).data(NoteListModel::ProfileClickableRole).toBool());
    QCOMPARE(sent.GetModel()->index(0, 0).data(NoteListModel::PhotoUserRole).toULongLong(), quint64(0));
    // A name painted from the role shows its characters: the bold run stays text.
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    bool elided = false;
    // If the markup were rendered, "<b>x</b>" would be about as wide as a plain "x". Drawn as
    // eight characters, it is well over three times wider.
    const QRect name = list.GetDelegate()->NameRect(&list, list.GetModel()->index(0, 0), elided);
    QVERIFY(!elided);
    const QRect plain = list.GetDelegate()->NameRect(&list, list.GetModel()->index(1, 0), elided);
    QVERIFY2(name.width() > 3 * plain.width(), qPrintable(QStringLiteral("%1 %2").arg(name.width()).arg(plain.width())));
    // Only column 0 has a name rect and only the date column a date rect; other cells give null
    // rects.
    QVERIFY(list.GetDelegate()->NameRect(&list, list.GetModel()->index(0, 1), elided).isNull());
    QVERIFY(list.GetDelegate()->DateRect(&list, list.GetModel()->index(0, 0)).isNull());
}

void TestNoteBox::doubleClickOpensViewer()
{
    NoteBoxDlg* box = MakeBox();
    box->show();
    NoteListWidget* list = box->GetForm().noteListWidget_;
    QTRY_COMPARE(list->topLevelItemCount(), 20);
    const quint64 note = list->topLevelItem(1)->info_.note;
    const QRect cell = list->visualRect(list->GetModel()->index(1, 1));
    // A single click comes first, so the double click lands on a row that is already current, as
    // it would for a user.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    // Exactly one viewer call, carrying the id of the note clicked.
    QCOMPARE(host_.calls, QStringList{QStringLiteral("ShowNoteViewer:%1").arg(note)});
    // Enter on the current row opens it too.
    host_.calls.clear();
    list->setCurrentIndex(list->GetModel()->index(3, 1));
    // Return on the current row opens that row's note.
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(host_.calls, QStringList{QStringLiteral("ShowNoteViewer:%1").arg(list->topLevelItem(3)->info_.note)});
}

// The tooltip of a Sent row's elided names hands the names to the tooltip helper as written
// (the helper shows its text as plain text); nothing the markup names is opened.
void TestNoteBox::namesTipAsWritten_data()
{
    WrittenTextRows();
}

void TestNoteBox::namesTipAsWritten()
{
    WatchedFolder folder;
    QVERIFY(folder.isValid());
    const QString text = WrittenText(folder);
    QVector<user_info> users{User(1, 5000, text, 11)};
    QVector<quint64> ids{5000};
    QStringList names{text};
    // Seven long names are added after the test text so that 500 pixels cannot hold them and the
    // name cell elides, which is the case where the tooltip appears.
    for (int i = 1; i < 8; ++i) {
        ids << 5000 + quint64(i);
        users << User(1, ids.last(), QStringLiteral("Person number %1").arg(i), 11);
        names << users.last().name;
    }
    StoreTeam(1, QStringLiteral("Vrel Works"), {Department(1, 11, QStringLiteral("Studio"), 0)}, users);
    NoteListWidget sent;
    sent.SetupHeader(nullptr);
    sent.resize(500, 300);
    sent.SetBoxType(1);
    sent.AppendNotes({Note(11, kMe, ids)});
    sent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sent));
    bool elided = false;
    const QRect name = sent.GetDelegate()->NameRect(&sent, sent.GetModel()->index(0, 0), elided);
    QVERIFY(elided);
    Tips().clear();
    // The seams are installed only around the event, so the clock and the recorder see nothing
    // from setup.
    CommonUtil::SetToolTipSeamsForTest(&TipClock, &RecordTip);
    // Anything already recorded as opened is discarded, so the final check covers only the hover.
    folder.takeOpened();
    QMouseEvent move(QEvent::MouseMove, name.center(), sent.viewport()->mapToGlobal(name.center()), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(sent.viewport(), &move);
    // The seams are removed before the comparisons, because a failing QCOMPARE returns at once and
    // would otherwise leave them installed.
    CommonUtil::SetToolTipSeamsForTest(nullptr, nullptr);
    // Exactly one tip is shown, and it holds every name joined with ", " as written, the test text
    // included.
    QCOMPARE(Tips(), QStringList{names.join(QStringLiteral(", "))});
    QCOMPARE(folder.takeOpened(), QStringList());
}

// Creates the application object Qt Test needs for widgets and runs every private slot in
// declaration order.
QTEST_MAIN(TestNoteBox)
#include "tst_notebox.moc"
