/*
 * Holds the form's widgets, layouts and spacers as public pointers, all null until setupUi creates
 * them under the given window. retranslateUi dereferences them, so it may only run after setupUi.
 * The pointers do not own their objects: Qt parenting and the layouts do.
 */
#pragma once

// The form of the "Manage attached files" window: one pointer per widget and layout, each widget
// named after its member. No behaviour: the window connects, skins and paints.

class AttachFileListHeaderView;
class AttachFileListView;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSkinButton;
class QSpacerItem;
class QSplitter;
class QVBoxLayout;
class QWidget;
class SearchEdit;
class TeamComboBox;

class Ui_AttachFileView
{
public:
    void setupUi(QWidget* window);
    void retranslateUi(QWidget* window);

    QVBoxLayout* verticalLayout = nullptr;
    QWidget* topWidget_ = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    // The bold title of the top bar; label_2 and label_3 are the used and remaining captions
    // beside the capacity values.
    QLabel* label = nullptr;
    SearchEdit* searchEdit_ = nullptr;
    QSplitter* splitter = nullptr;
    QWidget* leftWidget_ = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QWidget* widget_2 = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    TeamComboBox* teamCombo_ = nullptr;
    QPushButton* manageAttachFileButton_ = nullptr;
    // Spacers belong to the layout they were added to, and that layout deletes them.
    QSpacerItem* verticalSpacer = nullptr;
    QWidget* capacityWidget_ = nullptr;
    QHBoxLayout* horizontalLayout_5 = nullptr;
    QWidget* widget_5 = nullptr;
    QVBoxLayout* verticalLayout_4 = nullptr;
    QLabel* label_2 = nullptr;
    QLabel* label_3 = nullptr;
    QSpacerItem* horizontalSpacer = nullptr;
    QWidget* widget_6 = nullptr;
    QVBoxLayout* verticalLayout_5 = nullptr;
    QLabel* usageCapacityLabel_ = nullptr;
    QLabel* restCapacityLabel_ = nullptr;
    QWidget* rightWidget_ = nullptr;
    QVBoxLayout* verticalLayout_3 = nullptr;
    QWidget* navigationBarWidget_ = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;
    QSpacerItem* horizontalSpacer_2 = nullptr;
    // The box of the three action buttons at the right of the navigation bar.
    QWidget* widget = nullptr;
    QHBoxLayout* horizontalLayout_4 = nullptr;
    QSkinButton* downloadButton_ = nullptr;
    QSkinButton* trashButton_ = nullptr;
    QSkinButton* filterButton_ = nullptr;
    AttachFileListHeaderView* fileListHeader_ = nullptr;
    AttachFileListView* fileList_ = nullptr;
    QWidget* bottomWidget_ = nullptr;
};
