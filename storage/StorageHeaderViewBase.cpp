/*
 * Keeps one rectangle per header section, laid left to right from x 0, so that a list drawn below
 * can place each column's content under its section. The rectangles are rebuilt on every resize
 * and every section-size change. SectionRect joins a row's vertical extent with a section's
 * horizontal one.
 */
#include "storage/StorageHeaderViewBase.h"

#include "storage/StorageStyle.h"

StorageHeaderViewBase::StorageHeaderViewBase(QWidget* parent)
    : QSkinHeaderView(Qt::Horizontal, parent)
{
    setHighlightSections(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    textPointSize_ = 10;
    textColor_ = StorageStyle::HeaderText();
    setSectionsClickable(false);
    // Section sizes change without a resize (stretching, the owner's resizeSection).
    connect(this, &QHeaderView::sectionResized, this, [this] { UpdateSectionRects(); });
}

void StorageHeaderViewBase::UpdateSectionRects()
{
    sectionRects_.clear();
    for (int i = 0; i < count(); ++i) {
        QRect rect = this->rect();
        if (i > 0)
            rect.setLeft(sectionRects_.at(i - 1).right() + 1);
        // A hidden section gets width 0: left 100 gives right 99, so the next section also starts
        // at 100.
        rect.setRight(rect.left() + (isSectionHidden(i) ? 0 : sectionSize(i)) - 1);
        sectionRects_.append(rect);
    }
}

QRect StorageHeaderViewBase::SectionRect(const QRect& itemRect, int column) const
{
    if (column < 0 || column >= count() || column >= sectionRects_.size())
        return QRect(QPoint(0, 0), QPoint(-1, -1));
    QRect rect = itemRect;
    rect.setLeft(sectionRects_.at(column).left());
    rect.setRight(sectionRects_.at(column).right());
    return rect;
}

void StorageHeaderViewBase::resizeEvent(QResizeEvent* event)
{
    QSkinHeaderView::resizeEvent(event);
    UpdateSectionRects();
}
