/*
 * Paints member rows and reports where their check box lies, which the list uses to decide whether
 * a press and a release hit the box. A row is as wide as the viewport and as high as the scaled
 * row constant. Within a row the box, picture and texts are placed left to right, each one from
 * the right edge of the one before. The two check frames and the default picture are loaded once,
 * in the constructor.
 */
#include "feed/groupsettings/FGUserSearchRetListItemDelegate.h"

#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/DpiUtil.h"
#include "feed/groupsettings/FGUserSearchRetListItem.h"
#include "image/PixPool.h"
#include "widgets/KitStyle.h"

#include <QtGui/QPainter>
#include <QtWidgets/QListWidget>

namespace {

constexpr int kRowHeight = 30;
constexpr int kCheckLeft = 15;
constexpr int kPictureGap = 10;
constexpr int kPictureSide = 19;
constexpr int kTextGap = 5;
constexpr int kRightEdge = 10;
constexpr int kPictureSize = 80;

const QListWidget* ListOf(const QStyleOptionViewItem& option)
{
    return qobject_cast<const QListWidget*>(option.widget);
}

}  // namespace

FGUserSearchRetListItemDelegate::FGUserSearchRetListItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent),
      uncheckedPixmap_(KitStyle::LoadFrame(KitStyle::kCheckBox, 0)),
      checkedPixmap_(KitStyle::LoadFrame(KitStyle::kCheckBox, 1)),
      defaultProfilePixmap_(CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/img_profile.png")))
{
}

QRect FGUserSearchRetListItemDelegate::CheckBoxRect(const QListWidget* list, const QModelIndex& index)
{
    if (!list || !index.isValid())
        return QRect(0, 0, -1, -1);
    const QRect row = list->visualRect(index);
    QStyleOption option;
    option.initFrom(list);
    option.rect = row;
    QRect box = list->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, list);
    // The style gives the indicator's size and vertical place; only the left edge is moved, to the
    // scaled kCheckLeft from the row's left.
    box.moveLeft(row.left() + DpiUtil::Scale(kCheckLeft));
    return box;
}

QSize FGUserSearchRetListItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QListWidget* list = ListOf(option);
    if (!list || !index.isValid())
        return QSize(-1, -1);
    // Each row is as wide as the viewport; a view that is not a QListWidget gets (-1, -1).
    return QSize(list->viewport()->width(), DpiUtil::Scale(kRowHeight));
}

void FGUserSearchRetListItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const
{
    const QListWidget* list = ListOf(option);
    if (!list || !index.isValid())
        return;
    const auto* entry = static_cast<const FGUserSearchRetListItem*>(list->item(index.row()));
    const QRect area = option.rect;
    painter->fillRect(area, KitStyle::White());
    if (option.state & QStyle::State_HasFocus)
        painter->fillRect(area, KitStyle::Selection());

    const QRect box = CheckBoxRect(list, index);
    // A partially checked row draws no box.
    if (entry->checkState() == Qt::Unchecked)
        painter->drawPixmap(box, uncheckedPixmap_);
    else if (entry->checkState() == Qt::Checked)
        painter->drawPixmap(box, checkedPixmap_);

    const int side = DpiUtil::Scale(kPictureSide);
    const QRect picture(box.right() + DpiUtil::Scale(kPictureGap), area.center().y() - side / 2, side, side);
    // The thumbnail is looked up at size 80, the size FGUserSearchRetList asks for; while it is
    // null, the default picture is drawn instead.
    QPixmap photo = PixPool::GetThumbPixmap(PixPool::GetProfileThumbUrl(entry->team_, entry->user_, kPictureSize), true);
    CommonUtil::DrawCircularPixmap(painter, picture, photo.isNull() ? defaultProfilePixmap_ : photo);

    // Names, departments and job texts are plain text: drawn, never laid out as markup.
    QRect nameArea = area;
    nameArea.setLeft(picture.right() + DpiUtil::Scale(kTextGap));
    QRect last = CommonUtil::DrawText(painter, nameArea, Qt::AlignLeft | Qt::AlignVCenter, entry->name_, 9, true,
                                      KitStyle::NameText(), true, true);
    // The lambda reads last by reference, so each call starts the next text a scaled gap after
    // whatever was drawn last, and ends it a scaled margin before the row's right edge.
    const auto nextArea = [&] {
        return QRect(QPoint(last.right() + DpiUtil::Scale(kTextGap), area.top()),
                     QPoint(area.right() - DpiUtil::Scale(kRightEdge), area.bottom()));
    };
    if (!entry->department_.isEmpty())
        last = CommonUtil::DrawText(painter, nextArea(), Qt::AlignLeft | Qt::AlignVCenter, entry->department_, 8, true,
                                    KitStyle::SubText(), true, true);
    QString job;
    // Example: job title "Engineer" and position "Lead" give "(Engineer/Lead)"; with only one of
    // them, "(Engineer)" or "(Lead)".
    if (!entry->jobTitle_.isEmpty() && !entry->position_.isEmpty())
        job = QStringLiteral("%1/%2").arg(entry->jobTitle_, entry->position_);
    else
        job = entry->jobTitle_.isEmpty() ? entry->position_ : entry->jobTitle_;
    if (!job.isEmpty())
        CommonUtil::DrawText(painter, nextArea(), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("(%1)").arg(job), 8,
                             false, KitStyle::SubText(), true);
}
