/*
 * Sizes the guide card to the scaled guide height when it is built, then logs and keeps each kind
 * and team set on it; it draws nothing.
 */
#include "feed/FeedListGuideItemWidget.h"

#include "app/DpiUtil.h"
#include "feed/FeedStyle.h"

FeedListGuideItemWidget::FeedListGuideItemWidget(QWidget* parent) : QWidget(parent)
{
    resize(width(), DpiUtil::Scale(FeedStyle::kGuideHeight));
}

void FeedListGuideItemWidget::SetKind(int kind)
{
    recorder_.Record(QStringLiteral("SetKind:%1").arg(kind));
    kind_ = kind;
}

void FeedListGuideItemWidget::SetTeam(quint64 team)
{
    recorder_.Record(QStringLiteral("SetTeam:%1").arg(team));
    team_ = team;
}
