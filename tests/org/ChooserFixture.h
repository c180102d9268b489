#pragma once

// What the chooser tests share besides ColleagueFixture: a small organisation of one team made for
// choosing (departments with the signed-in user and colleagues, a department with a
// sub-department, a colleague at the team's top) next to a second team, and the choosers' parts
// found by their object names.

#include "org/DepartmentTree.h"
#include "org/JoinList.h"
#include "org/JoinListItem.h"
#include "tests/org/ColleagueFixture.h"
#include "widgets/QSkinButton.h"

#include <QtWidgets/QLineEdit>

namespace ChooserFixture {

using namespace ColleagueFixture;

const quint64 kMe = 8;
const quint64 kTeam = 1;
const quint64 kCrew = 51;   // the signed-in user, Anna, Ben, Cleo and Dora
const quint64 kBoard = 52;  // Erik and Fay, and "Board Desk" (53) with Gus
const quint64 kBoardDesk = 53;
const quint64 kAnna = 61;

// Team 1 "Alpha": "Crew" (51) with Mina Park (8, the signed-in user), Anna (61), Ben (62), Cleo
// (63) and Dora (64); "Board" (52) with Erik (65), Fay (66) and "Board Desk" (53) with Gus (67);
// Boardman (68) and Zed (70) at the team's top. Team 2 "Beta": "Desk" (21) with Otto (80).
inline void StoreChooserTeams()
{
    TeamPool::Clear();
    StoreTeam(kTeam, QStringLiteral("Alpha"),
              {Department(kTeam, kCrew, QStringLiteral("Crew"), 0), Department(kTeam, kBoard, QStringLiteral("Board"), 0),
               Department(kTeam, kBoardDesk, QStringLiteral("Board Desk"), kBoard)},
              {User(kTeam, kMe, QStringLiteral("Mina Park"), kCrew), User(kTeam, kAnna, QStringLiteral("Anna"), kCrew),
               User(kTeam, 62, QStringLiteral("Ben"), kCrew), User(kTeam, 63, QStringLiteral("Cleo"), kCrew),
               User(kTeam, 64, QStringLiteral("Dora"), kCrew), User(kTeam, 68, QStringLiteral("Boardman"), 0),
               User(kTeam, 65, QStringLiteral("Erik"), kBoard), User(kTeam, 66, QStringLiteral("Fay"), kBoard),
               User(kTeam, 67, QStringLiteral("Gus"), kBoardDesk), User(kTeam, 70, QStringLiteral("Zed"), 0)});
    StoreTeam(2, QStringLiteral("Beta"), {Department(2, 21, QStringLiteral("Desk"), 0)},
              {User(2, 80, QStringLiteral("Otto"), 21)});
}

template <class Dialog>
DepartmentTree* TreeOf(Dialog& dialog)
{
    return dialog.template findChild<DepartmentTree*>(QStringLiteral("depTree_"));
}

template <class Dialog>
JoinList* ListOf(Dialog& dialog)
{
    return dialog.template findChild<JoinList*>(QStringLiteral("joinList_"));
}

template <class Dialog>
QLineEdit* EditOf(Dialog& dialog)
{
    return dialog.template findChild<QLineEdit*>(QStringLiteral("searchEdit_"));
}

template <class Dialog>
QuickChatListWidget* PopupOf(Dialog& dialog)
{
    return dialog.template findChild<QuickChatListWidget*>();
}

template <class Dialog>
QSkinButton* ButtonOf(Dialog& dialog, const char* name)
{
    return dialog.template findChild<QSkinButton*>(QLatin1String(name));
}

inline QStringList EntryNames(const JoinList& list)
{
    QStringList names;
    for (int i = 0; i < list.count(); ++i)
        names << list.item(i)->text();
    return names;
}

inline QStringList PopupTexts(const QListWidget& popup)
{
    QStringList texts;
    for (int i = 0; i < popup.count(); ++i)
        texts << popup.item(i)->text();
    return texts;
}

}  // namespace ChooserFixture
