/*
 * Declares the form holder of the shared-files window against forward-declared classes only, so
 * including it pulls in no widget headers, and any code that calls through these pointers must
 * include the full class headers itself. Every pointer starts as nullptr, so each one must be
 * assigned before it is dereferenced.
 */
#pragma once

// The form of the shared-files window: one pointer per widget and layout, each widget named after
// its member. No behaviour: the window connects, skins and paints.

class QHBoxLayout;
class QPushButton;
class QSkinButton;
class QSkinTabButton;
class QSpacerItem;
class QSplitter;
class QVBoxLayout;
class QWidget;
class SearchEdit;
class StorageChatRoomListWidget;
class StorageFeedGroupListWidget;
class StorageFileListHeaderView;
class StorageFileListView;
class TeamComboBox;

class Ui_StorageFileView
{
public:
    // Both methods take the window they work on. The holder declares no destructor, so destroying
    // it deletes none of the objects its pointers reach.
    void setupUi(QWidget* window);
    void retranslateUi(QWidget* window);

    QVBoxLayout* verticalLayout_4 = nullptr;
    QWidget* titleWidget_ = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    SearchEdit* searchEdit_ = nullptr;
    QSplitter* splitter = nullptr;
    QWidget* layoutWidget = nullptr;
    QVBoxLayout* leftLayout_ = nullptr;
    QWidget* comboWidget_ = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;
    TeamComboBox* teamCombo_ = nullptr;
    QWidget* tabWidget_ = nullptr;
    QHBoxLayout* horizontalLayout_4 = nullptr;
    QSkinTabButton* tabGroupBtn_ = nullptr;
    QSkinTabButton* tabChatBtn_ = nullptr;
    StorageFeedGroupListWidget* feedGroupList_ = nullptr;
    StorageChatRoomListWidget* chatRoomList_ = nullptr;
    QPushButton* manageAttachFileButton_ = nullptr;
    QPushButton* cloudButton_ = nullptr;
    QWidget* layoutWidget1 = nullptr;
    QVBoxLayout* rightLayout_ = nullptr;
    QWidget* navigationBarWidget_ = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QWidget* cloudBtns_ = nullptr;
    QHBoxLayout* hboxLayout = nullptr;
    QSkinButton* linkBtn_ = nullptr;
    QSkinButton* openBtn_ = nullptr;
    QSkinButton* saveBtn_ = nullptr;
    QSkinButton* saveCloudBtn_ = nullptr;
    QWidget* filterBtns_ = nullptr;
    QHBoxLayout* horizontalLayout_5 = nullptr;
    QSkinButton* filterBtn_ = nullptr;
    QSkinButton* viewModeBtn_ = nullptr;
    QWidget* fileViewWidget_ = nullptr;
    QVBoxLayout* verticalLayout_3 = nullptr;
    StorageFileListHeaderView* fileListHeader_ = nullptr;
    StorageFileListView* fileList_ = nullptr;
    QWidget* infoWidget_ = nullptr;
};
