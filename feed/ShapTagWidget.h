#pragma once

// The post-tag picker. Placeholder until the composer is built: it records every look-up instead
// of asking the server, answers it as if candidates had come back (remembers the number, shows
// itself under the rectangle), and its signals are emitted on demand.

#include "feed/TagSearchRecord.h"
#include "widgets/TagPicker.h"

#include <QtCore/QString>
#include <QtCore/QVector>

class QListWidget;
class ShapTagListItem;
class ShapTagListItemDelegate;
struct tag_feed_info;

class ShapTagWidget : public TagPicker
{
    Q_OBJECT

public:
    explicit ShapTagWidget(QWidget* parent = nullptr);

    void SearchTagFeeds(quint64 team, const QString& text, quint64 base, int from, int limit,
                        const QRect& rect);
    void SearchTags(quint64 team, quint64 feedGroup, const QString& text, quint64 base, int from,
                    int limit, const QRect& rect) override;
    void ForgetSearch() override;
    bool ReadChoice(QListWidgetItem* item, TagChoice& choice) const override;
    void SetListMode(int mode) override;

    // Adds a candidate row as a reply would.
    ShapTagListItem* AddCandidate(const tag_feed_info& info);

    quint64 lastNumber_ = 0;
    QVector<TagSearchRecord> searches_;
    QListWidget* list_ = nullptr;
    ShapTagListItemDelegate* delegate_ = nullptr;
};
