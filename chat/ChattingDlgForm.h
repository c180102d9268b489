#pragma once

// The chat window's form: its widgets and layouts (each widget named after its member, as the
// window's event filter, its tests and the end-to-end drivers find them), the skins and fixed
// texts of its buttons, the prepared input box, and the window's actions and menu once the window
// has made them. No behaviour: the window connects, enables, shows and hides.

#include <QtGui/QPixmap>

class BottomButtonsWidget;
class ContentsEdit;
class DatePickWidget;
class EmoticonPickWidget;
class MsgAttachWidget;
class MsgListView;
class QAction;
class QMenu;
class QSkinButton;
class QSplitter;
class QVBoxLayout;
class QWidget;

class ChattingDlgForm
{
public:
    // Builds the widgets into `window` (its size, layout and object name too) and skins them.
    void setupUi(QWidget* window);
    // The texts that follow the language.
    void retranslateUi(QWidget* window);
    // After the widget tree was scaled: the splitter's orientation, handle and styles.
    void FinishSplitter();

    QVBoxLayout* verticalLayout_2_ = nullptr;
    QWidget* titleWidget_ = nullptr;
    QSkinButton* searchButton_ = nullptr;
    QSkinButton* optionButton_ = nullptr;
    QSkinButton* fileViewButton_ = nullptr;
    QSplitter* splitter_ = nullptr;
    MsgListView* msgListView_ = nullptr;
    QWidget* inputWidget_ = nullptr;
    ContentsEdit* inputText_ = nullptr;
    ContentsEdit* extraInputEdit_ = nullptr;
    QWidget* sendWidget_ = nullptr;
    QSkinButton* sendButton_ = nullptr;
    BottomButtonsWidget* bottomButtonsWidget_ = nullptr;
    DatePickWidget* datePickWidget_ = nullptr;
    MsgAttachWidget* attachButtonWidget_ = nullptr;
    QSkinButton* fileButton_ = nullptr;
    QSkinButton* cloudButton_ = nullptr;
    QSkinButton* captureButton_ = nullptr;
    QSkinButton* inputWidgetToggle_ = nullptr;
    QSkinButton* emoticonButton_ = nullptr;
    QSkinButton* emojiButton_ = nullptr;
    // The two frames of the bot-change picture: [0] shows the text input, [1] the bot's answers.
    QPixmap botChangePixmaps_[2];

    // Made by the window (ChattingDlg::CreateActions, the failed-message menu at its first use,
    // the emoticon picker when the edition has emoticons); the window owns them.
    QAction* searchAction_ = nullptr;
    QAction* exitAction_ = nullptr;
    QAction* joinAction_ = nullptr;
    QAction* alertAction_ = nullptr;
    QAction* resendAction_ = nullptr;
    QAction* removeFailAction_ = nullptr;
    QMenu* failMenu_ = nullptr;
    EmoticonPickWidget* emoticonPicker_ = nullptr;
};
