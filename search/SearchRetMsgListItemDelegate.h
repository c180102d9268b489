#pragma once

// Paints a message hit: the sender's round picture, name (never elided) and department, the
// message text with the keyword picked out, the time and the team badge; light blue with a blue
// strip while selected, over a grey line.

#include "search/SearchRetItemDelegate.h"

class SearchRetMsgListItem;
struct search_row_layout;

class SearchRetMsgListItemDelegate : public SearchRetItemDelegate
{
    Q_OBJECT

public:
    explicit SearchRetMsgListItemDelegate(QObject* parent = nullptr);

    // The item's layout for a row of that size, made when the size changed.
    const search_row_layout& LayoutOf(const SearchRetMsgListItem& item, const QWidget* list, const QSize& row) const;

protected:
    const search_row_layout* LayoutAt(QListWidgetItem* item, const QWidget* list, const QSize& row) const override;
    void PaintParts(QPainter* painter, const QWidget* list, QListWidgetItem* item,
                    const search_row_layout& layout) const override;
};
