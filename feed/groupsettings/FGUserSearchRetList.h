#pragma once

#include "widgets/ScrollListWidget.h"

#include <QtCore/QPair>
#include <QtCore/QQueue>

class FGUserSearchRetListItem;
class Holvikapi;

// The member list of the settings pages that pick members (removing, administrators): a check
// box drawn by the delegate, the circular picture, name, department, job title and position. A
// row's check state changes only by a press and a release on its drawn check box; the pages hear
// of every change through itemChanged. The list keeps its own queue of the visible row ranges
// whose pictures are to be asked for.
class FGUserSearchRetList : public ScrollListWidget
{
    Q_OBJECT

public:
    explicit FGUserSearchRetList(QWidget* parent = nullptr);

    FGUserSearchRetListItem* ItemAt(int row) const;
    // The first row of that user, or null.
    FGUserSearchRetListItem* FindItem(quint64 user) const;
    // A row filled from the organisation data (the unknown user's record when the team does not
    // know the member): job title and position as the user's tree settings show them, the
    // position left out when the edition merges an equal one.
    static FGUserSearchRetListItem* MakeItem(quint64 team, quint64 user);
    // Shows the rows that contain the trimmed text, hides the others (check states kept).
    void ApplySearch(const QString& text);
    // Asks for the pictures of the shown rows from the first to the last reported row (an invalid
    // last row: to the end); ranges reported while one is worked through wait in the queue.
    void RequestPictures(Holvikapi* api, const QModelIndex& first, const QModelIndex& last);

signals:
    void sig_CheckBoxClicked(QModelIndex index);

public slots:
    void OnItemCheckBoxClicked(QModelIndex index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool checkPressed_ = false;
    int pressedRow_ = -1;
    QQueue<QPair<int, int>> pictureRanges_;
    bool requestingPictures_ = false;
};
