#pragma once

// The mention picker of a body editor: looks the text typed after "@" up on the server (the
// members of the feed group, or of the team without a group), lists the people and tells the
// editor which one was chosen (sig_SelectTagItem) or that it gives up (sig_FocusOut: Escape, focus
// lost, nothing found). Without a team it shows one hint row and asks nothing.
//
// Only the answer to the last text sent is applied: an answer to an earlier text (typed on since)
// is dropped, so an old empty answer never closes the popup while the user types. An error keeps
// the list shown and lets the same text be asked again. Pictures are requested for the rows the
// list shows once it stops scrolling. GUI thread only.

#include "api/Holvikapi.h"
#include "feed/compose/FeedTagPicker.h"

#include <QtCore/QModelIndex>

class AtTagListWidget;
class ContentsEdit;
struct get_tag_team_users_Ret;
struct get_tag_users_Ret;
struct tag_user_info;

class AtTagWidget : public FeedTagPicker
{
    Q_OBJECT

public:
    explicit AtTagWidget(QWidget* parent = nullptr);

    void SearchTagUsers(quint64 team, quint64 feedGroup, const QString& keyword, quint64 from, int count,
                        const QRect& caret);
    void SearchTags(quint64 team, quint64 feedGroup, const QString& text, quint64 base, int from, int limit,
                    const QRect& rect) override;
    void ForgetSearch() override;
    bool ReadChoice(QListWidgetItem* item, TagChoice& choice) const override;
    void SetListMode(int mode) override;

    AtTagListWidget* GetList() const { return tagList_; }
    // The keyword whose answer is awaited (empty when none).
    QString PendingText() const { return sentText_; }

    // The keyword whose result list is shown now; empty when none.
    QString searchText_;

public slots:
    void OnTagListScrollStop(QModelIndex firstIndex, QModelIndex lastIndex);

protected:
    bool IsCandidate(QListWidgetItem* item) const override;

private:
    void OnTagUsers(const get_tag_users_Ret& ret);
    void OnTagTeamUsers(const get_tag_team_users_Ret& ret);
    void ApplyAnswer(int result, const QString& keyword, const QVector<tag_user_info>& users, const QRect& caret);

    AtTagListWidget* tagList_ = nullptr;
    QString sentText_;
    Holvikapi api_;
};
