/*
 * Builds the shared-files window in code. A 50-pixel title bar holds a fixed 190-pixel gap and the
 * search field, above a non-collapsible splitter. The left pane stacks the team combo, two
 * checkable tabs, both source lists and the attached-files and cloud buttons. The right pane
 * stacks a navigation bar with two right-aligned button groups, the file header and list, and a
 * 40-pixel info strip. Row and Column create named layouts, so each call site states only spacing
 * and margins.
 */
#include "storage/Ui_StorageFileView.h"

#include "org/TeamComboBox.h"
#include "storage/StorageChatRoomListWidget.h"
#include "storage/StorageFeedGroupListWidget.h"
#include "storage/StorageFileListHeaderView.h"
#include "storage/StorageFileListView.h"
#include "storage/StorageForm.h"
#include "widgets/QSkinButton.h"
#include "widgets/QSkinTabButton.h"
#include "widgets/SearchEdit.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QSplitter>

using StorageForm::FixHeight;
using StorageForm::Named;

namespace {

// Returns a named horizontal layout already installed on owner, with the given spacing and left,
// top, right, bottom margins.
QHBoxLayout* Row(QWidget* owner, const char* name, int spacing, int left, int top, int right, int bottom)
{
    auto* layout = Named(new QHBoxLayout(owner), name);
    layout->setSpacing(spacing);
    layout->setContentsMargins(left, top, right, bottom);
    return layout;
}

// Vertical counterpart with spacing 0 and only a top margin; every caller here passes 0 except the
// file view, which passes 1.
QVBoxLayout* Column(QWidget* owner, const char* name, int top)
{
    auto* layout = Named(new QVBoxLayout(owner), name);
    layout->setSpacing(0);
    layout->setContentsMargins(0, top, 0, 0);
    return layout;
}

}  // namespace

void Ui_StorageFileView::setupUi(QWidget* window)
{
    if (window->objectName().isEmpty())
        window->setObjectName(QStringLiteral("StorageFileView"));
    window->resize(1005, 580);
    // A zero top margin and zero spacing let the title bar and splitter touch the window edges and
    // each other.
    verticalLayout_4 = Column(window, "verticalLayout_4", 0);

    titleWidget_ = Named(new QWidget(window), "titleWidget_");
    FixHeight(titleWidget_, 50);
    horizontalLayout = Row(titleWidget_, "horizontalLayout", 6, 15, 0, 15, 0);
    // The fixed 190-pixel spacer keeps the search field clear of the title bar's left end.
    horizontalLayout->addItem(new QSpacerItem(190, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    searchEdit_ = Named(new SearchEdit(titleWidget_), "searchEdit_");
    FixHeight(searchEdit_, 30);
    searchEdit_->setFrame(false);
    horizontalLayout->addWidget(searchEdit_);
    verticalLayout_4->addWidget(titleWidget_);

    splitter = Named(new QSplitter(window), "splitter");
    splitter->setOrientation(Qt::Horizontal);
    // Opaque resize lays out both panes again live while the handle is dragged.
    splitter->setOpaqueResize(true);
    splitter->setChildrenCollapsible(false);
    splitter->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

    layoutWidget = Named(new QWidget(splitter), "layoutWidget");
    leftLayout_ = Column(layoutWidget, "leftLayout_", 0);
    comboWidget_ = Named(new QWidget(layoutWidget), "comboWidget_");
    horizontalLayout_3 = Row(comboWidget_, "horizontalLayout_3", 6, 10, 9, 10, 9);
    teamCombo_ = Named(new TeamComboBox(comboWidget_), "teamCombo_");
    teamCombo_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    teamCombo_->setMinimumHeight(30);
    horizontalLayout_3->addWidget(teamCombo_);
    leftLayout_->addWidget(comboWidget_);
    tabWidget_ = Named(new QWidget(layoutWidget), "tabWidget_");
    horizontalLayout_4 = Row(tabWidget_, "horizontalLayout_4", 0, 10, 9, 10, 9);
    // Expanding spacers on both sides centre the two 90-pixel tabs in their row.
    horizontalLayout_4->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    tabGroupBtn_ = Named(new QSkinTabButton(tabWidget_), "tabGroupBtn_");
    tabChatBtn_ = Named(new QSkinTabButton(tabWidget_), "tabChatBtn_");
    for (QSkinTabButton* tab : {tabGroupBtn_, tabChatBtn_}) {
        tab->setFixedSize(90, 30);
        tab->setCheckable(true);
        horizontalLayout_4->addWidget(tab);
    }
    horizontalLayout_4->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    leftLayout_->addWidget(tabWidget_);
    // Both source lists are added to the same column, so while both are visible they split its
    // height.
    feedGroupList_ = Named(new StorageFeedGroupListWidget(layoutWidget), "feedGroupList_");
    feedGroupList_->setFrameShape(QFrame::NoFrame);
    leftLayout_->addWidget(feedGroupList_);
    chatRoomList_ = Named(new StorageChatRoomListWidget(layoutWidget), "chatRoomList_");
    chatRoomList_->setFrameShape(QFrame::NoFrame);
    leftLayout_->addWidget(chatRoomList_);
    manageAttachFileButton_ = Named(new QPushButton(layoutWidget), "manageAttachFileButton_");
    FixHeight(manageAttachFileButton_, 40);
    // With autoDefault off, these buttons do not become the default button that Enter presses when
    // the window sits in a dialog.
    manageAttachFileButton_->setAutoDefault(false);
    leftLayout_->addWidget(manageAttachFileButton_);
    cloudButton_ = Named(new QPushButton(layoutWidget), "cloudButton_");
    FixHeight(cloudButton_, 40);
    cloudButton_->setAutoDefault(false);
    leftLayout_->addWidget(cloudButton_);
    splitter->addWidget(layoutWidget);

    layoutWidget1 = Named(new QWidget(splitter), "layoutWidget1");
    rightLayout_ = Column(layoutWidget1, "rightLayout_", 0);
    navigationBarWidget_ = Named(new QWidget(layoutWidget1), "navigationBarWidget_");
    // Only a minimum height here, unlike the fixed strips, so the bar may grow.
    navigationBarWidget_->setMinimumHeight(48);
    horizontalLayout_2 = Row(navigationBarWidget_, "horizontalLayout_2", 0, 0, 0, 0, 0);
    horizontalLayout_2->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    cloudBtns_ = Named(new QWidget(navigationBarWidget_), "cloudBtns_");
    cloudBtns_->setMinimumWidth(152);
    // The four buttons below need 4 × 24 + 3 × 20 spacing + 2 × 20 margins = 196 pixels.
    hboxLayout = Row(cloudBtns_, "hboxLayout", 20, 20, 0, 20, 0);
    linkBtn_ = Named(new QSkinButton(cloudBtns_), "linkBtn_");
    openBtn_ = Named(new QSkinButton(cloudBtns_), "openBtn_");
    saveBtn_ = Named(new QSkinButton(cloudBtns_), "saveBtn_");
    saveCloudBtn_ = Named(new QSkinButton(cloudBtns_), "saveCloudBtn_");
    for (QSkinButton* button : {linkBtn_, openBtn_, saveBtn_, saveCloudBtn_}) {
        button->setFixedSize(24, 24);
        hboxLayout->addWidget(button);
    }
    // AlignRight keeps the group at its size hint on the right instead of stretching it; the
    // expanding spacer before it takes the slack.
    horizontalLayout_2->addWidget(cloudBtns_, 0, Qt::AlignRight);
    filterBtns_ = Named(new QWidget(navigationBarWidget_), "filterBtns_");
    // Two buttons need 2 × 24 + 20 spacing + 2 × 20 margins = 108 pixels, this minimum.
    filterBtns_->setMinimumWidth(108);
    horizontalLayout_5 = Row(filterBtns_, "horizontalLayout_5", 20, 20, 0, 20, 0);
    filterBtn_ = Named(new QSkinButton(filterBtns_), "filterBtn_");
    viewModeBtn_ = Named(new QSkinButton(filterBtns_), "viewModeBtn_");
    for (QSkinButton* button : {filterBtn_, viewModeBtn_}) {
        button->setFixedSize(24, 24);
        horizontalLayout_5->addWidget(button);
    }
    horizontalLayout_2->addWidget(filterBtns_, 0, Qt::AlignRight);
    rightLayout_->addWidget(navigationBarWidget_);
    fileViewWidget_ = Named(new QWidget(layoutWidget1), "fileViewWidget_");
    // The 1-pixel top margin leaves a thin gap between the navigation bar and the header.
    verticalLayout_3 = Column(fileViewWidget_, "verticalLayout_3", 1);
    fileListHeader_ = Named(new StorageFileListHeaderView(fileViewWidget_), "fileListHeader_");
    fileListHeader_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    FixHeight(fileListHeader_, 40);
    verticalLayout_3->addWidget(fileListHeader_);
    fileList_ = Named(new StorageFileListView(fileViewWidget_), "fileList_");
    fileList_->setFrameShape(QFrame::NoFrame);
    // Unlike the attached-files list, this one may scroll sideways when its content is wider than
    // the pane.
    fileList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalLayout_3->addWidget(fileList_);
    rightLayout_->addWidget(fileViewWidget_);
    infoWidget_ = Named(new QWidget(layoutWidget1), "infoWidget_");
    FixHeight(infoWidget_, 40);
    rightLayout_->addWidget(infoWidget_);
    splitter->addWidget(layoutWidget1);
    verticalLayout_4->addWidget(splitter);

    // Texts can be set only once every widget exists, and connecting slots by name comes last for
    // the same reason.
    retranslateUi(window);
    QMetaObject::connectSlotsByName(window);
}

void Ui_StorageFileView::retranslateUi(QWidget* window)
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("StorageFileView", text); };
    // Only the title, the two tabs and the two pane buttons get text here; the search field and
    // icon buttons are left as setupUi made them.
    window->setWindowTitle(tr("StorageFileView"));
    tabGroupBtn_->setText(tr("GroupFeed"));
    tabChatBtn_->setText(tr("Conversation"));
    manageAttachFileButton_->setText(tr("Manage attached files"));
    cloudButton_->setText(tr("Cloud Link"));
}
