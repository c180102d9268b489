// The colleague search of DepartmentDlg: the search over a tree, the hint of a search line, and
// what the page adds to the shared search line (ColleagueSearchLine): the hidden commands and
// what a chosen hit does.

#include "org/DepartmentDlg.h"

#include "app/EditionConfig.h"
#include "app/GlobalConfig.h"
#include "app/TextPatterns.h"
#include "base/Log.h"
#include "app/UserConfig.h"
#include "org/ColleagueSearchLine.h"
#include "org/DepartmentTree.h"
#include "org/DepartmentTreeItem.h"
#include "org/OrgSession.h"
#include "widgets/KitStyle.h"

#include <QtCore/QRegExp>
#include <QtCore/QVarLengthArray>
#include <QtGui/QPainter>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTreeWidgetItem>

#include <algorithm>
#include <array>

namespace {

const int kMaxHits = 300;
// What a phone number may be written with besides its digits: the shared pattern, read once into a
// table of the ASCII characters (the only ones its class holds), so that every phone field of a big organisation
// is not run through a regular expression.
bool IsPhoneSeparator(QChar c)
{
    static const std::array<bool, 128> separators = [] {
        std::array<bool, 128> table{};
        const QRegExp pattern(REGEXP_PHONE_SEPARATORS, Qt::CaseSensitive, QRegExp::RegExp);
        for (int code = 0; code < 128; ++code)
            table[code] = pattern.exactMatch(QString(QChar(code)));
        return table;
    }();
    return c.unicode() < 128 && separators[c.unicode()];
}

// True when `needle` occurs in `phone` read without its separators.
bool PhoneContains(const QString& phone, QStringView needle)
{
    QVarLengthArray<QChar, 64> digits;
    for (const QChar c : phone) {
        if (!IsPhoneSeparator(c))
            digits.append(c);
    }
    return QStringView(digits.constData(), digits.size()).contains(needle);
}

// The search text, ignoring case. A field position is compared further only when its character
// can be the text's first (Qt's own search folds every character of every field): this keeps a
// search that finds nothing across the whole organisation quick.
class Needle
{
public:
    explicit Needle(const QString& text)
        : text_(text), lower_(text.at(0).toLower()), upper_(text.at(0).toUpper()), ascii_(text.at(0).unicode() < 0x80)
    {
    }

    int IndexIn(const QString& field) const
    {
        if (!ascii_)
            return field.indexOf(text_, 0, Qt::CaseInsensitive);
        const QChar* data = field.constData();
        const int length = text_.size();
        for (int i = 0; i + length <= field.size(); ++i) {
            const QChar c = data[i];
            const bool first = c == lower_ || c == upper_ || (c.unicode() >= 0x80 && c.toCaseFolded() == lower_);
            if (first && QStringView(data + i, length).compare(text_, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }
    bool In(const QString& field) const { return IndexIn(field) >= 0; }

private:
    QString text_;
    QChar lower_;
    QChar upper_;
    bool ascii_;
};

void SortHits(QList<DepartmentItemInfo*>& hits)
{
    // A hit in another field (-1) comes after every position in the name.
    std::sort(hits.begin(), hits.end(), [](const DepartmentItemInfo* a, const DepartmentItemInfo* b) {
        if (a->matchPosition != b->matchPosition)
            return uint(a->matchPosition) < uint(b->matchPosition);
        return a->name < b->name;
    });
}

}  // namespace

// ---- the search ----

void DepartmentDlg::SearchTree(DepartmentTree* tree, const QString& text, QList<DepartmentItemInfo*>& users,
                               QList<DepartmentItemInfo*>& departments, bool usersOnly)
{
    if (!tree || text.isEmpty())
        return;
    QString normalised;
    for (const QChar c : text) {
        if (!IsPhoneSeparator(c))
            normalised.append(c);
    }
    const Needle needle(text);
    // Rows not made yet are read from what they would show; only the hits are made.
    tree->VisitOrganisationRows([&](const DepartmentItemInfo& info, const std::function<DepartmentItemInfo*()>& row) {
        if (info.kind != 3 && (info.kind != 2 || usersOnly))
            return true;
        // The name is the row's display text.
        const int position = needle.IndexIn(info.name);
        bool hit = position >= 0;
        if (!hit && info.kind == 3) {
            hit = needle.In(info.email) || needle.In(info.message) || needle.In(info.jobTitle)
                  || needle.In(info.position);
            // A text of separators alone would be found in every phone field.
            if (!hit && !normalised.isEmpty())
                hit = PhoneContains(info.phone, normalised) || PhoneContains(info.mobile, normalised);
        }
        if (!hit)
            return true;
        const bool isUser = info.kind == 3;
        DepartmentItemInfo* found = row();
        if (!found)
            return true;
        found->matchPosition = position;
        (isUser ? users : departments).append(found);
        return users.size() + departments.size() <= kMaxHits;
    });
    SortHits(users);
    SortHits(departments);
}

QString DepartmentDlg::GetSearchPlaceholderText(QString& cache)
{
    if (!cache.isEmpty())
        return cache;
    const int type = EditionConfig::GetInstance()->editionType_;
    QString text = QStringLiteral("%1 (%2, %3, %4, %5, %6, %7")
                       .arg(tr("Fellow search"), tr("Name"), tr("Position"),
                            type == 4 ? tr("Appointment") : tr("JobTitle"), tr("Department"), tr("Phone"),
                            tr("E-mail"));
    if (type == 1)
        text += QStringLiteral(", %1)").arg(tr("Main business"));
    else if (type == 3)
        text += QStringLiteral(", %1)").arg(tr("Business history"));
    else
        text += QLatin1Char(')');
    cache = text;
    return cache;
}

quint64 DepartmentDlg::FindUserByAccount(DepartmentTree* tree, quint64 team, const QString& text)
{
    if (!tree || team == 0 || text.isEmpty() || tree->topLevelItemCount() == 0)
        return 0;
    quint64 found = 0;
    tree->VisitOrganisationRows([&](const DepartmentItemInfo& info, const std::function<DepartmentItemInfo*()>&) {
        if (info.kind == 3 && info.teamId == team && info.account == text)
            found = info.id;
        return found == 0;
    });
    return found;
}

void DepartmentDlg::HideSearchList()
{
    searchLine_->HideHits();
}

void DepartmentDlg::OnSearchEditTextChanged(QString text)
{
    searchLine_->OnTextChanged(text);
}

void DepartmentDlg::OnSearchEditReturnPressed()
{
    const QString text = searchEdit_->text();
    const char* const tag = "DepartmentDlg::OnSearchEditReturnPressed";
    GlobalConfig* config = GlobalConfig::GetInstance();
    if (config && (text == QLatin1String("vixo re") || text == QLatin1String("vixo rem"))) {
        config->SetBeta(text == QLatin1String("vixo re"));
        WriteLog(1, tag, "beta option %s", text == QLatin1String("vixo re") ? "on" : "off");
    }
    if (config && (text == QLatin1String("plarn re") || text == QLatin1String("plarn rem"))) {
        config->SetDebugMode(text == QLatin1String("plarn re"));
        WriteLog(1, tag, "debug mode %s", config->IsDebugMode() ? "on" : "off");
    }
    searchLine_->ReturnPressed();
}

void DepartmentDlg::OnSearchListItemSelected(QListWidgetItem* item)
{
    searchLine_->OnItemSelected(item);
}

void DepartmentDlg::ApplySearchHit(const TreeItemState& hit)
{
    QTreeWidgetItem* row = searchLine_->RowOfHit(hit);
    if (!row)
        return;
    HideSearchList();
    OrgSession* session = OrgSession::GetInstance();
    UserConfig* config = UserConfig::GetInstance();
    const bool suggestChatting =
        config ? config->OrgSuggestChatting() : EditionConfig::GetInstance()->defaultOrgSuggestChatting_;
    if (suggestChatting) {
        QVector<quint64> users;
        const quint64 team = depTree_->GetSelectedUsers({row}, users);
        users.removeOne(session->GetMyUserIndex());
        if (team != 0 && !users.isEmpty())
            session->StartChat(team, 0, QList<quint64>(users.cbegin(), users.cend()), PendingMessage());
    } else {
        if (hit.kind == 2)
            row->setExpanded(true);
        depTree_->setCurrentItem(row);
        depTree_->scrollToItem(row, QAbstractItemView::PositionAtCenter);
        searchLine_->FocusTree();
    }
    session->SendAnalyticsEvent(QStringLiteral("05_Search"), QStringLiteral("0501_Search"),
                                QStringLiteral("050101_Colleagues"));
}

void DepartmentDlg::OnSearchListItemProfileClicked(qulonglong team, qulonglong user, qulonglong organization)
{
    OrgSession::GetInstance()->ShowUserProfile(nullptr, team, user, organization);
}

void DepartmentDlg::OnSearchListScrollStop(QModelIndex firstIndex, QModelIndex lastIndex)
{
    searchLine_->OnScrollStop(firstIndex, lastIndex);
}

void DepartmentDlg::PaintSearchWidget()
{
    QPainter painter(searchWidget_);
    const QRect rect = searchWidget_->rect();
    painter.fillRect(rect, KitStyle::White());
    painter.setPen(KitStyle::Line());
    painter.drawLine(rect.left(), rect.bottom() - 5, rect.right(), rect.bottom() - 5);
}
