/*
 * Installs a factory that gives body editors the composer's pickers.
 */
#include "feed/compose/FeedTagPickers.h"

#include "feed/compose/AtTagWidget.h"
#include "feed/compose/ShapTagWidget.h"
#include "widgets/TagPicker.h"

void RegisterFeedTagPickers()
{
    // The Mention kind yields an AtTagWidget; every other kind yields a ShapTagWidget.
    TagPicker::SetFactory([](TagPicker::Kind kind, QWidget* parent) -> TagPicker* {
        if (kind == TagPicker::Kind::Mention)
            return new AtTagWidget(parent);
        return new ShapTagWidget(parent);
    });
}
