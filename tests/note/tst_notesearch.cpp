// The note search against the local service over a real socket: refused words, the first page
// and the next ones, the encoded word, a word that would change the path.

#include "tests/note/NoteFixture.h"

#include "image/PixPool.h"
#include "note/NoteListModel.h"
#include "note/NoteSearchListWidget.h"
#include "note/NoteSearchWidget.h"
#include "note/NoteWidget.h"
#include "org/TeamComboBox.h"
#include "widgets/SearchEdit.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTranslator>
#include <QtTest/QtTest>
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
    void wordIsEncoded();
    void dotsAskNothing();

private:
    NoteSearchWidget* Make();
    void Type(NoteSearchWidget* search, const QString& word);
    QVector<LocalService::RecordedRequest> Searches() const;

    LocalService service_;
    QTranslator english_;
    QTemporaryDir settings_;
    Session session_;
    Pictures pictures_;
    Host host_;
    std::unique_ptr<Boxes> boxes_;
    QPointer<NoteSearchWidget> search_;
};

void TestNoteSearch::initTestCase()
{
    QVERIFY2(StartNoteTests(service_, english_, settings_, session_, pictures_, host_), qPrintable(service_.ErrorString()));
}

void TestNoteSearch::init()
{
    QVERIFY(ResetNoteTest(service_, host_));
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
    Type(search, QStringLiteral(" a "));
    QCOMPARE(boxes_->Texts(), QStringList{QStringLiteral("Noti/One character searches are not supported.")});
    QVERIFY(NothingReached(service_, Role::Edge, 200));
}

void TestNoteSearch::pagesOfHits()
{
    NoteSearchWidget* search = Make();
    Type(search, QStringLiteral("for"));
    QTRY_COMPARE(Searches().size(), 1);
    QCOMPARE(Searches().first().target, QByteArray("/v3/note/search/1/20/0/for?box=inbox"));
    NoteSearchListWidget* list = search->GetForm().noteListWidget_;
    QTRY_COMPARE(list->count(), 20);
    // Row 0 is selected and shown, the word picked out.
    QCOMPARE(list->currentIndex().row(), 0);
    const quint64 first = list->GetModel()->index(0, 0).data(NoteListModel::NoteRole).toULongLong();
    QTRY_COMPARE(search->GetForm().noteWidget_->GetNoteIndex(), first);
    QTRY_VERIFY(!search->GetForm().noteWidget_->GetForm().title_->toPlainText().isEmpty());
    GiveProfilePictures(service_);
    // One scroll to the end asks for the next page after the last row, even while the rows'
    // pictures are on their way.
    const quint64 last = list->LastNoteId();
    const auto scrollToEndOnce = [list] {
        ForgetProfilePictures();
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    };
    scrollToEndOnce();
    QTRY_COMPARE_WITH_TIMEOUT(Searches().size(), 2, 5000);
    QCOMPARE(Searches().at(1).target, QStringLiteral("/v3/note/search/1/20/%1/for?box=inbox").arg(last).toUtf8());
    QTRY_COMPARE(list->count(), 40);
    // The third page is short (42 hits): no fourth is asked.
    QTest::qWait(100);
    scrollToEndOnce();
    QTRY_COMPARE_WITH_TIMEOUT(list->count(), 42, 5000);
    list->verticalScrollBar()->setValue(0);
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    QTest::qWait(700);
    QCOMPARE(Searches().size(), 3);
}

// The service orders hits by its own measure: every hit of a page is listed, in its order.
void TestNoteSearch::hitsKeepTheServiceOrder()
{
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
    QCOMPARE(list->LastNoteId(), quint64(902));
}

void TestNoteSearch::wordIsEncoded()
{
    NoteSearchWidget* search = Make();
    Type(search, QStringLiteral("Q&A"));
    QTRY_COMPARE(Searches().size(), 1);
    QCOMPARE(Searches().first().target, QByteArray("/v3/note/search/1/20/0/Q%26A?box=inbox"));
    QTRY_COMPARE(search->GetForm().noteListWidget_->count(), 1);
    QCOMPARE(search->GetForm().noteListWidget_->GetModel()->index(0, 0).data(NoteListModel::TitleRole).toString(),
             QStringLiteral("Q&A session"));
}

void TestNoteSearch::dotsAskNothing()
{
    NoteSearchWidget* search = Make();
    Type(search, QStringLiteral(".."));
    QVERIFY(NothingReached(service_, Role::Edge, 200));
    QCOMPARE(search->GetForm().noteWidget_->GetForm().errorMsgLabel_->text(), QStringLiteral("No results were found."));
}

QTEST_MAIN(TestNoteSearch)
#include "tst_notesearch.moc"
