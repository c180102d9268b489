#include "search/SearchWidget.h"

SearchWidget::SearchWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SearchWidget"));
}

void SearchWidget::SetTeamFilter(const QVector<feedgroups_info>& groups, quint64 team)
{
    recorder_.Record(QStringLiteral("SetTeamFilter:%1,%2").arg(groups.size()).arg(team));
}

void SearchWidget::SetSearchText(const QString& text)
{
    text_ = text;
    recorder_.Record(QStringLiteral("SetSearchText:%1").arg(text));
}

void SearchWidget::SelectTab(int tab)
{
    recorder_.Record(QStringLiteral("SelectTab:%1").arg(tab));
}
