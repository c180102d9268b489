#pragma once
// The tool tip Qt shows, read as the user reads it: hovering a widget (Qt shows the widget's own
// tool tip) or whatever tip is up, its rich text laid out and turned back into plain text. A
// tooltip built from plain text reads exactly as the text was written.
#include <QtCore/QString>
#include <QtGui/QHelpEvent>
#include <QtGui/QTextDocument>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QWidget>

namespace ShownToolTip {

// What the tip on screen reads as (empty when none is up).
inline QString Read()
{
    if (!QToolTip::isVisible())
        return QString();
    QTextDocument document;
    document.setHtml(QToolTip::text());
    return document.toPlainText();
}

// Hovers `widget` at its centre, waits for the tip, and returns what it reads as; the tip is
// hidden again.
inline QString Hover(QWidget* widget)
{
    const QPoint at = widget->rect().center();
    QHelpEvent hover(QEvent::ToolTip, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &hover);
    QTest::qWaitFor([] { return QToolTip::isVisible(); }, 2000);
    const QString shown = Read();
    QToolTip::hideText();
    return shown;
}

}  // namespace ShownToolTip
