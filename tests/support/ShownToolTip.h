#pragma once

// What a tooltip reads and what showing it opens. Qt shows a tip that might be rich text as rich
// text, any other as it stands: TipReads gives the text a person reads (the rich form read by a
// document that loads nothing); ShowTipOf asks the widget for its tooltip as a hovering mouse
// does, so that the real tooltip lays the text out, and ShownToolTip::Hover does the same at the
// widget's centre and reads the tip back. WrittenTextRows are the rows of a test of other people's
// text: an ampersand, a tag, and the markup of a watched folder; WrittenText is the text of the
// current row.

#include "app/ResourceTextDocument.h"
#include "support/TimeFactor.h"
#include "support/WatchedFolder.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QString>
#include <QtGui/QHelpEvent>
#include <QtGui/QTextDocument>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QWidget>

inline void WrittenTextRows()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("hostile");
    QTest::newRow("ampersand") << QStringLiteral("R&D") << false;
    QTest::newRow("bold tag") << QStringLiteral("<b>x</b>") << false;
    QTest::newRow("markup naming files") << QStringLiteral("Plan ") << true;
}

inline QString WrittenText(const WatchedFolder& folder)
{
    QFETCH(QString, text);
    QFETCH(bool, hostile);
    return hostile ? folder.hostile(text) : text;
}

inline QString TipReads(const QString& tip)
{
    if (!Qt::mightBeRichText(tip))
        return tip;
    ResourceTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}

// The tooltip of `widget` at `pos` on screen; the text the tooltip shows (empty when none came).
inline QString ShowTipOf(QWidget* widget, const QPoint& pos = QPoint(2, 2))
{
    QToolTip::hideText();
    QHelpEvent help(QEvent::ToolTip, pos, widget->mapToGlobal(pos));
    QCoreApplication::sendEvent(widget, &help);
    if (!QTest::qWaitFor([] { return QToolTip::isVisible(); }, 2000 * TimeFactor()))
        return QString();
    const QString shown = QToolTip::text();
    QToolTip::hideText();
    return shown;
}

namespace ShownToolTip {

// What the tip on screen reads as (empty when none is up).
inline QString Read()
{
    if (!QToolTip::isVisible())
        return QString();
    return TipReads(QToolTip::text());
}

// Hovers `widget` at its centre, waits for the tip, and returns what it reads as; the tip is
// hidden again.
inline QString Hover(QWidget* widget)
{
    const QPoint at = widget->rect().center();
    QHelpEvent hover(QEvent::ToolTip, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &hover);
    (void)QTest::qWaitFor([] { return QToolTip::isVisible(); }, 2000 * TimeFactor());
    const QString shown = Read();
    QToolTip::hideText();
    return shown;
}

}  // namespace ShownToolTip
