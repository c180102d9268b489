#pragma once

#include <QtCore/QString>
#include <QtGui/QFont>
#include <QtGui/QPixmap>
#include <QtWidgets/QStyledItemDelegate>

class DepartmentTree;
class DepartmentTreeItem;
class QTreeWidgetItem;
struct DepartmentItemInfo;
struct user_info;

// Where a dragged favourites row would land on the target row: 0 no drop, 1 above, 2 into,
// 3 below. A point (0, 0) stands for a drop without a position.
int GetDropPosition(DepartmentTree* tree, bool hasUsers, bool hasGroups, QTreeWidgetItem* target,
                    const QPoint& point);

// Paints the rows of the organisation tree from their records and the organisation store: team
// and department names, and for colleagues the photo, presence, call state, name, job text, user
// status and status message. Its parent is the tree.
class DepartmentTreeItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // The texts and icons of a colleague row besides name and photo.
    struct UserRowContent
    {
        int presence = 0;       // TeamPool code; only shown in the colleague window's mode
        bool callIcon = false;  // edition with click-to-call, colleague window's mode
        bool lineBusy = false;
        QString jobText;
        QString userStatus;
        QString message;
    };

    explicit DepartmentTreeItemDelegate(QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // "Job title/position" as the settings and the edition show them.
    static QString JobText(const DepartmentItemInfo& info);
    // What a colleague row of a tree in `mode` shows for the stored `user` (the store's fallback
    // user when the colleague is unknown).
    static UserRowContent ContentOf(int mode, const DepartmentItemInfo& info, const user_info& user);

private:
    DepartmentTree* Tree() const;
    void PaintUserRow(QPainter* painter, const QRect& rect, const QRect& checkRect, const DepartmentTree* tree,
                      const DepartmentTreeItem* row) const;

    QPixmap defaultPhoto_;
    QPixmap checkOff_;
    QPixmap checkOn_;
    QPixmap checkPartial_;
    QPixmap stateOn_;
    QPixmap stateMobile_;
    QPixmap stateUninstall_;
    QPixmap callOff_;
    QPixmap callOn_;
    QFont font9_;
    QFont font8_;
};
