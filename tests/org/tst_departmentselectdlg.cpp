// The department chooser: departments chosen at opening, adding selected rows with children
// folded into their parents, the add button's label by selection, Select and its refusal of an
// empty choice, the other endings, and its search field with the department hits.

#include "app/DpiUtil.h"
#include "org/DepartmentSelectDlg.h"
#include "org/JoinListItemDelegate.h"
#include "tests/org/ChooserFixture.h"
#include "widgets/SearchEdit.h"

#include <QtGui/QCursor>
#include <QtGui/QPainter>
#include <QtTest/QtTest>

#include <functional>
#include <memory>

using namespace ChooserFixture;

namespace {

// Department ids of team kTeam; StoreDepartments passes each one's parent as the last argument to
// Department, with 0 for a top-level department.
const quint64 kSales = 1;
const quint64 kEast = 2;
const quint64 kEastDesk = 3;
const quint64 kWest = 4;
const quint64 kOps = 5;

// Team 1: "Sales" (1) with "Sales East" (2, holding "East Desk", 3) and "Sales West" (4); "Ops" (5).
void StoreDepartments()
{
    // Emptying the pool first makes each call rebuild the same single team, so edits one test
    // makes to the data cannot leak into the next.
    TeamPool::Clear();
    StoreTeam(kTeam, QStringLiteral("Alpha"),
              {Department(kTeam, kSales, QStringLiteral("Sales"), 0), Department(kTeam, kEast, QStringLiteral("Sales East"), kSales),
               Department(kTeam, kEastDesk, QStringLiteral("East Desk"), kEast),
               Department(kTeam, kWest, QStringLiteral("Sales West"), kSales), Department(kTeam, kOps, QStringLiteral("Ops"), 0)},
              {User(kTeam, 61, QStringLiteral("Sales person"), kSales)});
}

// Opens the dialog modelessly and hands back ownership; tests that need a result code build the
// dialog on the stack and call exec instead.
std::unique_ptr<DepartmentSelectDlg> Shown(const QVector<quint64>& departments, quint64 team = kTeam)
{
    std::unique_ptr<DepartmentSelectDlg> dialog(new DepartmentSelectDlg(team, departments));
    dialog->show();
    return dialog;
}

// Always looks in team kTeam, whatever team the dialog was opened with.
QTreeWidgetItem* DepartmentRow(DepartmentSelectDlg& dialog, quint64 department)
{
    return TreeOf(dialog)->FindDepartmentItem(kTeam, department);
}

void SelectOnly(DepartmentSelectDlg& dialog, const QList<quint64>& departments)
{
    // Clearing first makes the selection exactly the given ids, so the add button's label and the
    // rows that are added depend only on this list.
    TreeOf(dialog)->clearSelection();
    for (const quint64 department : departments)
        DepartmentRow(dialog, department)->setSelected(true);
}

void Add(DepartmentSelectDlg& dialog, const QList<quint64>& departments)
{
    SelectOnly(dialog, departments);
    ButtonOf(dialog, "addButton_")->click();
}

// Accepts the count's rgb(0, 168, 255): red 0 < 90, green 168 lies between 120 and 210, and blue
// 255 > 200. Dark label text and a white background both fall outside this window.
bool IsCountInk(QRgb pixel)
{
    const QColor colour(pixel);
    return colour.blue() > 200 && colour.red() < 90 && colour.green() > 120 && colour.green() < 210;
}

// The first and last column holding the count's colour; (-1, -1) without any.
QPair<int, int> CountInkColumns(const QImage& image)
{
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            // The break stops at the first matching pixel, so each column is tested once; first is
            // set only by the leftmost such column and last ends on the rightmost.
            if (IsCountInk(image.pixel(x, y))) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    }
    return qMakePair(first, last);
}

}  // namespace

class TestDepartmentSelectDlg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // SetUpOrgTest fills the translator, settings directory, session and pictures members that
        // the whole test case shares.
        QVERIFY(SetUpOrgTest(english_, settings_, session_, pictures_));
        OrgSession::GetInstance()->SetHost(&host_);
        // With the scale factor fixed at 1.0, the pixel sizes checked below, such as the popup
        // height, do not vary with the display.
        DpiUtil::SetScaleFactorForTest(1.0f);
    }

    void init()
    {
        // Runs before every test function, so each one starts from the same edition and the same
        // team data.
        InstallEdition(4);
        StoreDepartments();
    }

    void cleanupTestCase()
    {
        // Unhooks the session and the picture source, because host_ and the other fixtures belong
        // to this object and are destroyed with it.
        OrgSession::GetInstance()->SetHost(nullptr);
        OrgSession::GetInstance()->SetProvider(nullptr);
        ProfilePictureSource::Install(nullptr);
    }

    // ---- opening ----

    void opening_data()
    {
        QTest::addColumn<QVector<quint64>>("departments");
        QTest::addColumn<QStringList>("entries");
        // Sales East is a child of Sales, so only Sales remains in the list when the dialog opens.
        QTest::newRow("a department and its child") << QVector<quint64>{kSales, kEast} << QStringList{QStringLiteral("Sales")};
        // East Desk sits two levels under Sales and is dropped in favour of Sales even though it
        // comes first; Ops has no parent and stays.
        QTest::newRow("a child first, a grandchild") << QVector<quint64>{kEastDesk, kOps, kSales}
                                                     << QStringList{QStringLiteral("Ops"), QStringLiteral("Sales")};
        // Ids 99 and 98 are not in the team and are dropped without notice.
        QTest::newRow("unknown ids") << QVector<quint64>{99, kWest, 98} << QStringList{QStringLiteral("Sales West")};
        QTest::newRow("twice") << QVector<quint64>{kOps, kOps} << QStringList{QStringLiteral("Ops")};
        QTest::newRow("none") << QVector<quint64>{} << QStringList{};
    }

    void opening()
    {
        QFETCH(QVector<quint64>, departments);
        QFETCH(QStringList, entries);
        Boxes boxes;
        auto dialog = Shown(departments);
        QCOMPARE(EntryNames(*ListOf(*dialog)), entries);
        // Folding at opening shows no message box, unlike folding while adding.
        QVERIFY(boxes.calls.isEmpty());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Add department"));
        // Departments only; the team row cannot be selected.
        DepartmentTree* tree = TreeOf(*dialog);
        QCOMPARE(tree->FindUserItem(kTeam, 61, 0), nullptr);
        QVERIFY(tree->FindTeamItem(kTeam)->isExpanded());
        QVERIFY(!(tree->FindTeamItem(kTeam)->flags() & Qt::ItemIsSelectable));
        for (int i = 0; i < ListOf(*dialog)->count(); ++i) {
            const JoinItemInfo& info = ListOf(*dialog)->EntryAt(i)->info_;
            // Every opening entry is checked to be a department entry with no sub text, linked to
            // exactly one tree row: its own.
            QCOMPARE(info.kind, 2);
            QCOMPARE(info.origin, 0);
            QVERIFY(info.subText.isEmpty());
            QCOMPARE(info.treeItems, QList<QTreeWidgetItem*>{DepartmentRow(*dialog, info.id)});
        }
    }

    void unknownTeam()
    {
        // Team 42 was never stored, so the tree has no rows and the chosen Sales id cannot be
        // matched to anything.
        auto dialog = Shown({kSales}, 42);
        QCOMPARE(TreeOf(*dialog)->topLevelItemCount(), 0);
        QCOMPARE(ListOf(*dialog)->count(), 0);
    }

    // ---- adding ----

    void adding_data()
    {
        QTest::addColumn<QVector<quint64>>("chosen");
        QTest::addColumn<QList<quint64>>("selected");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("boxes");
        // Expected box text in the form the Boxes fixture records; it appears whenever an added
        // selection overlaps a parent or child that is already in the list.
        const QString folded = QStringLiteral("Holvik/Child departments are consolidated into parent departments.");
        QTest::newRow("a child of a chosen one") << QVector<quint64>{kSales} << QList<quint64>{kEast}
                                                 << QStringList{QStringLiteral("Sales")} << QStringList{folded};
        QTest::newRow("the parent of chosen ones")
            << QVector<quint64>{kOps, kEast, kWest} << QList<quint64>{kSales}
            << QStringList{QStringLiteral("Ops"), QStringLiteral("Sales")} << QStringList{folded};
        // Adding a department that is already listed changes nothing and shows no box.
        QTest::newRow("a chosen one") << QVector<quint64>{kSales} << QList<quint64>{kSales}
                                      << QStringList{QStringLiteral("Sales")} << QStringList{};
        QTest::newRow("new ones, appended") << QVector<quint64>{kOps} << QList<quint64>{kWest, kEast}
                                            << QStringList{QStringLiteral("Ops"), QStringLiteral("Sales West"),
                                                           QStringLiteral("Sales East")}
                                            << QStringList{};
        // Clicking add with an empty selection shows a box and leaves the list as it was.
        QTest::newRow("nothing selected") << QVector<quint64>{kOps} << QList<quint64>{} << QStringList{QStringLiteral("Ops")}
                                          << QStringList{QStringLiteral("Holvik/No item selected. Please try again.")};
    }

    void adding()
    {
        QFETCH(QVector<quint64>, chosen);
        QFETCH(QList<quint64>, selected);
        QFETCH(QStringList, entries);
        QFETCH(QStringList, boxes);
        auto dialog = Shown(chosen);
        Boxes shown;
        // The two-id row is added in two steps, so the second Add's SelectOnly leaves only one
        // tree row selected; that is why the final check expects 1 rather than 2.
        if (selected.size() == 2) {
            // One after the other: the list keeps the order of adding.
            Add(*dialog, {selected.at(0)});
            Add(*dialog, {selected.at(1)});
        } else {
            Add(*dialog, selected);
        }
        QCOMPARE(EntryNames(*ListOf(*dialog)), entries);
        QCOMPARE(shown.Texts(), boxes);
        // Adding leaves the tree selection in place: one row for the stepwise case, otherwise as
        // many rows as were selected.
        QCOMPARE(TreeOf(*dialog)->selectedItems().size(), selected.size() == 2 ? 1 : selected.size());
    }

    void select()
    {
        DepartmentSelectDlg dialog(kTeam, {kOps});
        Boxes boxes;
        QStringList openAfterEmpty;
        // A zero timer fires only once exec's event loop is running, so the clicks reach the modal
        // dialog instead of running before it opens.
        QTimer::singleShot(0, &dialog, [&] {
            Add(dialog, {kWest});
            Add(dialog, {kEast});
            ButtonOf(dialog, "okButton_")->click();
        });
        // Select returns 1024 here, and departments_ follows the list's order: Ops first, then the
        // two ids in the order they were added.
        QCOMPARE(dialog.exec(), 1024);
        QCOMPARE(dialog.departments_, (QVector<quint64>{kOps, kWest, kEast}));
        QVERIFY(boxes.calls.isEmpty());
    }

    void selectRefusesNothing()
    {
        DepartmentSelectDlg dialog(kTeam, {kOps});
        Boxes boxes;
        QList<bool> openAfter;
        QTimer::singleShot(0, &dialog, [&] {
            JoinList* list = ListOf(dialog);
            auto* delegate = qobject_cast<JoinListItemDelegate*>(list->itemDelegate());
            // Clicks the close mark of entry 0, the only entry (Ops), which leaves the list empty
            // before Select is pressed.
            const QPoint point = delegate->GetCloseRect(list->model()->index(0, 0)).center();
            QCursor::setPos(list->viewport()->mapToGlobal(point));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, point);
            ButtonOf(dialog, "okButton_")->click();
            // Records whether the dialog is still visible after an empty Select; the check expects
            // it to stay open behind the notice box.
            openAfter << dialog.isVisible();
            ButtonOf(dialog, "cancelButton_")->click();
        });
        QCOMPARE(dialog.exec(), 4194304);
        QCOMPARE(openAfter, QList<bool>{true});
        QCOMPARE(boxes.Texts(), QStringList{QStringLiteral("Notice/No item selected. Please try again.")});
        // Even though the dialog ends through cancel, departments_ is empty afterwards because the
        // only entry was removed.
        QVERIFY(dialog.departments_.isEmpty());
    }

    void endings_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("result");
        // Cancel returns 4194304, while closing the window or pressing Escape in the search field
        // returns 0.
        QTest::newRow("cancel") << QStringLiteral("cancel") << 4194304;
        QTest::newRow("close box") << QStringLiteral("close") << 0;
        QTest::newRow("escape in the search field") << QStringLiteral("escape") << 0;
    }

    void endings()
    {
        QFETCH(QString, action);
        QFETCH(int, result);
        DepartmentSelectDlg dialog(kTeam, {kOps});
        QTimer::singleShot(0, &dialog, [&] {
            // Text in the search field brings up the hit list first, so Escape is tested while
            // that list is showing.
            EditOf(dialog)->setText(QStringLiteral("Sales"));
            if (action == QLatin1String("cancel"))
                ButtonOf(dialog, "cancelButton_")->click();
            else if (action == QLatin1String("close"))
                dialog.close();
            else
                QTest::keyClick(EditOf(dialog), Qt::Key_Escape);
        });
        QCOMPARE(dialog.exec(), result);
        // No ending other than Select changes departments_ from the list the dialog was opened
        // with.
        QCOMPARE(dialog.departments_, QVector<quint64>{kOps});
        // Escape closes the dialog and leaves the field to the field.
        QCOMPARE(EditOf(dialog)->text(), QStringLiteral("Sales"));
    }

    // ---- the add button ----

    void addButtonText_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("counted");
        QTest::newRow("source texts") << false << QStringLiteral("(3 piece)");
        QTest::newRow("English") << true << QStringLiteral("(3)");
    }

    void addButtonText()
    {
        QFETCH(bool, english);
        QFETCH(QString, counted);
        // Restores the translator when the scope ends, including when a failed QCOMPARE returns
        // early, so the tests that follow still run with English texts.
        struct Untranslated
        {
            QTranslator* english;
            ~Untranslated()
            {
                if (english)
                    QCoreApplication::installTranslator(english);
            }
        } untranslated{english ? nullptr : &english_};
        // Without the translator the button shows its source texts, where the count reads "(3
        // piece)" rather than "(3)".
        if (!english)
            QCoreApplication::removeTranslator(&english_);
        auto dialog = Shown({});
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        QSkinButton* add = ButtonOf(*dialog, "addButton_");
        const QString arrow(QChar(0x2192));
        QCOMPARE(add->text(), QStringLiteral("Add department ") + arrow);
        // Before anything is selected the label carries no count, and no pixel of the grabbed
        // button falls in the count colour.
        QCOMPARE(CountInkColumns(add->grab().toImage()), qMakePair(-1, -1));

        // Three rows are selected, so the count reads 3 in either language.
        SelectOnly(*dialog, {kSales, kOps, kWest});
        QCOMPARE(add->text(), QStringLiteral("Add department %1 %2").arg(counted, arrow));
        // The count drawn bold in rgb(0, 168, 255): nearer in width to a bold rendering of it than
        // to a plain one (the button lays its pieces out a little apart).
        const QPair<int, int> ink = CountInkColumns(add->grab().toImage());
        QVERIFY(ink.first >= 0);
        // Paints only the count text, bold or plain, on a white image the size of the button and
        // returns the width in columns that its ink covers.
        auto inkWidth = [&](bool bold) {
            QImage probe(add->size(), QImage::Format_ARGB32);
            probe.fill(Qt::white);
            QPainter painter(&probe);
            QFont font = add->font();
            font.setWeight(bold ? QFont::Bold : QFont::Normal);
            painter.setFont(font);
            painter.setPen(QColor(0, 168, 255));
            painter.drawText(probe.rect(), Qt::AlignCenter, counted);
            painter.end();
            const QPair<int, int> columns = CountInkColumns(probe);
            return columns.second - columns.first + 1;
        };
        const int width = ink.second - ink.first + 1;
        // Passes when the measured width is closer to the bold probe than to the plain one; on
        // failure the message shows all three widths.
        QVERIFY2(qAbs(width - inkWidth(true)) < qAbs(width - inkWidth(false)),
                 qPrintable(QStringLiteral("%1: bold %2, plain %3").arg(width).arg(inkWidth(true)).arg(inkWidth(false))));

        TreeOf(*dialog)->clearSelection();
        // Clearing the selection takes the label back to its bare text and removes the coloured
        // count.
        QCOMPARE(add->text(), QStringLiteral("Add department ") + arrow);
        QCOMPARE(CountInkColumns(add->grab().toImage()), qMakePair(-1, -1));
    }

    // ---- search ----

    void search()
    {
        auto dialog = Shown({kOps});
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        auto* edit = qobject_cast<SearchEdit*>(EditOf(*dialog));
        QVERIFY(edit);
        QCOMPARE(edit->guideText_, QStringLiteral("Search departments"));
        edit->setFocus();
        edit->setText(QStringLiteral("Sales"));
        QuickChatListWidget* popup = PopupOf(*dialog);
        QVERIFY(popup->isVisible());
        // "Sales" matches three departments, listed in tree order; Ops, already in the list, does
        // not match.
        QCOMPARE(PopupTexts(*popup), (QStringList{QStringLiteral("Sales"), QStringLiteral("Sales East"),
                                                  QStringLiteral("Sales West")}));
        // With three hits the popup is 4 + 3 * 80 = 244 pixels tall.
        QCOMPARE(popup->height(), 4 + 3 * 80);
        // The popup's top-left corner is one pixel above the bottom of the edit, in dialog
        // coordinates, so it overlaps the edit's lower edge.
        QCOMPARE(popup->geometry().topLeft(), edit->mapTo(dialog.get(), QPoint(0, edit->height() - 1)));
        QCOMPARE(popup->currentRow(), 0);
        // Down moves focus from the field into the popup; QTRY_COMPARE allows the current row's
        // move to Sales East to take effect later.
        QTest::keyClick(edit, Qt::Key_Down);
        QVERIFY(popup->hasFocus());
        QTRY_COMPARE(popup->currentRow(), 1);
        // Return on a hit jumps the tree to that department and gives the tree focus; the list
        // still holds only Ops, so choosing a hit does not add it.
        QTest::keyClick(popup, Qt::Key_Return);
        DepartmentTree* tree = TreeOf(*dialog);
        QCOMPARE(tree->currentItem(), DepartmentRow(*dialog, kEast));
        QVERIFY(tree->hasFocus());
        QVERIFY(popup->isHidden());
        QCOMPARE(EntryNames(*ListOf(*dialog)), QStringList{QStringLiteral("Ops")});

        // Return in the field chooses the one selected hit; an emptied field hides the hits.
        edit->setFocus();
        // "Desk" has a single hit, East Desk, so Return in the field can choose it without the
        // popup taking focus.
        edit->setText(QStringLiteral("Desk"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(tree->currentItem(), DepartmentRow(*dialog, kEastDesk));
        edit->setText(QStringLiteral("Ops"));
        QVERIFY(popup->isVisible());
        edit->clear();
        QVERIFY(popup->isHidden());
        // Hits go when the window is deactivated.
        edit->setText(QStringLiteral("Ops"));
        // Sends the deactivation straight to the popup instead of switching windows, so the check
        // does not depend on the window manager.
        QEvent deactivate(QEvent::WindowDeactivate);
        QCoreApplication::sendEvent(popup, &deactivate);
        QVERIFY(popup->isHidden());
    }

    void findShortcut()
    {
        auto dialog = Shown({});
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        EditOf(*dialog)->setText(QStringLiteral("Ops"));
        TreeOf(*dialog)->setFocus();
        // Ctrl+F pressed in the tree moves focus to the search field and selects the text already
        // there.
        QTest::keyClick(TreeOf(*dialog), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(EditOf(*dialog)->hasFocus());
        QCOMPARE(EditOf(*dialog)->selectedText(), QStringLiteral("Ops"));
    }

private:
    // Installed during setup; addButtonText takes it out for one row and puts it back.
    QTranslator english_;
    QTemporaryDir settings_;
    Session session_;
    Pictures pictures_;
    Host host_;
};

QTEST_MAIN(TestDepartmentSelectDlg)
#include "tst_departmentselectdlg.moc"
