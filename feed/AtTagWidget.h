#pragma once

// The mention picker. Placeholder until the composer is built: it records every look-up instead
// of asking the server, answers it as if candidates had come back (remembers the text, shows
// itself under the rectangle), and its signals are emitted on demand.

#include "feed/TagSearchRecord.h"
#include "widgets/TagPicker.h"

#include <QtCore/QString>
#include <QtCore/QVector>

class AtTagListItem;
class AtTagListItemDelegate;
class QListWidget;
struct tag_user_info;

class AtTagWidget : public TagPicker
{
    Q_OBJECT

public:
    explicit AtTagWidget(QWidget* parent = nullptr);

    void SearchTagUsers(quint64 team, quint64 feedGroup, const QString& text, quint64 base, int from,
                        int limit, const QRect& rect);
    void SearchTags(quint64 team, quint64 feedGroup, const QString& text, quint64 base, int from,
                    int limit, const QRect& rect) override;
    void ForgetSearch() override;
    bool ReadChoice(QListWidgetItem* item, TagChoice& choice) const override;
    void SetListMode(int mode) override;

    // Adds a candidate row as a reply would.
    AtTagListItem* AddCandidate(const tag_user_info& info);

    QString lastText_;
    QVector<TagSearchRecord> searches_;
    QListWidget* list_ = nullptr;
    AtTagListItemDelegate* delegate_ = nullptr;
};
