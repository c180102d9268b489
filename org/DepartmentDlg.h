#pragma once

// The colleague page of the colleagues and conversations window: the organisation tree of every
// stored team. This stand-in holds the real tree, which ReloadTree fills from the store, and
// records the calls it gets until the real page (search, favourites, chats from the tree) replaces
// it.

#include "app/CallRecorder.h"

#include <QtCore/QMap>
#include <QtCore/QSet>
#include <QtWidgets/QWidget>

class DepartmentTree;

class DepartmentDlg : public QWidget
{
    Q_OBJECT

public:
    explicit DepartmentDlg(QWidget* parent = nullptr);

    DepartmentTree* GetTree() const { return tree_; }

    // Rebuilds the tree from every team of the store.
    void ReloadTree();
    void ClearTree();
    bool HasTreeItems() const;
    void RepaintTree();
    void GetVisibleUsers(QMap<quint64, QSet<quint64>>& users) const;
    // The colleague of the team whose account (else name) is `name`; 0 when none.
    quint64 FindDepartmentByName(quint64 team, const QString& name);
    void OpenChatting(quint64 team, quint64 user, const QString& message);

    QStringList RecordedCalls() const { return recorder_.Calls(); }

private:
    DepartmentTree* tree_ = nullptr;
    CallRecorder recorder_{"DepartmentDlg"};
};
