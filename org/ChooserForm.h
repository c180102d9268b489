#pragma once

// What the organisation dialogs build alike: the round OK and Cancel buttons centred in a row,
// and the Ctrl+F shortcut to the search field.

#include <QtCore/QMargins>
#include <QtCore/QSize>
#include <QtCore/QString>

class QLineEdit;
class QSkinButton;
class QWidget;

namespace ChooserForm {

// A widget named `name` holding "okButton_" and "cancelButton_" of `size` between two expanding
// spacers, spaced 10 apart; a negative left or right margin keeps the layout's default.
QWidget* BuildButtonRow(QWidget* parent, const QString& name, const QSize& size, const QMargins& margins,
                        bool autoDefault, QSkinButton*& ok, QSkinButton*& cancel);
// Skins OK in blue with white text and Cancel in white with black text.
void SkinOkCancel(QSkinButton* ok, QSkinButton* cancel);
// Ctrl+F in the dialog focuses the field and selects its text.
void AddFindShortcut(QWidget* dialog, QLineEdit* edit);

}  // namespace ChooserForm
