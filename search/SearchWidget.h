#pragma once

#include "api/FeedGroupRecords.h"
#include "app/CallRecorder.h"

#include <QtCore/QVector>
#include <QtWidgets/QWidget>

// The search window of posts and messages. This recording placeholder keeps what the top bar
// gives it until the real window replaces it.
class SearchWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SearchWidget(QWidget* parent = nullptr);

    void SetTeamFilter(const QVector<feedgroups_info>& groups, quint64 team);
    void SetSearchText(const QString& text);
    // 0 the first tab, 1 the second.
    void SelectTab(int tab);

    QString GetSearchText() const { return text_; }
    // E.g. "SetTeamFilter:2,1", "SetSearchText:abc", "SelectTab:0".
    QStringList RecordedCalls() const { return recorder_.Calls(); }

private:
    QString text_;
    CallRecorder recorder_{"SearchWidget"};
};
