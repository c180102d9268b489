/*
 * Lays out and paints the rows of a people list and gives the list the picture and name rectangles
 * for hit tests. paint looks up the person in TeamPool by the row's team and user. It draws the
 * pool's thumbnail or a default picture in a circle, the name in the upper half, and the
 * department and optional read time in the lower half.
 */
#include "feed/detail/FeedPeopleListItemDelegate.h"

#include "api/UserRecords.h"
#include "app/CommonUtilPaint.h"
#include "app/CommonUtilText.h"
#include "app/DpiUtil.h"
#include "app/FontHelper.h"
#include "feed/detail/FeedPeopleListItem.h"
#include "feed/detail/DetailReplyStyle.h"
#include "image/PixPool.h"
#include "org/TeamPool.h"

#include <QtGui/QPainter>
#include <QtWidgets/QListWidget>

using namespace DetailReplyStyle;

namespace {

int S(int value)
{
    return DpiUtil::Scale(value);
}

}  // namespace

FeedPeopleListItemDelegate::FeedPeopleListItemDelegate(QListWidget* list)
    : QStyledItemDelegate(list), list_(list), defaultPicture_(QStringLiteral(":/Holvik/image/img_profile.png"))
{
}

QRect FeedPeopleListItemDelegate::PictureRect(const QModelIndex& index) const
{
    if (!index.isValid() || !list_)
        return QRect();
    const QRect row = list_->visualRect(index);
    if (!row.isValid())
        return QRect();
    // Uses the same offsets and size as the picture drawn in paint, in the viewport coordinates
    // visualRect uses; the two must change together.
    return QRect(row.left() + S(kPeopleEdge), row.top() + S(kPeopleTop), S(kPeoplePicture), S(kPeoplePicture));
}

QRect FeedPeopleListItemDelegate::NameRect(const QModelIndex& index) const
{
    const QRect picture = PictureRect(index);
    if (picture.isNull())
        return QRect();
    const QRect row = list_->visualRect(index);
    // Spans from beside the picture down to the row's middle line, the area paint gives the name.
    return QRect(QPoint(picture.right() + kPeopleEdge, picture.top() + kPeopleNameDown),
                 QPoint(picture.right() + kPeopleEdge + row.width(), row.bottom() - row.height() / 2));
}

QSize FeedPeopleListItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!index.isValid() || !list_)
        return QSize(-1, -1);
    // Every row has the same scaled height and takes the width it is offered.
    return QSize(option.rect.width(), S(kPeopleRowHeight));
}

void FeedPeopleListItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    if (!index.isValid() || !list_ || !option.rect.isValid())
        return;
    const auto* item = dynamic_cast<const FeedPeopleListItem*>(list_->item(index.row()));
    if (!item)
        return;
    const user_info* person = TeamPool::GetUser(item->team_, item->user_, 0);
    // Falling back to the unknown user means a person missing from the team still gets a painted
    // row.
    if (!person)
        person = TeamPool::GetUnknownUser();
    const QRect row = option.rect;
    painter->save();
    painter->fillRect(row, KitStyle::White());

    const QRect picture(row.left() + S(kPeopleEdge), row.top() + S(kPeopleTop), S(kPeoplePicture), S(kPeoplePicture));
    QPixmap pixmap = PixPool::GetThumbPixmap(PixPool::GetProfileThumbUrl(item->team_, item->user_, kProfileThumbSize), true);
    // A null thumbnail is replaced by the default picture.
    if (pixmap.isNull())
        pixmap = defaultPicture_;
    CommonUtil::DrawCircularPixmap(painter, picture, pixmap);

    // The middle line splits the row: the name above, the department and read time below.
    const int middle = row.bottom() - row.height() / 2;
    const QFont nameFont = FontHelper(painter).SetPointSize(kPeopleNamePointSize, true).SetBold(true).Font();
    const QRect name(QPoint(picture.right() + kPeopleEdge, picture.top() + kPeopleNameDown), QPoint(row.right(), middle));
    CommonUtil::DrawTextWithFont(painter, name, Qt::AlignLeft | Qt::AlignTop, person ? person->name : QString(), nameFont,
                                 PeopleName());

    int departmentRight = row.right();
    const QString readTime = item->GetReadTimeText();
    // The text is empty when times are off or the time is 0, and then the department runs to the
    // row's right edge.
    if (!readTime.isEmpty()) {
        const QFont timeFont = FontHelper(painter).SetPointSize(kPeopleTimePointSize, true).Font();
        const QRect area(QPoint(row.left(), middle), QPoint(row.right(), row.bottom() - kPeopleEdge));
        QRect box = CommonUtil::TextBoundingRectWithFont(timeFont, area, Qt::AlignRight | Qt::AlignVCenter,
                                                         readTime);
        // The measured box is pinned to the bottom-right corner. For example, with a row right
        // edge of 300, a 60-px box and a kPeopleTimeRight of 10, it spans 231 to 290.
        box.moveRight(row.right() - kPeopleTimeRight);
        box.moveBottom(row.bottom() - kPeopleEdge);
        CommonUtil::DrawTextWithFont(painter, box, Qt::AlignRight | Qt::AlignBottom, readTime, timeFont,
                                     PeopleTime());
        // The department stops kPeopleTimeRight to the left of the time, at 221 in that example,
        // and is elided to that width so it ends before the time.
        departmentRight = box.left() - kPeopleTimeRight;
    }
    const QFont departmentFont = FontHelper(painter).SetPointSize(kPeopleNamePointSize, true).Font();
    const QRect department(QPoint(picture.right() + kPeopleEdge, middle), QPoint(departmentRight, row.bottom() - kPeopleEdge));
    const QString departmentText =
        CommonUtil::ElideTextWithFont(departmentFont, person ? person->department.name : QString(), Qt::ElideRight,
                                      department.width(), painter->device());
    CommonUtil::DrawTextWithFont(painter, department, Qt::AlignLeft | Qt::AlignBottom, departmentText, departmentFont,
                                 PeopleDepartment());
    painter->setPen(PeopleSeparator());
    // Draws a separator along the row's bottom edge; save and restore keep the pen change out of
    // later rows.
    painter->drawLine(row.bottomLeft(), row.bottomRight());
    painter->restore();
}
