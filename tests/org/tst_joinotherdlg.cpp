// The people chooser: its title, its results and both ways of returning them, checking and
// unchecking people, departments and favourites, close marks, pre-checked people, the favourites
// it shows; its search line and hit list (place, size, keys, choosing a hit, the clear icon,
// compositions, Ctrl+F); and two choosers one after the other.

#include "api/Holvikapi.h"
#include "app/DpiUtil.h"
#include "app/UserConfig.h"
#include "org/JoinListItemDelegate.h"
#include "org/JoinOtherDlg.h"
#include "tests/org/ChooserFixture.h"
#include "tests/org/PaintRecorder.h"

#include <QtGui/QCursor>
#include <QtGui/QInputMethodEvent>
#include <QtCore/QPointer>
#include <QtTest/QtTest>

#include <algorithm>
#include <functional>
#include <memory>

using namespace ChooserFixture;

namespace {

// The title is set before the users are checked and before show(). The dialog appends " (n users)"
// to it, and SetCheckedUsers is skipped when the set is empty. The caller owns the dialog and
// destroys it with the unique_ptr.
std::unique_ptr<JoinOtherDlg> Shown(quint64 team = kTeam, const QString& title = QStringLiteral("Recipients"),
                                    const QSet<quint64>& checked = {})
{
    std::unique_ptr<JoinOtherDlg> dialog(new JoinOtherDlg(team));
    dialog->setWindowTitle(title);
    if (!checked.isEmpty())
        dialog->SetCheckedUsers(checked);
    dialog->show();
    return dialog;
}

QTreeWidgetItem* UserRow(JoinOtherDlg& dialog, quint64 user)
{
    // Looks in kTeam whatever team the dialog was opened for. The signed-in user has no row, so
    // this returns null for kMe.
    return TreeOf(dialog)->FindUserItem(kTeam, user, 0);
}

void Check(QTreeWidgetItem* row, bool on = true)
{
    // Setting column 0's check state is what the dialog reacts to: it adds or removes entries and
    // rewrites the title.
    row->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

// Clicks the close mark of the list's row the way a user does (the list reads the cursor).
void ClickCloseMark(JoinList& list, int row)
{
    auto* delegate = qobject_cast<JoinListItemDelegate*>(list.itemDelegate());
    // The point is the centre of the mark as the delegate lays it out for that row; a row without
    // a mark would give a null rectangle.
    const QPoint point = delegate->GetCloseRect(list.model()->index(row, 0)).center();
    QCursor::setPos(list.viewport()->mapToGlobal(point));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, point);
}

// Records picture requests and can act while one is made.
class ActingPictures : public Pictures
{
public:
    void RequestProfileThumb(Holvikapi* api, quint64 team, quint64 user, int size, QWidget* widget) override
    {
        // The request is recorded by the base class first, so it is logged before the action runs.
        Pictures::RequestProfileThumb(api, team, user, size, widget);
        if (onRequest) {
            // The action is moved out and cleared before it runs, so it fires once only, even if
            // it causes another request or sets a new onRequest.
            auto act = std::move(onRequest);
            onRequest = nullptr;
            act();
        }
    }

    std::function<void()> onRequest;
};

}  // namespace

class TestJoinOtherDlg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(SetUpOrgTest(english_, settings_, session_, pictures_));
        // acting_ replaces the picture source, so each picture request made by a chooser is logged
        // and can trigger onRequest.
        ProfilePictureSource::Install(&acting_);
        // host_ supplies the favourites and records the events a chooser reports.
        OrgSession::GetInstance()->SetHost(&host_);
        qRegisterMetaType<JoinListItem*>();
    }

    // Resets everything the slots change or read: edition, scale, signed-in user, the event log,
    // the favourites and the three request logs, plus a fresh user config with favourites on and
    // the stored teams.
    void init()
    {
        InstallEdition(4);
        DpiUtil::SetScaleFactorForTest(1.0f);
        session_.me = kMe;
        host_.events.clear();
        // Only Friends/Anna belongs to kTeam. Far and the root-level leaf are users of team 2, and
        // Empty holds nobody; favoritesOfThisTeam shows which of these reach the tree.
        host_.favorites = {Leaf(QStringLiteral("/Friends/"), kTeam, kAnna), Leaf(QStringLiteral("/Far/"), 2, 80),
                           Leaf(QStringLiteral("/Empty/")), Leaf(QStringLiteral("/"), 2, 80)};
        acting_.requests.clear();
        acting_.apis.clear();
        acting_.widgets.clear();
        CreateUserConfig(QStringLiteral("choosers@vrel.example"));
        UserConfig::GetInstance()->SetUserFavorites(true);
        StoreChooserTeams();
    }

    void cleanupTestCase()
    {
        // The UserConfig instance created in init is deleted once, here.
        delete UserConfig::GetInstance();
        OrgSession::GetInstance()->SetHost(nullptr);
        OrgSession::GetInstance()->SetProvider(nullptr);
        ProfilePictureSource::Install(nullptr);
        DpiUtil::SetScaleFactorForTest(1.0f);
    }

    // ---- title and results ----

    void title_data()
    {
        QTest::addColumn<QString>("title");
        QTest::newRow("recipients") << QStringLiteral("Recipients");
        // A title holding %1 and %2 must come back verbatim with the count appended, so the
        // markers are not filled in.
        QTest::newRow("with a place marker") << QStringLiteral("Invite %1 %2");
    }

    void title()
    {
        QFETCH(QString, title);
        auto dialog = Shown(kTeam, title);
        // Even one checked user reads " (1 users)"; the word is never made singular.
        QCOMPARE(dialog->windowTitle(), title + QStringLiteral(" (0 users)"));
        Check(UserRow(*dialog, kAnna));
        Check(UserRow(*dialog, 62));
        QCOMPARE(dialog->windowTitle(), title + QStringLiteral(" (2 users)"));
        Check(UserRow(*dialog, 62), false);
        QCOMPARE(dialog->windowTitle(), title + QStringLiteral(" (1 users)"));
    }

    void endings_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("result");
        // OK and Cancel each give their own non-zero result; the close box and both Escape keys
        // give 0.
        QTest::newRow("ok") << QStringLiteral("ok") << 1024;
        QTest::newRow("cancel") << QStringLiteral("cancel") << 4194304;
        QTest::newRow("close box") << QStringLiteral("close") << 0;
        QTest::newRow("escape in the dialog") << QStringLiteral("escape") << 0;
        QTest::newRow("escape in the search line") << QStringLiteral("escape line") << 0;
    }

    void endings()
    {
        QFETCH(QString, action);
        QFETCH(int, result);
        JoinOtherDlg dialog(kTeam);
        // The single shot runs inside exec()'s event loop, after the dialog is up, so each action
        // ends a running dialog.
        QTimer::singleShot(0, &dialog, [&] {
            Check(UserRow(dialog, kAnna));
            if (action == QLatin1String("ok"))
                ButtonOf(dialog, "okButton_")->click();
            else if (action == QLatin1String("cancel"))
                ButtonOf(dialog, "cancelButton_")->click();
            else if (action == QLatin1String("close"))
                dialog.close();
            else if (action == QLatin1String("escape"))
                QTest::keyClick(&dialog, Qt::Key_Escape);
            else
                QTest::keyClick(EditOf(dialog), Qt::Key_Escape);
        });
        // exec() returns only once the action has ended the dialog.
        QCOMPARE(dialog.exec(), result);
        // Anna stays in the result however the dialog ended, Cancel and Escape included.
        QCOMPARE(dialog.GetJoinList(), QVector<quint64>{kAnna});
    }

    void signalMode()
    {
        JoinOtherDlg dialog(kTeam);
        // With emitJoinSignal_ set, OK emits sig_JoinUsers rather than ending the dialog. exec()
        // returns the code that a receiver sends through sig_Done.
        dialog.emitJoinSignal_ = true;
        QVector<QVector<quint64>> received;
        QList<bool> openAfter;
        // The ids arrive by non-const reference, and the widget is the dialog that emitted them.
        connect(&dialog, &JoinOtherDlg::sig_JoinUsers, this, [&](QVector<quint64>& ids, QWidget* widget) {
            received << ids;
            if (ids.isEmpty())
                return;  // the caller's own message; the dialog stays
            // Only a non-empty choice ends the dialog, with code 1024, which exec() then returns.
            emit qobject_cast<JoinOtherDlg*>(widget)->sig_Done(1024);
        });
        QTimer::singleShot(0, &dialog, [&] {
            ButtonOf(dialog, "okButton_")->click();
            // Visibility is recorded straight after the empty OK, while the handler has kept the
            // dialog open.
            openAfter << dialog.isVisible();
            Check(UserRow(dialog, kAnna));
            ButtonOf(dialog, "okButton_")->click();
        });
        QCOMPARE(dialog.exec(), 1024);
        QCOMPARE(received, (QVector<QVector<quint64>>{{}, {kAnna}}));
        QCOMPARE(openAfter, QList<bool>{true});
    }

    // ---- checking ----

    void departmentOfTheOwnUser()
    {
        // Checking the Crew department must add the people in it but never the signed-in user, who
        // belongs to it and has no row.
        auto dialog = Shown();
        DepartmentTree* tree = TreeOf(*dialog);
        QTreeWidgetItem* crew = tree->FindDepartmentItem(kTeam, kCrew);
        QVERIFY(!UserRow(*dialog, kMe));
        Check(crew);
        // Crew has four people besides kMe, so four items.
        const QList<JoinItemInfo> items = dialog->GetJoinItems();
        QCOMPARE(items.size(), 4);
        QStringList names;
        for (const JoinItemInfo& item : items) {
            names << item.name;
            QCOMPARE(item.origin, 1);
            QCOMPARE(item.kind, 1);
            QCOMPARE(item.subText, QStringLiteral("Crew"));
            QCOMPARE(item.teamId, kTeam);
            QVERIFY(!item.fixed);
            // Each entry points only at its own person row, never at the department row that was
            // checked.
            QCOMPARE(item.treeItems, QList<QTreeWidgetItem*>{UserRow(*dialog, item.id)});
        }
        names.sort();
        QCOMPARE(names, (QStringList{QStringLiteral("Anna"), QStringLiteral("Ben"), QStringLiteral("Cleo"),
                                     QStringLiteral("Dora")}));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Recipients (4 users)"));
        // Unchecking the department takes them all back.
        Check(crew, false);
        // Unchecking the department removes every entry it added.
        QCOMPARE(ListOf(*dialog)->count(), 0);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Recipients (0 users)"));
    }

    void personInTwoPlaces_data()
    {
        QTest::addColumn<bool>("uncheckFavorite");
        QTest::newRow("favourite row unchecked") << true;
        QTest::newRow("department row unchecked") << false;
    }

    // Anna has a row under her department and one under the Friends favourites. Both rows map to
    // one entry, and unchecking either clears both.
    void personInTwoPlaces()
    {
        QFETCH(bool, uncheckFavorite);
        auto dialog = Shown();
        DepartmentTree* tree = TreeOf(*dialog);
        QTreeWidgetItem* row = UserRow(*dialog, kAnna);
        // A favourite is found by its path of names plus team and user.
        QTreeWidgetItem* favorite = tree->FindFavoritesItem({QStringLiteral("Friends"), QStringLiteral("Anna")}, kTeam, kAnna);
        QVERIFY(favorite);
        Check(row);
        Check(favorite);
        JoinList* list = ListOf(*dialog);
        QCOMPARE(list->count(), 1);
        // Both rows sit in one entry, in the order they were checked.
        QCOMPARE(list->EntryAt(0)->info_.treeItems, (QList<QTreeWidgetItem*>{row, favorite}));
        // The favourites group went checked with its only person: still one entry.
        QCOMPARE(favorite->parent()->checkState(0), Qt::Checked);
        // Checking the already checked group again must not add Anna a second time.
        Check(favorite->parent());
        QCOMPARE(list->count(), 1);

        // Whichever row is unchecked, the entry goes and the other row follows it to unchecked.
        Check(uncheckFavorite ? favorite : row, false);
        QCOMPARE(list->count(), 0);
        QCOMPARE(row->checkState(0), Qt::Unchecked);
        QCOMPARE(favorite->checkState(0), Qt::Unchecked);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Recipients (0 users)"));
    }

    void closeMark()
    {
        auto dialog = Shown();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        DepartmentTree* tree = TreeOf(*dialog);
        // Board holds three people in all, one of them Gus (67) in the Board Desk sub-department.
        QTreeWidgetItem* board = tree->FindDepartmentItem(kTeam, kBoard);
        QTreeWidgetItem* desk = tree->FindDepartmentItem(kTeam, kBoardDesk);
        Check(board);
        JoinList* list = ListOf(*dialog);
        QCOMPARE(list->count(), 3);
        QTreeWidgetItem* gus = UserRow(*dialog, 67);
        // The list's order is not assumed; Gus's entry is found through his tree row.
        const int gusEntry = list->row(list->FindItemByTreeItem(gus));
        ClickCloseMark(*list, gusEntry);
        QCOMPARE(list->count(), 2);
        QCOMPARE(gus->checkState(0), Qt::Unchecked);
        // Removing Gus through his mark unchecks Board Desk too, which leaves Board partly
        // checked.
        QCOMPARE(desk->checkState(0), Qt::Unchecked);
        QCOMPARE(board->checkState(0), Qt::PartiallyChecked);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Recipients (2 users)"));
        // Each removal moves the rest up, so row 0 is clicked twice to clear the remaining two.
        ClickCloseMark(*list, 0);
        ClickCloseMark(*list, 0);
        QCOMPARE(list->count(), 0);
        QCOMPARE(board->checkState(0), Qt::Unchecked);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Recipients (0 users)"));

        // An entry made elsewhere (no rows) stays; the title is not touched.
        auto* foreign = new JoinListItem;
        // An entry with origin 1 but no tree rows, as if added from outside the tree.
        foreign->info_.origin = 1;
        list->addItem(foreign);
        // The title is set by hand so that any rewrite by OnJoinItemRemoveClicked would show.
        dialog->setWindowTitle(QStringLiteral("unchanged"));
        dialog->OnJoinItemRemoveClicked(foreign);
        QCOMPARE(list->count(), 1);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("unchanged"));
    }

    void checkedAtOpening()
    {
        // kMe and user 80 are among the ids, but only Anna and Gus get entries and count in the
        // title.
        auto dialog = Shown(kTeam, QStringLiteral("Recipients"), {kAnna, 67, kMe, 80});
        QStringList names = EntryNames(*ListOf(*dialog));
        names.sort();
        QCOMPARE(names, (QStringList{QStringLiteral("Anna"), QStringLiteral("Gus")}));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Recipients (2 users)"));
        QCOMPARE(UserRow(*dialog, kAnna)->checkState(0), Qt::Checked);
        // One of Board's three people is checked, so Board shows partly checked.
        QCOMPARE(TreeOf(*dialog)->FindDepartmentItem(kTeam, kBoard)->checkState(0), Qt::PartiallyChecked);
        // Gus's department text is taken from the tree at opening, here "Board Desk".
        QCOMPARE(ListOf(*dialog)->FindItem(67)->info_.subText, QStringLiteral("Board Desk"));
    }

    void favoritesOfThisTeam()
    {
        auto dialog = Shown();
        QTreeWidgetItem* root = TreeOf(*dialog)->GetFavoritesRoot();
        QVERIFY(root);
        // The team-2 leaves are left out, while the empty Empty folder is kept.
        QCOMPARE(Outline(root), QStringLiteral("Favorites(Friends(Anna),Empty)"));
        // Two top-level rows: the favourites root and then the team, named Alpha.
        QCOMPARE(TreeOf(*dialog)->topLevelItemCount(), 2);
        QCOMPARE(Row(TreeOf(*dialog)->topLevelItem(1))->info_.name, QStringLiteral("Alpha"));
    }

    void unknownTeam()
    {
        // For a team with no data the dialog still opens, with no team row and a count of 0.
        auto dialog = Shown(99);
        QCOMPARE(TreeOf(*dialog)->FindTeamItem(99), nullptr);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Recipients (0 users)"));
    }

    void listFollowsTheWidth()
    {
        auto dialog = Shown();
        Check(UserRow(*dialog, kAnna));
        JoinList* list = ListOf(*dialog);
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        dialog->resize(900, 420);
        // Rows are relaid after the resize events, hence the QTRY forms. Rows follow the viewport
        // both when it grows and when it shrinks.
        QTRY_COMPARE(list->visualItemRect(list->item(0)).width(), list->viewport()->width());
        const int wide = list->viewport()->width();
        dialog->resize(560, 420);
        QTRY_VERIFY(list->viewport()->width() < wide);
        QTRY_COMPARE(list->visualItemRect(list->item(0)).width(), list->viewport()->width());
    }

    // ---- search ----

    void emptyLineShowsTheHint()
    {
        auto dialog = Shown();
        QLineEdit* edit = EditOf(*dialog);
        // This is the full hint; the painted text may be elided.
        const QString hint = QStringLiteral("Search colleagues (Name, Position, Appointment, Department, Phone, E-mail)");
        PaintRecorder recorder(edit->size());
        edit->render(&recorder);
        const Painted::Text* shown = nullptr;
        for (const Painted::Text& text : recorder.painted.texts) {
            // A painted text matches if everything but its last character, which may be an
            // ellipsis, begins the hint. Empty texts are excluded, since an empty prefix would
            // match any hint.
            if (hint.startsWith(text.text.left(text.text.size() - 1)) && !text.text.isEmpty())
                shown = &text;
        }
        QVERIFY(shown);
        QCOMPARE(shown->color, QColor(Qt::lightGray));
        // The magnifier (12 pixels) 15 from the left, the hint 5 after it.
        QCOMPARE(qRound(shown->position.x()), 15 + 12 + 5);
        QVERIFY(std::any_of(recorder.painted.pictures.cbegin(), recorder.painted.pictures.cend(),
                            [](const Painted::Picture& picture) { return qRound(picture.target.left()) == 15; }));
        // Blanks only: neither hint nor clear icon.
        edit->setText(QStringLiteral("   "));
        PaintRecorder blank(edit->size());
        edit->render(&blank);
        QVERIFY(std::none_of(blank.painted.texts.cbegin(), blank.painted.texts.cend(),
                             [&](const Painted::Text& text) { return text.color == QColor(Qt::lightGray); }));
        // No picture is recorded at all, so the magnifier is absent too.
        QVERIFY(blank.painted.pictures.isEmpty());
    }

    void hitsUnderTheLine()
    {
        auto dialog = Shown();
        QLineEdit* edit = EditOf(*dialog);
        // "Board" matches the departments Board and Board Desk and the person Boardman.
        edit->setText(QStringLiteral("Board"));
        QuickChatListWidget* popup = PopupOf(*dialog);
        QVERIFY(popup->isVisible());
        QCOMPARE(PopupTexts(*popup), (QStringList{QStringLiteral("Board"), QStringLiteral("Board Desk"),
                                                  QStringLiteral("Boardman")}));
        // The first hit starts out current.
        QCOMPARE(popup->currentRow(), 0);
        QCOMPARE(popup->parentWidget(), dialog.get());
        // The popup is a child of the dialog. Its top sits on the edit's last pixel row, height -
        // 1, so it overlaps the line by one pixel.
        const QPoint lineBottom = edit->mapTo(dialog.get(), QPoint(0, edit->height() - 1));
        QCOMPARE(popup->geometry().topLeft(), lineBottom);
        QCOMPARE(popup->width(), edit->width());
        // The signed-in user is no hit.
        edit->setText(QStringLiteral("Mina"));
        // With no other hit, the popup is hidden and emptied.
        QVERIFY(popup->isHidden());
        QCOMPARE(popup->count(), 0);
    }

    void popupHeight_data()
    {
        QTest::addColumn<float>("factor");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("rows");
        QTest::newRow("one hit") << 1.0f << QStringLiteral("Anna") << 1;
        // "Bo" yields three hits here.
        QTest::newRow("four hits") << 1.0f << QStringLiteral("Bo") << 3;
        QTest::newRow("five or more") << 1.0f << QStringLiteral("msg") << 9;
        QTest::newRow("one hit at 150%") << 1.5f << QStringLiteral("Anna") << 1;
        QTest::newRow("five or more at 150%") << 1.5f << QStringLiteral("msg") << 9;
    }

    void popupHeight()
    {
        QFETCH(float, factor);
        QFETCH(QString, text);
        QFETCH(int, rows);
        DpiUtil::SetScaleFactorForTest(factor);
        auto dialog = Shown();
        EditOf(*dialog)->setText(text);
        QuickChatListWidget* popup = PopupOf(*dialog);
        QCOMPARE(popup->count(), rows);
        // The height is rows x 80 plus 4 while that stays under 400, and 400 otherwise. One hit
        // gives 84, three give 244, nine give 720, so 400. At 1.5 one hit gives 120 + 6 = 126, and
        // nine give 600.
        const int height = rows * DpiUtil::Scale(80) < DpiUtil::Scale(400) ? rows * DpiUtil::Scale(80) + DpiUtil::Scale(4)
                                                                           : DpiUtil::Scale(400);
        QCOMPARE(popup->height(), height);
        if (rows == 1)
            QCOMPARE(height, DpiUtil::Scale(80) + DpiUtil::Scale(4));
    }

    void downKey()
    {
        auto dialog = Shown();
        // Focus and key handling need an active window, hence the activation and the wait.
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        QLineEdit* edit = EditOf(*dialog);
        QuickChatListWidget* popup = PopupOf(*dialog);
        DepartmentTree* tree = TreeOf(*dialog);
        edit->setFocus();
        edit->setText(QStringLiteral("Board"));
        // With hits shown, Down moves focus into the popup and passes the key on, so row 0 becomes
        // row 1.
        QTest::keyClick(edit, Qt::Key_Down);
        QVERIFY(popup->hasFocus());
        QTRY_COMPARE(popup->currentRow(), 1);  // the key went on to the list

        edit->setFocus();
        edit->setText(QStringLiteral("nobody"));
        QVERIFY(popup->isHidden());
        tree->setCurrentItem(tree->topLevelItem(0));
        // With the popup hidden, Down moves focus to the tree instead and passes the key on, so
        // the tree's current item moves down one.
        QTest::keyClick(edit, Qt::Key_Down);
        QVERIFY(tree->hasFocus());
        QTRY_COMPARE(tree->currentItem(), tree->itemBelow(tree->topLevelItem(0)));
    }

    void choosingAHit_data()
    {
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("enter") << false;
        QTest::newRow("double click") << true;
    }

    void choosingAHit()
    {
        QFETCH(bool, doubleClick);
        auto dialog = Shown();
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        QLineEdit* edit = EditOf(*dialog);
        QuickChatListWidget* popup = PopupOf(*dialog);
        edit->setFocus();
        edit->setText(QStringLiteral("Gus"));
        QCOMPARE(popup->count(), 1);
        // The single click before the double click presses and releases on the hit first, as a
        // user's double click would.
        if (doubleClick) {
            const QPoint point = popup->visualItemRect(popup->item(0)).center();
            QTest::mouseClick(popup->viewport(), Qt::LeftButton, Qt::NoModifier, point);
            QTest::mouseDClick(popup->viewport(), Qt::LeftButton, Qt::NoModifier, point);
        } else
            QTest::keyClick(edit, Qt::Key_Return);
        DepartmentTree* tree = TreeOf(*dialog);
        // Choosing a hit only makes Gus's row current and focused. It does not check him, so the
        // list stays empty.
        QCOMPARE(tree->currentItem(), UserRow(*dialog, 67));
        QVERIFY(tree->hasFocus());
        QVERIFY(popup->isHidden());
        QCOMPARE(ListOf(*dialog)->count(), 0);
        QCOMPARE(UserRow(*dialog, 67)->checkState(0), Qt::Unchecked);
        // Choosing a hit reports exactly one event, with this path.
        QCOMPARE(host_.events, QStringList{QStringLiteral("05_Search/0501_Search/050101_Colleagues")});
        // The search text is left as typed.
        QCOMPARE(edit->text(), QStringLiteral("Gus"));

        // A department hit the same way.
        edit->setFocus();
        edit->setText(QStringLiteral("Board Desk"));
        QTest::keyClick(edit, Qt::Key_Return);
        // A department hit makes the department's row current.
        QCOMPARE(tree->currentItem(), tree->FindDepartmentItem(kTeam, kBoardDesk));
    }

    void clearIcon()
    {
        auto dialog = Shown();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        QLineEdit* edit = EditOf(*dialog);
        edit->setText(QStringLiteral("Anna"));
        QVERIFY(PopupOf(*dialog)->isVisible());
        edit->repaint();
        const QRect rect = edit->rect();
        // The clear icon is taken to sit 18 pixels in from the right edge, at the edit's vertical
        // middle.
        const QPoint icon(rect.right() - 10 - 8, (rect.top() + rect.bottom()) / 2);
        // Pressed on it and released elsewhere: the text stays.
        QTest::mousePress(edit, Qt::LeftButton, Qt::NoModifier, icon);
        // Only a press and release both on the icon clear the text; releasing elsewhere keeps it.
        QTest::mouseRelease(edit, Qt::LeftButton, Qt::NoModifier, QPoint(20, icon.y()));
        QCOMPARE(edit->text(), QStringLiteral("Anna"));
        QTest::mouseMove(edit, icon);
        QCOMPARE(edit->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, icon);
        // The click clears the text, hides the popup and restores the I-beam cursor.
        QCOMPARE(edit->text(), QString());
        QVERIFY(PopupOf(*dialog)->isHidden());
        QCOMPARE(edit->cursor().shape(), Qt::IBeamCursor);
    }

    void composition()
    {
        auto dialog = Shown();
        QLineEdit* edit = EditOf(*dialog);
        edit->setText(QStringLiteral("B"));
        const QList<QInputMethodEvent::Attribute> attributes{
            QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, 4, 1, QVariant())};
        // The preedit "oard" is searched together with the committed "B", giving the same hits as
        // typing "Board".
        QInputMethodEvent composing(QStringLiteral("oard"), attributes);
        QCoreApplication::sendEvent(edit, &composing);
        QCOMPARE(PopupTexts(*PopupOf(*dialog)), (QStringList{QStringLiteral("Board"), QStringLiteral("Board Desk"),
                                                              QStringLiteral("Boardman")}));
        // A composition from an empty line.
        edit->clear();
        QInputMethodEvent first(QStringLiteral("Gu"), attributes);
        QCoreApplication::sendEvent(edit, &first);
        // On an empty line the preedit alone is searched.
        QCOMPARE(PopupTexts(*PopupOf(*dialog)), QStringList{QStringLiteral("Gus")});
    }

    void findShortcut()
    {
        auto dialog = Shown();
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        QLineEdit* edit = EditOf(*dialog);
        edit->setText(QStringLiteral("nobody"));
        TreeOf(*dialog)->setFocus();
        QVERIFY(!edit->hasFocus());
        // Ctrl+F, pressed while the tree has focus, focuses the search line and selects all of its
        // text.
        QTest::keyClick(TreeOf(*dialog), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(edit->hasFocus());
        QCOMPARE(edit->selectedText(), QStringLiteral("nobody"));
    }

    // ---- two choosers ----

    void oneChooserAfterAnother()
    {
        auto first = Shown();
        QVERIFY(QTest::qWaitForWindowExposed(first.get()));
        EditOf(*first)->setText(QStringLiteral("msg"));
        QuickChatListWidget* firstPopup = PopupOf(*first);
        // "msg" yields nine hits.
        QCOMPARE(firstPopup->count(), 9);
        // While the first request runs, another range is reported; a hidden row then ends the
        // work, leaving that range queued in the first chooser.
        firstPopup->item(2)->setHidden(true);
        JoinOtherDlg* firstDialog = first.get();
        // The action runs during the first picture request, reporting a second range from row 4
        // while the first is being worked on.
        acting_.onRequest = [&] { firstDialog->OnSearchListScrollStop(firstPopup->model()->index(4, 0), QModelIndex()); };
        acting_.requests.clear();
        acting_.apis.clear();
        first->OnSearchListScrollStop(firstPopup->model()->index(0, 0), QModelIndex());
        // Only rows 0 and 1 are requested; the hidden row 2 stops the work.
        QCOMPARE(acting_.requests, (QVector<QPair<quint64, quint64>>{{kTeam, kAnna}, {kTeam, 62}}));
        QVERIFY(acting_.apis.at(0));
        // The QPointer turns null when the library object of the first chooser is destroyed.
        const QPointer<Holvikapi> firstApi = acting_.apis.at(0);

        // Closed and destroyed while its hits show, its scroll-stop wait running.
        firstPopup->StartScrollStopTimer();
        first->close();
        // The chooser is destroyed with its wait still running and a range still queued; later
        // requests show whether any of that survives.
        first.reset();
        QTRY_VERIFY(!firstApi);  // its library object went with it

        auto second = Shown();
        EditOf(*second)->setText(QStringLiteral("Anna"));
        QuickChatListWidget* secondPopup = PopupOf(*second);
        acting_.requests.clear();
        acting_.apis.clear();
        acting_.widgets.clear();
        second->OnSearchListScrollStop(QModelIndex(), QModelIndex());
        // An invalid start index requests nothing.
        QVERIFY(acting_.requests.isEmpty());
        second->OnSearchListScrollStop(secondPopup->model()->index(0, 0), QModelIndex());
        QCOMPARE(acting_.requests, (QVector<QPair<quint64, quint64>>{{kTeam, kAnna}}));
        // The request names the second popup's viewport as its widget.
        QCOMPARE(acting_.widgets, QVector<QWidget*>{secondPopup->viewport()});
        QVERIFY(acting_.apis.at(0));  // its own: the first one is gone (its address may be reused)
        // Once the list rests it asks for its own row only.
        QTRY_COMPARE(acting_.requests.size(), 2);
        // Another 600 ms gives any stray request, such as one from the first chooser's queued
        // range, time to appear; none does.
        QTest::qWait(600);
        QCOMPARE(acting_.requests, (QVector<QPair<quint64, quint64>>{{kTeam, kAnna}, {kTeam, kAnna}}));
    }

private:
    QTranslator english_;
    QTemporaryDir settings_;
    Session session_;
    Pictures pictures_;
    // acting_ and host_ stay installed until cleanupTestCase, so they must live as long as the
    // test object.
    ActingPictures acting_;
    Host host_;
};

// QTEST_MAIN runs every private slot in order, and init runs before each one.
QTEST_MAIN(TestJoinOtherDlg)
#include "tst_joinotherdlg.moc"
