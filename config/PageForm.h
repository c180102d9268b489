#pragma once

// Building blocks of the preference pages' forms: section captions and option widgets with the
// pages' fonts and names.

class QAbstractButton;
class QHBoxLayout;
class QSpacerItem;
class QVBoxLayout;
class QComboBox;
class QPixmap;
class QLabel;
class QObject;
class QSkinCheckButton;
class QSkinRadioButton;
class QString;
class QWidget;

namespace PageForm {

// A row of the page's column.
QHBoxLayout* Row(QVBoxLayout* column, const char* name, int spacing);
// A row in a widget of its own (horizontal layout, spacing 6, margins 11), added to the column.
QWidget* RowWidget(QWidget* page, QVBoxLayout* column, const char* name, const char* layoutName);
// An empty widget of the caption column's width that indents a row.
QWidget* Indent(QWidget* parent, const char* name);
// A fixed vertical gap between groups of rows.
QSpacerItem* Gap(QVBoxLayout* column, int height);
// A section caption: fixed width, 10 point bold.
QLabel* Caption(QWidget* parent, const QString& name);
// Option widgets: 10 point, normal weight.
QSkinCheckButton* Check(QWidget* parent, const QString& name);
QSkinRadioButton* Radio(QWidget* parent, const QString& name);
// Sets a box or radio button from a stored value; emits no click, so nothing is stored.
void SetChecked(QAbstractButton* button, bool on);
// A page's drop-down box: fixed size, skinned list; the page paints the box itself.
QComboBox* Combo(QWidget* parent, const QString& name);
// Paints a page's drop-down box whole: face (light blue under the mouse), outline, current text and
// the arrow picture at the right.
void PaintCombo(QComboBox* combo, const QPixmap& arrow);
// A box counts as on exactly when it is fully checked.
bool IsOn(const QSkinCheckButton* box);
// Connects the application's language signal, where it has one, to the page's OnLanguageChanged().
void ConnectLanguageChanged(QObject* page);
// True when the page's application object is the program's own, with its translator and the
// language signal.
bool CanSwitchLanguage();

}  // namespace PageForm
