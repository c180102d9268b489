/*
 * Builds the reusable pieces of the settings forms. Each factory creates its widget under the
 * given parent, names it so style sheets and lookups can find it, and returns it for the caller to
 * place in a layout. ButtonRow hands its buttons back through out-parameters, and Centred moves an
 * existing widget into a new row.
 */
#include "feed/groupsettings/FGConfigPageForm.h"

#include "app/CommonUtilPixmap.h"
#include "app/FontHelper.h"
#include "feed/groupsettings/FGConfigStyle.h"
#include "widgets/KitStyle.h"
#include "widgets/QSkinButton.h"
#include "widgets/QSkinRadioButton.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

namespace FGConfigPageForm {

using namespace FGConfigStyle;

QSkinRadioButton* Option(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new QSkinRadioButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    // Options and toggles share the 25-pixel height so rows of them line up.
    button->setFixedHeight(25);
    button->setFont(FontHelper(button).SetPointSize(kOptionPointSize, true).Font());
    return button;
}

QButtonGroup* Pair(QWidget* owner, const char* name, QSkinRadioButton* first, QSkinRadioButton* second)
{
    // The group is owned by `owner` and is deleted with it; a QButtonGroup is exclusive by
    // default, so checking one button unchecks the other.
    auto* group = new QButtonGroup(owner);
    group->setObjectName(QLatin1String(name));
    group->addButton(first);
    group->addButton(second);
    return group;
}

QSkinRadioButton* Toggle(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new QSkinRadioButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setFixedHeight(25);
    // Radio buttons are auto-exclusive by default, so one alone in its container could never be
    // unchecked; turning this off lets it toggle like a check box.
    button->setAutoExclusive(false);
    button->setFont(FontHelper(button).SetPointSize(kSectionPointSize, true).SetBold(true).Font());
    button->SetSkinPixmap(CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/btn_check.png")));
    return button;
}

QLabel* SectionLabel(QWidget* parent, const char* name, const QString& text, int pointSize, bool bold)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    // Plain text makes characters such as '<' in the text show literally instead of being read as
    // rich text.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(FontHelper(label).SetPointSize(pointSize, true).SetBold(bold).Font());
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QLabel* InfoLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = SectionLabel(parent, name, text, kOptionPointSize, false);
    label->setAlignment(Qt::AlignCenter);
    // %1 takes the page fill as the background and %2 the explanation colour, both turned into
    // style-sheet values by KitStyle::Sheet.
    label->setStyleSheet(QStringLiteral("QLabel { background-color : %1; color : %2; }")
                             .arg(KitStyle::Sheet(FGConfigStyle::PageFill()),
                                  KitStyle::Sheet(FGConfigStyle::InfoLabelText())));
    return label;
}

QWidget* ButtonRow(QWidget* parent, QSkinButton** apply, QSkinButton** close, const QString& applyText,
                   const QString& closeText)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("bottomWidget_"));
    row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    row->setFixedHeight(kBottomHeight);
    auto* layout = new QHBoxLayout(row);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    // Both buttons share the row as parent, the fixed size and the round skin; only the colour
    // differs, blue for the accepting one.
    const auto make = [row](const char* name, const QString& text, bool accepting) {
        auto* button = new QSkinButton(row);
        button->setObjectName(QLatin1String(name));
        button->setText(text);
        KitStyle::ApplySkin(button, accepting ? KitStyle::RoundBlue() : KitStyle::RoundWhite());
        // Inside a QDialog push buttons default to auto-default, so Return in a page field would
        // press one; this turns that off.
        button->setAutoDefault(false);
        button->setFixedSize(kButtonWidth, kButtonHeight);
        return button;
    };
    *apply = make("applyButton_", applyText, true);
    layout->addStretch();
    layout->addWidget(*apply);
    // A null `close` gives a row with Apply alone; the two stretches still centre it.
    if (close) {
        *close = make("cancelButton_", closeText, false);
        layout->addSpacing(10);
        layout->addWidget(*close);
    }
    layout->addStretch();
    return row;
}

QWidget* Centred(QWidget* parent, const char* name, QWidget* widget)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QLatin1String(name));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    // Reparenting first moves the widget out of its old parent so the row becomes its owner.
    widget->setParent(row);
    layout->addWidget(widget);
    layout->addStretch();
    return row;
}

}  // namespace FGConfigPageForm
