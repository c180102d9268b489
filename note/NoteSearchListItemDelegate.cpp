/*
 * Paints one row of the note search results. Each row shows a round photo, the people's names with
 * the keyword highlighted, a department, the title, the date, a status for the user's own notes
 * and a team badge. paint looks the row up through NoteListModel and reads the box type from
 * NoteSearchListWidget, so it draws nothing under any other model or view. The static helpers pick
 * whose names and photo a row shows, and each line is placed below the rectangle the line above
 * returned.
 */
#include "note/NoteSearchListItemDelegate.h"

#include "api/UserRecords.h"
#include "app/CommonUtilEmoji.h"
#include "app/CommonUtilFormat.h"
#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilText.h"
#include "app/DpiUtil.h"
#include "app/FontHelper.h"
#include "events/EdgeLimits.h"
#include "image/PixPool.h"
#include "note/NoteHost.h"
#include "note/NoteListItem.h"
#include "note/NoteListModel.h"
#include "note/NoteSearchListWidget.h"
#include "note/NoteStyle.h"
#include "org/TeamPool.h"

#include <QtCore/QDateTime>
#include <QtGui/QPainter>

using namespace NoteStyle;
using DpiUtil::Scale;

namespace {
const QColor kGreyText(150, 150, 150);
const QColor kBadgeText(165, 165, 165);
constexpr int kNamePoints = 9;
constexpr int kSmallPoints = 8;
constexpr int kEmojiSide = 16;
}  // namespace

NoteSearchListItemDelegate::NoteSearchListItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
    , defaultPhoto_(CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/img_profile.png")))
    , groupPhoto_(CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/img_profile_gruop.png")))
    , teamLabel_(CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/team_label_gray.png")))
{
}

QSize NoteSearchListItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // An inverted option rect gets a placeholder size of 20 × 20.
    if (option.rect.left() > option.rect.right() || option.rect.top() > option.rect.bottom())
        return QSize(20, 20);
    const auto* list = qobject_cast<const QAbstractItemView*>(option.widget);
    if (!list || !index.isValid())
        return QSize(-1, -1);
    // Rows fill the viewport's width at a fixed scaled height.
    return QSize(list->viewport()->width(), Scale(kSearchRowHeight));
}

QVector<qint64> NoteSearchListItemDelegate::GetRowUsers(int box, const notes_info& note)
{
    // Inbox rows (box 0) show the sender; every other box shows all recipients, so the list may be
    // empty.
    if (box == 0)
        return {qint64(note.user)};
    QVector<qint64> users;
    for (const note_to_info& to : note.to)
        users.append(qint64(to.user));
    return users;
}

QString NoteSearchListItemDelegate::MakeNamesText(qint64 team, const QVector<qint64>& users)
{
    QString text;
    int count = 0;
    for (int i = 0; i < users.size(); ++i) {
        const QString name = TeamPool::GetUserName(quint64(team), quint64(users.at(i)));
        text += text.isEmpty() ? name : QStringLiteral(", %1").arg(name);
        // Names stop at EdgeLimits::room_name_usercount, with "..." appended only when more users
        // remain. Example: with a limit of 3 and five users the text is "A, B, C...".
        if (++count == EdgeLimits::room_name_usercount) {
            if (i + 1 < users.size())
                text += QStringLiteral("...");
            break;
        }
    }
    return text;
}

QPixmap NoteSearchListItemDelegate::GetRowPhoto(qint64 team, const QVector<qint64>& users) const
{
    // Both no users and several users get the group picture.
    if (users.size() != 1)
        return groupPhoto_;
    if (!TeamPool::GetUser(quint64(team), quint64(users.first()), 0))
        return defaultPhoto_;
    const QPixmap photo =
        PixPool::GetThumbPixmap(PixPool::GetProfileThumbUrl(quint64(team), quint64(users.first()), kNoteProfileThumbSide), true);
    // A null thumbnail, for instance one not loaded yet, falls back to the default picture.
    return photo.isNull() ? defaultPhoto_ : photo;
}

void NoteSearchListItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QRect r = option.rect;
    const auto* list = qobject_cast<const NoteSearchListWidget*>(option.widget);
    const auto* model = qobject_cast<const NoteListModel*>(index.model());
    const NoteListItem* item = model && index.isValid() ? model->ItemAt(index.row()) : nullptr;
    if (!r.isValid() || !list || !item)
        return;
    const notes_info& info = item->info_;
    const QVector<qint64> users = GetRowUsers(list->BoxType(), info);
    // A row with no users is left entirely unpainted, background included.
    if (users.isEmpty())
        return;
    painter->save();
    painter->fillRect(r, SearchRowColor());
    if (option.state & QStyle::State_Selected) {
        // A selected row gets the selection fill over the row colour plus an accent bar at its
        // left edge.
        painter->fillRect(r, SelectedRowColor());
        painter->fillRect(QRect(r.left(), r.top(), Scale(kSearchAccentWidth), r.height()), SearchAccentColor());
    }
    const QRect photo(r.left() + Scale(10), r.top() + Scale(10), Scale(31), Scale(31));
    CommonUtil::DrawCircularPixmap(painter, photo, GetRowPhoto(qint64(info.team), users));

    // The names area ends 5 scaled pixels above the photo's bottom. The rectangle
    // DrawHighlightedText returns anchors the department and the lines below.
    const QRect namesArea(QPoint(photo.right() + Scale(10), r.top()), QPoint(r.right(), photo.bottom() - Scale(5)));
    const QFont namesFont = FontHelper(painter).SetPointSize(kNamePoints, true).SetBold(true).Font();
    const QRect names = CommonUtil::DrawHighlightedText(painter, namesArea, MakeNamesText(qint64(info.team), users),
                                                        keyword_, namesFont, RowTextColor(), SearchHighlightColor(),
                                                        kEmojiSide, false);
    // The department is shown only for a single person, to the right of the names, and only when
    // it is not empty.
    if (users.size() == 1) {
        const QString department = TeamPool::GetUserDepartmentName(info.team, quint64(users.first()));
        if (!department.isEmpty())
            CommonUtil::DrawText(painter,
                                 QRect(QPoint(names.right() + Scale(5), names.top()), QPoint(r.right() - Scale(10), names.bottom())),
                                 Qt::AlignLeft | Qt::AlignTop, department, kSmallPoints, false, kGreyText, true);
    }

    const QRect title(QPoint(photo.right() + Scale(10), names.bottom() + Scale(5)),
                      QPoint(r.right() - Scale(20), names.bottom() + Scale(5) + Scale(17) - 1));
    const QFont titleFont = FontHelper(painter).SetPointSize(kNamePoints, true).Font();
    CommonUtil::DrawHighlightedText(painter, title, info.title, keyword_, titleFont, RowTextColor(),
                                    SearchHighlightColor(), kEmojiSide, false);

    // The send time is used when set, otherwise the creation time. Both are read as seconds since
    // the epoch.
    const QDateTime time = QDateTime::fromSecsSinceEpoch(qint64(info.sendtime != 0 ? quint64(info.sendtime) : info.created));
    const QRect date = CommonUtil::DrawText(
        painter, QRect(QPoint(title.left(), title.bottom() + Scale(6)), QPoint(r.right() - Scale(10), r.bottom() - Scale(10))),
        Qt::AlignLeft | Qt::AlignTop, CommonUtil::FormatFullDate(time.date(), time), kSmallPoints, true, kGreyText, true,
        true);

    // A status appears only on notes the local user sent. Codes 2 and 3 use the done colour, 1 and
    // 4 their own colours, and other codes draw nothing.
    if (info.user != 0 && info.user == NoteHost::MyUserIndex()) {
        QString status;
        QColor colour = DoneStatusColor();
        switch (info.status) {
        case 1: status = tr("Reservation"); colour = ReservationColor(); break;
        case 2: status = tr("Complete"); break;
        case 3: status = tr("Cancel"); break;
        case 4: status = tr("Failure"); colour = FailureColor(); break;
        default: break;
        }
        if (!status.isEmpty())
            CommonUtil::DrawText(painter,
                                 QRect(QPoint(date.right() + 6, date.top()),
                                       QPoint(date.right() + 6 + (date.right() - date.left()), date.bottom())),
                                 Qt::AlignLeft | Qt::AlignTop, status, kSmallPoints, true, colour, true);
    }

    const QRect team(QPoint(title.left() + Scale(5), date.bottom() + Scale(8)),
                     QPoint(r.right() - Scale(10), date.bottom() + Scale(8) + Scale(17) - 1));
    const QString teamName =
        CommonUtil::ElideText(kSmallPoints, false, TeamPool::GetTeamName(info.team), Qt::ElideRight, team.width());
    const QRect teamText = CommonUtil::TextBoundingRect(kSmallPoints, false, team, Qt::AlignLeft | Qt::AlignTop, teamName);
    // The badge image is stretched around the measured text rectangle of the elided team name
    // before the text is drawn on it.
    CommonUtil::DrawStretchedPixmap(painter, CommonUtil::TextBadgeRect(teamText), teamLabel_, 10, 1, 10);
    CommonUtil::DrawText(painter, teamText, Qt::AlignLeft | Qt::AlignTop, teamName, kSmallPoints, false, kBadgeText);

    painter->setPen(SearchSeparatorColor());
    // A separator line on the row's bottom pixel divides it from the next row.
    painter->drawLine(QPoint(r.left(), r.bottom()), QPoint(r.right(), r.bottom()));
    painter->restore();
}
