#pragma once

// A tag popup without look-ups, for tests that only need one that can be shown and hidden; it
// counts the searches it was told to forget.

#include "widgets/TagPicker.h"

class StillPicker : public TagPicker
{
public:
    using TagPicker::TagPicker;
    void SearchTags(quint64, quint64, const QString&, quint64, int, int, const QRect&) override {}
    void ForgetSearch() override { ++forgotten; }
    bool ReadChoice(QListWidgetItem*, TagChoice&) const override { return false; }
    void SetListMode(int) override {}
    int forgotten = 0;
};

// Until the factory is reset, every editor made gets a still mention popup, kept in *made.
inline void MakeMentionPickersStill(StillPicker** made)
{
    TagPicker::SetFactory([made](TagPicker::Kind kind, QWidget* parent) -> TagPicker* {
        if (kind != TagPicker::Kind::Mention)
            return nullptr;
        *made = new StillPicker(parent);
        return *made;
    });
}
