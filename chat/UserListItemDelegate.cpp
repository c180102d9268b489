/*
 * Paints each colleague row of a QListWidget whose items are UserListWidgetItem, looking up the
 * name, department, status, status message, picture and presence by the item's team and user ids
 * each time a row is painted. ItemOf resolves the row's item from the option's widget, and both
 * sizeHint and paint go through it, so rows of another item type or in another kind of view get no
 * size and no painting. IconRect is shared with UserListWidget, which uses it to tell presses and
 * hovers on the picture from those on the rest of the row.
 */
#include "chat/UserListItemDelegate.h"

#include "api/UserRecords.h"
#include "app/CommonUtilEmoji.h"
#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilText.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "app/FontHelper.h"
#include "chat/ChatTitleStrip.h"
#include "chat/UserListWidgetItem.h"
#include "image/PixPool.h"
#include "org/TeamPool.h"
#include "widgets/KitStyle.h"

#include <QtGui/QPainter>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QStyle>

namespace {

// Null unless the option's widget is a QListWidget, the index and rect are valid and the row's
// item really is a UserListWidgetItem; the dynamic_cast filters out items of other types.
const UserListWidgetItem* ItemOf(const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const auto* list = qobject_cast<const QListWidget*>(option.widget);
    if (!list || !index.isValid() || !option.rect.isValid())
        return nullptr;
    return dynamic_cast<const UserListWidgetItem*>(list->item(index.row()));
}

}  // namespace

UserListItemDelegate::UserListItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
    defaultPhoto_ = CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/img_profile.png"));
    bubble_ = CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/bg_state.png"));
}

QRect UserListItemDelegate::IconRect(const QRect& row)
{
    return QRect(row.left() + 10, row.top() + 5, DpiUtil::Scale(40), DpiUtil::Scale(40));
}

QSize UserListItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!ItemOf(option, index))
        return QSize(-1, -1);
    return QSize(option.rect.width(), DpiUtil::Scale(50));
}

void UserListItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const UserListWidgetItem* item = ItemOf(option, index);
    if (!item)
        return;
    const QRect r = option.rect;
    // The right edge of the text column and the left edge of the bubble: half the row's right
    // coordinate less 10, e.g. a row whose right is 399 gives 199 - 10 = 189.
    const int h = r.right() / 2 - 10;
    painter->fillRect(r, (option.state & QStyle::State_Selected) ? COLOR_LIST_ITEM_SELECTED_BG : COLOR_LIST_ITEM_BG);

    const QRect icon = IconRect(r);
    // The pool is asked for an 80-pixel profile thumb; when it has none the null pixmap falls back
    // to the default picture loaded in the constructor.
    const QPixmap thumb = PixPool::GetThumbPixmap(PixPool::GetProfileThumbUrl(item->team, item->user, 80), true);
    CommonUtil::DrawCircularPixmap(painter, icon, thumb.isNull() ? defaultPhoto_ : thumb);
    const user_info* stored = TeamPool::GetUser(item->team, item->user, 0);
    // A user missing from the store is drawn from GetUnknownUser's record, so the name, department
    // and message below still read from a record.
    const user_info& user = stored ? *stored : *TeamPool::GetUnknownUser();
    CommonUtil::DrawPresenceIcon(painter, icon, TeamPool::GetUserState(item->team, item->user));

    const QRect nameRect(QPoint(icon.right() + 10, r.top() + 5), QPoint(h, r.top() + DpiUtil::Scale(40) - 1));
    QRect b = CommonUtil::DrawText(painter, nameRect, Qt::AlignLeft | Qt::AlignTop, user.name, 9, true, KitStyle::Black(),
                                   true, true);
    // When drawing the name returns a null rectangle, a zero-width, Scale(14)-high box at the
    // name's corner keeps the status and department lines placed.
    if (b.isNull())
        b = QRect(nameRect.left(), nameRect.top(), 0, DpiUtil::Scale(14));
    // The absence alone where the edition has customer data (no stand-in), else the user's status.
    const QString status = ChatTitleStrip::StatusText(item->team, item->user, user);
    if (!status.isEmpty())
        CommonUtil::DrawText(painter, QRect(QPoint(b.right() + 5, b.top()), QPoint(h, b.bottom())),
                             Qt::AlignLeft | Qt::AlignVCenter, status, 8, false, KitStyle::Brand(), true);
    CommonUtil::DrawText(painter, QRect(QPoint(b.left(), b.bottom() + 6), QPoint(h, r.bottom())),
                         Qt::AlignLeft | Qt::AlignTop, user.department.name, 8, false, KitStyle::SubText(), true);

    // Without a status message the right half stays plain and no bubble is drawn.
    if (user.message.isEmpty())
        return;
    // The bubble runs from h to the row's right edge, inset 2 left, 7 right and 5 top and bottom;
    // the text box sits a further 19, 13, 13 and 10 pixels inside it.
    const QRect bubble = QRect(QPoint(h, r.top()), QPoint(r.right(), r.bottom())).adjusted(2, 5, -7, -5);
    CommonUtil::DrawStretchedPixmap(painter, bubble, bubble_, 25, 1, 20);
    const QRect text = bubble.adjusted(19, 13, -13, -10);
    const QFont font = FontHelper(painter).SetPointSize(8, true).Font();
    QSize size;
    // The message is elided to the text box's width before the emoji drawing, so a long message
    // ends in an ellipsis on one line.
    CommonUtil::DrawEmojiText(painter, text, font, KitStyle::Black(),
                              CommonUtil::ElideTextWithFont(font, user.message, Qt::ElideRight, text.width()), 16, 16,
                              size, false);
}
