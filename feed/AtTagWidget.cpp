/*
 * Shows mention candidates in one list and answers each look-up by logging it: the look-up goes
 * into searches_, its text into lastText_, and the picker is placed at the given rectangle.
 * ReadChoice turns a picked row back into a tag choice.
 */
#include "feed/AtTagWidget.h"

#include "feed/AtTagListItem.h"
#include "feed/AtTagListItemDelegate.h"

#include <QtWidgets/QListWidget>
#include <QtWidgets/QVBoxLayout>

AtTagWidget::AtTagWidget(QWidget* parent) : TagPicker(parent)
{
    setObjectName(QStringLiteral("atTagWidget_"));
    list_ = new QListWidget(this);
    delegate_ = new AtTagListItemDelegate(list_);
    list_->setItemDelegate(delegate_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);
    resize(240, 160);
}

void AtTagWidget::SearchTagUsers(quint64 team, quint64 feedGroup, const QString& text, quint64 base,
                                 int from, int limit, const QRect& rect)
{
    // Empty text, text longer than TagSearchMaxLength, and text equal to the last look-up when
    // case is ignored are all dropped. For example, after "Kim", "kim" records nothing until
    // ForgetSearch clears lastText_.
    if (text.isEmpty() || text.size() > TagSearchMaxLength ||
        text.compare(lastText_, Qt::CaseInsensitive) == 0)
        return;
    searches_.append({team, feedGroup, text, base, from, limit, rect});
    lastText_ = text;
    PlaceAt(rect);
}

void AtTagWidget::SearchTags(quint64 team, quint64 feedGroup, const QString& text, quint64 base,
                             int from, int limit, const QRect& rect)
{
    SearchTagUsers(team, feedGroup, text, base, from, limit, rect);
}

void AtTagWidget::ForgetSearch()
{
    lastText_.clear();
}

bool AtTagWidget::ReadChoice(QListWidgetItem* item, TagChoice& choice) const
{
    const auto* candidate = dynamic_cast<AtTagListItem*>(item);
    // Rows that are not AtTagListItem, and rows whose user id is 0, yield no choice. Kind 1 marks
    // a member of the look-up's feed group and kind 2 anyone else.
    if (!candidate || candidate->userId_ == 0)
        return false;
    choice.kind = candidate->member_ ? 1 : 2;
    choice.text = candidate->userName_;
    choice.id = candidate->userId_;
    return true;
}

void AtTagWidget::SetListMode(int mode)
{
    delegate_->listMode_ = mode;
}

AtTagListItem* AtTagWidget::AddCandidate(const tag_user_info& info)
{
    auto* item = new AtTagListItem(info);
    list_->addItem(item);
    return item;
}
