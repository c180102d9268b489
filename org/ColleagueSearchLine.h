#pragma once

// The colleague search line over an organisation tree, shared by the colleague page and the
// people chooser: a magnifier and the grey hint while the line is empty, a clear icon while it
// holds text, Escape to clear, Up and Down into the hit list (or the tree without hits), and a
// search while an input method composes. The hits of a search are listed in a floating list right
// under the line, departments first; the list is the host's (OrgSession::CreateHitList), a hidden
// child of the owner, and without a host nothing is listed.
//
// Every state lives in the object, one per window: the press on the clear icon, the
// composition, the re-entry guards and the queue of row ranges waiting for pictures. Ranges are
// row numbers checked against the list as it is when they are worked off, and the queue is
// emptied whenever the list is refilled, so a range never reaches another list or another fill.

#include "org/TreeItemState.h"

#include <QtCore/QList>
#include <QtCore/QModelIndex>
#include <QtCore/QObject>
#include <QtCore/QPair>
#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtGui/QPixmap>

class ColleagueHitList;
class DepartmentTree;
class Holvikapi;
class QEvent;
class QLineEdit;
class QListWidgetItem;
class QTreeWidgetItem;
class QWidget;

class ColleagueSearchLine : public QObject
{
    Q_OBJECT

public:
    // Filters the events of `edit`. Pictures of listed colleagues are fetched through `api`.
    ColleagueSearchLine(QLineEdit* edit, DepartmentTree* tree, QWidget* owner, Holvikapi* api);
    ~ColleagueSearchLine() override;

    // Null without a host.
    ColleagueHitList* HitList() const;
    // The colleague page keeps its tree from rebuilding while hits are listed.
    void SetMarksTreeBusy(bool on) { marksTreeBusy_ = on; }
    // Off for a field that paints its hint and clear icon and handles them itself (SearchEdit):
    // the line then leaves paint, mouse and Escape to it.
    void SetPaintsLine(bool on) { paintsLine_ = on; }
    // Only department hits are listed (and no pictures are asked for).
    void SetDepartmentsOnly(bool on) { departmentsOnly_ = on; }
    // Lists the hits of `text`; an empty text, or one without hits, hides the list.
    void Search(const QString& text);
    // Clears and hides the list.
    void HideHits();
    bool HitsVisible() const;
    // The tree row of a hit (a person or a department); null when the tree has none.
    QTreeWidgetItem* RowOfHit(const TreeItemState& hit) const;
    // Takes the focus from the line and gives it to the tree.
    void FocusTree();
    // Return in the line: chooses the one selected hit while hits are listed, else searches.
    void ReturnPressed();
    // The hint is built again at the next paint (the language changed).
    void ForgetHint() { hint_.clear(); }

signals:
    // Return on a hit (in the list or the line) or a double click on it.
    void sig_HitChosen(const TreeItemState& hit);

public slots:
    void OnTextChanged(const QString& text);
    // Requests the pictures of the colleagues listed in the rows from first to last (an invalid
    // last: to the end).
    void OnScrollStop(QModelIndex first, QModelIndex last);
    void OnItemSelected(QListWidgetItem* item);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool FilterEdit(QEvent* event);
    void PaintEdit();
    void RequestPictures();

    QLineEdit* edit_;
    DepartmentTree* tree_;
    Holvikapi* api_;
    QPointer<ColleagueHitList> hitList_;
    bool marksTreeBusy_ = false;
    bool paintsLine_ = true;
    bool departmentsOnly_ = false;
    QPixmap clearPixmap_;
    QPixmap searchPixmap_;
    QRect clearRect_;
    QString hint_;
    QString preeditText_;
    bool clearPressed_ = false;
    bool searchBusy_ = false;
    bool returnBusy_ = false;
    bool selectBusy_ = false;
    bool scrollStopBusy_ = false;
    // Row ranges waiting for their pictures (last -1: to the end).
    QList<QPair<int, int>> pictureRanges_;
};
