// The note search against the local service over a real socket: refused words, the first page
// and the next ones, the encoded word, a word that would change the path.

#include "tests/note/NoteFixture.h"
#include "tests/support/PastTimer.h"

#include "image/PixPool.h"
#include "note/NoteListModel.h"
#include "note/NoteSearchListItemDelegate.h"
#include "note/NoteSearchListWidget.h"
#include "app/DpiUtil.h"
#include "org/TeamPool.h"
#include "note/NoteSearchWidget.h"
#include "note/NoteStyle.h"
#include "note/NoteWidget.h"
#include "org/TeamComboBox.h"
#include "widgets/SearchEdit.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTranslator>
#include <QtTest/QtTest>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTextBrowser>

using namespace NoteFixture;

class TestNoteSearch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void oneCharacterIsRefused();
    void pagesOfHits();
    void hitsKeepTheServiceOrder();
    void rowNames_data();
    void rowNames();
    void rowCards();
    void wordIsEncoded();
    void dotsAskNothing();

private:
    // Makes the widget visible with two entries for team 1, a team and a group (feedgroup 71); its
    // combo then lists one item, as oneCharacterIsRefused checks.
    NoteSearchWidget* Make();
    // A search starts only on Return, so setting the text alone asks nothing.
    void Type(NoteSearchWidget* search, const QString& word);
    // Each page asked for is one recorded GET on the edge role; the path is
    // /v3/note/search/team/count/after/word with the box in the query.
    QVector<LocalService::RecordedRequest> Searches() const;

    LocalService service_;
    QTranslator english_;
    QTemporaryDir settings_;
    Session session_;
    Pictures pictures_;
    Host host_;
    std::unique_ptr<Boxes> boxes_;
    // A QPointer, so cleanup deletes the widget only if it is still alive, and deleting null does
    // nothing.
    QPointer<NoteSearchWidget> search_;
};

void TestNoteSearch::initTestCase()
{
    QVERIFY2(StartNoteTests(service_, english_, settings_, session_, pictures_, host_), qPrintable(service_.ErrorString()));
}

void TestNoteSearch::init()
{
    QVERIFY(ResetNoteTest(service_, host_));
    // Fresh Boxes for each test, so message box texts from one test never show up in the next.
    boxes_ = std::make_unique<Boxes>();
}

void TestNoteSearch::cleanup()
{
    delete search_.data();
    boxes_.reset();
}

NoteSearchWidget* TestNoteSearch::Make()
{
    search_ = new NoteSearchWidget;
    feedgroups_info team;
    team.team = 1;
    team.groupname = QStringLiteral("Vrel Works");
    feedgroups_info group;
    group.team = 1;
    group.feedgroup = 71;
    search_->SetTeamList({group, team}, 0);
    search_->show();
    return search_;
}

void TestNoteSearch::Type(NoteSearchWidget* search, const QString& word)
{
    search->GetForm().searchEdit_->setText(word);
    QTest::keyClick(search->GetForm().searchEdit_, Qt::Key_Return);
}

QVector<LocalService::RecordedRequest> TestNoteSearch::Searches() const
{
    return service_.RequestsMatching(Role::Edge, "GET", QStringLiteral("/v3/note/search/.*"));
}

void TestNoteSearch::oneCharacterIsRefused()
{
    NoteSearchWidget* search = Make();
    QCOMPARE(search->GetForm().teamComboBox_->count(), 1);
    QVERIFY(search->GetForm().inboxButton_->isChecked());
    // The spaces are trimmed, leaving one character: a notice in "Title/Text" form, and no request
    // reaches the edge within 200 ms.
    Type(search, QStringLiteral(" a "));
    QCOMPARE(boxes_->Texts(), QStringList{QStringLiteral("Notice/Search again by entering at least two characters.")});
    QVERIFY(NothingReached(service_, Role::Edge, 200));
}

void TestNoteSearch::pagesOfHits()
{
    NoteSearchWidget* search = Make();
    Type(search, QStringLiteral("for"));
    QTRY_COMPARE(Searches().size(), 1);
    // The first page of 20 hits after note 0, in the Inbox box that is checked by default.
    QCOMPARE(Searches().first().target, QByteArray("/v3/note/search/1/20/0/for?box=inbox"));
    NoteSearchListWidget* list = search->GetForm().noteListWidget_;
    QTRY_COMPARE(list->count(), 20);
    // Row 0 is selected and shown, the word picked out.
    QCOMPARE(list->currentIndex().row(), 0);
    const quint64 first = list->GetModel()->index(0, 0).data(NoteListModel::NoteRole).toULongLong();
    QTRY_COMPARE(search->GetForm().noteWidget_->GetNoteIndex(), first);
    QTRY_VERIFY(!search->GetForm().noteWidget_->GetForm().title_->toPlainText().isEmpty());
    // The pictures are given once, and each scroll then forgets them, so the next page is asked
    // for while the row pictures are being fetched again.
    GiveProfilePictures(service_);
    // One scroll to the end asks for the next page after the last row, even while the rows'
    // pictures are on their way.
    const quint64 last = list->LastNoteId();
    const auto scrollToEndOnce = [list] {
        ForgetProfilePictures();
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    };
    scrollToEndOnce();
    QTRY_COMPARE(Searches().size(), 2);
    // The second page starts after the id of the last listed row, not after a row count.
    QCOMPARE(Searches().at(1).target, QStringLiteral("/v3/note/search/1/20/%1/for?box=inbox").arg(last).toUtf8());
    QTRY_COMPARE(list->count(), 40);
    // The third page is short (42 hits): no fourth is asked.
    QVERIFY(WaitForRequestsBack());
    scrollToEndOnce();
    QTRY_COMPARE(list->count(), 42);
    list->verticalScrollBar()->setValue(0);
    // Scrolling back to the top and then to the end again must not ask for a fourth page, since
    // the third page came back short.
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    // The list tells of its end once its scrolling has rested.
    QVERIFY(WaitPastTimer(NoteStyle::kScrollStopMs));
    QVERIFY(WaitForRequestsBack());
    // After the scroll rest time, still three searches: the two hits of the third page end the
    // list.
    QCOMPARE(Searches().size(), 3);
}

// The service orders hits by its own measure: every hit of a page is listed, in its order.
void TestNoteSearch::hitsKeepTheServiceOrder()
{
    // The ids are not sorted, so a list that sorted its rows would not match the expected order.
    QJsonArray hits;
    for (const int note : {905, 931, 917, 902}) {
        hits.append(QJsonObject{{QStringLiteral("note"), note},
                                {QStringLiteral("team"), 1},
                                {QStringLiteral("user"), 103},
                                {QStringLiteral("title"), QStringLiteral("Budget for %1").arg(note)}});
    }
    service_.Script(Role::Edge, "GET", QStringLiteral("/v3/note/search/1/20/0/.*"),
                    Response::Json(QJsonObject{{QStringLiteral("notes"), hits}}));
    NoteSearchWidget* search = Make();
    Type(search, QStringLiteral("budget"));
    NoteSearchListWidget* list = search->GetForm().noteListWidget_;
    QTRY_COMPARE(list->count(), 4);
    QList<quint64> listed;
    for (int row = 0; row < list->count(); ++row)
        listed << list->GetModel()->index(row, 0).data(NoteListModel::NoteRole).toULongLong();
    QCOMPARE(listed, (QList<quint64>{905, 931, 917, 902}));
    // The last row is 902, not the largest id 931; the next page would start after 902.
    QCOMPARE(list->LastNoteId(), quint64(902));
}

void TestNoteSearch::rowNames_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<int>("recipients");
    QTest::addColumn<QString>("names");
    const QString nine = QStringLiteral("u1, u2, u3, u4, u5, u6, u7, u8, u9");
    // Inbox rows name only the sender, whatever the recipients. Sent rows name the recipients, up
    // to ten, and add "..." when there are more, so twelve recipients give u1 to u10 followed by
    // "...".
    QTest::newRow("inbox: the sender") << 0 << 3 << QStringLiteral("Aiko Tanaka");
    QTest::newRow("sent: one recipient") << 1 << 1 << QStringLiteral("u1");
    QTest::newRow("sent: ten, no more") << 1 << 10 << nine + QStringLiteral(", u10");
    QTest::newRow("sent: twelve, cut after ten") << 1 << 12 << nine + QStringLiteral(", u10...");
    QTest::newRow("sent: none") << 1 << 0 << QString();
}

// The names of a row: the sender in the Inbox, the recipients in the Sent box, cut after the
// room-name limit with "...".
void TestNoteSearch::rowNames()
{
    QFETCH(int, box);
    QFETCH(int, recipients);
    QFETCH(QString, names);
    // Users 601 to 612, named u1 to u12, are put in team 1 so every recipient id has a name.
    for (int i = 1; i <= 12; ++i) {
        user_info user = User(1, 600 + i, QStringLiteral("u%1").arg(i), 11);
        TeamPool::InsertUser(user);
    }
    notes_info note;
    note.team = 1;
    note.user = 103;
    for (int i = 1; i <= recipients; ++i) {
        note_to_info to;
        to.user = 600 + i;
        note.to << to;
    }
    const QVector<qint64> users = NoteSearchListItemDelegate::GetRowUsers(box, note);
    // One user for the Inbox, the sender; in the Sent box, one user per recipient, and none when
    // there are none.
    QCOMPARE(users.size(), box == 0 ? 1 : recipients);
    QCOMPARE(NoteSearchListItemDelegate::MakeNamesText(1, users), names);
}

// The cards: the word picked out in the names and in the title; one's own note shows its send
// state; a Sent note without recipients paints nothing at all.
void TestNoteSearch::rowCards()
{
    // Only status 1 gets a send time; the other statuses send 0.
    const auto hit = [](int note, int sender, const QString& title, const QJsonArray& to, int status) {
        return QJsonObject{{QStringLiteral("note"), note},      {QStringLiteral("team"), 1},
                           {QStringLiteral("user"), sender},    {QStringLiteral("title"), title},
                           {QStringLiteral("to"), to},          {QStringLiteral("created"), 1765600000},
                           {QStringLiteral("sendtime"), status == 1 ? 1893456000 : 0},
                           {QStringLiteral("status"), status}};
    };
    const QJsonArray toAiko{QJsonObject{{QStringLiteral("user"), 103}}};
    const QJsonArray toMina{QJsonObject{{QStringLiteral("user"), 101}}};
    // This answer applies only to requests whose query has box=sent; the one below has no such
    // condition and answers the Inbox search.
    service_.Script(Role::Edge, "GET", QStringLiteral("/v3/note/search/1/20/0/.*"),
                    Response::Json(QJsonObject{{QStringLiteral("notes"),
                                                QJsonArray{hit(961, 103, QStringLiteral("Notes of Tanaka"), toMina, 0),
                                                           hit(962, 101, QStringLiteral("Tanaka plan"), toAiko, 1),
                                                           hit(963, 101, QStringLiteral("Tanaka draft"), QJsonArray{}, 2)}}}),
                    QStringLiteral("box=sent"));
    service_.Script(Role::Edge, "GET", QStringLiteral("/v3/note/search/1/20/0/.*"),
                    Response::Json(QJsonObject{{QStringLiteral("notes"),
                                                QJsonArray{hit(961, 103, QStringLiteral("Notes of Tanaka"), toMina, 0)}}}));
    NoteSearchWidget* search = Make();
    NoteSearchListWidget* list = search->GetForm().noteListWidget_;
    // Paints one row through the delegate onto a transparent image with the selected state
    // cleared, so a selection colour is never mistaken for the highlight, and cuts out the row's
    // rectangle.
    const auto render = [list](int row) {
        const QModelIndex index = list->GetModel()->index(row, 0);
        QStyleOptionViewItem option;
        option.initFrom(list->viewport());
        option.widget = list;
        option.state &= ~QStyle::State_Selected;
        option.rect = list->visualRect(index);
        QImage image(list->viewport()->size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        list->itemDelegate()->paint(&painter, option, index);
        painter.end();
        return image.copy(option.rect);
    };
    // Rows of the colour within the band of lines [top, bottom).
    const auto has = [](const QImage& card, const QColor& colour, int top, int bottom) {
        for (int y = qMax(0, top); y < qMin(card.height(), bottom); ++y) {
            for (int x = 0; x < card.width(); ++x) {
                if (QColor(card.pixel(x, y)) == colour && qAlpha(card.pixel(x, y)) == 255)
                    return true;
            }
        }
        return false;
    };
    const QColor highlight(255, 222, 127);
    const QColor reservation(0, 168, 255);
    // The names occupy the band above this scaled line, and the title lies below it.
    const int namesBottom = DpiUtil::Scale(36);

    Type(search, QStringLiteral("tanaka"));
    QTRY_COMPARE(list->count(), 1);
    // Retried until the names band shows the highlight, as the card may first be painted before it
    // does.
    QTRY_VERIFY(has(render(0), highlight, 0, namesBottom));
    QImage card = render(0);
    QCOMPARE(card.height(), DpiUtil::Scale(97));
    QVERIFY(has(card, highlight, 0, namesBottom));                  // "Aiko Tanaka"
    QVERIFY(has(card, highlight, namesBottom, DpiUtil::Scale(60)));  // "Notes of Tanaka"
    QVERIFY(!has(card, reservation, 0, card.height()));              // not one's own

    // Switching to the Sent box sends a new search with box=sent, which returns the three scripted
    // hits.
    QTest::mouseClick(search->GetForm().sentButton_, Qt::LeftButton);
    QTRY_COMPARE(list->count(), 3);
    QTest::qWait(50);
    card = render(1);
    QVERIFY(has(card, highlight, 0, namesBottom));  // the recipient "Aiko Tanaka"
    // Row 1 is note 962 with status 1: its send state is painted below the scaled line at 50.
    QVERIFY(has(card, reservation, DpiUtil::Scale(50), card.height()));  // "Reservation"
    card = render(2);
    bool blank = true;
    for (int y = 0; y < card.height() && blank; ++y) {
        for (int x = 0; x < card.width() && blank; ++x)
            blank = qAlpha(card.pixel(x, y)) == 0;
    }
    // Row 2, note 963, has no recipients: every pixel of its card stays fully transparent.
    QVERIFY(blank);
}

void TestNoteSearch::wordIsEncoded()
{
    NoteSearchWidget* search = Make();
    Type(search, QStringLiteral("Q&A"));
    QTRY_COMPARE(Searches().size(), 1);
    // The & is sent as %26, so it cannot start a new query parameter.
    QCOMPARE(Searches().first().target, QByteArray("/v3/note/search/1/20/0/Q%26A?box=inbox"));
    QTRY_COMPARE(search->GetForm().noteListWidget_->count(), 1);
    QCOMPARE(search->GetForm().noteListWidget_->GetModel()->index(0, 0).data(NoteListModel::TitleRole).toString(),
             QStringLiteral("Q&A session"));
}

void TestNoteSearch::dotsAskNothing()
{
    NoteSearchWidget* search = Make();
    Type(search, QStringLiteral(".."));
    // ".." would change the path, so no request is made within 200 ms and the empty-result message
    // is shown.
    QVERIFY(NothingReached(service_, Role::Edge, 200));
    QCOMPARE(search->GetForm().noteWidget_->GetForm().errorMsgLabel_->text(), QStringLiteral("No results."));
}

QTEST_MAIN(TestNoteSearch)
#include "tst_notesearch.moc"
