#pragma once

#include "widgets/KitStyle.h"

#include <QtCore/QMap>
#include <QtCore/QPoint>
#include <QtGui/QColor>
#include <QtGui/QPixmap>
#include <QtWidgets/QHeaderView>

// A header that paints its sections itself (background, text, sort arrow) and keeps a sort order
// per sortable column. A left click on a sortable column asks, by sig_headerClicked, for the
// order the column should take next; the owner re-sorts and answers with SetSortOrder. Owners and
// subclasses set the look and register sortable columns through the public members.
class QSkinHeaderView : public QHeaderView
{
    Q_OBJECT

public:
    enum SkinSortOrder { SortNone = 0, SortAscending = 1, SortDescending = 2 };

    QSkinHeaderView(Qt::Orientation orientation, QWidget* parent = nullptr);

    // One column at a time carries an arrow; an unregistered column changes nothing. Callers
    // repaint with doItemsLayout().
    void SetSortOrder(int column, SkinSortOrder order);
    QSize sizeHint() const override;

    QPixmap descendingArrow_;
    QPixmap ascendingArrow_;
    int sectionHeight_ = 25;
    QColor backgroundColor_{KitStyle::White()};
    bool textBold_ = false;
    int textPointSize_ = 9;
    QColor textColor_{KitStyle::Black()};
    // A column absent from the map is not sortable; owners insert SortNone to register one.
    QMap<int, SkinSortOrder> sortOrders_;
    QPoint pressPos_;

signals:
    // Delivered directly: the order type is not registered for queued connections.
    void sig_headerClicked(int logicalIndex, QSkinHeaderView::SkinSortOrder order);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
};
