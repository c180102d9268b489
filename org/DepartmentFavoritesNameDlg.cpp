/*
 * A small modal dialog asks for a favourites group name, and its static helpers use it to add or
 * rename a group in a DepartmentTree. The OK button cleans the typed text and ends the dialog with
 * QMessageBox::Ok only when the name is not empty and has none of the refused characters.
 * AskNewGroup and AskRename open a fresh dialog after each duplicate name until the user gives a
 * free one or closes it. CheckGroupLevel is called before AskNewGroup so that a group deeper than
 * FavoritesReader::kMaxLevels is refused before any dialog opens.
 */
#include "org/DepartmentFavoritesNameDlg.h"

#include "app/CommonUtilStyle.h"
#include "app/DpiUtil.h"
#include "org/DepartmentTree.h"
#include "org/DepartmentTreeItem.h"
#include "org/FavoritesReader.h"
#include "widgets/KitStyle.h"
#include "widgets/MsgBox.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QRegularExpression>
#include <QtWidgets/QMessageBox>
#include <QtGui/QPixmap>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpacerItem>

#include <algorithm>

namespace {

const int kMaxNameLength = 50;
// Characters refused anywhere in a group name. The error message in OnOkButtonClicked lists the
// same set.
const QString kInvalidCharacters = QStringLiteral("\\/\"<>|");

}  // namespace

DepartmentFavoritesNameDlg::DepartmentFavoritesNameDlg(QWidget* parent)
    : QDialog(parent)
{
    BuildForm();
    CommonUtil::SetWidgetFont(nameEdit_, 9, false, true);
    CommonUtil::SetLineEditStyle(nameEdit_, KitStyle::InputFillRgb(), 10, 5, 30, 5);
    okBtn_->SetTextColor(KitStyle::White());
    okBtn_->SetFontPointSize(10);
    okBtn_->SetStretchWidths(20, 1, 20);
    okBtn_->SetSkinPixmap(QPixmap(QStringLiteral(":/Holvik/image/btn_round_blue.png")), false);
    connect(okBtn_, &QAbstractButton::clicked, this, &DepartmentFavoritesNameDlg::OnOkButtonClicked);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    DpiUtil::ScaleWidgetTree(this);
}

void DepartmentFavoritesNameDlg::BuildForm()
{
    setObjectName(QStringLiteral("DepartmentFavoritesNameDlg"));
    resize(336, 148);
    setStyleSheet(QStringLiteral("background-color: %1").arg(KitStyle::Sheet(KitStyle::White())));
    auto* verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(10);
    verticalLayout->setContentsMargins(11, 11, 11, 11);
    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("label"));
    verticalLayout->addWidget(label_);
    nameEdit_ = new QLineEdit(this);
    nameEdit_->setObjectName(QStringLiteral("nameEdit_"));
    nameEdit_->setMinimumSize(300, 30);
    nameEdit_->setSizeIncrement(300, 30);
    // The limit applies to typed and pasted text, so no name longer than 50 characters reaches
    // OnOkButtonClicked.
    nameEdit_->setMaxLength(kMaxNameLength);
    verticalLayout->addWidget(nameEdit_);
    auto* horizontalLayout = new QHBoxLayout;
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(6);
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    okBtn_ = new QSkinButton(this);
    okBtn_->setObjectName(QStringLiteral("okBtn_"));
    okBtn_->setFixedSize(90, 40);
    horizontalLayout->addWidget(okBtn_);
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout->addLayout(horizontalLayout);

    setWindowTitle(tr("DepartmentFavoritesNameDlg"));
    label_->setText(tr("Please enter favorites group name."));
    okBtn_->setText(tr("OK"));
}

void DepartmentFavoritesNameDlg::SetName(const QString& name)
{
    nameEdit_->setText(name);
    // The whole text is selected so that typing replaces the old name at once.
    nameEdit_->setSelection(0, name.size());
}

QString DepartmentFavoritesNameDlg::GetName() const
{
    // Trimmed again, so a caller never gets surrounding spaces even if the field was edited after
    // SetName.
    return nameEdit_->text().trimmed();
}

void DepartmentFavoritesNameDlg::OnOkButtonClicked()
{
    static const QRegularExpression lineBreaks(QStringLiteral("[\\r\\n]"));
    // Line breaks become spaces after trimming, so " a\nb " turns into "a b".
    const QString name = nameEdit_->text().trimmed().replace(lineBreaks, QStringLiteral(" "));
    bool valid = true;
    if (name.isEmpty()) {
        MsgBox::Information(this, tr("error"), tr("You can not create an empty name group."), QMessageBox::Ok);
        valid = false;
    } else if (std::any_of(name.cbegin(), name.cend(), [](QChar c) { return kInvalidCharacters.contains(c); })) {
        MsgBox::Information(this, tr("error"),
                            tr("Contains invalid characters.\nUnacceptable characters : \\ / \" < > |"),
                            QMessageBox::Ok);
        valid = false;
    }
    // The cleaned text is written back even when it is refused, so the user sees what was checked.
    SetName(name);
    // exec then returns QMessageBox::Ok, which is the value every caller tests for.
    if (valid)
        done(QMessageBox::Ok);
}

bool DepartmentFavoritesNameDlg::CheckGroupLevel(QWidget* owner, DepartmentTree* tree, QTreeWidgetItem* parent)
{
    // A parent whose path holds 2 names makes a group at level 3. That is allowed only when
    // kMaxLevels is at least 3.
    if (tree->ItemPathList(parent, false).size() + 1 <= FavoritesReader::kMaxLevels)
        return true;
    MsgBox::Information(owner, tr("error"), tr("Group can not be created because the maximum length is exceeded."),
                        QMessageBox::Ok);
    return false;
}

QTreeWidgetItem* DepartmentFavoritesNameDlg::AskNewGroup(QWidget* owner, DepartmentTree* tree, QTreeWidgetItem* parent)
{
    for (;;) {
        DepartmentFavoritesNameDlg dialog(owner);
        if (dialog.exec() != QMessageBox::Ok)
            return nullptr;
        const QString name = dialog.GetName();
        // Duplicates are checked only among the parent's groups, so the same name may exist under
        // another group.
        if (!tree->FindFavoritesGroup(name, parent)) {
            QTreeWidgetItem* group = tree->AddFavoritesGroup(name, parent, -1);
            // The parent is expanded only when the group was created. A null result is passed on
            // to the caller.
            if (group)
                parent->setExpanded(true);
            return group;
        }
        MsgBox::Information(owner, tr("error"), tr("There is already the same group name."), QMessageBox::Ok);
    }
}

bool DepartmentFavoritesNameDlg::AskRename(QWidget* owner, DepartmentTree* tree, QTreeWidgetItem* group)
{
    const QString current = static_cast<DepartmentTreeItem*>(group)->info_.name;
    for (;;) {
        DepartmentFavoritesNameDlg dialog(owner);
        dialog.SetName(current);
        if (dialog.exec() != QMessageBox::Ok)
            return false;
        const QString name = dialog.GetName();
        // Keeping the current name counts as success, and RenameGroup is still called with it.
        if (name == current || !tree->FindFavoritesGroup(name, group->parent())) {
            tree->RenameGroup(group, name);
            return true;
        }
        MsgBox::Information(owner, tr("error"), tr("There is already the same group name."), QMessageBox::Ok);
    }
}
