#pragma once

// What the two hit lists share: the keyword of the listed results and the end of paging, which the
// panes read and write, a Ctrl-click that never deselects the current hit, and a new layout of
// every row when the list's width changes. The rows are painted by the list's delegate; no widget
// per row. Every row has the same height.

#include "widgets/ScrollListWidget.h"

class SearchRetItemDelegate;

class SearchRetList : public ScrollListWidget
{
    Q_OBJECT

public:
    // Takes the delegate (its parent becomes the list).
    SearchRetList(SearchRetItemDelegate* delegate, QWidget* parent);

    // The keyword of the listed results, highlighted in rows painted from now on.
    void SetKeyword(const QString& keyword);
    SearchRetItemDelegate* GetItemDelegate() const { return delegate_; }

    QString keyword_;
    // The last page was shorter than asked: no further page is asked for.
    bool allLoaded_ = false;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // A Ctrl-click on the current hit, which is ignored.
    bool KeepsCurrent(QMouseEvent* event) const;

    SearchRetItemDelegate* delegate_;
};
