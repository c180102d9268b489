/*
 * Paints the rows of a search-result QListWidget of QuickChatListItem: paint finds the item behind
 * the index and passes it, with the row rectangle and a vertically centred 40-pixel icon
 * rectangle, to the painter for its kind. Colleague rows put name, job, status and status message
 * on one line, then mail, phone, a team badge and the department path. Department rows show name,
 * badge and parent path, and conversation rows are drawn by RoomListItemDelegate. The static text
 * helpers choose what to show from user settings and an optional custom-data hook, and every size
 * passes through DpiUtil scaling.
 */
#include "chat/QuickChatListItemDelegate.h"

#include "api/MessageRecords.h"
#include "api/UserRecords.h"
#include "app/CommonUtilEmoji.h"
#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilText.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "app/FontHelper.h"
#include "app/UserConfig.h"
#include "chat/QuickChatListItem.h"
#include "chat/RoomListItemDelegate.h"
#include "edition/CustomData.h"
#include "image/PixPool.h"
#include "org/TeamPool.h"
#include "widgets/KitStyle.h"

#include <QtGui/QPainter>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QStyle>

namespace {

const int kLeftTop = Qt::AlignLeft | Qt::AlignTop;

int S(int value)
{
    return DpiUtil::Scale(value);
}

// Each switch is on while nobody has signed in.
bool Setting(bool (UserConfig::*read)())
{
    UserConfig* config = UserConfig::GetInstance();
    return !config || (config->*read)();
}

// A text drawn to the right of `last` on the same line, S(5) apart; `last` grows to cover it.
void DrawBeside(QPainter* painter, const QRect& line, QRect& last, const QString& text, const QColor& color)
{
    // Nothing is drawn for empty text; a null rectangle from DrawText leaves `last` where it was,
    // so the next text still starts after the last one that showed.
    if (text.isEmpty())
        return;
    QRect place = line;
    place.setLeft(last.right() + S(5));
    const QRect covered = CommonUtil::DrawText(painter, place, kLeftTop, text, 9, false, color, true, true);
    if (!covered.isNull())
        last = covered;
}

void PaintBackground(QPainter* painter, const QStyleOptionViewItem& option, const QRect& r)
{
    painter->fillRect(r, (option.state & QStyle::State_Selected) ? COLOR_LIST_ITEM_SELECTED_BG : COLOR_LIST_ITEM_BG);
}

void PaintSeparator(QPainter* painter, const QRect& r)
{
    painter->save();
    painter->setPen(KitStyle::CoolGrey224());
    painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    painter->restore();
}

// The team's name in its grey outline at (left, top); returns the outline's rectangle.
QRect PaintTeamLabel(QPainter* painter, const QRect& n, int left, int top, quint64 team, const QPixmap& skin)
{
    QRect place = n;
    place.setLeft(left);
    place.setTop(top);
    QRect q = CommonUtil::DrawText(painter, place, kLeftTop, TeamPool::GetTeamName(team), 8, false, KitStyle::SubText(),
                                   true, true);
    // When the team name draws nothing, a zero-width box 12 high at (left, top) still gets a
    // badge, and the path has a place to start from.
    if (q.isNull())
        q = QRect(left, top, 0, S(12));
    const QRect skinRect = CommonUtil::TextBadgeRect(q);
    CommonUtil::DrawStretchedPixmap(painter, skinRect, skin, 10, 1, 10);
    return skinRect;
}

void PaintPath(QPainter* painter, const QRect& n, const QRect& label, const QStringList& parts)
{
    // The path runs from 5 right of the badge to the text column's right edge, at the badge's
    // height, and is skipped when empty or with no room; ElidePathText fits it to that width.
    const QRect place(QPoint(label.right() + S(5), label.top()), QPoint(n.right(), label.bottom()));
    if (parts.isEmpty() || place.width() <= 0)
        return;
    CommonUtil::DrawText(painter, place, Qt::AlignLeft | Qt::AlignVCenter,
                         CommonUtil::ElidePathText(9, false, parts, place.width()), 9, false, KitStyle::Grey50());
}

const QuickChatListItem* ItemOf(const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // Only a QListWidget's own QuickChatListItem can be painted; any other widget or item type
    // gives null and the row stays unpainted.
    const auto* list = qobject_cast<const QListWidget*>(option.widget);
    if (!list || !index.isValid())
        return nullptr;
    return dynamic_cast<const QuickChatListItem*>(list->item(index.row()));
}

}  // namespace

QuickChatListItemDelegate::QuickChatListItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
    const QPixmap profile = CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/img_profile.png"));
    // The default photo is cropped to the 40-pixel icon size unless loading failed, in which case
    // the null pixmap is kept.
    defaultPhoto_ = profile.isNull() ? profile : CommonUtil::CropPixmapCenter(profile, S(40), S(40));
    departmentPhoto_ = CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/img_department.png"));
    teamLabel_ = CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/team_label_gray.png"));
}

QSize QuickChatListItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Every valid row is 80 scaled pixels high; without a widget or a valid index (-1, -1) is
    // returned.
    if (option.widget && index.isValid())
        return QSize(0, S(80));
    return QSize(-1, -1);
}

QRect QuickChatListItemDelegate::IconRect(const QModelIndex& index) const
{
    // The rectangle is measured in the list that is this delegate's parent; any other parent or an
    // invalid index gives an invalid rectangle. At scale 1 a row from y 0 to 79 has its middle at
    // 39 and an icon from y 19 to 58.
    const auto* list = qobject_cast<const QListWidget*>(parent());
    if (!index.isValid() || !list)
        return QRect(0, 0, -1, -1);
    const QRect row = list->visualRect(index);
    return QRect(row.left() + S(10), (row.top() + row.bottom()) / 2 - S(40) / 2, S(40), S(40));
}

void QuickChatListItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const
{
    const QuickChatListItem* item = ItemOf(option, index);
    if (!item)
        return;
    const QRect r = option.rect;
    const QRect icon = IconRect(index);
    // Kinds other than 1 to 3 paint nothing, not even the background.
    switch (item->kind) {
    case 1:
        PaintUser(painter, option, r, icon, item->user);
        break;
    case 2:
        PaintDepartment(painter, option, r, icon, item->department);
        break;
    case 3:
        RoomListItemDelegate::PaintRoom(painter, option, r, icon, &item->room);
        break;
    default:
        break;
    }
}

QString QuickChatListItemDelegate::JobText(const user_info& user)
{
    const bool duty = Setting(&UserConfig::ShowDutyDepartmentTree);
    const bool rank = Setting(&UserConfig::ShowRankDepartmentTree);
    // With both switches on the two are joined: job title "Lead" and position "Manager" give
    // "Lead/Manager", an empty one gives the other alone, and equal ones appear once when the
    // edition merges them.
    if (duty && rank) {
        if (user.job_title.isEmpty())
            return user.position;
        if (user.position.isEmpty())
            return user.job_title;
        if (EditionConfig::GetInstance()->mergeEqualJobTitle_ && user.job_title == user.position)
            return user.job_title;
        return QStringLiteral("%1/%2").arg(user.job_title, user.position);
    }
    if (duty)
        return user.job_title;
    return rank ? user.position : QString();
}

QString QuickChatListItemDelegate::StatusText(const user_info& user)
{
    CustomData* hook = EditionConfig::GetInstance()->GetCustomData();
    if (!hook)
        return user.user_status;
    // The absence and who stands in; nothing while there is no absence.
    const custom_user_info info = hook->GetUserInfo(user.team, user.index);
    // Absence "Leave" with supporter "Desk B" gives "Leave->Desk B"; without a supporter only the
    // absence shows, which may be empty.
    if (info.absence.isEmpty() || info.supporter.isEmpty())
        return info.absence;
    return QStringLiteral("%1->%2").arg(info.absence, info.supporter);
}

QString QuickChatListItemDelegate::StatusMessage(const user_info& user)
{
    return Setting(&UserConfig::ShowStatusMsgDepartmentTree) ? user.message : QString();
}

QString QuickChatListItemDelegate::MailText(const user_info& user)
{
    // An empty address becomes a single space, not an empty string.
    return user.email.isEmpty() ? QStringLiteral(" ") : user.email;
}

QString QuickChatListItemDelegate::PhoneText(const user_info& user)
{
    QString text;
    // Two numbers are joined with " / "; the hook's hotline is appended in parentheses after the
    // translated word, and an empty result becomes a single space.
    if (!user.phone.isEmpty() && !user.mobile.isEmpty())
        text = QStringLiteral("%1 / %2").arg(user.phone, user.mobile);
    else
        text = user.phone.isEmpty() ? user.mobile : user.phone;
    if (CustomData* hook = EditionConfig::GetInstance()->GetCustomData()) {
        const QString hotline = hook->GetUserInfo(user.team, user.index).hotline;
        if (!hotline.isEmpty())
            text += QStringLiteral(" (%1 %2)").arg(tr("Hotline"), hotline);
    }
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

void QuickChatListItemDelegate::PaintUser(QPainter* painter, const QStyleOptionViewItem& option, const QRect& r,
                                          const QRect& iconRect, const user_info& user) const
{
    PaintBackground(painter, option, r);
    const QPixmap thumb = PixPool::GetThumbPixmap(PixPool::GetProfileThumbUrl(user.team, user.index, 80), true);
    CommonUtil::DrawCircularPixmap(painter, iconRect, thumb.isNull() ? defaultPhoto_ : thumb);

    // The text column starts 10 right of the icon and 4 below the row top, and ends 10 short of
    // the row's right edge.
    const QRect n(QPoint(iconRect.right() + S(10), r.top() + S(4)), QPoint(r.right() - S(10), r.bottom() + S(4)));
    QString name = user.name;
    QString job = JobText(user);
    // In edition type 3 the job goes in parentheses after the name and the separate job text is
    // dropped.
    if (EditionConfig::GetInstance()->editionType_ == 3) {
        name = QStringLiteral("%1(%2)").arg(user.name, user.GetJobTitleAndPosition());
        job.clear();
    }
    QRect b = CommonUtil::DrawText(painter, n, kLeftTop, name, 9, true, KitStyle::Black(), true, true);
    // If the name draws nothing, a zero-width box 14 high stands in, so the lines below still have
    // a top.
    if (b.isNull())
        b = QRect(n.left(), n.top(), 0, S(14));
    QRect last = b;
    DrawBeside(painter, n, last, job, KitStyle::Grey100());
    DrawBeside(painter, n, last, StatusText(user), KitStyle::Brand());
    const QString message = StatusMessage(user);
    if (!message.isEmpty()) {
        // The status message stays on the name's line, elided to the room left after the job and
        // status.
        QRect place = n;
        place.setLeft(last.right() + S(5));
        place.setBottom(b.bottom());
        const QFont font = FontHelper(painter).SetPointSize(9, true).Font();
        const QString shown = CommonUtil::ElideTextWithFont(font, message, Qt::ElideRight, place.width());
        QSize size;
        CommonUtil::DrawEmojiText(painter, place, font, KitStyle::SubText(), shown, 12, 12, size, true);
    }

    QRect line = n;
    line.setTop(b.bottom() + S(4));
    QRect e = CommonUtil::DrawText(painter, line, kLeftTop, MailText(user), 9, false, KitStyle::SubText(), true, true);
    if (e.isNull())
        e = QRect(line.left(), line.top(), 0, S(14));
    line.setTop(e.bottom() + S(4));
    QRect p = CommonUtil::DrawText(painter, line, kLeftTop, PhoneText(user), 9, false, KitStyle::SubText(), true, true);
    if (p.isNull())
        p = QRect(line.left(), line.top(), 0, S(14));

    // The team badge sits 6 right of the name's left edge and 6 below the phone line, with the
    // department path beside it.
    const QRect label = PaintTeamLabel(painter, n, b.left() + S(6), p.bottom() + S(4) + S(2), user.team, teamLabel_);
    PaintPath(painter, n, label, TeamPool::GetDepartmentPath(user.team, user.department.index));
    PaintSeparator(painter, r);
}

void QuickChatListItemDelegate::PaintDepartment(QPainter* painter, const QStyleOptionViewItem& option,
                                                const QRect& r, const QRect& iconRect,
                                                const department_info& department) const
{
    PaintBackground(painter, option, r);
    CommonUtil::DrawCircularPixmap(painter, iconRect, departmentPhoto_);
    const QRect n(QPoint(iconRect.right() + S(10), iconRect.top()), QPoint(r.right() - S(10), iconRect.bottom()));
    QRect b = CommonUtil::DrawText(painter, n, kLeftTop, department.name, 9, true, KitStyle::Black(), true, true);
    if (b.isNull())
        b = QRect(n.left(), n.top(), 0, S(14));
    // The badge sits 8 right of the name's left edge and 10 below it; the path shown is the
    // parent's, and none when parent is 0.
    const QRect label =
        PaintTeamLabel(painter, n, b.left() + S(8), b.bottom() + S(10), department.team, teamLabel_);
    PaintPath(painter, n, label,
              department.parent ? TeamPool::GetDepartmentPath(department.team, department.parent) : QStringList());
    PaintSeparator(painter, r);
}
