#pragma once

// The column header that the storage windows place above a list (it is not the list's own header):
// it keeps the rectangle of every section so that the list's delegate places each column's
// content under its section.

#include "widgets/QSkinHeaderView.h"

#include <QtCore/QRect>
#include <QtCore/QVector>

class StorageHeaderViewBase : public QSkinHeaderView
{
    Q_OBJECT

public:
    explicit StorageHeaderViewBase(QWidget* parent = nullptr);

    void UpdateSectionRects();
    // The row rectangle with the section's left and right; (0, 0, -1, -1) for a column out of range.
    QRect SectionRect(const QRect& itemRect, int column) const;
    const QVector<QRect>& SectionRects() const { return sectionRects_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QVector<QRect> sectionRects_;
};
