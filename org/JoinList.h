#pragma once

#include <QtCore/QList>
#include <QtCore/QModelIndex>
#include <QtCore/QVector>
#include <QtWidgets/QListWidget>

class JoinListItem;
class QTreeWidgetItem;

// The chosen people or departments beside an organisation tree: rounded frames with a picture,
// the name and the department, and a close mark. A click on the close mark only reports the
// entry (sig_XRectClicked); the owning window decides what removing it means. Lookups walk the
// entries in list order and return the first match.
class JoinList : public QListWidget
{
    Q_OBJECT

public:
    explicit JoinList(QWidget* parent = nullptr);

    // The entry with that user or department index, whatever its kind.
    JoinListItem* FindItem(quint64 id) const;
    QModelIndex IndexOfId(quint64 id) const;
    // The entry that holds the row among its tree rows.
    JoinListItem* FindItemByTreeItem(QTreeWidgetItem* row) const;
    QModelIndex IndexOfTreeItem(QTreeWidgetItem* row) const;
    // Appends the first tree row of every entry that has one.
    void GetFirstTreeItems(QList<QTreeWidgetItem*>& rows) const;
    void GetIds(QVector<quint64>& ids) const;
    // Removes and destroys the entry; false when it is not in this list.
    bool RemoveItem(QListWidgetItem* item);
    JoinListItem* EntryAt(int row) const;

signals:
    void sig_XRectClicked(JoinListItem* item);

public slots:
    void OnItemClicked(QListWidgetItem* item);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
};
