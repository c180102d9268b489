/*
 * Sets up a one-column list, one DPI-scaled cell wide and painted by its own delegate, and appends
 * rows that each carry a transparent row widget. GetListHeight adds, for every row, the scaled
 * side, the spacing and two pixels, then the margins and two more pixels.
 */
#include "note/ContentImageListWidget.h"

#include "app/DpiUtil.h"
#include "note/ContentImageListItem.h"
#include "note/ContentImageListItemDelegate.h"
#include "note/NoteStyle.h"

ContentImageListWidget::ContentImageListWidget(QWidget* parent)
    : QListWidget(parent)
    , itemSize_(NoteStyle::kImageCellSide)
    , delegate_(new ContentImageListItemDelegate(this))
{
    setItemDelegate(delegate_);
    // The width is fixed from itemSize_ only here; changing itemSize_ later does not resize the
    // list.
    setFixedWidth(DpiUtil::Scale(itemSize_));
}

ContentImageListWidget::~ContentImageListWidget() = default;

void ContentImageListWidget::AddImageItem(const file_info& info)
{
    auto* row = new ContentImageListItem(info);
    addItem(row);
    auto* widget = new QWidget(this, Qt::WindowFlags());
    // The row widget lets mouse events through and paints no background, so the delegate's picture
    // shows and the list still gets the clicks.
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    widget->setAttribute(Qt::WA_NoSystemBackground);
    setItemWidget(row, widget);
}

int ContentImageListWidget::GetListHeight() const
{
    const QMargins margins = contentsMargins();
    // Example: 3 rows, a scaled side of 80, spacing 0 and no margins give 3 × 82 + 2 = 248.
    return count() * (DpiUtil::Scale(itemSize_) + spacing() + 2) + margins.top() + margins.bottom() + 2;
}
