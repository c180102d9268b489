#pragma once

// Fixed measures, colours and pictures of the post detail view's parts: the reply rows
// (DetailReplyItemWidget), the reply list (DetailReplyList), the reply input (DetailReplyInput),
// the attachment list rows (FeedFileList) and the people windows (readers, likers, non-readers, a
// note's recipients: FeedPeopleDetailView), for a 96-dpi screen; scaled with DpiUtil::Scale.

#include "widgets/KitStyle.h"

#include <QtCore/QMargins>
#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtGui/QColor>

namespace DetailReplyStyle {

// ---- the reply list ----
constexpr int kShownRows = 10;          // rows shown at first and revealed by each "More comments"
constexpr int kUnsetFirstRow = 2147483647;
constexpr int kEmptyRowSize = 20;       // a row's size while the list has no height yet
constexpr int kEditFocusDelayMs = 200;  // the moved input takes the focus this much later

// ---- a reply row ----
constexpr int kEmojiSize = 18;         // emoji pictures in a reply's text, as in the post body
constexpr int kRowWidth = 489;
constexpr int kRowHeight = 300;
inline QMargins RowMargins() { return QMargins(60, 32, 20, 10); }
constexpr int kRowSpacing = 5;
constexpr int kButtonSpacing = 3;
constexpr int kSubReplyIndent = 40;
constexpr int kDeletedRowHeight = 40;
constexpr int kRowBaseHeight = 65;
constexpr int kRowPartGap = 4;
constexpr int kRowInputGap = 5;
constexpr int kTextMinHeight = 15;
constexpr int kThumbSize = 80;
constexpr int kFileListMinHeight = 50;
constexpr int kLayoutDelayMs = 100;
constexpr int kNameFontPoints = 9;
constexpr int kButtonFontPoints = 9;
constexpr int kButtonPadding = 20;
constexpr int kButtonHeight = 15;
constexpr int kButtonSpacer = 10;
// The painted author line.
constexpr int kPhotoLeft = 20;
constexpr int kPhotoTop = 10;
constexpr int kPhotoSize = 30;
constexpr int kProfileThumbSize = 80;
constexpr int kNameGapX = 10;  // not scaled
constexpr int kNameGapY = 2;   // not scaled
constexpr int kTimeTop = 13;
constexpr int kTimeRightGap = 55;
constexpr int kNameTimeGap = 10;  // least room between the author's name and the time
constexpr int kMarkSize = 11;
constexpr int kMarkTop = 15;
constexpr int kDeleteRightGap = 20;
constexpr int kModifyRightGap = 36;
constexpr int kDeletedTextLeft = 20;
inline QPoint SubReplyMarkPos() { return QPoint(27, 15); }
inline QSize ButtonImageSize() { return QSize(13, 13); }
inline QPoint ButtonImagePos() { return QPoint(2, 1); }
// The flash of a row the view scrolls to: alpha steps every tick, turning at the peak.
constexpr int kFlashIntervalMs = 30;
constexpr int kFlashStep = 3;
constexpr int kFlashTurn = 70;

inline QColor RowBackground() { return KitStyle::Grey248(); }
inline QColor FlashColor(int alpha)
{
    QColor colour = KitStyle::Grey100();
    colour.setAlpha(alpha);
    return colour;
}
inline QColor RowLine() { return KitStyle::Grey220(); }
inline QColor NameColor() { return KitStyle::Black(); }
inline QColor HoverFill() { return KitStyle::RowHoverWash(); }
inline QColor ButtonHoverBackground() { return KitStyle::ButtonHoverWash(); }
inline QColor LinkButtonText() { return KitStyle::Brand(); }
inline QColor ButtonText() { return KitStyle::Black(); }
inline QColor ThumbBackground() { return KitStyle::Grey192(); }
inline QColor KeywordBackground() { return KitStyle::Highlight(); }
inline QColor FindBackground() { return KitStyle::FindHighlight(); }
constexpr int kMarkWeight = 75;

inline QString ProfilePicture() { return QStringLiteral(":/Holvik/image/img_profile.png"); }
inline QString NoImagePicture() { return QStringLiteral(":/Holvik/image/img_none.png"); }
inline QString ReplyMarksPicture() { return QStringLiteral(":/Holvik/image/btn_reply_edit.png"); }
inline QString ReplyButtonsPicture() { return QStringLiteral(":/Holvik/image/btn_reply.png"); }
inline QString SubReplyPicture() { return QStringLiteral(":/Holvik/image/icon_reply.png"); }
inline QRect ModifyMarkPart() { return QRect(0, 0, 11, 11); }
inline QRect DeleteMarkPart() { return QRect(12, 0, 11, 11); }
inline QRect LikeOffPart() { return QRect(0, 0, 51, 13); }
inline QRect LikeOnPart() { return QRect(0, 13, 51, 13); }
inline QRect ReplyPart() { return QRect(0, 26, 51, 13); }

// ---- the reply input ----
inline QSize InputSize() { return QSize(302, 211); }
constexpr int kInputMinHeight = 140;
constexpr int kEditMinHeight = 50;
constexpr int kEditAreaMinHeight = 70;
constexpr int kEditFontPoints = 10;
constexpr int kRegistFontPoints = 9;
inline QSize RegistMinSize() { return QSize(70, 50); }
inline QSize RegistSizeMode1() { return QSize(70, 50); }
inline QSize RegistSizeMode2() { return QSize(80, 60); }
inline QSize ButtonBarMinSize() { return QSize(300, 50); }
constexpr int kButtonBarMargin = 11;
constexpr int kToolButtonSize = 34;
constexpr int kEmojiButtonSize = 16;
constexpr int kEmojiPickerOffsetX = 21;
// Heights inside a reply row.
constexpr int kRowEditHeight = 65;
constexpr int kRowInputHeight = 145;
constexpr int kRowInputHeightEmpty = 135;
inline QMargins EditMarginsMode0() { return QMargins(9, 9, 0, 0); }
inline QMargins FileListMarginsMode0() { return QMargins(10, 1, 0, 10); }
inline QColor InputLine() { return KitStyle::Grey219(); }
inline QString InputBackgroundSheet() { return QStringLiteral("background:%1;").arg(KitStyle::Sheet(KitStyle::White())); }
inline QString LineSheet() { return KitStyle::LineSheet(); }
inline QColor RegistText() { return KitStyle::White(); }
inline QString RegistPicture() { return QStringLiteral(":/Holvik/image/btn_okay.png"); }
inline QSize RegistFrame() { return QSize(80, 60); }
inline QString ToolButtonsPicture() { return QStringLiteral(":/Holvik/image/btn_file_capture.png"); }
inline QString EmojiButtonPicture() { return QStringLiteral(":/Holvik/image/btn_emoticon.png"); }
// Cells of the tool button sheet: column per state, 35 px apart; the capture strip.
constexpr int kToolCellStep = 35;
inline QRect FileButtonRow() { return QRect(0, 0, 34, 34); }
inline QRect CloudButtonRow() { return QRect(0, 35, 34, 34); }
inline QRect CaptureStrip() { return QRect(0, 70, 139, 34); }

// ---- the attachment list rows ----
constexpr int kFileRowHeight = 50;
constexpr int kFileHeaderHeight = 35;
constexpr int kFileSingleRowTrim = 5;

// ---- the post page ----
inline QColor PageFill() { return KitStyle::White(); }
inline QColor PageText() { return KitStyle::Black(); }
inline QColor PageLine() { return KitStyle::Line(); }
inline QColor GreyText() { return KitStyle::Grey165(); }
inline QColor BodyText() { return KitStyle::NameText(); }
inline QColor FailedThumbFill() { return KitStyle::Black(); }
inline QColor CountHighlight() { return KitStyle::Brand(); }
inline QColor BackupHover() { return KitStyle::CardHoverWash(); }
// A mention or tag under the pointer in the body.
inline QColor TagHover() { return KitStyle::HoverTint(); }
inline QString SplitterSheet()
{
    return QStringLiteral("QSplitter::handle{ background-color: %1; border: 1px solid %2; width: 5px; }"
                          "QSplitter::handle { image: url(:/Holvik/image/divider_w.png); }")
        .arg(KitStyle::Sheet(PageFill()), KitStyle::Sheet(PageLine()));
}
inline QString MoreRepliesSheet()
{
    return QStringLiteral("border-width: 1px; border-color: %1; border-top-style: solid; "
                          "border-bottom-style: solid; background: %2; color: %3;")
        .arg(KitStyle::Sheet(KitStyle::Grey221()), KitStyle::Sheet(KitStyle::Grey247()),
             KitStyle::Sheet(KitStyle::Grey38()));
}
// The reply window.
inline QColor ReplyWindowFill() { return KitStyle::Grey248(); }

// ---- the attachment list rows' painting ----
inline QColor FileRowFill() { return KitStyle::White(); }
inline QColor FileRowText() { return KitStyle::Black(); }
inline QColor FileRowSubText() { return KitStyle::CoolGrey160(); }
inline QColor FileRowSize() { return KitStyle::Grey180(); }
inline QColor FileBoxBorder() { return KitStyle::Grey200(); }
inline QColor FileBoxHover() { return KitStyle::CheckHoverWash(); }
inline QColor FileButtonShade() { return KitStyle::CoverShade(); }

// ---- the people windows ----
constexpr int kPeopleRowHeight = 54;
constexpr int kPeoplePicture = 40;
constexpr int kPeopleEdge = 10;
constexpr int kPeopleTop = 5;
constexpr int kPeopleNameDown = 3;
constexpr int kPeopleTimeRight = 5;
constexpr int kPeopleNamePointSize = 9;
constexpr int kPeopleTimePointSize = 8;

inline QColor PeopleFrame() { return KitStyle::Grey219(); }
inline QColor PeopleName() { return KitStyle::Black(); }
inline QColor PeopleTime() { return KitStyle::Grey100(); }
inline QColor PeopleDepartment() { return KitStyle::Grey150(); }
inline QColor PeopleSeparator() { return KitStyle::Grey230(); }
// The two tab buttons (read, unread): a grey underline, the checked one's in the brand blue.
inline QString PeopleTabSheet()
{
    return QStringLiteral("QPushButton{\n\tborder: none;\n\tborder-bottom: 2px solid %1;\n\tbackground-color: "
                          "%2;\n\tcolor: %3;\n}\n\nQPushButton:checked{\n\tborder: none;\n\tborder-bottom: 2px "
                          "solid %4;\n\tbackground-color: %2;\n\tcolor: %4;\n}\n")
        .arg(KitStyle::Sheet(KitStyle::Grey211()), KitStyle::Sheet(KitStyle::White()),
             KitStyle::Sheet(KitStyle::Black()), KitStyle::Sheet(KitStyle::Brand()));
}

}  // namespace DetailReplyStyle
