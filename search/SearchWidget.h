#pragma once

// The unified search window: one top-level window in which the user searches the posts of feed
// groups (tab "Groups", the feed pane) or the chat messages (tab "Messages", the message pane) of
// one team. The window owns the input bar (the two tab buttons, the search line and, in edition
// type 3, the document-store button) and decides which pane shows and when it searches; the panes
// send the requests, list the hits and show the selected one. The top bar makes, raises and
// closes it (at most one); it deletes itself when closed. GUI thread only.

#include "api/FeedGroupRecords.h"

#include <QtCore/QVector>
#include <QtWidgets/QWidget>

class QButtonGroup;
class QSkinButton;
class SearchEdit;
class SearchRetFeedWidget;
class SearchRetMsgWidget;

class SearchWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SearchWidget(QWidget* parent = nullptr);
    ~SearchWidget() override;

    // The line's text without blanks at both ends.
    QString GetSearchText() const;
    // Starts no search.
    void SetSearchText(const QString& text);
    // The feed tab's groups; each team gets its whole-team entry in front of its groups (made from
    // the team's name when the list has none).
    void SetTeamFilter(const QVector<feedgroups_info>& groups, quint64 team);
    static QVector<feedgroups_info> WithTeamEntries(const QVector<feedgroups_info>& groups);
    // 0 the "Groups" tab, 1 "Messages", as a click would; others nothing.
    void SelectTab(int kind);

    // The document store's link prefix: its host and "/sso/file".
    static QString DocumentStorePrefix();
    // The document-store button of edition type 3 (hidden in the others, its text set in all);
    // true when it shows.
    static bool SetUpDocumentStoreButton(QSkinButton* button);
    // Puts the prefix into the line unless it is there already; true when it was put.
    static bool PutDocumentStorePrefix(SearchEdit* edit);

    // Parts, for tests.
    int CurrentKind() const { return currentKind_; }
    SearchEdit* GetSearchEdit() const { return searchEdit_; }
    QSkinButton* GetFeedButton() const { return feedButton_; }
    QSkinButton* GetMsgButton() const { return msgButton_; }
    QSkinButton* GetCustomButton() const { return customButton_; }
    SearchRetFeedWidget* GetFeedPane() const { return retFeedWidget_; }
    SearchRetMsgWidget* GetMsgPane() const { return retMsgWidget_; }

public slots:
    void OnSearchButtonClicked();
    void OnSelectView(int tabID);
    void OnLanguageChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildForm();
    void SetUpCustomButton();
    void PaintTab(QSkinButton* button);

    QWidget* inputWidget_ = nullptr;
    QSkinButton* feedButton_ = nullptr;
    QSkinButton* msgButton_ = nullptr;
    SearchEdit* searchEdit_ = nullptr;
    QSkinButton* customButton_ = nullptr;
    SearchRetFeedWidget* retFeedWidget_ = nullptr;
    SearchRetMsgWidget* retMsgWidget_ = nullptr;
    QButtonGroup* viewButtonGroup_ = nullptr;
    int currentKind_ = 0;
};
