#pragma once

// The list of the post-tag picker. `teamId_` is the team whose posts it lists; 0: no team is
// chosen, and every row is painted as the hint row.

#include <QtWidgets/QListWidget>

class ShapTagListItemDelegate;

class ShapTagListWidget : public QListWidget
{
    Q_OBJECT

public:
    explicit ShapTagListWidget(QWidget* parent = nullptr);

    ShapTagListItemDelegate* Delegate() const { return delegate_; }

    quint64 teamId_ = 0;

private:
    ShapTagListItemDelegate* delegate_;
};
