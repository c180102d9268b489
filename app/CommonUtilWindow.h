#pragma once

// Keeping frameless top-level windows on screen and in front, restoring their geometry only
// when it fits the desktop, a tool tip that is not shown twice in a row, fades, and a message
// box that stays on top.
//
// Tooltips take plain text. Qt reads a tooltip that looks like markup as rich text, and its
// rich-text reader loads the pictures and style sheets that markup names from local files; names,
// titles, bodies and status messages from the service may hold any markup. So a tooltip is shown
// with ShowToolTip, or set on a widget (or made for an item's tooltip role) with SetPlainToolTip /
// PlainToolTip, each from the text as the person wrote it: "R&D" reads "R&D", "<b>" reads "<b>".
// Never hand them escaped text (it would read "&amp;"), and never hand a text from the service to
// QWidget::setToolTip or QToolTip::showText directly. A translated source that holds deliberate
// markup may still go to setToolTip as it stands.

#include <QtCore/QByteArray>
#include <QtCore/QPoint>
#include <QtCore/QString>

#include <functional>

class QObject;
class QWidget;

namespace CommonUtil {

void BringWindowToFront(QWidget* widget, bool activate);
// Makes a hidden top-level window's native window and fills its backing store at the window's size
// now, so that its first show does not pay for it.
void PrepareBackingStore(QWidget* window);
// Runs `work` once, a turn after `window` is first painted, or `latestMs` after this call when no
// paint comes by then; never once `context` is gone. For work that may wait until the user sees
// the window.
void RunAfterFirstPaint(QWidget* window, QObject* context, std::function<void()> work, int latestMs);
// Moves the window back into the work area of its screen when it sticks out.
void MoveIntoScreen(QWidget* widget);
void RestoreGeometry(QWidget* widget, const QByteArray& saved);
bool IsOutsideDesktop(QWidget* widget);
bool IsOnLeftHalfOfScreen(QWidget* widget);
bool IsWidgetShown(QWidget* widget);
QWidget* GetTopLevelWidget(QWidget* widget);
bool CloseActiveModalChild(QWidget* widget);
// Shows the plain `text` (converted with PlainToolTip) at the point. The same text again within
// 300 ms of the last call is not shown again; an empty text shows nothing.
void ShowToolTip(const QPoint& globalPosition, const QString& text);
// The tooltip that shows the plain `text` as it stands (Qt::convertFromPlainText; line breaks and
// runs of blanks stay, a long line wraps at a single blank); empty for an empty text, so that no
// empty tooltip shows.
QString PlainToolTip(const QString& text);
// widget->setToolTip(PlainToolTip(text)).
void SetPlainToolTip(QWidget* widget, const QString& text);
void FadeIn(QWidget* widget, int durationMs);
void FadeOut(QWidget* widget, int durationMs);
int ShowMessageBox(int kind, const QString& title, const QString& text, const QString& yesText,
                   const QString& noText);

// Test seams of ShowToolTip: the clock (milliseconds) and the display, which receives the
// converted text; null restores the default.
using ToolTipClock = qint64 (*)();
using ToolTipDisplay = void (*)(const QPoint& globalPosition, const QString& text);
void SetToolTipSeamsForTest(ToolTipClock clock, ToolTipDisplay display);

}  // namespace CommonUtil
