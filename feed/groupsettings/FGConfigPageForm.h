#pragma once

// Pieces of the settings pages' forms: option radio buttons in exclusive pairs, the check-box
// style toggles, bold section labels, the grey explanation labels and the Apply / Close row.

#include <QtCore/QString>

class QButtonGroup;
class QHBoxLayout;
class QLabel;
class QSkinButton;
class QSkinRadioButton;
class QWidget;

namespace FGConfigPageForm {

// A 9-point option button (scaled text).
QSkinRadioButton* Option(QWidget* parent, const char* name, const QString& text);
// Two options in an exclusive group owned by `owner`.
QButtonGroup* Pair(QWidget* owner, const char* name, QSkinRadioButton* first, QSkinRadioButton* second);
// A 10-point bold toggle drawn with the check-box picture; alone in its container, it toggles.
QSkinRadioButton* Toggle(QWidget* parent, const char* name, const QString& text);
QLabel* SectionLabel(QWidget* parent, const char* name, const QString& text, int pointSize, bool bold);
// Grey, centred, on white.
QLabel* InfoLabel(QWidget* parent, const char* name, const QString& text);
// The bottom row: Apply (blue) and Close (white), centred, 10 pixels apart.
QWidget* ButtonRow(QWidget* parent, QSkinButton** apply, QSkinButton** close, const QString& applyText,
                   const QString& closeText);
// A row that centres `widget` between two expanding spacers.
QWidget* Centred(QWidget* parent, const char* name, QWidget* widget);

}  // namespace FGConfigPageForm
