#pragma once

// Paints a post hit: the author's round picture, name and department, an arrow, the feed group,
// the post's text with the keyword picked out, the time and the team badge, on white (light blue
// with a blue strip while selected), over a grey line.

#include "search/SearchRetItemDelegate.h"

class QListWidget;
class SearchRetFeedListItem;
struct search_row_layout;

class SearchRetFeedListItemDelegate : public SearchRetItemDelegate
{
    Q_OBJECT

public:
    explicit SearchRetFeedListItemDelegate(QObject* parent = nullptr);

    // The item's layout for a row of that size, made when the size changed.
    const search_row_layout& LayoutOf(const SearchRetFeedListItem& item, const QWidget* list, const QSize& row) const;

protected:
    const search_row_layout* LayoutAt(QListWidgetItem* item, const QWidget* list, const QSize& row) const override;
    void PaintParts(QPainter* painter, const QWidget* list, QListWidgetItem* item,
                    const search_row_layout& layout) const override;

private:
    QPixmap arrowPixmap_;
};
