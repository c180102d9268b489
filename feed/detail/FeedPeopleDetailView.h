#pragma once

// A small window that lists people: the readers of a post, its likers, the members of its group
// who have not read it, or the read and unread recipients of a note. Two lists behind two tabs
// ("Read (n)", "Unread (n)"); with the tabs hidden only the first list shows. Rows show the
// circular picture, name, department and, when asked before the first show, the read time. Only
// a click on a picture opens the person's profile. The lists are filled on the first show; the
// pictures of the rows a list shows once it stops scrolling are requested for that very list,
// and selecting a tab requests the pictures of that tab's visible rows. GUI thread only.

#include "api/FeedRecords.h"
#include "api/Holvikapi.h"

#include <QtCore/QList>
#include <QtCore/QModelIndex>
#include <QtWidgets/QDialog>

class FeedHost;
class FeedPeopleList;
class QButtonGroup;
class QPushButton;
struct note_to_info;

class FeedPeopleDetailView : public QDialog
{
    Q_OBJECT

public:
    FeedPeopleDetailView(const QList<people_info>& first, const QList<people_info>& second, quint64 team,
                         QWidget* parent = nullptr);

    // The profile window opens through the host (none: a picture click opens nothing).
    void SetHost(FeedHost* host) { host_ = host; }
    void ShowTabs(bool show);
    // Rows show their read times; only before the first show.
    void SetShowTime(bool show) { showReadTime_ = show; }
    void SelectTab(int tab);
    int CurrentTab() const { return currentTab_; }

    // A note's recipients: read ones (time not 0) appended to `read` in order, unread ones to
    // `unread`, which is then sorted by name (users unknown to the organisation last, by id).
    static void SplitReaders(quint64 team, const QVector<note_to_info>& recipients, QList<people_info>& read,
                             QList<people_info>& unread);

    FeedPeopleList* GetList(int tab) const;
    QPushButton* GetTabButton(int tab) const;
    QWidget* GetHeader() const { return header_; }

public slots:
    void OnUserIconClicked(QModelIndex index);
    // Requests the pictures of the rows `list` shows from `first` to `last` (to its end for an
    // invalid `last`).
    void OnListScrollStop(QModelIndex first, QModelIndex last);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void BuildForm();
    void FillList(FeedPeopleList* list, const QList<people_info>& people);
    void ShowTab(int tab);
    void RequestPictures(FeedPeopleList* list, const QModelIndex& first, const QModelIndex& last);

    QWidget* header_ = nullptr;
    QPushButton* button1_ = nullptr;
    QPushButton* button2_ = nullptr;
    QButtonGroup* buttonGroup_ = nullptr;
    FeedPeopleList* peopleList1_ = nullptr;
    FeedPeopleList* peopleList2_ = nullptr;
    bool firstShow_ = true;
    bool showReadTime_ = false;
    QList<people_info> readList_;
    QList<people_info> unreadList_;
    quint64 team_ = 0;
    int currentTab_ = 0;
    FeedHost* host_ = nullptr;
    Holvikapi api_;
};
