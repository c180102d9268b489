/*
 * Paints each attachment tile from its ImageAttachListItem. It fills the background by hover state
 * and draws the picture in a square inset from the tile, leaving a band at the bottom for text.
 * The close button is drawn unless the list is uploading, then the wrapped name and the formatted
 * size go under the picture. GetCloseRect derives the button from the same 8-pixel inset, so the
 * list's hit test and the painting agree. Every length passes through DPI scaling, and tiles are a
 * fixed 74 x 110 before scaling.
 */
#include "chat/ImageAttachListItemDelegate.h"

#include "app/CommonUtilFormat.h"
#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/DpiUtil.h"
#include "app/FontHelper.h"
#include "chat/ImageAttachList.h"
#include "chat/ImageAttachListItem.h"
#include "widgets/KitStyle.h"

#include <QtGui/QPainter>

namespace {

int S(int value)
{
    return DpiUtil::Scale(value);
}

}  // namespace

ImageAttachListItemDelegate::ImageAttachListItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent),
      errorPixmap_(CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/icon_chat_file_error.png"))),
      closePixmap_(CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/btn_close_circle.png")))
{
}

ImageAttachListItemDelegate::~ImageAttachListItemDelegate() = default;

QRect ImageAttachListItemDelegate::GetCloseRect(const QModelIndex& index) const
{
    // The delegate is made with the list as its parent; any other parent gives a null rectangle.
    auto* view = qobject_cast<QAbstractItemView*>(parent());
    if (!index.isValid() || !view)
        return QRect();
    const QRect inner = view->visualRect(index).adjusted(S(8), S(8), -S(8), -S(8));
    const QSize size = closePixmap_.size();
    // Two thirds of the button overlap the picture's top-right corner.
    QRect close(QPoint(0, inner.top() - size.height() / 3), size);
    close.moveRight(inner.right() + size.width() / 3);
    return close;
}

void ImageAttachListItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    auto* list = qobject_cast<const ImageAttachList*>(option.widget);
    if (!list || !index.isValid())
        return;
    // Rows whose item is not an ImageAttachListItem paint nothing.
    const auto* entry = dynamic_cast<const ImageAttachListItem*>(list->item(index.row()));
    if (!entry)
        return;
    const QRect area = option.rect;
    painter->fillRect(area,
                      (option.state & QStyle::State_MouseOver) ? COLOR_LIST_ITEM_SELECTED_BG : COLOR_LIST_ITEM_GRAY_BG);

    QRect picture(QPoint(area.left() + S(8), area.top() + S(8)), QPoint(area.right() - S(8), area.bottom() - S(8)));
    // At scale 1, a tile 74 x 110 gives corners (8, 8) and (65, 101), then a bottom of 65: a 58 x
    // 58 square, leaving the band below for name and size.
    picture.setBottom(picture.bottom() - S(36));
    painter->save();
    painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // A server file whose owner is -1 gets the error picture whatever its kind.
    if (!entry->fileId_.isEmpty() && entry->GetOwner() == -1)
        painter->drawPixmap(picture, errorPixmap_);
    else if (entry->GetFileType() == ImageAttachListItem::kImage && !ImageAttachListItem::WatermarkOn())
        painter->drawImage(picture, entry->GetPicture());
    else
        painter->drawImage(picture.adjusted(S(5), S(5), -S(5), -S(5)), entry->GetPicture());
    painter->restore();

    // During an upload no button is drawn, matching the list, where clicks then remove nothing.
    if (!list->uploading_)
        painter->drawPixmap(GetCloseRect(index), closePixmap_);

    const QFont font = FontHelper(painter).SetPointSize(8, true).Font();
    int sizeTop = area.bottom();
    const QString name = entry->GetFileName();
    if (!name.isEmpty()) {
        QRect nameRect = area;
        nameRect.setTop(picture.bottom());
        // The name starts at the picture's bottom and leaves 17 pixels at the foot of the tile for
        // the size line; it wraps anywhere, so a long name without spaces still breaks.
        nameRect.adjust(S(2), S(1), -S(2), -S(17));
        CommonUtil::DrawTextWithFont(painter, nameRect, Qt::TextWrapAnywhere | Qt::AlignTop | Qt::AlignHCenter, name,
                                     font, KitStyle::Grey40(), false);
        // The size line begins where the name's box ends.
        sizeTop = nameRect.bottom();
    }
    const QString size = CommonUtil::FormatFileSize(entry->GetFileSize());
    if (!size.isEmpty()) {
        QRect sizeRect = area;
        sizeRect.setTop(sizeTop);
        sizeRect.adjust(S(2), S(1), -S(2), -S(1));
        CommonUtil::DrawTextWithFont(painter, sizeRect, Qt::AlignTop | Qt::AlignHCenter, size, font,
                                     KitStyle::Grey100(), true);
    }
}

QSize ImageAttachListItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The size does not depend on the entry; an invalid index or missing widget gives an invalid
    // size.
    if (!option.widget || !index.isValid())
        return QSize(-1, -1);
    return QSize(S(74), S(110));
}
