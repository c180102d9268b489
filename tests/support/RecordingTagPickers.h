/*
 * The factory set by RegisterRecordingTagPickers gives the editor a mention picker for
 * Kind::Mention and a post-tag picker for every other kind. Both keep each accepted look-up as a
 * TagSearchRecord in searches_. The mention picker skips a repeat by its text, the post-tag picker
 * by its number. ReadChoice turns a row that a test added with AddCandidate back into a TagChoice.
 * ForgetSearch clears what was remembered, so the next look-up is recorded even if it repeats the
 * last one.
 */
#pragma once

// Mention and post-tag pickers for the editor's tests: they record every look-up instead of asking
// the server, answer it as if candidates had come back (remember the text, show themselves under
// the caret rectangle), and add candidate rows on demand. Register them with
// RegisterRecordingTagPickers() before the editor is made.

#include "feed/compose/AtTagListItem.h"
#include "feed/compose/ShapTagListItem.h"
#include "widgets/TagPicker.h"

#include <QtCore/QRect>
#include <QtCore/QVector>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QVBoxLayout>

struct TagSearchRecord
{
    quint64 team = 0;
    quint64 feedGroup = 0;
    QString text;
    quint64 base = 0;
    int from = 0;
    int limit = 0;
    QRect rect;
};

class RecordingTagPicker : public TagPicker
{
public:
    explicit RecordingTagPicker(QWidget* parent) : TagPicker(parent), list_(new QListWidget(this))
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(list_);
        resize(240, 160);
    }
    // The mode is only stored, for a test to read; it starts at 1.
    void SetListMode(int mode) override { listMode_ = mode; }

    QVector<TagSearchRecord> searches_;
    QListWidget* list_;
    int listMode_ = 1;

protected:
    void Record(quint64 team, quint64 feedGroup, const QString& text, quint64 base, int from, int limit,
                const QRect& rect)
    {
        // Recording comes before PlaceAt, so a test sees the look-up even if placing the picker
        // fails.
        searches_.append({team, feedGroup, text, base, from, limit, rect});
        PlaceAt(rect);
    }
};

class RecordingMentionPicker : public RecordingTagPicker
{
public:
    using RecordingTagPicker::RecordingTagPicker;

    void SearchTags(quint64 team, quint64 feedGroup, const QString& text, quint64 base, int from, int limit,
                    const QRect& rect) override
    {
        // Repeats are compared without case: after "ann", "Ann" records nothing, until
        // ForgetSearch clears lastText_.
        if (text.isEmpty() || text.size() > TagSearchMaxLength || text.compare(lastText_, Qt::CaseInsensitive) == 0)
            return;
        lastText_ = text;
        Record(team, feedGroup, text, base, from, limit, rect);
    }
    void ForgetSearch() override { lastText_.clear(); }
    bool ReadChoice(QListWidgetItem* item, TagChoice& choice) const override
    {
        const auto* candidate = dynamic_cast<AtTagListItem*>(item);
        // A row that is not an AtTagListItem, or has user 0, gives no choice and leaves `choice`
        // untouched.
        if (!candidate || candidate->Info().user == 0)
            return false;
        choice.kind = candidate->Info().joined ? 1 : 2;
        choice.text = candidate->Info().name;
        choice.id = candidate->Info().user;
        return true;
    }
    AtTagListItem* AddCandidate(const tag_user_info& info)
    {
        auto* item = new AtTagListItem(info);
        // The list owns the item from here on.
        list_->addItem(item);
        return item;
    }

    QString lastText_;
};

class RecordingPostTagPicker : public RecordingTagPicker
{
public:
    using RecordingTagPicker::RecordingTagPicker;

    void SearchTags(quint64 team, quint64, const QString& text, quint64 base, int from, int limit,
                    const QRect& rect) override
    {
        if (text.isEmpty() || text.size() > TagSearchMaxLength)
            return;
        // Text that is not a number reads as 0, which matches the cleared lastNumber_. "12" and
        // then "012" both read as 12, so only the first is recorded.
        const quint64 number = text.toULongLong();
        if (number == lastNumber_)
            return;
        lastNumber_ = number;
        // The feed group is always recorded as 0, whatever the caller passed.
        Record(team, 0, text, base, from, limit, rect);
    }
    void ForgetSearch() override { lastNumber_ = 0; }
    bool ReadChoice(QListWidgetItem* item, TagChoice& choice) const override
    {
        const auto* candidate = dynamic_cast<ShapTagListItem*>(item);
        if (!candidate || candidate->Info().feed == 0)
            return false;
        choice.kind = 3;
        // A row with feed 42 gives the text "#42" and id 42.
        choice.text = QLatin1Char('#') + QString::number(candidate->Info().feed);
        choice.id = candidate->Info().feed;
        return true;
    }
    ShapTagListItem* AddCandidate(const tag_feed_info& info)
    {
        auto* item = new ShapTagListItem(info);
        list_->addItem(item);
        return item;
    }

    quint64 lastNumber_ = 0;
};

inline void RegisterRecordingTagPickers()
{
    TagPicker::SetFactory([](TagPicker::Kind kind, QWidget* parent) -> TagPicker* {
        if (kind == TagPicker::Kind::Mention)
            return new RecordingMentionPicker(parent);
        return new RecordingPostTagPicker(parent);
    });
}
