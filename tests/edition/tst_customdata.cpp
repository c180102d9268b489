// The customer data hook's base: every operation does nothing and the per-user record is empty.

#include "edition/CustomData.h"

#include <QtTest/QtTest>

class TestCustomData : public QObject
{
    Q_OBJECT

private slots:
    void baseGivesEmptyRecords()
    {
        CustomData hook;
        QCOMPARE(QString::fromLatin1(hook.metaObject()->className()), QStringLiteral("CustomData"));
        hook.Start();
        hook.Refresh();
        hook.RequestAllUserInfo();
        hook.RequestCallHotline(1, 2, 3);
        const custom_user_info info = hook.GetUserInfo(5, 7);
        QCOMPARE(info.team, quint64(0));
        QCOMPARE(info.user, quint64(0));
        QVERIFY(info.id.isEmpty() && info.hotline.isEmpty() && info.absence.isEmpty() && info.managerOp.isEmpty());
        QVERIFY(!info.lineBusy);
        QVERIFY(!info.hasManager);
    }

    void clearKeepsTheId()
    {
        custom_user_info info;
        info.team = 1;
        info.user = 2;
        info.id = QStringLiteral("kim");
        info.absence = QStringLiteral("on leave");
        info.supporter = QStringLiteral("Lee");
        info.lineBusy = true;
        info.hasManager = true;
        custom_user_info copy = info;
        QCOMPARE(copy.absence, QStringLiteral("on leave"));
        info.Clear();
        QCOMPARE(info.id, QStringLiteral("kim"));
        QCOMPARE(info.team, quint64(0));
        QVERIFY(info.absence.isEmpty() && info.supporter.isEmpty());
        QVERIFY(!info.lineBusy && !info.hasManager);
    }
};

QTEST_GUILESS_MAIN(TestCustomData)
#include "tst_customdata.moc"
