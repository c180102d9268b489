/*
 * Installs the factory TagPicker builds its pickers with: a mention picker becomes an AtTagWidget,
 * every other kind a ShapTagWidget.
 */
#include "feed/FeedTagPickers.h"

#include "feed/AtTagWidget.h"
#include "feed/ShapTagWidget.h"
#include "widgets/TagPicker.h"

void RegisterFeedTagPickers()
{
    TagPicker::SetFactory([](TagPicker::Kind kind, QWidget* parent) -> TagPicker* {
        if (kind == TagPicker::Kind::Mention)
            return new AtTagWidget(parent);
        return new ShapTagWidget(parent);
    });
}
