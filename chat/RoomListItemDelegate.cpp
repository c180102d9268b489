#include "chat/RoomListItemDelegate.h"

#include "api/MessageRecords.h"
#include "api/TeamRecords.h"
#include "app/CommonUtilEmoji.h"
#include "app/CommonUtilFolders.h"
#include "app/CommonUtilFormat.h"
#include "app/CommonUtilMarkup.h"
#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilText.h"
#include "app/DpiUtil.h"
#include "app/FontHelper.h"
#include "chat/RoomListDlg.h"
#include "chat/RoomListModel.h"
#include "events/AlertStore.h"
#include "image/PixPool.h"
#include "org/TeamPool.h"
#include "rooms/MsgListModel.h"
#include "widgets/KitStyle.h"

#include <QtGui/QPainter>
#include <QtWidgets/QAbstractItemView>

namespace {

int S(int value)
{
    return DpiUtil::Scale(value);
}

QPixmap Picture(const char* name)
{
    // Loaded once for each scale factor and kept by the loader's cache.
    return CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/") + QLatin1String(name));
}

QFont RowFont(QPainter* painter, int pointSize, bool bold)
{
    return FontHelper(painter).SetPointSize(pointSize, true).SetBold(bold).Font();
}

// What DrawTextWithFont covered; for a text that drew nothing, an empty rectangle one line high
// at the place's top-left corner, so that the rows below keep their places.
QRect Covered(const QRect& covered, const QRect& place, const QFont& font)
{
    if (!covered.isNull())
        return covered;
    return QRect(place.left(), place.top(), 0, QFontMetrics(font).height());
}

// Top of a rectangle of that height centred on `on`.
int CentredTop(const QRect& on, int height)
{
    return (on.top() + on.bottom()) / 2 - (height - 1) / 2;
}

bool IsSingleMemberDirect(const room_info& room)
{
    return room.roomtype == 1 && room.users.size() == 1;
}

QString MessageLine(const room_info& room)
{
    if (room.msgtype == 2)
        return QStringLiteral("[%1]").arg(CommonUtil::AttachmentSummary(room.file, true));
    if (room.msgtype == 5)
        return MsgListModel::DeletedMessageText();
    QString text = room.content;
    QString parsed;
    QVector<TagRange> ranges;
    if (CommonUtil::ParseMarkup(room.content, QVector<quint64>(), parsed, ranges, true))
        text = parsed;
    return text.replace(QLatin1Char('\n'), QLatin1Char(' '));
}

}  // namespace

RoomListItemDelegate::RoomListItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

void RoomListItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!index.isValid() || !option.widget)
        return;
    const auto* model = qobject_cast<const RoomListModel*>(index.model());
    const RoomListEntry* entry = model ? model->EntryAt(index) : nullptr;
    if (!entry)
        return;
    const QRect rect =
        DpiUtil::MapRect(const_cast<QWidget*>(option.widget), QRectF(option.rect)).toRect();
    PaintRoom(painter, option, rect, UserIconRect(index), entry);
}

QSize RoomListItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!index.isValid())
        return QSize(-1, -1);
    if (!option.rect.isValid())
        return QSize(20, 20);
    const auto* model = qobject_cast<const RoomListModel*>(index.model());
    const RoomListEntry* entry = model ? model->EntryAt(index) : nullptr;
    if (!entry)
        return QSize(-1, -1);
    if (entry->state == 0 && !IsLeftRoomShown())
        return QSize(0, 0);
    return QSize(option.rect.width(), S(80));
}

QRect RoomListItemDelegate::UserIconRect(const QModelIndex& index) const
{
    const auto* view = qobject_cast<const QAbstractItemView*>(parent());
    if (!index.isValid() || !view)
        return QRect(0, 0, -1, -1);
    const QRect row = view->visualRect(index);
    return QRect(row.left() + 10, row.top() + 10, S(40), S(40));
}

void RoomListItemDelegate::PaintRoom(QPainter* painter, const QStyleOptionViewItem& option, const QRect& r,
                                     const QRect& i, const room_info* room)
{
    if (!painter || !room || (room->state == 0 && !IsLeftRoomShown()))
        return;
    const bool active = room->state == 1;
    const bool selected = option.state & QStyle::State_Selected;
    const QColor activeFill = selected ? KitStyle::RowSelected() : KitStyle::RowBackground();
    const QColor inactiveFill = selected ? KitStyle::SelectionInactive() : KitStyle::RowInactive();
    painter->fillRect(r, active ? activeFill : inactiveFill);

    // Picture and presence.
    QPixmap picture;
    if (IsSingleMemberDirect(*room))
        picture = PixPool::GetThumbPixmap(PixPool::GetProfileThumbUrl(room->team, room->users.first(), 80), true);
    if (picture.isNull())
        picture = Picture(room->roomtype == 2 ? "img_profile_gruop.png" : "img_profile.png");
    CommonUtil::DrawCircularPixmap(painter, i, picture);
    if (active && IsSingleMemberDirect(*room))
        CommonUtil::DrawPresenceIcon(painter, i, TeamPool::GetUserState(room->team, room->users.first()));

    const QRect a(QPoint(i.right() + S(10), r.top() + S(10)), QPoint(r.right() - S(10), r.bottom() - S(10)));
    const QFont plain8 = RowFont(painter, 8, false);
    const QRect t = Covered(CommonUtil::DrawTextWithFont(painter, a, Qt::AlignRight | Qt::AlignTop,
                                                         CommonUtil::FormatListTime(uint(room->created)), plain8,
                                                         KitStyle::FaintText(), false, true),
                            QRect(a.right(), a.top(), 0, 0), plain8);

    // Name line: the name, then the member badge of a group and the alerts-off mark.
    QPixmap badge;
    const int members = room->users.size() + 1;
    if (active && room->roomtype != 1)
        badge = CommonUtil::MakeBadgePixmap(painter, Picture("bg_chat_list_member.png"), members, S(18), S(1), S(8));
    const bool alertOff = !AlertStore::GetInstance()->IsRoomAlertOn(room->room);
    const QPixmap alarm = Picture("icon_chat_list_alarm.png");
    QRect n = a;
    n.setRight(t.left() - S(10));
    if (alertOff)
        n.setRight(n.right() - (alarm.width() + S(5)));
    if (room->roomtype != 1)
        n.setRight(n.right() - (badge.width() + S(7)));
    const QFont bold9 = RowFont(painter, 9, true);
    const QRect b = Covered(CommonUtil::DrawTextWithFont(painter, n, Qt::AlignLeft | Qt::AlignTop,
                                                         RoomListDlg::MakeRoomName(room->team, room->name, room->users),
                                                         bold9, KitStyle::Black(), true, true),
                            n, bold9);
    if (active) {
        QRect last = b;
        if (room->roomtype != 1 && !badge.isNull()) {
            QRect badgeRect(0, 0, badge.width(), badge.height());
            badgeRect.moveTo(b.right() + S(7), CentredTop(b, badge.height()));
            painter->drawPixmap(badgeRect.topLeft(), badge);
            QRect countRect = badgeRect;
            countRect.setLeft(countRect.left() + S(18));
            CommonUtil::DrawTextWithFont(painter, countRect, Qt::AlignLeft | Qt::AlignVCenter, QString::number(members),
                                         RowFont(painter, 7, false), KitStyle::Brand());
            last = badgeRect;
        }
        if (alertOff && !alarm.isNull())
            painter->drawPixmap(last.right() + S(5), CentredTop(last, alarm.height()), alarm);
    }

    CommonUtil::DrawCountBadge(painter, 7, QPoint(r.right() - S(40), b.bottom() + S(5)), room->newcount, 9);

    // The last message.
    QRect m(b.left(), b.bottom() + S(5), a.width() - S(35), S(20));
    const bool unread = room->newcount > 0;
    const QFont messageFont = RowFont(painter, 9, unread);
    CommonUtil::DrawEmojiTextLine(painter, m, messageFont, unread ? KitStyle::Black() : KitStyle::FaintText(),
                                  CommonUtil::ElideTextWithFont(messageFont, MessageLine(*room), Qt::ElideRight, m.width()),
                                  16, 16);

    // The team's label.
    if (TeamPool::GetTeam(room->team)) {
        m.moveTop(b.bottom() + 6);
        QRect l = m.translated(S(7), 0);
        l.moveTop(m.bottom() + S(7));
        l.setRight(a.right() - S(20));
        l.setHeight(S(20));
        const QString team =
            CommonUtil::ElideTextWithFont(plain8, TeamPool::GetTeamName(room->team), Qt::ElideRight, l.width());
        const QRect q = CommonUtil::TextBoundingRectWithFont(plain8, l, Qt::AlignLeft | Qt::AlignTop, team);
        CommonUtil::DrawStretchedPixmap(painter, CommonUtil::TextBadgeRect(q), Picture("team_label_gray.png"), 10, 1, 10);
        CommonUtil::DrawTextWithFont(painter, q, Qt::AlignLeft | Qt::AlignTop, team, plain8, KitStyle::FaintText());
    }

    painter->save();
    painter->setPen(KitStyle::RowSeparator());
    painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    painter->restore();
}
