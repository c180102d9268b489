#pragma once

// The people chooser: the organisation tree of one team with check boxes (and the user's
// favourites of that team) under a search line, and the chosen people beside it. Checking a
// person, a department or a favourites group chooses the people below it; unchecking or the close
// mark of an entry takes them back. Every chosen person is one entry, however many rows of the
// tree stand for the person. The title counts the entries.
//
// It ends in one of two ways, chosen by the caller: OK closes it with 1024 (the caller reads the
// entries), or, with emitJoinSignal_ set, OK emits sig_JoinUsers and the dialog stays open until
// the receiver, its request done, emits the dialog's sig_Done with 1024. Cancel ends it with
// 4194304, Escape and the close box with 0. An empty choice is the caller's to refuse.

#include "org/JoinItemInfo.h"
#include "org/TreeItemState.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QModelIndex>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QVector>
#include <QtWidgets/QDialog>

#include <memory>

class ColleagueSearchLine;
class DepartmentTree;
class Holvikapi;
class JoinList;
class JoinListItem;
class QLineEdit;
class QListWidgetItem;
class QSkinButton;
class QTreeWidgetItem;

class JoinOtherDlg : public QDialog
{
    Q_OBJECT

public:
    JoinOtherDlg(quint64 team, QWidget* parent = nullptr);
    ~JoinOtherDlg() override;

    // These people start checked (and chosen) when the dialog is first shown; call before exec().
    void SetCheckedUsers(const QSet<quint64>& users);
    QVector<quint64> GetJoinList() const;
    QList<JoinItemInfo> GetJoinItems() const;

    bool emitJoinSignal_ = false;

signals:
    void sig_JoinUsers(QVector<quint64>& joinList, QWidget* widget);
    void sig_Done(int result);

public slots:
    void OnSearchEditReturnPressed();
    void OnDepartmentTreeItemChecked(QTreeWidgetItem* item, int col);
    void OnDepartmentTreeItemUnchecked(QTreeWidgetItem* item, int col);
    void OnJoinItemRemoveClicked(JoinListItem* item);
    void OnOkButtonClicked();
    void OnCancelButtonClicked();
    void OnDone(int result);
    void OnTextChanged(QString text);
    void OnSearchListScrollStop(QModelIndex first, QModelIndex last);
    void OnSearchListItemSelected(QListWidgetItem* item);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildForm();
    void Search(const QString& text);
    void SelectSearchHit(const TreeItemState& hit);
    void FocusTree();
    // A person row joins the entry of that person, or becomes a new entry.
    void AddUserRow(QTreeWidgetItem* row);
    // The entry holding the person row goes, and every row of it is unchecked.
    void RemoveUserRow(QTreeWidgetItem* row);
    // The person rows a checked or unchecked notice stands for (the signed-in user left out).
    QVector<QTreeWidgetItem*> UserRowsOf(QTreeWidgetItem* item) const;
    void UpdateTitle();
    // Takes the entry out of the list and out of entries_; the caller owns it then.
    JoinListItem* TakeEntry(JoinListItem* entry);

    bool firstShow_ = true;
    quint64 teamId_;
    QString title_;
    std::unique_ptr<Holvikapi> api_;
    ColleagueSearchLine* searchLine_ = nullptr;
    // The entries by user index: every entry of the list, as only this dialog adds and removes
    // them (a department of thousands is checked without walking the list for each person).
    QHash<quint64, JoinListItem*> entries_;

    QWidget* searchWidget_ = nullptr;
    QLineEdit* searchEdit_ = nullptr;
    QWidget* joinListBaseWidget_ = nullptr;
    JoinList* joinList_ = nullptr;
    QWidget* departmentTreeBaseWidget_ = nullptr;
    DepartmentTree* depTree_ = nullptr;
    QSkinButton* okButton_ = nullptr;
    QSkinButton* cancelButton_ = nullptr;
};
