/*
 * Paints each FeedFileList row and computes, from the list's options and visual rects, the
 * rectangles of the check box, the row buttons, the header buttons and the open area. The list's
 * mouse handlers call the same rectangle functions for hit tests and cursor shapes, so painting
 * and clicking use one geometry. Hover shading is decided while painting by reading the global
 * cursor position, which is why the list repaints these rects on mouse moves. Pixmaps are loaded
 * once in the constructor.
 */
#include "feed/detail/FeedFileListItemDelegate.h"

#include "app/CommonUtilEmoji.h"
#include "app/CommonUtilFormat.h"
#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "app/FileIconTable.h"
#include "app/FontHelper.h"
#include "feed/detail/DetailReplyStyle.h"
#include "feed/detail/FeedFileList.h"
#include "feed/detail/FeedFileListItem.h"

#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>

namespace {

const QString kImages = QStringLiteral(":/Holvik/image/");

// These values index the shown and pictures arrays of RowButtonRect, in right-to-left layout
// order.
enum RowButton { kRemove, kCloud, kDownload };

// This is the same edition switch the list uses for its context-menu cloud entry.
bool CloudEnabled()
{
    const EditionConfig* edition = EditionConfig::GetInstance();
    return edition && edition->personalCloud_;
}

}  // namespace

FeedFileListItemDelegate::FeedFileListItemDelegate(FeedFileList* list) : QStyledItemDelegate(list)
{
    iconSize_ = DpiUtil::Scale(30);
    headerPcIcon_ = CommonUtil::LoadScaledPixmap(kImages + QStringLiteral("icon_all_down.png"));
    headerCloudIcon_ = CommonUtil::LoadScaledPixmap(kImages + QStringLiteral("icon_all_down_cloud.png"));
    // The three check pictures are 13-by-13 cells of one sprite, taken at different x offsets.
    checkOff_ = CommonUtil::LoadScaledPixmap(kImages + QStringLiteral("btn_check.png"), 0, 0, 13, 13);
    checkOn_ = CommonUtil::LoadScaledPixmap(kImages + QStringLiteral("btn_check.png"), 14, 0, 13, 13);
    checkDisabled_ = CommonUtil::LoadScaledPixmap(kImages + QStringLiteral("btn_check.png"), 42, 0, 13, 13);
    // Placeholder icons are scaled to iconSize_ with their aspect kept; a missing picture stays
    // null, and PaintFile then draws no icon.
    const auto icon = [this](const QString& name) {
        const QPixmap picture = CommonUtil::LoadScaledPixmap(kImages + name);
        return picture.isNull() ? picture
                                : picture.scaled(iconSize_, iconSize_, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    };
    imageNone_ = icon(QStringLiteral("img_none.png"));
    fileNone_ = icon(QStringLiteral("file_none.png"));
    downloadButton_ = CommonUtil::LoadScaledPixmap(kImages + QStringLiteral("btn_reply_down.png"));
    cloudButton_ = CommonUtil::LoadScaledPixmap(kImages + QStringLiteral("btn_reply_cloud.png"));
    removeButton_ = CommonUtil::LoadScaledPixmap(kImages + QStringLiteral("btn_close_circle.png"));
}

FeedFileList* FeedFileListItemDelegate::List() const
{
    // The parent is always the FeedFileList passed to the constructor.
    return static_cast<FeedFileList*>(parent());
}

FeedFileListItem* FeedFileListItemDelegate::ItemAt(const QModelIndex& index) const
{
    if (!index.isValid() || !List())
        return nullptr;
    return List()->Item(index.row());
}

QSize FeedFileListItemDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const FeedFileListItem* item = ItemAt(index);
    if (!item)
        return QSize(-1, -1);
    if (item->IsHeader())
        return QSize(List()->width(), DpiUtil::Scale(35));
    // A lone file row is 45 scaled px tall instead of 50.
    return QSize(List()->width(), DpiUtil::Scale(List()->count() == 1 ? 45 : 50));
}

QRect FeedFileListItemDelegate::CheckBoxRect(const QModelIndex& index) const
{
    const FeedFileListItem* item = ItemAt(index);
    // File rows have a check box only when the list shows check boxes; the header always has one.
    if (!item || (!item->IsHeader() && !List()->IsCheckBoxVisible()))
        return QRect();
    QRect row = List()->visualRect(index);
    // The bottom 5 scaled px are left out before centring, so the box sits slightly above the
    // row's middle.
    row.setHeight(row.height() - DpiUtil::Scale(5));
    QStyleOptionButton option;
    option.rect = row;
    QStyle* style = List()->style() ? List()->style() : QApplication::style();
    // Only the indicator's size is taken from the style. The box is then centred vertically and
    // placed at the row's left edge for the header, 10 px in for file rows.
    QRect box = style->subElementRect(QStyle::SE_CheckBoxIndicator, &option, List());
    box.moveTop(row.top() + (row.height() - box.height()) / 2);
    box.moveLeft(item->IsHeader() ? row.left() : row.left() + 10);
    return box;
}

QRect FeedFileListItemDelegate::RowButtonRect(const QModelIndex& index, int which) const
{
    if (!ItemAt(index))
        return QRect();
    const FeedFileList* list = List();
    const bool shown[] = {list->IsRemoveButtonVisible(), list->IsCloudButtonVisible(), list->IsDownloadButtonVisible()};
    const QPixmap* pictures[] = {&removeButton_, &cloudButton_, &downloadButton_};
    if (!shown[which])
        return QRect();
    const QRect row = list->visualRect(index);
    int right = row.right() - DpiUtil::Scale(10);
    // Buttons are packed from the right edge leftwards, and hidden ones are skipped. Example at
    // 100 % scale, with the row's right edge at 400, 16-px-wide pictures, and remove and download
    // shown: remove spans x 375 to 390, cloud is skipped, and download spans 350 to 365.
    for (int button = kRemove; button <= kDownload; ++button) {
        if (!shown[button])
            continue;
        const QSize size = pictures[button]->size();
        const QRect rect(right - size.width() + 1, (row.top() + row.bottom()) / 2 - size.height() / 2, size.width(),
                         size.height());
        if (button == which)
            return rect;
        right = rect.left() - DpiUtil::Scale(10);
    }
    return QRect();
}

QRect FeedFileListItemDelegate::DownloadButtonRect(const QModelIndex& index) const
{
    return RowButtonRect(index, kDownload);
}

QRect FeedFileListItemDelegate::CloudButtonRect(const QModelIndex& index) const
{
    return RowButtonRect(index, kCloud);
}

QRect FeedFileListItemDelegate::RemoveButtonRect(const QModelIndex& index) const
{
    return RowButtonRect(index, kRemove);
}

QRect FeedFileListItemDelegate::HeaderCloudButtonRect(const QModelIndex& index) const
{
    const FeedFileListItem* item = ItemAt(index);
    // The cloud button exists only on the header, and only when the edition enables the personal
    // cloud.
    if (!item || !item->IsHeader() || !CloudEnabled())
        return QRect();
    const QRect row = List()->visualRect(index);
    const QRect box = CheckBoxRect(index);
    // Example at 100 % scale with the row's right edge at 500: the button spans x 370 to 489, and
    // vertically the check box's span.
    return QRect(QPoint(row.right() - DpiUtil::Scale(130), box.top()),
                 QPoint(row.right() - DpiUtil::Scale(130) + DpiUtil::Scale(120) - 1, box.bottom()));
}

QRect FeedFileListItemDelegate::HeaderPcButtonRect(const QModelIndex& index) const
{
    const FeedFileListItem* item = ItemAt(index);
    if (!item || !item->IsHeader())
        return QRect();
    const QRect row = List()->visualRect(index);
    const QRect box = CheckBoxRect(index);
    // The PC button moves further left when the cloud button is shown. Example with the row's
    // right edge at 500: x 240 to 345 beside the cloud button, or 386 to 491 when alone.
    const int left = row.right() - DpiUtil::Scale(HeaderCloudButtonRect(index).isValid() ? 260 : 114);
    return QRect(QPoint(left, box.top()), QPoint(left + DpiUtil::Scale(106) - 1, box.bottom()));
}

QRect FeedFileListItemDelegate::OpenAreaRect(const QModelIndex& index) const
{
    const FeedFileListItem* item = ItemAt(index);
    if (!item || item->IsHeader())
        return QRect();
    const QRect box = CheckBoxRect(index);
    const QRect row = List()->visualRect(index);
    const int height = DpiUtil::Scale(45);
    // The area starts at the check box's width plus 16 and is as wide as the list, so it overlaps
    // the row buttons, which OnClicked tests first. Without a check box the null rect gives right
    // minus left as -1, so x is 15.
    return QRect(box.right() - box.left() + 16, row.center().y() - height / 2, List()->width(), height);
}

QString FeedFileListItemDelegate::NameText(const QModelIndex& index) const
{
    const FeedFileListItem* item = ItemAt(index);
    if (!item || item->IsHeader())
        return QString();
    // Deleted files get a translated suffix after the name.
    return item->IsDeleted() ? item->GetFile().name + tr(" (Deleted file)") : item->GetFile().name;
}

void FeedFileListItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    const FeedFileListItem* item = ItemAt(index);
    if (!item)
        return;
    painter->save();
    // Every row is filled first, and then the header or file parts are drawn on top; save and
    // restore keep the render hints set in PaintFile from reaching other rows.
    painter->fillRect(option.rect, DetailReplyStyle::FileRowFill());
    if (item->IsHeader())
        PaintHeader(painter, option, index);
    else
        PaintFile(painter, option, index);
    painter->restore();
}

void FeedFileListItemDelegate::PaintCheckBox(QPainter* painter, const QRect& rect, const FeedFileListItem* item) const
{
    // A null rect means that no check box is shown for this row.
    if (rect.isNull())
        return;
    // Rows without the checkable flag, such as deleted rows or a disabled header, show the
    // disabled picture whatever their check state.
    const bool checkable = item->flags() & Qt::ItemIsUserCheckable;
    const QPixmap& picture = !checkable ? checkDisabled_ : item->checkState() == Qt::Checked ? checkOn_ : checkOff_;
    painter->drawPixmap(rect, picture);
}

void FeedFileListItemDelegate::PaintHeaderButton(QPainter* painter, const QRect& rect, const QPixmap& icon,
                                                 const QString& text, const QRect& band, const QPoint& cursor) const
{
    if (!rect.isValid())
        return;
    const QFont font = FontHelper(painter).SetPointSize(9, true).Font();
    const QRect iconRect(QPoint(rect.left(), band.center().y() - icon.height() / 2), icon.size());
    painter->drawPixmap(iconRect, icon);
    const QRect textRect(QPoint(iconRect.right() + 1 + DpiUtil::Scale(5), band.top()),
                         QPoint(rect.right(), band.bottom()));
    CommonUtil::DrawTextWithFont(painter, textRect, Qt::AlignLeft | Qt::AlignVCenter, text, font, DetailReplyStyle::FileRowText());
    // The rounded frame extends beyond the hit rect by fixed pixel margins, and the hover fill
    // depends on whether the cursor is inside this frame rather than inside the hit rect.
    const QRect frame = rect.adjusted(-9, -6, 9, 8);
    CommonUtil::DrawRoundedRect(painter, DetailReplyStyle::FileBoxBorder(), 1, 2, frame,
                                frame.contains(cursor) ? DetailReplyStyle::FileBoxHover() : QColor(Qt::transparent));
}

void FeedFileListItemDelegate::PaintHeader(QPainter* painter, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const
{
    const FeedFileListItem* item = ItemAt(index);
    // The cursor position is read at paint time and mapped into viewport coordinates for the hover
    // tests.
    const QPoint cursor = List()->viewport()->mapFromGlobal(QCursor::pos());
    // Text and icons are centred in a 30-px band at the top of the row, not in the full row
    // height.
    const QRect band(option.rect.topLeft(), QSize(List()->width(), DpiUtil::Scale(30)));
    const QRect box = CheckBoxRect(index);
    PaintCheckBox(painter, box, item);
    const QFont font = FontHelper(painter).SetPointSize(9, true).Font();
    CommonUtil::DrawTextWithFont(painter, QRect(QPoint(box.right() + 1 + 10, band.top()), band.bottomRight()),
                                 Qt::AlignLeft | Qt::AlignVCenter, tr("Select All"), font, DetailReplyStyle::FileRowText());
    PaintHeaderButton(painter, HeaderPcButtonRect(index), headerPcIcon_, tr("Save to pc"), band, cursor);
    PaintHeaderButton(painter, HeaderCloudButtonRect(index), headerCloudIcon_, tr("Save to cloud"), band, cursor);
}

void FeedFileListItemDelegate::PaintFile(QPainter* painter, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const
{
    const FeedFileListItem* item = ItemAt(index);
    const FeedFileList* list = List();
    const file_info& file = item->GetFile();
    const QPoint cursor = list->viewport()->mapFromGlobal(QCursor::pos());
    const QRect rowBox(option.rect.topLeft(), QSize(list->width(), DpiUtil::Scale(45)));
    const QRect box = CheckBoxRect(index);
    PaintCheckBox(painter, box, item);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);

    QPixmap icon;
    // Deleted files get a placeholder: type 2 or 3 gets the image one, any other type the file
    // one.
    if (item->IsDeleted())
        icon = (file.type == 2 || file.type == 3) ? imageNone_ : fileNone_;
    else
        icon = FileIconTable::IconForFile(file.name, false).pixmap(iconSize_, iconSize_);
    const QRect iconRect(QPoint(box.right() + 10, rowBox.center().y() - icon.height() / 2), icon.size());
    if (!icon.isNull())
        painter->drawPixmap(iconRect, icon);

    // textRight starts 10 px inside the row and moves left by each shown button's width plus the
    // gap, which gives the right limit for the size text.
    int textRight = rowBox.right() - 10;
    const struct
    {
        QRect rect;
        const QPixmap* picture;
    } buttons[] = {{RemoveButtonRect(index), &removeButton_},
                   {CloudButtonRect(index), &cloudButton_},
                   {DownloadButtonRect(index), &downloadButton_}};
    for (const auto& button : buttons) {
        if (!button.rect.isValid())
            continue;
        painter->drawPixmap(button.rect, *button.picture);
        if (button.rect.contains(cursor))
            painter->fillRect(button.rect, DetailReplyStyle::FileButtonShade());
        textRight -= button.picture->width() + DpiUtil::Scale(10);
    }

    const int progress = item->GetProgress();
    // Progress from 1 to 99 means an upload is running and shows as a percentage; 0 and 100 show
    // the file size instead.
    const QString size = progress >= 1 && progress <= 99 ? QStringLiteral("%1%").arg(progress, 0, 10, QLatin1Char(' '))
                                                         : CommonUtil::FormatFileSize(qint64(file.size));
    const QFont small = FontHelper(painter).SetPointSize(8, true).Font();
    const QRect sizeBox(rowBox.topLeft(), QPoint(textRight, rowBox.bottom()));
    // The rect returned for the drawn size text bounds the name box on the right, so a long name
    // stops 10 px before the size.
    const QRect sizeRect = CommonUtil::DrawTextWithFont(painter, sizeBox, Qt::AlignRight | Qt::AlignVCenter, size,
                                                        small, DetailReplyStyle::FileRowSize(), false, true);

    const QFont font = FontHelper(painter).SetPointSize(9, true).Font();
    const QRect nameBox(QPoint(iconRect.right() + 1 + 6, rowBox.top()), QPoint(sizeRect.left() - 10, rowBox.bottom()));
    // Only files that are not deleted get keyword highlighting; a deleted name is drawn plainly in
    // the sub-text colour, with its suffix.
    if (!item->IsDeleted())
        CommonUtil::DrawHighlightedText(painter, nameBox, file.name, list->GetHighlightText(), font,
                                        DetailReplyStyle::FileRowText(), DetailReplyStyle::KeywordBackground(), 16, false);
    else
        CommonUtil::DrawTextWithFont(painter, nameBox, Qt::AlignLeft | Qt::AlignVCenter, NameText(index), font,
                                     DetailReplyStyle::FileRowSubText(), true);
    // The whole 45-px file box is outlined and gets the hover fill while the cursor is inside it.
    CommonUtil::DrawRoundedRect(painter, DetailReplyStyle::FileBoxBorder(), 1, 2, rowBox,
                                rowBox.contains(cursor) ? DetailReplyStyle::FileBoxHover() : QColor(Qt::transparent));
}
