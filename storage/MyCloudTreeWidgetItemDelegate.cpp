#include "storage/MyCloudTreeWidgetItemDelegate.h"

#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/DpiUtil.h"
#include "app/FileIconTable.h"
#include "image/PixPool.h"
#include "storage/MyCloudTreeWidgetItem.h"
#include "storage/StorageRowPainter.h"
#include "storage/StorageStyle.h"

#include <QtGui/QIcon>
#include <QtGui/QPainter>
#include <QtWidgets/QTreeWidget>

MyCloudTreeWidgetItemDelegate::MyCloudTreeWidgetItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
    const QPixmap all = CommonUtil::LoadScaledPixmap(QLatin1String(StorageStyle::AllViewPicture()));
    const int side = StorageStyle::kThumbSide;
    // A missing picture resource yields a blank square filled with the well colour, so the size
    // used for layout is always kThumbSide.
    defaultPixmap_ = all.isNull() ? QPixmap(side, side) : all.scaled(side, side, Qt::IgnoreAspectRatio);
    if (all.isNull())
        defaultPixmap_.fill(StorageStyle::PictureWell());
}

QSize MyCloudTreeWidgetItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!index.isValid() || !option.widget)
        return QSize(-1, -1);
    // Width 0 leaves column widths to the header; only the scaled row height is fixed.
    return QSize(0, DpiUtil::Scale(StorageStyle::kRowHeight));
}

void MyCloudTreeWidgetItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const
{
    const auto* tree = qobject_cast<const QTreeWidget*>(option.widget);
    const auto* item = tree ? static_cast<const MyCloudTreeWidgetItem*>(tree->topLevelItem(index.row())) : nullptr;
    if (!item)
        return;
    const file_info& file = item->Info();
    painter->save();
    QRect background = option.rect;
    if (index.column() == 0)
        background.setLeft(0);
    painter->fillRect(background, (option.state & QStyle::State_Selected) ? StorageStyle::ChooserSelected()
                                                                           : KitStyle::White());
    if (index.column() != 0) {
        CommonUtil::DrawText(painter, option.rect, Qt::AlignLeft | Qt::AlignVCenter, item->text(index.column()), 10,
                             false, StorageStyle::HeaderText(), true);
        painter->restore();
        return;
    }
    QPixmap picture;
    if (file.type == 2 || file.type == 3) {
        // Types 2 and 3 use the pool's thumbnail, which may still be null until it has been
        // fetched; other types use the file-type icon.
        picture = PixPool::GetThumbPixmap(
            PixPool::MakeThumbUrl(file.thumbnail.host, file.thumbnail.path, StorageStyle::kChooserThumbSize), true);
    } else {
        const QIcon icon = FileIconTable::IconForFile(file.name, file.type == 4);
        picture = icon.pixmap(icon.actualSize(defaultPixmap_.size()));
    }
    if (picture.isNull())
        picture = defaultPixmap_;
    // The square sits 10 px from the left and is centred vertically: for a row at top 100 with
    // height 56 and a 40 px square, top = 100 + 8 = 108.
    const QRect square(10, option.rect.top() + (option.rect.height() - defaultPixmap_.height()) / 2,
                       defaultPixmap_.width(), defaultPixmap_.height());
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // The picture is cropped from its centre to the square, so non-square thumbnails fill it
    // without stretching.
    painter->drawPixmap(square, CommonUtil::CropPixmapCenter(picture, square.width(), square.height()));
    if (file.type == 3)
        CommonUtil::DrawVideoPlayIcon(painter, square, -1, -1);
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    // The name starts 15 px right of the square; with a 40 px square at x 10, right() is 49, so
    // the name starts at 64.
    const QRect name(square.right() + 15, option.rect.top(), option.rect.right() - square.right() - 15,
                     option.rect.height());
    CommonUtil::DrawText(painter, name, Qt::AlignLeft | Qt::AlignVCenter, StorageRowPainter::DisplayName(file), 11,
                         false, StorageStyle::ChooserName(), true);
    painter->restore();
}
