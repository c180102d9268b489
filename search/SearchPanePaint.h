#pragma once

// The hand-painted parts of the search panes and the in-room search: white strips with a grey
// bottom line, the link button ("Goto Chat", "Goto Feed"), the detail area while it shows no hit
// (the loading image while a request is on its way, else a one-line text), and the header strip's
// title with the team badge.

#include <QtCore/QString>

class QFont;
class QWidget;

namespace SearchPanePaint {

void PaintStrip(QWidget* strip);
void PaintLinkButton(QWidget* button, const QString& text);
void PaintDetailArea(QWidget* area, bool loading, const QString& text);
// The title at the left, then the team's badge, leaving room for the link button.
void PaintHeader(QWidget* header, int linkWidth, const QString& title, const QString& team, const QFont& titleFont,
                 const QFont& teamFont);

}  // namespace SearchPanePaint
