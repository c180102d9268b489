#pragma once

// The list of the mention picker. `teamId_` is the team whose people it lists; 0: no team is
// chosen, and every row is painted as the hint row.

#include "widgets/ScrollListWidget.h"

class AtTagListItemDelegate;

class AtTagListWidget : public ScrollListWidget
{
    Q_OBJECT

public:
    explicit AtTagListWidget(QWidget* parent = nullptr);

    void SetDelegateMode(int mode);
    AtTagListItemDelegate* Delegate() const { return delegate_; }

    quint64 teamId_ = 0;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    AtTagListItemDelegate* delegate_;
};
