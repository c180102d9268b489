#pragma once

// PLACEHOLDER until the quick-chat list of the conversations is built: the hit list of the
// colleague search, with its rows 80 pixels high, Return on one selected row and, in profile-click
// mode, a click on a row's picture (its left square).

#include "org/ColleagueHitList.h"

class QKeyEvent;
class QMouseEvent;

class QuickChatListWidget : public ColleagueHitList
{
    Q_OBJECT

public:
    explicit QuickChatListWidget(QWidget* parent = nullptr);

    void AddDepartmentItem(quint64 team, quint64 department, const DepartmentItemInfo& hit) override;
    void AddUserItem(quint64 team, quint64 user, quint64 organization, const DepartmentItemInfo& hit) override;
    bool GetHit(QListWidgetItem* item, TreeItemState& hit) const override;
    void SetProfileClickMode(bool on) override { profileClickMode_ = on; }

    bool profileClickMode_ = false;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void AddRow(int kind, quint64 team, quint64 index, const QString& text, const DepartmentItemInfo& hit);
};
