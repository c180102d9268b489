/*
 * Builds the parts the organisation dialogs share: a centred row with OK and Cancel buttons, their
 * blue and white skins, and a Ctrl+F action that jumps to a search field. The row hands its two
 * buttons back through reference arguments, so the caller can skin them and connect them itself.
 */
#include "org/ChooserForm.h"

#include "app/CommonUtilPixmap.h"
#include "widgets/KitStyle.h"
#include "widgets/QSkinButton.h"

#include <QtGui/QKeySequence>
#include <QtWidgets/QAction>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpacerItem>

namespace ChooserForm {

void SkinOkCancel(QSkinButton* ok, QSkinButton* cancel)
{
    KitStyle::ApplySkin(ok, KitStyle::RoundBlue());
    KitStyle::ApplySkin(cancel, KitStyle::RoundWhite());
}

// If the layout's own side margins are 9, margins (-1, 4, 20, 6) give (9, 4, 20, 6). Top and
// bottom are always taken as given.
QWidget* BuildButtonRow(QWidget* parent, const QString& name, const QSize& size, const QMargins& margins,
                        bool autoDefault, QSkinButton*& ok, QSkinButton*& cancel)
{
    auto* row = new QWidget(parent);
    row->setObjectName(name);
    auto* layout = new QHBoxLayout(row);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(10);
    // A negative margin keeps the layout's own.
    const QMargins own = layout->contentsMargins();
    layout->setContentsMargins(margins.left() < 0 ? own.left() : margins.left(), margins.top(),
                               margins.right() < 0 ? own.right() : margins.right(), margins.bottom());
    layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    ok = new QSkinButton(row);
    ok->setObjectName(QStringLiteral("okButton_"));
    cancel = new QSkinButton(row);
    cancel->setObjectName(QStringLiteral("cancelButton_"));
    // With autoDefault false, both buttons have auto-default turned off. With true, Qt's behaviour
    // is left as it is.
    for (QSkinButton* button : {ok, cancel}) {
        button->setFixedSize(size);
        if (!autoDefault)
            button->setAutoDefault(false);
        layout->addWidget(button);
    }
    layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    return row;
}

// The action belongs to the dialog, so with Qt's default window context the shortcut works
// anywhere in its window. The connection ends when the field is destroyed.
void AddFindShortcut(QWidget* dialog, QLineEdit* edit)
{
    auto* find = new QAction(dialog);
    find->setObjectName(QStringLiteral("findAction_"));
    find->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    dialog->addAction(find);
    QObject::connect(find, &QAction::triggered, edit, [edit] {
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
    });
}

}  // namespace ChooserForm
