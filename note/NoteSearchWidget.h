#pragma once

// The note search: a team, the Inbox or the Sent box and a word; the hits page in 20 at a time
// as the list reaches its end, and the selected hit shows beside the list in an embedded viewer
// with the word picked out. One request of the window at a time; a new search drops the pending
// one. The word goes percent-encoded; one of dots only is never sent (it would change the path).

#include "api/Holvikapi.h"
#include "api/NoteRecords.h"

#include <QtCore/QModelIndex>
#include <QtWidgets/QWidget>

class NoteSearchListWidget;
class NoteWidget;
class QPushButton;
class SearchEdit;
class TeamComboBox;
struct feedgroups_info;

class NoteSearchWidget : public QWidget
{
    Q_OBJECT

public:
    struct Form
    {
        QPushButton* inboxButton_ = nullptr;
        QPushButton* sentButton_ = nullptr;
        SearchEdit* searchEdit_ = nullptr;
        TeamComboBox* teamComboBox_ = nullptr;
        NoteSearchListWidget* noteListWidget_ = nullptr;
        NoteWidget* noteWidget_ = nullptr;
    };

    explicit NoteSearchWidget(QWidget* parent = nullptr);
    ~NoteSearchWidget() override;

    const Form& GetForm() const { return ui_; }
    // One row per team of the list (feed group 0); `team` (or the first) becomes current.
    bool SetTeamList(const QVector<feedgroups_info>& groups, quint64 team);
    void Search();
    void ClearResult();
    void RequestSearch(const QString& keyword);

public slots:
    void OnListScrollStop(QModelIndex firstIndex, QModelIndex lastIndex);

private:
    void OnSearchResult(const get_note_search_Ret& ret);

    Form ui_;
    bool searchEnd_ = false;
    QString keyword_;
    // The pages of hits; the rows' profile pictures go apart, so that they never hold a page back.
    Holvikapi api_;
    Holvikapi pictureApi_;
};
