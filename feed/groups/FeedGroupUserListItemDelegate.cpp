/*
 * Paints one member row from the FeedGroupUserListItem behind the index and reports where its
 * round picture lies. ProfileRect and paint place the picture the same way, so the list's hit test
 * matches what is drawn. paint lays out the name, the job text and the labels left to right, each
 * starting after the rectangle the previous drawing returned, and puts the department in the lower
 * half, highlighting keyword_ in each text.
 */
#include "feed/groups/FeedGroupUserListItemDelegate.h"

#include "app/CommonUtilEmoji.h"
#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilText.h"
#include "app/DpiUtil.h"
#include "app/FontHelper.h"
#include "feed/groups/FeedGroupStyle.h"
#include "feed/groups/FeedGroupUserListItem.h"
#include "image/PixPool.h"

#include <QtGui/QPainter>
#include <QtWidgets/QListWidget>

using namespace FeedGroupStyle;

namespace {

int S(int value)
{
    return DpiUtil::Scale(value);
}

}  // namespace

FeedGroupUserListItemDelegate::FeedGroupUserListItemDelegate(QListWidget* list) : QStyledItemDelegate(list), list_(list)
{
    // Loaded once; the default picture stands in for any member whose thumbnail is not in the
    // cache.
    defaultProfile_ = CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/img_profile.png"));
    myselfLabel_ = CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/bg_label_green.png"));
    adminLabel_ = CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/bg_label_blue.png"));
}

QRect FeedGroupUserListItemDelegate::ProfileRect(const QModelIndex& index) const
{
    if (!index.isValid() || !list_)
        return QRect();
    const auto* item = dynamic_cast<const FeedGroupUserListItem*>(list_->item(index.row()));
    // A row whose item is not a member row, or has kind 0, has no picture, so clicks and hovers
    // there never count as picture hits.
    if (!item || item->kind_ == 0)
        return QRect();
    const QRect row = list_->visualRect(index);
    if (row.right() < row.left() || row.bottom() < row.top())
        return QRect();
    const int size = S(kMemberPhoto);
    // The picture is centred vertically at one edge margin from the left. Example: a row from y
    // 100 to 159 centres at 129, so a 40-pixel picture spans 109 to 148.
    return QRect(row.left() + S(kEdge), (row.top() + row.bottom()) / 2 - size / 2, size, size);
}

QSize FeedGroupUserListItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!option.widget || !option.rect.isValid() || !index.isValid() || !list_ || !list_->item(index.row()))
        return QSize(-1, -1);
    // Every row is the viewport's full width and one fixed scaled height; a request that fails the
    // checks gets an invalid size.
    return QSize(list_->viewport()->width(), S(kMemberRowHeight));
}

QRect FeedGroupUserListItemDelegate::DrawLabel(QPainter* painter, const QRect& box, const QString& text,
                                               const QFont& font, const QColor& colour, const QPixmap& image) const
{
    if (!painter)
        return QRect(0, 0, -1, -1);
    const QRect text_box = CommonUtil::TextBoundingRectWithFont(font, box, Qt::AlignLeft | Qt::AlignTop, text);
    QRect label = box;
    // The label's width is the text's measured width plus one edge margin, and its height the
    // image's height, starting at the box's top-left corner.
    label.setRight(box.left() + S(kEdge) + (text_box.right() - text_box.left()));
    label.setBottom(box.top() + image.height() - 1);
    CommonUtil::DrawStretchedPixmap(painter, label, image, kTeamLabelCap, 1, kTeamLabelCap);
    CommonUtil::DrawTextWithFont(painter, label, Qt::AlignCenter, text, font, colour);
    return label;
}

void FeedGroupUserListItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const
{
    if (!option.widget || !option.rect.isValid() || !index.isValid() || !list_)
        return;
    const auto* item = dynamic_cast<const FeedGroupUserListItem*>(list_->item(index.row()));
    if (!item)
        return;
    const QRect row = option.rect;
    painter->save();
    painter->fillRect(row, (option.state & QStyle::State_MouseOver) ? RowHover() : RowBackground());

    // When ProfileRect gives no rectangle, the same placement is computed from option.rect, so a
    // picture is still drawn.
    const QRect photo = ProfileRect(index).isEmpty()
                            ? QRect(row.left() + S(kEdge), (row.top() + row.bottom()) / 2 - S(kMemberPhoto) / 2,
                                    S(kMemberPhoto), S(kMemberPhoto))
                            : ProfileRect(index);
    // Only the cached thumbnail is read; a missing one is replaced by the default picture scaled
    // to the photo size.
    QPixmap picture =
        PixPool::GetThumbPixmap(PixPool::GetProfileThumbUrl(item->teamIndex_, item->userIndex_, kProfileThumbSize), true);
    if (picture.isNull())
        picture = defaultProfile_.scaled(S(kMemberPhoto), S(kMemberPhoto), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    CommonUtil::DrawCircularPixmap(painter, photo, picture);

    const QFont nameFont = FontHelper(painter).SetPointSize(kNamePointSize, true).SetBold(true).Font();
    const QFont smallFont = FontHelper(painter).SetPointSize(kTeamLabelPointSize, true).Font();
    const QFont departmentFont = FontHelper(painter).SetPointSize(kNamePointSize, true).Font();
    const int middle = (row.top() + row.bottom()) / 2;
    // The name takes the upper half, from 7 scaled pixels below the row top to the middle, right
    // of the picture.
    const QRect name(QPoint(photo.right() + S(kEdge), row.top() + S(7)), QPoint(row.right(), middle));
    QRect drawn = CommonUtil::DrawHighlightedText(painter, name, item->name_, keyword_, nameFont, NameText(),
                                                  MatchBackground(), kEmojiSize, false);
    // If nothing was drawn, a zero-width rectangle at the name's start keeps the job text and
    // labels anchored there.
    if (drawn.isNull())
        drawn = QRect(name.left(), name.top(), 0, name.height());

    QString job;
    // Job title and position are joined with a slash when both exist, for example "Engineer/Lead",
    // otherwise whichever is set; it is drawn as "(Engineer/Lead)".
    if (!item->jobTitle_.isEmpty() && !item->position_.isEmpty())
        job = QStringLiteral("%1/%2").arg(item->jobTitle_, item->position_);
    else
        job = item->jobTitle_.isEmpty() ? item->position_ : item->jobTitle_;
    if (!job.isEmpty()) {
        const QRect jobArea(QPoint(drawn.right() + S(5), drawn.top()), QPoint(row.right() - S(kEdge), drawn.bottom()));
        const QRect jobDrawn = CommonUtil::DrawHighlightedText(painter, jobArea, QStringLiteral("(%1)").arg(job), keyword_,
                                                               smallFont, TeamLabelText(), MatchBackground(), kEmojiSize,
                                                               false);
        if (!jobDrawn.isNull())
            drawn = jobDrawn;
    }

    const int kind = item->kind_;
    // The label box is centred on the drawn text using the green label's height, which serves for
    // both labels.
    const QRect labelBox(QPoint(drawn.right() + S(kEdge), (drawn.top() + drawn.bottom()) / 2 - myselfLabel_.height() / 2),
                         QPoint(row.right(), drawn.bottom()));
    if (kind == FeedGroupUserListItem::kMyself || kind == FeedGroupUserListItem::kMyselfAdmin) {
        const QRect myself = DrawLabel(painter, labelBox, tr("myself"), smallFont, KitStyle::White(), myselfLabel_);
        // The signed-in administrator gets both labels, the admin one placed a gap after the
        // myself label.
        if (kind == FeedGroupUserListItem::kMyselfAdmin) {
            QRect adminBox = labelBox;
            adminBox.setLeft(myself.right() + S(kLabelGap));
            DrawLabel(painter, adminBox, tr("admin"), smallFont, KitStyle::White(), adminLabel_);
        }
    } else if (kind == FeedGroupUserListItem::kAdmin) {
        DrawLabel(painter, labelBox, tr("admin"), smallFont, KitStyle::White(), adminLabel_);
    }

    // The department fills the lower half, from 5 scaled pixels below the middle to one edge
    // margin above the bottom.
    const QRect department(QPoint(photo.right() + S(kEdge), middle + S(5)), QPoint(row.right(), row.bottom() - S(kEdge)));
    CommonUtil::DrawHighlightedText(painter, department, item->department_, keyword_, departmentFont, TeamLabelText(),
                                    MatchBackground(), kEmojiSize, false);
    painter->restore();
}
