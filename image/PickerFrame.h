#pragma once

#include <QtGui/QColor>
#include <QtCore/QString>

class QWidget;

// What the emoji and emoticon pickers paint alike: the white window with its one-pixel frame, the
// title at the top with the line under it, and the tab bar with a line along its top edge.
class PickerFrame
{
public:
    // In the picker's paint event; an empty title paints none.
    static void Paint(QWidget* picker, const QString& title);
    // In the paint event of the tab bar, which the picker filters.
    static void PaintTabBar(QWidget* bar, const QColor& line);
};
