// The chat window's widgets: built, named and skinned here; the window connects them.

#include "chat/ChattingDlgForm.h"

#include "app/CommonUtil.h"
#include "app/DpiUtil.h"
#include "app/FontHelper.h"
#include "chat/BottomButtonsWidget.h"
#include "chat/MsgAttachWidget.h"
#include "chat/MsgListView.h"
#include "widgets/ContentsEdit.h"
#include "widgets/DatePickWidget.h"
#include "widgets/KitStyle.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QVBoxLayout>

namespace {

// The font family of the chat editor; fontconfig stands in a CJK font of the system for it.
QString EditorFontFamily()
{
    return QString::fromUtf8("\xEB\xA7\x91\xEC\x9D\x80 \xEA\xB3\xA0\xEB\x94\x95");
}

// The frame of an unscaled sprite sheet.
QPixmap SheetFrame(const QPixmap& image, const KitStyle::SpriteSheet& sheet, int index)
{
    return image.copy(KitStyle::FrameRect(sheet, index));
}

QSkinButton* MakeFormButton(QWidget* parent, const char* name, int width, int height)
{
    auto* button = new QSkinButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(width, height);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// The texts keep the window's catalogue context.
QString WindowText(const char* source)
{
    return QCoreApplication::translate("ChattingDlg", source);
}

}  // namespace

void ChattingDlgForm::setupUi(QWidget* window)
{
    window->setObjectName(QStringLiteral("ChattingDlg"));
    // The window starts at 400×440 and may not be shrunk below that size.
    window->resize(400, 440);
    window->setMinimumSize(400, 440);
    // With mouse tracking on, Qt delivers mouse-move events to the window and the title strip even
    // when no button is pressed.
    window->setMouseTracking(true);

    // The top-level column holds, from top to bottom: the title strip, the splitter, the bottom
    // buttons, the date picker and the attach strip. It has zero spacing and zero margins, so
    // these parts touch each other and the window's edges.
    verticalLayout_2_ = new QVBoxLayout(window);
    verticalLayout_2_->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2_->setSpacing(0);
    verticalLayout_2_->setContentsMargins(0, 0, 0, 0);

    titleWidget_ = new QWidget(window);
    titleWidget_->setObjectName(QStringLiteral("titleWidget_"));
    titleWidget_->setFixedHeight(60);
    titleWidget_->setMouseTracking(true);
    auto* titleLayout = new QHBoxLayout(titleWidget_);
    titleLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
    titleLayout->setSpacing(5);
    // Only the right margin changes, to 10; the style's default left, top and bottom margins are
    // kept.
    const QMargins margins = titleLayout->contentsMargins();
    titleLayout->setContentsMargins(margins.left(), margins.top(), 10, margins.bottom());
    // The expanding spacer takes all free width, so the three title buttons sit against the right
    // edge.
    titleLayout->addItem(new QSpacerItem(228, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    searchButton_ = MakeFormButton(titleWidget_, "searchButton_", 30, 30);
    optionButton_ = MakeFormButton(titleWidget_, "optionButton_", 30, 30);
    fileViewButton_ = MakeFormButton(titleWidget_, "fileViewButton_", 30, 30);
    titleLayout->addWidget(searchButton_);
    titleLayout->addWidget(optionButton_);
    titleLayout->addWidget(fileViewButton_);
    // One picture holds the frames of all three title buttons. Frames 0, 1 and 2 go to the search,
    // option and file-view buttons, in that order.
    const QPixmap room(QLatin1String(KitStyle::kChatTitleButtons.picture));
    searchButton_->SetSkinPixmap(SheetFrame(room, KitStyle::kChatTitleButtons, 0), false);
    optionButton_->SetSkinPixmap(SheetFrame(room, KitStyle::kChatTitleButtons, 1), false);
    fileViewButton_->SetSkinPixmap(SheetFrame(room, KitStyle::kChatTitleButtons, 2), false);
    // QAbstractButton's shortcut makes F3 click the search button as long as the window is active.
    searchButton_->setShortcut(QKeySequence(Qt::Key_F3));
    verticalLayout_2_->addWidget(titleWidget_);

    // The splitter puts the message list above the input pane. Because its children cannot
    // collapse, dragging the handle stops at each pane's minimum size. FinishSplitter later
    // replaces the stylesheet set here.
    splitter_ = new QSplitter(Qt::Vertical, window);
    splitter_->setObjectName(QStringLiteral("splitter_"));
    splitter_->setLineWidth(0);
    splitter_->setChildrenCollapsible(false);
    splitter_->setStyleSheet(
        QStringLiteral("QSplitter::handle{background-color: %1;}").arg(KitStyle::Sheet(KitStyle::Line())));

    msgListView_ = new MsgListView(splitter_);
    msgListView_->setObjectName(QStringLiteral("msgListView_"));
    // This minimum size limits how far the splitter handle can be dragged upward.
    msgListView_->setMinimumSize(250, 120);
    msgListView_->setMouseTracking(true);
    msgListView_->setFrameShape(QFrame::NoFrame);
    msgListView_->setFrameShadow(QFrame::Plain);
    msgListView_->setLineWidth(0);
    msgListView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    msgListView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // In MultiSelection mode, each click toggles a row's selection without needing a modifier key.
    msgListView_->setSelectionMode(QAbstractItemView::MultiSelection);
    msgListView_->setIconSize(QSize(32, 32));
    // Rows scroll by pixels instead of by whole items, so a tall message can be shown partly.
    msgListView_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    msgListView_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    // The splitter's lower pane places inputText_, extraInputEdit_ and the send column side by
    // side, with no spacing between them.
    inputWidget_ = new QWidget(splitter_);
    inputWidget_->setObjectName(QStringLiteral("inputWidget_"));
    auto* inputLayout = new QHBoxLayout(inputWidget_);
    inputLayout->setObjectName(QStringLiteral("horizontalLayout"));
    inputLayout->setSpacing(0);
    inputLayout->setContentsMargins(0, 0, 0, 0);
    // This is the default font with only the family changed; both editors get the same font, and
    // inputText_'s document default font is set again further below.
    QFont editorFont;
    editorFont.setFamily(EditorFontFamily());
    inputText_ = new ContentsEdit(inputWidget_);
    inputText_->setObjectName(QStringLiteral("inputText_"));
    inputText_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    inputText_->setFont(editorFont);
    inputText_->setFrameShape(QFrame::NoFrame);
    inputText_->setFrameShadow(QFrame::Plain);
    inputText_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    inputText_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    inputLayout->addWidget(inputText_);
    extraInputEdit_ = new ContentsEdit(inputWidget_);
    extraInputEdit_->setObjectName(QStringLiteral("extraInputEdit_"));
    extraInputEdit_->setFont(editorFont);
    extraInputEdit_->setFrameShape(QFrame::Box);
    extraInputEdit_->setFrameShadow(QFrame::Plain);
    extraInputEdit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    extraInputEdit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The second editor starts out with an empty document.
    extraInputEdit_->setHtml(QString());
    inputLayout->addWidget(extraInputEdit_);
    sendWidget_ = new QWidget(inputWidget_);
    sendWidget_->setObjectName(QStringLiteral("sendWidget_"));
    auto* sendLayout = new QVBoxLayout(sendWidget_);
    sendLayout->setObjectName(QStringLiteral("verticalLayout_3"));
    sendLayout->setContentsMargins(0, 0, 0, 0);
    // The expanding spacer above the send button pins the button to the bottom of the input pane.
    sendLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    sendButton_ = new QSkinButton(sendWidget_);
    sendButton_->setObjectName(QStringLiteral("sendButton_"));
    sendButton_->setFixedSize(80, 60);
    // The bold setting is applied to a copy of the button's own font, so the button keeps its size
    // and family.
    QFont bold = sendButton_->font();
    bold.setBold(true);
    sendButton_->setFont(bold);
    sendLayout->addWidget(sendButton_);
    inputLayout->addWidget(sendWidget_);
    verticalLayout_2_->addWidget(splitter_);

    // The bottom buttons and the date picker take their place in the column here, but both are
    // hidden at the end of setupUi.
    bottomButtonsWidget_ = new BottomButtonsWidget(window);
    bottomButtonsWidget_->setObjectName(QStringLiteral("bottomButtonsWidget_"));
    verticalLayout_2_->addWidget(bottomButtonsWidget_);
    datePickWidget_ = new DatePickWidget(window);
    datePickWidget_->setObjectName(QStringLiteral("datePickWidget_"));
    verticalLayout_2_->addWidget(datePickWidget_);

    attachButtonWidget_ = new MsgAttachWidget(window);
    attachButtonWidget_->setObjectName(QStringLiteral("attachButtonWidget_"));
    // The attach strip has a fixed height of 50 and stretches only horizontally (Preferred × Fixed
    // policy).
    attachButtonWidget_->setFixedHeight(50);
    attachButtonWidget_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* attachLayout = new QHBoxLayout(attachButtonWidget_);
    attachLayout->setObjectName(QStringLiteral("horizontalLayout_4"));
    attachLayout->setSpacing(6);
    attachLayout->setContentsMargins(8, 0, 15, 0);
    fileButton_ = MakeFormButton(attachButtonWidget_, "fileButton_", 34, 34);
    cloudButton_ = MakeFormButton(attachButtonWidget_, "cloudButton_", 34, 34);
    captureButton_ = MakeFormButton(attachButtonWidget_, "captureButton_", 34, 34);
    attachLayout->addWidget(fileButton_);
    attachLayout->addWidget(cloudButton_);
    attachLayout->addWidget(captureButton_);
    // This spacer separates the left group (file, cloud, capture) from the right group (toggle,
    // emoticon, emoji).
    attachLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    inputWidgetToggle_ = MakeFormButton(attachButtonWidget_, "inputWidgetToggle_", 20, 20);
    emoticonButton_ = MakeFormButton(attachButtonWidget_, "emoticonButton_", 16, 16);
    emojiButton_ = MakeFormButton(attachButtonWidget_, "emojiButton_", 16, 16);
    attachLayout->addWidget(inputWidgetToggle_);
    attachLayout->addWidget(emoticonButton_);
    attachLayout->addWidget(emojiButton_);
    verticalLayout_2_->addWidget(attachButtonWidget_);
    // retranslateUi writes to sendButton_ and inputWidgetToggle_, so it can only run here, after
    // both exist.
    retranslateUi(window);

    // The input box: 10-point text scaled with the text size, plain text, the post-tag picker only,
    // pictures accepted, the cloud entry in its menu, its tag pickers over the window.
    inputText_->document()->setDocumentMargin(10);
    inputText_->document()->setDefaultFont(FontHelper(inputText_->document()).SetPointSize(10, true).Font());
    inputText_->clear();
    inputText_->setAcceptRichText(false);
    inputText_->setAutoFormatting(QTextEdit::AutoNone);
    inputText_->tagTypes_ = 2;
    inputText_->SetIgnoreTextScale(false);
    inputText_->SetAcceptImage(true);
    inputText_->cloudAttach_ = true;
    inputText_->SetTagWidgetParent(window);
    CommonUtil::SetScrollBarStyle(inputText_);

    // With the input box as focus proxy, any focus that would go to the send button goes to
    // inputText_ instead, so typing goes on after a send.
    sendButton_->setFocusProxy(inputText_);
    sendButton_->SetSkinPixmap(QPixmap(QStringLiteral(":/Holvik/image/btn_okay.png")), false);
    sendButton_->SetTextColor(KitStyle::White());
    sendButton_->SetFontBold(true);
    sendButton_->SetFontPointSize(10);

    // This uses the same sheet pattern as the title buttons: frames 0, 1 and 2 go to the file,
    // cloud and capture buttons.
    const QPixmap strip(QLatin1String(KitStyle::kChatAttachButtons.picture));
    fileButton_->SetSkinPixmap(SheetFrame(strip, KitStyle::kChatAttachButtons, 0), false);
    cloudButton_->SetSkinPixmap(SheetFrame(strip, KitStyle::kChatAttachButtons, 1), false);
    captureButton_->SetSkinPixmap(SheetFrame(strip, KitStyle::kChatAttachButtons, 2), false);
    fileButton_->setToolTip(WindowText("File attach button"));
    cloudButton_->setToolTip(WindowText("Attach From Cloud"));
    captureButton_->setToolTip(WindowText("Screen Capture button"));

    // Both frames are kept on the form so the window can swap the toggle's skin without loading
    // the picture again. The toggle starts on frame 1, hidden.
    const QPixmap botChange(QLatin1String(KitStyle::kBotChange.picture));
    botChangePixmaps_[0] = SheetFrame(botChange, KitStyle::kBotChange, 0);
    botChangePixmaps_[1] = SheetFrame(botChange, KitStyle::kBotChange, 1);
    inputWidgetToggle_->SetSkinPixmap(botChangePixmaps_[1], false);
    inputWidgetToggle_->hide();
    bottomButtonsWidget_->hide();
    datePickWidget_->hide();
    emojiButton_->SetSkinPixmap(QPixmap(QStringLiteral(":/Holvik/image/btn_emoticon.png")), false);
}

// The window argument is unused; only the send caption and the toggle's text follow the language.
void ChattingDlgForm::retranslateUi(QWidget*)
{
    sendButton_->setText(WindowText("Send"));
    // The toggle's text is empty, so it shows only its skin.
    inputWidgetToggle_->setText(QString());
}

// The handle thickness is 3 scaled by DpiUtil. In the new stylesheet, %1 takes the first argument
// (the line colour, for the border) and %2 the second (white, for the background). The rule draws
// the divider image over the handle.
void ChattingDlgForm::FinishSplitter()
{
    splitter_->setOrientation(Qt::Vertical);
    splitter_->setHandleWidth(DpiUtil::Scale(3));
    splitter_->setStyleSheet(QStringLiteral("QSplitter::handle{ background-color: %2; border: 1px solid %1; "
                                            "width: 5px; }QSplitter::handle { image: "
                                            "url(:/Holvik/image/divider_w.png); }")
                                 .arg(KitStyle::Sheet(KitStyle::Line()), KitStyle::Sheet(KitStyle::White())));
}
