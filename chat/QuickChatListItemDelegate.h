#pragma once

// Paints the rows of a QuickChatListWidget: a colleague with picture, name, job, status, status
// message, mail, phones, team label and department path; a department with its team and parent
// path; a conversation exactly as the conversations list paints it. Its parent is the list.

#include <QtGui/QPixmap>
#include <QtWidgets/QStyledItemDelegate>

struct department_info;
struct user_info;

class QuickChatListItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit QuickChatListItemDelegate(QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The row's picture square in the list's coordinates; (0, 0, -1, -1) for an invalid index.
    QRect IconRect(const QModelIndex& index) const;

    void PaintUser(QPainter* painter, const QStyleOptionViewItem& option, const QRect& r, const QRect& iconRect,
                   const user_info& user) const;
    void PaintDepartment(QPainter* painter, const QStyleOptionViewItem& option, const QRect& r,
                         const QRect& iconRect, const department_info& department) const;

    // The texts of a colleague row as the settings and the edition show them.
    static QString JobText(const user_info& user);
    static QString StatusText(const user_info& user);
    static QString StatusMessage(const user_info& user);
    // Mail and telephone lines: a single blank when empty, so the lines below keep their places.
    static QString MailText(const user_info& user);
    static QString PhoneText(const user_info& user);

private:
    QPixmap defaultPhoto_;
    QPixmap departmentPhoto_;
    QPixmap teamLabel_;
};
