#pragma once

#include <QtCore/QString>
#include <QtWidgets/QDialog>

class DepartmentTree;
class QLabel;
class QLineEdit;
class QSkinButton;
class QTreeWidgetItem;

// Asks for the name of a favourites group: trimmed, a line break becomes a blank, and neither an
// empty name nor one with \ / " < > | is taken. exec() gives 1024 for a confirmed name; the
// callers check it against the sibling groups.
class DepartmentFavoritesNameDlg : public QDialog
{
    Q_OBJECT

public:
    explicit DepartmentFavoritesNameDlg(QWidget* parent = nullptr);

    // Presets the name, all of it selected.
    void SetName(const QString& name);
    QString GetName() const;

    // What the colleague page and the bookmark folder dialog share around this dialog. Each shows
    // its messages with `owner` as parent.
    // False, after the message, when a group below `parent` would lie deeper than 100 levels.
    static bool CheckGroupLevel(QWidget* owner, DepartmentTree* tree, QTreeWidgetItem* parent);
    // Asks until the name is free among the groups of `parent`, then creates the group there and
    // expands `parent`; null when the dialog was closed.
    static QTreeWidgetItem* AskNewGroup(QWidget* owner, DepartmentTree* tree, QTreeWidgetItem* parent);
    // Asks, preset with the group's name, until the name is its own or free among its siblings,
    // then renames it; false when the dialog was closed.
    static bool AskRename(QWidget* owner, DepartmentTree* tree, QTreeWidgetItem* group);

public slots:
    void OnOkButtonClicked();

private:
    void BuildForm();

    QLabel* label_ = nullptr;
    QLineEdit* nameEdit_ = nullptr;
    QSkinButton* okBtn_ = nullptr;
};
