// The message list model as a table (finding, inserting, removing, roles), its one-line texts
// and its bounded window.

#include "MsgRowFixture.h"

#include "app/CommonUtilFormat.h"

#include <QtTest/QAbstractItemModelTester>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

using namespace MsgRowFixture;

namespace {

// Expected strings go through the same translation context as the model, so the comparisons hold
// whatever text the installed translator gives for these source strings.
QString Tr(const char* text)
{
    return QCoreApplication::translate("MsgListModel", text);
}

// Suffix that the expected quit and invitation texts put after every user name, translated like
// the model's own strings.
QString Honorific()
{
    return Tr("sir");
}

// Reads each row's type in row order through GetMessage, so the trim tests can compare the whole
// mix of loading row, date pills, divider, messages and pending rows as one vector.
QVector<int> Types(const MsgListModel& model)
{
    QVector<int> types;
    for (int row = 0; row < model.rowCount(); ++row)
        types.append(model.GetMessage(model.index(row, 0))->type);
    return types;
}

}  // namespace

class TestMsgListModel : public QObject
{
    Q_OBJECT

private slots:
    // Loads the translator and session once for every test; a failure here stops the run before
    // any model is built.
    void initTestCase() { QVERIFY(SetUp(english_, session_)); }

    // Two rows carry id 7, and the lookups must return the upper one, row 2 "upper", not row 4
    // "lower". Rows built with id 0, the loading row and the date pill, are never a match, so id 0
    // always means no message, through the const overload too.
    void findsTheUpperRowAndNeverIdZero()
    {
        MsgListModel model;
        // The tester checks the model's invariants on every change and reports through QtTest, so
        // each insertion below is also checked for consistent row signals.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.AppendMessage(Message(-10, 0, 0));
        model.AppendMessage(Message(-9, 0, 0, QStringLiteral("2023-11-14")));
        model.AppendMessage(Message(1, 7, kAlice, QStringLiteral("upper")));
        model.AppendMessage(Message(1, 9, kMe, QStringLiteral("other")));
        model.AppendMessage(Message(1, 7, kAlice, QStringLiteral("lower")));

        QVERIFY(model.FindMessage(0) == nullptr);
        QVERIFY(!model.FindIndex(0).isValid());
        const MsgListModel& constModel = model;
        QVERIFY(constModel.FindMessage(0) == nullptr);

        QCOMPARE(model.FindIndex(7).row(), 2);
        QCOMPARE(model.FindMessage(7)->content, QStringLiteral("upper"));
        // The const lookup hands back the same stored record that GetMessage gives for row 2.
        QCOMPARE(constModel.FindMessage(7), model.GetMessage(model.index(2, 0)));
        // An id that no row carries yields a null pointer and an invalid index rather than any
        // fallback row.
        QVERIFY(model.FindMessage(8) == nullptr);
        QVERIFY(!model.FindIndex(8).isValid());
    }

    // The first insertion into an empty model goes to row 0 even when row -1 is asked. It emits
    // one rowsInserted and one dataChanged for that very index.
    void insertsAtTheEndOfAnEmptyModel()
    {
        MsgListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        const QModelIndex first = model.InsertMessage(-1, Message(1, 5, kAlice, QStringLiteral("hi")));
        QCOMPARE(first.row(), 0);
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex(), first);
        QCOMPARE(model.GetMessage(first)->content, QStringLiteral("hi"));

        // Past the end appends; a row in the middle goes there.
        QCOMPARE(model.InsertMessage(42, Message(1, 6, kAlice)).row(), 1);
        // Inserting at row 1 pushes id 6 down, so the rows are now 5, 7, 6.
        QCOMPARE(model.InsertMessage(1, Message(1, 7, kAlice)).row(), 1);
        QCOMPARE(model.GetMessage(model.index(2, 0))->msg, quint64(6));
        // The last record is the bottom row (id 6), not the latest insertion (id 7).
        QCOMPARE(model.GetLastRecord()->msg, quint64(6));
        // AppendMessage returns the new bottom row, 3, for a pending row (type -6) as for any
        // other row.
        QCOMPARE(model.AppendMessage(Message(-6, 0, kMe)).row(), 3);
    }

    // Each case fills rows messages, removes count starting at row, and expects the return value
    // and the rows left. Traced: "to the end" with count -1 removes rows 2..5 and leaves 2, and
    // "past the end is cut" clips 4 + 10 to rows 4 and 5 and leaves 4. Only -1 stands for "to the
    // end". The cases refuse -2 and 0, a start at the row count or below zero, and -1 on an empty
    // model, which has nothing to remove.
    void removeRows_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("removed");
        QTest::addColumn<int>("left");
        QTest::newRow("to the end") << 6 << 2 << -1 << true << 2;
        QTest::newRow("past the end is cut") << 6 << 4 << 10 << true << 4;
        QTest::newRow("one") << 6 << 0 << 1 << true << 5;
        QTest::newRow("at the row count") << 6 << 6 << 1 << false << 6;
        QTest::newRow("count -2") << 6 << 2 << -2 << false << 6;
        QTest::newRow("count 0") << 6 << 2 << 0 << false << 6;
        QTest::newRow("negative row") << 6 << -1 << 1 << false << 6;
        QTest::newRow("empty model") << 0 << 0 << -1 << false << 0;
    }

    void removeRows()
    {
        QFETCH(int, rows);
        QFETCH(int, row);
        QFETCH(int, count);
        MsgListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Ids run 1..rows so that the loop below can tell every surviving upper row by its id.
        for (int i = 0; i < rows; ++i)
            model.AppendMessage(Message(1, quint64(i + 1), kAlice));
        QSignalSpy removedSpy(&model, &QAbstractItemModel::rowsRemoved);
        QTEST(model.removeRows(row, count), "removed");
        QTEST(model.rowCount(), "left");
        // A successful removal, of one row or of many, sends exactly one rowsRemoved, and a
        // refused one sends none.
        QCOMPARE(removedSpy.count(), model.rowCount() == rows ? 0 : 1);
        // The rows above stay as they were.
        for (int i = 0; i < model.rowCount() && i < row; ++i)
            QCOMPARE(model.GetMessage(model.index(i, 0))->msg, quint64(i + 1));
    }

    void insertRowsAndSetData()
    {
        MsgListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // A count of 0 or below adds nothing and reports failure.
        QVERIFY(!model.insertRows(0, 0));
        QVERIFY(!model.insertRows(0, -1));
        // A negative start row is still accepted and adds two rows; blank rows come in with type
        // 0.
        QVERIFY(model.insertRows(-5, 2));
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.GetMessage(model.index(1, 0))->type, 0);

        const QModelIndex row = model.index(1, 0);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // The cases accept only kMessageRole on a valid index and refuse EditRole and an invalid
        // index.
        QVERIFY(!model.setData(row, QVariant::fromValue(Message(1, 3, kAlice)), Qt::EditRole));
        QVERIFY(!model.setData(QModelIndex(), QVariant::fromValue(Message(1, 3, kAlice)), MsgListModel::kMessageRole));
        QVERIFY(model.setData(row, QVariant::fromValue(Message(1, 3, kAlice, QStringLiteral("set"))),
                              MsgListModel::kMessageRole));
        // The accepted setData changed the row's content yet sent no dataChanged, which this count
        // pins.
        QCOMPARE(changed.count(), 0);
        QCOMPARE(model.GetMessage(row)->content, QStringLiteral("set"));
        // GetMessageAt gives null for an invalid index. Otherwise it gives a writable pointer to
        // the stored record, so a change made through it shows at once through GetMessage.
        QVERIFY(model.GetMessageAt(QModelIndex()) == nullptr);
        model.GetMessageAt(row)->content = QStringLiteral("changed in place");
        QCOMPARE(model.GetMessage(row)->content, QStringLiteral("changed in place"));

        model.RemoveRow(0);
        QCOMPARE(model.rowCount(), 1);
        // After Clear the model is empty and GetLastRecord has no row to return.
        model.Clear();
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(model.GetLastRecord() == nullptr);
    }

    // Display text depends on the row type. The divider (-1) and the date pill (-9) show their
    // content, the loading row (-10) shows an empty string though it holds "ignored", the pending
    // row (-6) shows nothing, and a text row shows its TextMessageLine.
    void roles()
    {
        MsgListModel model;
        model.AppendMessage(Message(-1, 0, 0, QStringLiteral("You've read this far.")));
        model.AppendMessage(Message(-10, 0, 0, QStringLiteral("ignored")));
        model.AppendMessage(Message(-6, 0, kMe, QStringLiteral("pending")));
        model.AppendMessage(Message(1, 4, kAlice, QStringLiteral("hello")));
        model.AppendMessage(Message(-9, 0, 0, QStringLiteral("2023-11-14")));
        QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("You've read this far."));
        // Compared with a valid QVariant holding a null string, which differs from the invalid
        // QVariant given for row 5, past the last row.
        QCOMPARE(model.data(model.index(1, 0)), QVariant(QString()));
        QCOMPARE(model.data(model.index(2, 0)).toString(), QString());
        QCOMPARE(model.data(model.index(3, 0)).toString(), MsgListModel::TextMessageLine(*model.FindMessage(4)));
        QCOMPARE(model.data(model.index(4, 0)).toString(), QStringLiteral("2023-11-14"));
        QVERIFY(!model.data(model.index(5, 0)).isValid());
        // Roles the model does not serve, here the tool tip, give an invalid QVariant.
        QVERIFY(!model.data(model.index(3, 0), Qt::ToolTipRole).isValid());

        // Role 257 is a copy: changing it leaves the row alone.
        const QVariant copy = model.data(model.index(3, 0), 257);
        // 257 is one past Qt::UserRole (256), and the variant holds a whole msg_info.
        QVERIFY(copy.canConvert<msg_info>());
        msg_info record = copy.value<msg_info>();
        QCOMPARE(record.content, QStringLiteral("hello"));
        QCOMPARE(record.msg, quint64(4));
        record.content = QStringLiteral("changed");
        QCOMPARE(model.FindMessage(4)->content, QStringLiteral("hello"));
    }

    // With the flag true, the invitation row (type 3, id 10) and the quit row (type 4, id 13)
    // count as anchors. With false they are skipped, which gives 11 and 12, the deleted row (type
    // 5). The loading row and the pending row, both id 0, never count, and an empty model gives
    // null.
    void anchors()
    {
        MsgListModel model;
        QVERIFY(model.FirstMessage(true) == nullptr);
        model.AppendMessage(Message(-10, 0, 0));
        model.AppendMessage(Message(3, 10, kAlice));
        model.AppendMessage(Message(1, 11, kAlice));
        model.AppendMessage(Message(5, 12, kAlice));
        model.AppendMessage(Message(4, 13, kAlice));
        model.AppendMessage(Message(-6, 0, kMe));
        QCOMPARE(model.FirstMessage(true)->msg, quint64(10));
        QCOMPARE(model.FirstMessage(false)->msg, quint64(11));
        QCOMPARE(model.LastMessage(true)->msg, quint64(13));
        QCOMPARE(model.LastMessage(false)->msg, quint64(12));
    }

    // The one-line text is "[sender] [stamp] content". "#{123}" becomes "#123", markup is left as
    // written, and a cut message gets "..." at the end.
    void lines()
    {
        msg_info text = Message(1, 3, kAlice, QStringLiteral("see #{123} <b>x</b>"));
        text.cut = true;
        // created is in seconds since the epoch, and the expected stamp is built from it with the
        // same formatter.
        const QDateTime created = QDateTime::fromSecsSinceEpoch(qint64(text.created));
        const QString stamp = CommonUtil::FormatDashedDateTime(created.date(), created);
        QCOMPARE(MsgListModel::TextMessageLine(text),
                 QStringLiteral("[Alice] [%1] see #123 <b>x</b>...").arg(stamp));
        QVERIFY(MsgListModel::TextMessageLine(text).endsWith(QStringLiteral("...")));

        // The file line shows the sender as the model shows it (Bob wrapped in <b>), then the
        // translated "File" label, the file name in parentheses and the size formatted by
        // FormatFileSize, here 2048 bytes.
        const msg_info file = FileMessage(4, kBob, QStringLiteral("plan.pdf"), 2048);
        QCOMPARE(MsgListModel::FileMessageLine(file),
                 QStringLiteral("[<b>Bob</b>] [%1] %2 (plan.pdf) (%3)")
                     .arg(CommonUtil::FormatDashedDateTime(QDateTime::fromSecsSinceEpoch(qint64(file.created)).date(),
                                                           QDateTime::fromSecsSinceEpoch(qint64(file.created))),
                          Tr("File"), CommonUtil::FormatFileSize(2048)));
        QCOMPARE(MsgListModel::DeletedMessageText(), Tr("This message has been deleted."));
        // The deleted line ends with the same text that DeletedMessageText returns.
        QVERIFY(MsgListModel::DeletedMessageLine(Message(5, 9, kAlice)).endsWith(Tr("This message has been deleted.")));
        QCOMPARE(MsgListModel::QuitMessageText(Message(4, 9, kAlice)),
                 Tr("%0 quit.").arg(QStringLiteral("Alice") + Honorific()));
    }

    // With up to 500 invitees every name is listed in the short form. Above that only the first
    // 500 are named and the rest are counted.
    void invitations()
    {
        msg_info invite = Message(3, 20, kAlice);
        // Nobody listed: the short form with an empty list.
        QCOMPARE(MsgListModel::InviteMessageText(invite),
                 Tr("%0 invite %1.").arg(QStringLiteral("Alice") + Honorific(), QString()));

        // Each name carries the honorific, and the names are joined with ", ".
        invite.users = {kBob, kMe};
        QCOMPARE(MsgListModel::InviteMessageText(invite),
                 Tr("%0 invite %1.").arg(QStringLiteral("Alice") + Honorific(),
                                         QStringLiteral("<b>Bob</b>") + Honorific() + QStringLiteral(", Me") + Honorific()));

        // 501 invited: 500 names and one more.
        invite.users.clear();
        QStringList names;
        for (int i = 0; i < 501; ++i) {
            // kFirstInvitee + i is the user shown as Guest<i>, so the expected list is
            // Guest0..Guest499.
            invite.users.append(kFirstInvitee + quint64(i));
            if (i < 500)
                names << QStringLiteral("Guest%1").arg(i) + Honorific();
        }
        const QString text = MsgListModel::InviteMessageText(invite);
        // 501 invitees give 500 names plus a count of 501 - 500 = 1 others, in the long form.
        QCOMPARE(text, Tr("%0 has invited %1 and %2 others.")
                           .arg(QStringLiteral("Alice") + Honorific(), names.join(QStringLiteral(", ")), QStringLiteral("1")));
        QVERIFY(!text.contains(QStringLiteral("Guest500")));
        QVERIFY(text.contains(QStringLiteral("Guest499") + Honorific()));
        // Exactly 500: every name, the short form.
        invite.users.removeLast();
        // Removing the last user leaves exactly 500, and the short form returns with every name.
        QCOMPARE(MsgListModel::InviteMessageText(invite),
                 Tr("%0 invite %1.").arg(QStringLiteral("Alice") + Honorific(), names.join(QStringLiteral(", "))));
    }

    // 1,200 messages over 12 days (a date pill above each 100), a loading row on top, a divider,
    // and pending rows at the bottom; bounded at 1,000.
    void trimWindow_data()
    {
        QTest::addColumn<bool>("keepTop");
        QTest::newRow("newest kept") << false;
        QTest::newRow("oldest kept") << true;
    }

    // The rows are the loading row, then per day a date pill and 100 messages with ids day * 100 +
    // i + 1, the divider after id 1150, and three pending rows. That makes 1,217 rows, of which
    // 1,200 are messages. Trimming to 1,000 keeps ids 1..1000 or ids 201..1200.
    void trimWindow()
    {
        QFETCH(bool, keepTop);
        MsgListModel model;
        QCOMPARE(model.GetMaxMessages(), 1000);
        model.AppendMessage(Message(-10, 0, 0));
        for (int day = 0; day < 12; ++day) {
            model.AppendMessage(Message(-9, 0, 0, QStringLiteral("day %1").arg(day)));
            for (int i = 0; i < 100; ++i) {
                const quint64 id = quint64(day * 100 + i + 1);
                // Every tenth message, where i % 10 == 5, is a file row (type 2), so files count
                // toward the bound too.
                model.AppendMessage(Message(i % 10 == 5 ? 2 : 1, id, i % 2 ? kAlice : kMe));
                if (id == 1150)
                    model.AppendMessage(Message(-1, 0, 0, QStringLiteral("You've read this far.")));
            }
        }
        model.AppendMessage(Message(-7, 0, kMe, QStringLiteral("failed")));
        model.AppendMessage(Message(-4, 0, kMe, QStringLiteral("/tmp/a.txt")));
        model.AppendMessage(Message(-6, 0, kMe, QStringLiteral("sending")));
        // MessageRowCount leaves out the loading row, the 12 pills, the divider and the pending
        // rows.
        QCOMPARE(model.MessageRowCount(), 1200);
        // Watched from here on: every row's one-line text is read on each change.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);

        // The return value is the number of rows removed above the first kept message.
        const int above = model.TrimWindow(keepTop);

        QCOMPARE(model.MessageRowCount(), 1000);
        const quint64 first = keepTop ? 1 : 201;
        const quint64 last = keepTop ? 1000 : 1200;
        QCOMPARE(model.FirstMessage(true)->msg, first);
        QCOMPARE(model.LastMessage(true)->msg, last);
        // Every kept message in order, with its own day's pill above it.
        QVector<int> types = Types(model);
        // The loading row stays on top and the three pending rows stay at the bottom, in their
        // order, whichever end is kept.
        QCOMPARE(types.first(), -10);
        QCOMPARE(types.mid(types.size() - 3), (QVector<int>{-7, -4, -6}));
        // Ten pills remain, one per kept day (days 2..11 or days 0..9). The single divider is
        // still there in both cases, even when every message after id 1150 is cut.
        QCOMPARE(types.count(-9), 10);
        QCOMPARE(types.count(-1), 1);
        // For each day's first kept message, say id 201, the row above must be the pill "day 2",
        // since (201 - 1) / 100 = 2.
        for (quint64 id = first; id <= last; id += 100) {
            const int row = model.FindIndex(id).row();
            QCOMPARE(model.GetMessage(model.index(row - 1, 0))->content,
                     QStringLiteral("day %1").arg((id - 1) / 100));
        }
        // The view keeps its place: the first kept message moved up by the rows removed above it.
        QCOMPARE(above, keepTop ? 0 : 200 + 2);
        // Keeping the newest removes days 0 and 1, which is 200 messages and 2 pills, 202 rows;
        // keeping the oldest removes nothing above. Either way the first kept message sits at row
        // 2, under the loading row and its pill.
        QCOMPARE(model.FindIndex(first).row(), 2);
        // Within the bound nothing more goes.
        QCOMPARE(model.TrimWindow(keepTop), 0);
        // A second trim at the bound removed nothing and left 1,000 messages.
        QCOMPARE(model.MessageRowCount(), 1000);
    }

    // With room for 3 of 5 messages, ids 1 and 2 go, 2 rows above. The day's pill stays because
    // kept messages still belong to it.
    void trimWindowKeepsADayThatKeepsAMessage()
    {
        MsgListModel model;
        model.SetMaxMessages(3);
        model.AppendMessage(Message(-9, 0, 0, QStringLiteral("day 0")));
        for (quint64 id = 1; id <= 5; ++id)
            model.AppendMessage(Message(1, id, kAlice));
        QCOMPARE(model.TrimWindow(false), 2);
        QCOMPARE(Types(model), (QVector<int>{-9, 1, 1, 1}));
        QCOMPARE(model.FirstMessage(false)->msg, quint64(3));
    }

private:
    // Handed to SetUp in initTestCase; as a member it lives as long as the test object.
    QTranslator english_;
    Session session_;
};

// QTEST_MAIN creates the application and runs every private slot. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestMsgListModel)
#include "tst_msglistmodel.moc"
