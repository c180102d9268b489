#pragma once

#include "app/CallRecorder.h"

#include <QtWidgets/QWidget>

// The guide card of an empty feed page, shown on a guide row (kind 3) as the row's index widget;
// the row takes the card's current height. This recording placeholder keeps the guide kind and
// the team it was given and stands 200 pixels high until the feed pages build the real card.
class FeedListGuideItemWidget : public QWidget
{
    Q_OBJECT

public:
    explicit FeedListGuideItemWidget(QWidget* parent = nullptr);

    // E.g. "SetKind:1", "SetTeam:5".
    QStringList RecordedCalls() const { return recorder_.Calls(); }
    void SetKind(int kind);
    void SetTeam(quint64 team);
    int Kind() const { return kind_; }
    quint64 Team() const { return team_; }

private:
    int kind_ = 0;
    quint64 team_ = 0;
    CallRecorder recorder_{"FeedListGuideItemWidget"};
};
