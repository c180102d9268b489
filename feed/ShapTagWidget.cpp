/*
 * A tag picker that writes each post-number look-up into searches_ instead of sending it,
 * remembers the number and places itself at the given rectangle. Its rows come only from
 * AddCandidate. SearchTags drops the group and goes through SearchTagFeeds, which ignores a repeat
 * of the last number until ForgetSearch resets it. ReadChoice turns a candidate row into a
 * "#number" choice.
 */
#include "feed/ShapTagWidget.h"

#include "feed/ShapTagListItem.h"
#include "feed/ShapTagListItemDelegate.h"

#include <QtWidgets/QListWidget>
#include <QtWidgets/QVBoxLayout>

ShapTagWidget::ShapTagWidget(QWidget* parent) : TagPicker(parent)
{
    setObjectName(QStringLiteral("shapTagWidget_"));
    list_ = new QListWidget(this);
    delegate_ = new ShapTagListItemDelegate(list_);
    list_->setItemDelegate(delegate_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);
    resize(240, 160);
}

void ShapTagWidget::SearchTagFeeds(quint64 team, const QString& text, quint64 base, int from, int limit,
                                   const QRect& rect)
{
    // Empty text, or text longer than TagSearchMaxLength, is ignored without touching lastNumber_.
    if (text.isEmpty() || text.size() > TagSearchMaxLength)
        return;
    // toULongLong gives 0 for text that is not a number, so "12x" counts as 0. That equals
    // lastNumber_ right after construction or ForgetSearch, so such text is then dropped.
    const quint64 number = text.toULongLong();
    if (number == lastNumber_)
        return;
    // The record always carries group 0, because the feed look-up has no group.
    searches_.append({team, 0, text, base, from, limit, rect});
    lastNumber_ = number;
    PlaceAt(rect);
}

void ShapTagWidget::SearchTags(quint64 team, quint64 feedGroup, const QString& text, quint64 base,
                               int from, int limit, const QRect& rect)
{
    Q_UNUSED(feedGroup);
    SearchTagFeeds(team, text, base, from, limit, rect);
}

void ShapTagWidget::ForgetSearch()
{
    lastNumber_ = 0;
}

bool ShapTagWidget::ReadChoice(QListWidgetItem* item, TagChoice& choice) const
{
    const auto* candidate = dynamic_cast<ShapTagListItem*>(item);
    // Rows of another type, or rows with post 0, give false and leave choice untouched.
    if (!candidate || candidate->feedId_ == 0)
        return false;
    choice.kind = 3;
    choice.text = QLatin1Char('#') + QString::number(candidate->feedId_);
    choice.id = candidate->feedId_;
    return true;
}

void ShapTagWidget::SetListMode(int mode)
{
    delegate_->listMode_ = mode;
}

ShapTagListItem* ShapTagWidget::AddCandidate(const tag_feed_info& info)
{
    auto* item = new ShapTagListItem(info);
    list_->addItem(item);
    return item;
}
