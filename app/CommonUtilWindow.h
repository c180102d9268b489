#pragma once

// Keeping frameless top-level windows on screen and in front, restoring their geometry only
// when it fits the desktop, a tool tip that is not shown twice in a row, fades, and a message
// box that stays on top.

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
// The same text again within 300 ms of the last call is not shown again.
void ShowToolTip(const QPoint& globalPosition, const QString& text);
void FadeIn(QWidget* widget, int durationMs);
void FadeOut(QWidget* widget, int durationMs);
int ShowMessageBox(int kind, const QString& title, const QString& text, const QString& yesText,
                   const QString& noText);

// Test seams of ShowToolTip: the clock (milliseconds) and the display; null restores the default.
using ToolTipClock = qint64 (*)();
using ToolTipDisplay = void (*)(const QPoint& globalPosition, const QString& text);
void SetToolTipSeamsForTest(ToolTipClock clock, ToolTipDisplay display);

}  // namespace CommonUtil
