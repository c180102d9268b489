/*
 * Paints the rows of the organisation tree and works out where a drag would land. paint fills the
 * background, drawing the drop-into colour before the selection colour, and draws a check mark in
 * mode 1. It then draws the name for kinds 1 and 2, or hands kind 3 rows to PaintUserRow.
 * PaintUserRow reads the colleague from TeamPool and lays out photo, presence, call icon and texts
 * from left to right, each starting after the rectangle the one before it covered. ContentOf and
 * JobText gather a colleague row's texts from the settings and the edition, and while the tree is
 * dragging, paint asks GetDropPosition how to mark the row under the cursor.
 */
#include "org/DepartmentTreeItemDelegate.h"

#include "api/UserRecords.h"
#include "app/CommonUtilEmoji.h"
#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilText.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "app/FontHelper.h"
#include "app/UserConfig.h"
#include "edition/CustomData.h"
#include "org/DepartmentTree.h"
#include "org/DepartmentTreeItem.h"
#include "org/ProfilePictureSource.h"
#include "org/TeamPool.h"
#include "widgets/KitStyle.h"

#include <QtGui/QCursor>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>

namespace {

// The per-user display switches; each is on when nobody has signed in yet.
bool ShowJobTitle()
{
    UserConfig* config = UserConfig::GetInstance();
    return !config || config->ShowDutyDepartmentTree();
}

bool ShowPosition()
{
    UserConfig* config = UserConfig::GetInstance();
    return !config || config->ShowRankDepartmentTree();
}

bool ShowStatusMessage()
{
    UserConfig* config = UserConfig::GetInstance();
    return !config || config->ShowStatusMsgDepartmentTree();
}

QPixmap LoadImage(const QString& name)
{
    // Names resolve under the image folder of the Qt resource system.
    return CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/") + name);
}

// The rectangle a text covers, or an empty one at the text's place when nothing was drawn.
QRect CoveredOrEmpty(const QRect& covered, const QRect& place)
{
    // The zero-width rectangle keeps the place's left edge, so the next text is laid out from
    // where this one would have started.
    return covered.isNull() ? QRect(place.left(), place.top(), 0, place.height()) : covered;
}

}  // namespace

int GetDropPosition(DepartmentTree* tree, bool hasUsers, bool hasGroups, QTreeWidgetItem* target,
                    const QPoint& point)
{
    const auto* row = dynamic_cast<DepartmentTreeItem*>(target);
    // Only favourites rows accept drops; a missing tree or an item of another type also gives 0.
    if (!tree || !row || !row->info_.favorite)
        return 0;
    const QRect rect = tree->visualItemRect(target);
    // Without a position, kinds 1 and 2 take the drop into the row and kind 3 below it.
    const bool noPoint = point == QPoint(0, 0);
    switch (row->info_.kind) {
    case 1:
        return noPoint || rect.contains(point) ? 2 : 0;
    // A drag carrying users may only drop into the row. A drag carrying neither users nor groups
    // gets nothing. Groups alone may go above in the top third, below in the bottom third, or into
    // the row anywhere else.
    case 2: {
        if (noPoint)
            return 2;
        if (hasUsers)
            return rect.contains(point) ? 2 : 0;
        if (!hasGroups)
            return 0;
        // Example: a 20-pixel row gives third = 6, so points from top to top + 6 mean above and
        // points from bottom - 6 to bottom mean below.
        const int third = (rect.bottom() - rect.top() + 1) / 3;
        if (QRect(QPoint(rect.left(), rect.top()), QPoint(rect.right(), rect.top() + third)).contains(point))
            return 1;
        // Below is offered only on a collapsed row; on an expanded row the bottom third counts as
        // into.
        if (QRect(QPoint(rect.left(), rect.bottom() - third), QPoint(rect.right(), rect.bottom())).contains(point)
            && !target->isExpanded())
            return 3;
        return rect.contains(point) ? 2 : 0;
    }
    case 3: {
        if (noPoint)
            return 3;
        // Kind 3 rows take only drags of users without groups, and never a drop into the row: the
        // upper half means above and the rest means below.
        if (!hasUsers || hasGroups)
            return 0;
        // Example: a 23-pixel row gives half = 11, so points from top to top + 11 mean above.
        const int half = (rect.bottom() - rect.top() + 1) / 2;
        if (QRect(QPoint(rect.left(), rect.top()), QPoint(rect.right(), rect.top() + half)).contains(point))
            return 1;
        return rect.contains(point) ? 3 : 0;
    }
    default:
        return 0;
    }
}

DepartmentTreeItemDelegate::DepartmentTreeItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
    // Every pixmap is loaded once here and reused on each paint; the call icons come from the
    // edition's resource folder.
    defaultPhoto_ = LoadImage(QStringLiteral("img_profile.png"));
    checkOff_ = KitStyle::LoadFrame(KitStyle::kCheckBox, 0);
    checkOn_ = KitStyle::LoadFrame(KitStyle::kCheckBox, 1);
    checkPartial_ = KitStyle::LoadFrame(KitStyle::kCheckBox, 2);
    stateOn_ = LoadImage(QStringLiteral("icon_state_on.png"));
    stateMobile_ = LoadImage(QStringLiteral("icon_state_mobile.png"));
    stateUninstall_ = LoadImage(QStringLiteral("icon_state_uninstall.png"));
    const QString folder = EditionConfig::GetInstance()->GetResourceFolder();
    callOff_ = LoadImage(folder + QStringLiteral("icon_call_off.png"));
    callOn_ = LoadImage(folder + QStringLiteral("icon_call_on.png"));
    // The fonts are set only when the parent is a widget; otherwise they remain default QFonts.
    if (auto* widget = qobject_cast<QWidget*>(parent)) {
        font9_ = FontHelper(widget).SetPointSize(9, true).Font();
        font8_ = FontHelper(widget).SetPointSize(8, true).Font();
    }
}

DepartmentTree* DepartmentTreeItemDelegate::Tree() const
{
    // Null when the parent is not a DepartmentTree; sizeHint and paint then produce nothing for
    // the row.
    return qobject_cast<DepartmentTree*>(parent());
}

QSize DepartmentTreeItemDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const DepartmentTree* tree = Tree();
    const DepartmentTreeItem* row = index.isValid() && tree ? tree->ItemFromIndex(index) : nullptr;
    if (!row)
        return QSize(-1, -1);
    // Team and department rows are 20 scaled pixels high and colleague rows 23; any other kind
    // gets zero height.
    switch (row->info_.kind) {
    case 1:
    case 2:
        return QSize(10, DpiUtil::Scale(20));
    case 3:
        return QSize(10, DpiUtil::Scale(23));
    default:
        return QSize(10, 0);
    }
}

QString DepartmentTreeItemDelegate::JobText(const DepartmentItemInfo& info)
{
    const QString job = ShowJobTitle() ? info.jobTitle : QString();
    QString position = ShowPosition() ? info.position : QString();
    // Example: title "Manager" and position "Manager" give "Manager" when mergeEqualJobTitle_ is
    // set and "Manager/Manager" when it is not; when only one of them is shown, that one stands
    // alone.
    if (EditionConfig::GetInstance()->mergeEqualJobTitle_ && !job.isEmpty() && job == position)
        position.clear();
    if (!job.isEmpty() && !position.isEmpty())
        return QStringLiteral("%1/%2").arg(job, position);
    return job.isEmpty() ? position : job;
}

DepartmentTreeItemDelegate::UserRowContent DepartmentTreeItemDelegate::ContentOf(int mode, const DepartmentItemInfo& info,
                                                                                 const user_info& user)
{
    UserRowContent content;
    EditionConfig* edition = EditionConfig::GetInstance();
    CustomData* hook = edition->GetCustomData();
    // Without custom data, the record is default-constructed, so lineBusy keeps its default value.
    const custom_user_info custom = hook ? hook->GetUserInfo(info.teamId, info.id) : custom_user_info();
    // Presence, call icon and line state are filled only in mode 0; every other mode leaves them
    // at their defaults.
    if (mode == 0) {
        content.presence = TeamPool::GetUserState(info.teamId, info.id);
        content.callIcon = edition->clickToCall_;
        content.lineBusy = custom.lineBusy;
    }
    content.jobText = JobText(info);
    // With custom data, the status comes from its absence text, even when that text is empty.
    content.userStatus = hook ? custom.absence : user.user_status;
    // A favourite's own memo takes precedence over the status message, and it is shown even when
    // status messages are switched off.
    if (info.favorite && !info.memo.isEmpty())
        content.message = info.memo;
    else if (ShowStatusMessage())
        content.message = user.message;
    return content;
}

void DepartmentTreeItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
    DepartmentTree* tree = Tree();
    const QRect rect = option.rect;
    DepartmentTreeItem* row = index.isValid() && tree ? tree->ItemFromIndex(index) : nullptr;
    // Nothing is painted for an index the tree cannot map to a row, or for an empty rectangle such
    // as a zero-height row.
    if (!row || rect.isEmpty())
        return;

    int drop = 0;
    // Drop feedback appears only on favourites rows that are not themselves being dragged; the
    // cursor is mapped into viewport coordinates to match visualItemRect.
    if (tree->dragging_ && row->info_.favorite && !tree->IsDragged(row))
        drop = GetDropPosition(tree, tree->dragHasUsers_, tree->dragHasGroups_, row,
                               tree->viewport()->mapFromGlobal(QCursor::pos()));
    QColor background = COLOR_TREE_ITEM_BG;
    if (drop == 2)
        background = COLOR_TREE_ITEM_DROP_BG;
    else if (option.state & QStyle::State_Selected)
        background = COLOR_TREE_ITEM_SELECTED_BG;
    painter->fillRect(rect, background);

    // Without check boxes, checkRect is zero wide at the row's left, so later content starts 4
    // pixels in (its right() is left - 1).
    QRect checkRect(rect.left(), rect.top(), 0, rect.height());
    if (tree->mode_ == 1) {
        QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        // The style's indicator rectangle is moved 3 pixels right. Only kinds 2 and 3 draw a box,
        // and kind 1 names are drawn from the row's own left edge.
        checkRect = style->subElementRect(QStyle::SE_CheckBoxIndicator, &option, option.widget).translated(3, 0);
        if (row->info_.kind == 2 || row->info_.kind == 3) {
            const Qt::CheckState state = row->checkState(0);
            // Any state other than checked or partially checked shows the unchecked frame.
            const QPixmap& check = state == Qt::Checked ? checkOn_ : state == Qt::PartiallyChecked ? checkPartial_ : checkOff_;
            painter->drawPixmap(checkRect, check);
        }
    }

    const int leftAligned = Qt::AlignLeft | Qt::AlignVCenter;
    switch (row->info_.kind) {
    case 1:
        CommonUtil::DrawText(painter, rect, leftAligned, row->info_.name, 9, true, KitStyle::Black(), true);
        break;
    case 2:
        CommonUtil::DrawText(painter, QRect(QPoint(checkRect.right() + 5, rect.top()), rect.bottomRight()),
                             leftAligned, row->info_.name, 9, false, KitStyle::NameText(), true);
        break;
    case 3:
        PaintUserRow(painter, rect, checkRect, tree, row);
        break;
    default:
        break;
    }

    if (drop == 1 || drop == 3) {
        // The drop-line pen is set between save and restore so it does not affect later painting.
        painter->save();
        painter->setPen(COLOR_TREE_ITEM_DROP_LINE);
        if (drop == 1)
            painter->drawLine(rect.topLeft(), rect.topRight());
        else
            painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        painter->restore();
    }
}

void DepartmentTreeItemDelegate::PaintUserRow(QPainter* painter, const QRect& rect, const QRect& checkRect,
                                              const DepartmentTree* tree, const DepartmentTreeItem* row) const
{
    const DepartmentItemInfo& info = row->info_;
    const user_info* stored = TeamPool::GetUser(info.teamId, info.id, info.organizationId);
    // An unknown colleague is painted from TeamPool's fallback user, so a row is drawn even before
    // the store has the user.
    const user_info& user = stored ? *stored : *TeamPool::GetUnknownUser();
    const UserRowContent content = ContentOf(tree->mode_, info, user);

    const int side = DpiUtil::Scale(20);
    // Example: a 23-pixel row with top 0 has bottom 22 and centre 11; with side 20 the photo
    // starts at 11 - 9 = 2 and spans rows 2 to 21.
    const QRect photo(checkRect.right() + 5, (rect.top() + rect.bottom()) / 2 - (side - 1) / 2, side, side);
    ProfilePictureSource* pictures = ProfilePictureSource::Get();
    QPixmap picture = pictures ? pictures->GetProfileThumb(info.teamId, info.id, ProfilePictureSource::kThumbSize) : QPixmap();
    // With no picture source or a null thumbnail, the default photo is drawn.
    CommonUtil::DrawCircularPixmap(painter, photo, picture.isNull() ? defaultPhoto_ : picture);
    QRect last = photo;

    if (tree->mode_ == 0) {
        // Presence 1 means online and 2 means mobile; any other code shows the uninstalled icon.
        const QPixmap& state = content.presence == 1 ? stateOn_ : content.presence == 2 ? stateMobile_ : stateUninstall_;
        const QRect stateRect(photo.right() + 3, (photo.top() + photo.bottom()) / 2 - state.height() / 2,
                              state.width(), state.height());
        painter->drawPixmap(stateRect.topLeft(), state);
        last = stateRect;
        if (content.callIcon) {
            // A busy line shows the "off" call icon.
            const QPixmap& call = content.lineBusy ? callOff_ : callOn_;
            const QRect callRect(stateRect.right() + 2, (stateRect.top() + stateRect.bottom()) / 2 - call.height() / 2,
                                 call.width(), call.height());
            painter->drawPixmap(callRect.topLeft(), call);
            last = callRect;
        }
    }

    const int leftAligned = Qt::AlignLeft | Qt::AlignVCenter;
    const QRect nameRect(QPoint(last.right() + 5, rect.top()), rect.bottomRight());
    const QRect name = CoveredOrEmpty(
        CommonUtil::DrawTextWithFont(painter, nameRect, leftAligned, info.name, font9_, KitStyle::NameText(), false,
                                     true),
        nameRect);

    // When there is no job text, job is the name's rectangle one pixel lower, so the status text
    // follows the name directly.
    QRect job = name.adjusted(0, 1, 0, 0);
    if (!content.jobText.isEmpty()) {
        // Job text uses the smaller font, starts 4 pixels after the name and 1 pixel lower, and is
        // bounded by the name's bottom.
        const QRect place(QPoint(name.right() + 4, name.top() + 1), QPoint(rect.right(), name.bottom()));
        job = CoveredOrEmpty(CommonUtil::DrawTextWithFont(painter, place, leftAligned, content.jobText, font8_,
                                                          KitStyle::Grey100(), false, true),
                             place);
    }

    QRect status = job;
    // The status is aligned to the name's top plus one, whatever rectangle job ended up with.
    status.setTop(name.top() + 1);
    if (!content.userStatus.isEmpty()) {
        const QRect place(QPoint(job.right() + 4, name.top() + 1), QPoint(rect.right(), job.bottom()));
        status = CoveredOrEmpty(CommonUtil::DrawTextWithFont(painter, place, leftAligned, content.userStatus, font8_,
                                                             KitStyle::Brand(), false, true),
                                place);
    }

    if (!content.message.isEmpty()) {
        const int left = status.right() + 4;
        // The message is elided to the width left between the status and the row's right edge.
        const QString shown = CommonUtil::ElideTextWithFont(font9_, content.message, Qt::ElideRight,
                                                            rect.right() - left + 1);
        QRect place(QPoint(left, name.top()), QPoint(rect.right(), status.bottom()));
        // Text with emoji gets a place that ends 2 pixels higher.
        if (CommonUtil::ContainsEmoji(shown))
            place.setBottom(place.bottom() - 2);
        QSize size;
        CommonUtil::DrawEmojiText(painter, place, font9_, KitStyle::SubText(), shown, 12, 12, size, true);
    }
}
