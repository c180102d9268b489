#pragma once

// The program's style sheets for menus, scroll bars, splitters and search fields, built for the
// screen's scale factor at the moment they are applied, and three palette and font setters.

#include <QtGui/QColor>

class QLineEdit;
class QString;
class QWidget;

namespace CommonUtil {

// Append their rules to the widget's own style sheet.
void SetMenuStyle(QWidget* widget);
void SetScrollBarStyle(QWidget* widget);
// Replace the widget's style sheet.
void SetSplitterStyle(QWidget* widget);
void SetLineEditStyle(QLineEdit* lineEdit, const QString& rgbText, int left, int top, int right,
                      int bottom);
void SetBaseColorAndMargins(QWidget* widget, const QColor& color, int left, int top, int right,
                            int bottom);
void SetWidgetColors(QWidget* widget, const QColor& foreground, const QColor& background);
void SetWidgetFont(QWidget* widget, int pointSize, bool bold, bool antialias);

QString MenuStyleSheet();
QString ScrollBarStyleSheet();
QString SplitterStyleSheet();

}  // namespace CommonUtil
