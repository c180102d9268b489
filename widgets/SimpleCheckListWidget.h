#pragma once

#include <QtCore/QPoint>
#include <QtCore/QString>
#include <QtCore/QVector>
#include <QtCore/QtGlobal>
#include <QtWidgets/QListWidget>

// A vertical list of bordered rows, each with a check mark and a text; a left click on a row's
// check mark toggles it. Owners fill it with AddItem and read the checked ids.
class SimpleCheckListWidget : public QListWidget
{
    Q_OBJECT

public:
    explicit SimpleCheckListWidget(QWidget* parent = nullptr);

    void AddItem(const QString& text, quint64 id, bool checked);
    // Appends, in row order, the ids of the checked rows; the vector is not cleared first.
    void GetCheckedIds(QVector<quint64>& ids) const;
    int GetCheckedCount() const;
    // The point is in viewport coordinates.
    bool IsOnCheckMark(const QPoint& point) const;

signals:
    void sig_checkChanged();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    friend class SimpleCheckListItemDelegate;  // measures rows with the list's view options
};
