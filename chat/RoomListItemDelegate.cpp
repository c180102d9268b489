/*
 * Turns a room's roles into a Row and paints it in one shared routine, so list rows and rooms
 * passed straight to PaintRoom look the same. paint reads the roles from a model index, and
 * PaintRoom reads them from a room record through RoomListModel::ValueOf. Both skip left rooms
 * (state 0) unless the setting shows them, which matches the zero height that sizeHint gives those
 * rows. PaintRow fills the background and draws the picture. It then draws the time first, so the
 * name can stop short of it, and after that the badge and alarm that follow the name, the unread
 * count, the last message, the team label and the separator.
 */
#include "chat/RoomListItemDelegate.h"

#include "app/CommonUtilEmoji.h"
#include "app/CommonUtilFormat.h"
#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilText.h"
#include "app/DpiUtil.h"
#include "app/FontHelper.h"
#include "rooms/RoomListModel.h"
#include "widgets/KitStyle.h"

#include <QtGui/QPainter>
#include <QtWidgets/QAbstractItemView>

namespace {

// Converts a base-scale pixel length with DpiUtil::Scale; most layout offsets in PaintRow pass
// through it.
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
    // Example: a place at (50, 10) and a font 14 pixels high give QRect(50, 10, 0, 14), whose
    // bottom() is 23, so a text laid out from it starts below a full empty line.
    return QRect(place.left(), place.top(), 0, QFontMetrics(font).height());
}

// Top of a rectangle of that height centred on `on`.
int CentredTop(const QRect& on, int height)
{
    // Example: on spans rows 10 to 29 and height is 8, so (10 + 29) / 2 - 7 / 2 = 19 - 3 = 16; the
    // rectangle spans 16 to 23, with 6 rows free above and below.
    return (on.top() + on.bottom()) / 2 - (height - 1) / 2;
}

// What a room's row shows, read from its roles.
struct Row
{
    int state = 0;
    int roomType = 0;
    int members = 0;  // the user and the others
    uint time = 0;
    QString name;
    bool alertOn = true;
    int unread = 0;
    QString message;
    QString team;     // empty: no team label
    int presence = -1;  // -1: no presence mark
    QPixmap picture;
};

// The reader maps a role to a QVariant, so the same extraction serves a model index and a bare
// room record.
template <typename Read>
Row ReadRow(Read read)
{
    Row row;
    row.state = read(RoomListModel::StateRole).toInt();
    row.roomType = read(RoomListModel::RoomTypeRole).toInt();
    // MembersRole holds the other members' ids, and the +1 counts the user, so an empty roster
    // gives 1.
    row.members = read(RoomListModel::MembersRole).template value<QVector<quint64>>().size() + 1;
    // The time is cut to 32 bits, which is what FormatListTime takes.
    row.time = uint(read(RoomListModel::TimeRole).toULongLong());
    row.name = read(RoomListModel::DisplayNameRole).toString();
    row.alertOn = read(RoomListModel::AlertRole).toBool();
    row.unread = read(RoomListModel::UnreadCountRole).toInt();
    row.message = read(RoomListModel::MessageLineRole).toString();
    row.team = read(RoomListModel::TeamNameRole).toString();
    row.presence = read(RoomListModel::PresenceRole).toInt();
    row.picture = read(RoomListModel::PictureRole).template value<QPixmap>();
    return row;
}

void PaintRow(QPainter* painter, const QStyleOptionViewItem& option, const QRect& r, const QRect& i, const Row& room);

}  // namespace

RoomListItemDelegate::RoomListItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

void RoomListItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Without a widget there is no device to map the row rectangle through.
    if (!index.isValid() || !option.widget)
        return;
    const Row row = ReadRow([&index](int role) { return index.data(role); });
    // A left room paints nothing unless left rooms are shown, and sizeHint gives it no height in
    // the same case.
    if (row.state == 0 && !IsLeftRoomShown())
        return;
    // option.rect is mapped through DpiUtil before the layout, and the picture rectangle comes
    // from the view's own visualRect.
    const QRect rect =
        DpiUtil::MapRect(const_cast<QWidget*>(option.widget), QRectF(option.rect)).toRect();
    PaintRow(painter, option, rect, UserIconRect(index), row);
}

QSize RoomListItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!index.isValid())
        return QSize(-1, -1);
    // Before the view has a valid rectangle, a small placeholder size is given.
    if (!option.rect.isValid())
        return QSize(20, 20);
    const QVariant state = index.data(RoomListModel::StateRole);
    // An index without a state role gives (-1, -1), Qt's invalid size.
    if (!state.isValid())
        return QSize(-1, -1);
    if (state.toInt() == 0 && !IsLeftRoomShown())
        return QSize(0, 0);
    // Every shown row is the view's width and Scale(80) high.
    return QSize(option.rect.width(), S(80));
}

QRect RoomListItemDelegate::UserIconRect(const QModelIndex& index) const
{
    // The constructor's parent must be a list view; with any other parent there is no picture
    // rectangle.
    const auto* view = qobject_cast<const QAbstractItemView*>(parent());
    if (!index.isValid() || !view)
        return QRect(0, 0, -1, -1);
    const QRect row = view->visualRect(index);
    return QRect(row.left() + 10, row.top() + 10, S(40), S(40));
}

void RoomListItemDelegate::PaintRoom(QPainter* painter, const QStyleOptionViewItem& option, const QRect& r,
                                     const QRect& i, const room_info* room)
{
    // A null painter or room paints nothing.
    if (!painter || !room || (room->state == 0 && !IsLeftRoomShown()))
        return;
    // The record is read role by role through ValueOf, with the same roles that paint reads from
    // the model.
    PaintRow(painter, option, r, i, ReadRow([room](int role) { return RoomListModel::ValueOf(*room, role); }));
}

namespace {

void PaintRow(QPainter* painter, const QStyleOptionViewItem& option, const QRect& r, const QRect& i, const Row& room)
{
    // Only state 1 counts as active, and that decides the fill, the presence mark, the member
    // badge and the alerts-off mark. Any other state paints the grey fill without those marks.
    const bool active = room.state == 1;
    const bool selected = option.state & QStyle::State_Selected;
    const QColor activeFill = selected ? COLOR_LIST_ITEM_SELECTED_BG : COLOR_LIST_ITEM_BG;
    const QColor inactiveFill = selected ? KitStyle::SelectionInactive() : COLOR_LIST_ITEM_GRAY_BG;
    painter->fillRect(r, active ? activeFill : inactiveFill);

    // Picture and presence.
    CommonUtil::DrawCircularPixmap(painter, i, room.picture);
    if (active && room.presence >= 0)
        CommonUtil::DrawPresenceIcon(painter, i, room.presence);

    // a is the text area: from Scale(10) right of the picture to Scale(10) inside the row on the
    // other three sides.
    const QRect a(QPoint(i.right() + S(10), r.top() + S(10)), QPoint(r.right() - S(10), r.bottom() - S(10)));
    const QFont plain8 = RowFont(painter, 8, false);
    // An empty time covers nothing, so t becomes a zero-width rectangle at a's right edge and the
    // name may run up to it.
    const QRect t = Covered(CommonUtil::DrawTextWithFont(painter, a, Qt::AlignRight | Qt::AlignTop,
                                                         CommonUtil::FormatListTime(room.time), plain8,
                                                         KitStyle::FaintText(), false, true),
                            QRect(a.right(), a.top(), 0, 0), plain8);

    // Name line: the name, then the member badge of a group and the alerts-off mark.
    QPixmap badge;
    const int members = room.members;
    // Only active rooms whose type is not 1 get the member badge; for all other rooms badge stays
    // null.
    if (active && room.roomType != 1)
        badge = CommonUtil::MakeBadgePixmap(painter, Picture("bg_chat_list_member.png"), members, S(18), S(1), S(8));
    const bool alertOff = !room.alertOn;
    const QPixmap alarm = Picture("icon_chat_list_alarm.png");
    QRect n = a;
    // Example: t.left() = 300 and S(10) = 10 give a right edge of 290. With alerts off and a
    // 16-wide alarm, S(5) = 5 gives 269. For a room not of type 1 with a 30-wide badge, S(7) = 7
    // gives 232. An inactive room still reserves this space, with a badge width of 0.
    n.setRight(t.left() - S(10));
    if (alertOff)
        n.setRight(n.right() - (alarm.width() + S(5)));
    if (room.roomType != 1)
        n.setRight(n.right() - (badge.width() + S(7)));
    const QFont bold9 = RowFont(painter, 9, true);
    // b, the area the name covered, anchors the badge, alarm, unread count and message that
    // follow.
    const QRect b = Covered(CommonUtil::DrawTextWithFont(painter, n, Qt::AlignLeft | Qt::AlignTop,
                                                         room.name,
                                                         bold9, KitStyle::Black(), true, true),
                            n, bold9);
    if (active) {
        QRect last = b;
        if (room.roomType != 1 && !badge.isNull()) {
            QRect badgeRect(0, 0, badge.width(), badge.height());
            badgeRect.moveTo(b.right() + S(7), CentredTop(b, badge.height()));
            painter->drawPixmap(badgeRect.topLeft(), badge);
            QRect countRect = badgeRect;
            // The member count is written over the badge picture, Scale(18) in from its left edge.
            countRect.setLeft(countRect.left() + S(18));
            CommonUtil::DrawTextWithFont(painter, countRect, Qt::AlignLeft | Qt::AlignVCenter, QString::number(members),
                                         RowFont(painter, 7, false), KitStyle::Brand());
            // last moves to the badge, so the alarm follows the badge rather than the name.
            last = badgeRect;
        }
        if (alertOff && !alarm.isNull())
            painter->drawPixmap(last.right() + S(5), CentredTop(last, alarm.height()), alarm);
    }

    // The unread badge sits Scale(40) in from the row's right edge and Scale(5) below the name
    // line; the count is passed as it is.
    CommonUtil::DrawCountBadge(painter, 7, QPoint(r.right() - S(40), b.bottom() + S(5)), room.unread, 9);

    // The last message.
    QRect m(b.left(), b.bottom() + S(5), a.width() - S(35), S(20));
    // Unread rooms show the message bold and black, and read ones in the faint colour.
    const bool unread = room.unread > 0;
    const QFont messageFont = RowFont(painter, 9, unread);
    CommonUtil::DrawEmojiTextLine(painter, m, messageFont, unread ? KitStyle::Black() : KitStyle::FaintText(),
                                  CommonUtil::ElideTextWithFont(messageFont, room.message, Qt::ElideRight, m.width()),
                                  16, 16);

    // The team's label.
    if (!room.team.isEmpty()) {
        // With a team label, the message line is placed 6 pixels below the name, and the label
        // goes Scale(7) below it, shifted Scale(7) right.
        m.moveTop(b.bottom() + 6);
        QRect l = m.translated(S(7), 0);
        l.moveTop(m.bottom() + S(7));
        l.setRight(a.right() - S(20));
        l.setHeight(S(20));
        const QString team =
            CommonUtil::ElideTextWithFont(plain8, room.team, Qt::ElideRight, l.width());
        // The gray label picture is stretched around the bounding box of the elided team name.
        const QRect q = CommonUtil::TextBoundingRectWithFont(plain8, l, Qt::AlignLeft | Qt::AlignTop, team);
        CommonUtil::DrawStretchedPixmap(painter, CommonUtil::TextBadgeRect(q), Picture("team_label_gray.png"), 10, 1, 10);
        CommonUtil::DrawTextWithFont(painter, q, Qt::AlignLeft | Qt::AlignTop, team, plain8, KitStyle::FaintText());
    }

    // save and restore keep the separator pen from reaching the next row's painting.
    painter->save();
    painter->setPen(KitStyle::RowSeparator());
    painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    painter->restore();
}

}  // namespace
