#pragma once

// Whether a text painted on a widget was shortened only where the whole text does not fit: the
// painted text (the whole text, or a beginning of it and an ellipsis) fits between where it starts
// and the widget's right edge in the font it was painted in, and one character more would not have.

#include "tests/support/PaintRecorder.h"

#include <QtGui/QFontMetricsF>
#include <QtWidgets/QWidget>

// Empty when it holds; else what is wrong. The text is found by its first six characters.
inline QString ShortenedOnlyWhereNeeded(QWidget* widget, const QString& whole)
{
    PaintRecorder log(widget->size());
    widget->render(&log);
    const Painted::Text* painted = nullptr;
    for (const Painted::Text& text : log.painted.texts) {
        if (text.text.startsWith(whole.left(6)))
            painted = &text;
    }
    if (!painted)
        return QStringLiteral("not painted: ") + log.painted.TextList().join(QLatin1Char('|'));
    const QFontMetricsF metrics(painted->font, widget);
    const qreal room = widget->width() - painted->position.x();
    if (metrics.horizontalAdvance(painted->text) > room)
        return QStringLiteral("\"%1\" is wider than %2 px").arg(painted->text).arg(room);
    if (painted->text == whole)
        return QString();
    const QString shown = painted->text.chopped(1);
    if (!whole.startsWith(shown))
        return QStringLiteral("\"%1\" is not a beginning of the text").arg(painted->text);
    const QString longer = whole.left(shown.size() + 1) + painted->text.right(1);
    if (metrics.horizontalAdvance(longer) <= room)
        return QStringLiteral("\"%1\" is shortened although \"%2\" fits %3 px").arg(painted->text, longer).arg(room);
    return QString();
}
