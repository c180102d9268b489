#pragma once

class QPainter;
class QWidget;

namespace LoginFieldPaint {

// What the login windows paint over an input field after it painted itself: the hint of a focused
// empty centred field (Qt shows it only while such a field has no focus), a grey veil while it is
// disabled and a white line along its bottom edge.
void PaintOverlay(QPainter& painter, const QWidget* field);

}  // namespace LoginFieldPaint
