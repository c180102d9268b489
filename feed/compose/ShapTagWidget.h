#pragma once

// The post-tag picker of a body editor: reads the text typed after "#" as a post number, asks the
// server for posts of the editor's team that match it, lists them and tells the editor which one
// was chosen (sig_SelectTagItem) or that it gives up (sig_FocusOut: Escape, focus lost, nothing
// found). Without a team it shows one hint row and asks nothing.
//
// Only the answer to the last number sent is applied: an answer to an earlier number is dropped,
// so an old empty answer never closes the popup while the user types. An error keeps the list
// shown and lets the same number be asked again. GUI thread only.

#include "api/Holvikapi.h"
#include "feed/compose/FeedTagPicker.h"

class ShapTagListWidget;
struct get_tag_feeds_Ret;

class ShapTagWidget : public FeedTagPicker
{
    Q_OBJECT

public:
    explicit ShapTagWidget(QWidget* parent = nullptr);

    void SearchTagFeeds(quint64 team, const QString& text, quint64 from, int count, const QRect& caret);
    void SearchTags(quint64 team, quint64 feedGroup, const QString& text, quint64 base, int from, int limit,
                    const QRect& rect) override;
    void ForgetSearch() override;
    bool ReadChoice(QListWidgetItem* item, TagChoice& choice) const override;
    void SetListMode(int mode) override;

    ShapTagListWidget* GetList() const { return tagList_; }
    // The number whose answer is awaited (0 when none).
    quint64 PendingNumber() const { return sentNumber_; }

    // The post number whose result list is shown now; 0 when none.
    quint64 searchNumber_ = 0;

protected:
    bool IsCandidate(QListWidgetItem* item) const override;

private:
    void OnTagFeeds(const get_tag_feeds_Ret& ret);

    ShapTagListWidget* tagList_ = nullptr;
    quint64 sentNumber_ = 0;
    bool sent_ = false;
    Holvikapi api_;
};
