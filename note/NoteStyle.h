#pragma once

// Fixed measures, sprite rectangles and colours of the note windows (composer and content image
// list), for a 96-dpi screen; DpiUtil scales them. The colours are the palette's (widgets/KitStyle.h).

#include "widgets/KitStyle.h"

#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtGui/QColor>

namespace NoteStyle {

// The composer.
inline QSize ComposerSize() { return QSize(445, 455); }
constexpr int kTeamComboMinWidth = 125;
constexpr int kTeamComboHeight = 30;
constexpr int kRecipientsMinWidth = 200;
constexpr int kAddUserButtonSide = 28;
constexpr int kTitleHeight = 30;
constexpr int kToggleHeight = 10;
inline QSize ToggleIconSize() { return QSize(31, 7); }
constexpr int kSendRowButtonSide = 34;
inline QSize SendButtonSize() { return QSize(70, 30); }
constexpr int kReserveHeight = 30;
constexpr int kCancelReserveSide = 16;
// The attachment list never grows beyond this.
constexpr int kFileListMaxHeight = 210;
// Space kept free at the right end of the recipient line.
constexpr int kRecipientsElideMargin = 5;
// Names written into the recipient line before "...".
constexpr int kRecipientNameLimit = 50;
// Names written into the quoted header's recipient line before "%0 others".
constexpr int kHeaderRecipientLimit = 100;

// The toolbar.
inline QSize SizeComboSize() { return QSize(55, 24); }
inline QSize ColorButtonSize() { return QSize(40, 24); }
constexpr int kToggleToolSide = 24;
inline QSize ClearButtonSize() { return QSize(60, 24); }
constexpr int kClearButtonPadding = 12;
constexpr int kToolFontPoints = 9;
constexpr int kBodyDocumentMargin = 6;

// Sprite rectangles of ":/Holvik/image/btn_file_capture.png" (four frames side by side).
inline QRect FileButtonFrames() { return QRect(0, 0, 139, 34); }
inline QRect CloudButtonFrames() { return QRect(0, 35, 139, 34); }
inline QRect CaptureButtonFrames() { return QRect(0, 70, 139, 34); }
constexpr int kFrameStep = 35;
// Sprite rectangles of ":/Holvik/image/btn_html_editor.png".
inline QRect ColorToolFrames() { return QRect(0, 0, 163, 24); }
inline QRect BoldToolFrames() { return QRect(0, 25, 49, 24); }
inline QRect UnderlineToolFrames() { return QRect(0, 50, 49, 24); }
inline QRect StrikeToolFrames() { return QRect(0, 75, 49, 24); }
inline QRect EmojiToolFrames() { return QRect(0, 115, 163, 24); }

// Colours of the forms: hair lines, white panels, the brand blue of counts and reservations,
// the grey of secondary labels.
inline QColor FrameLineColor() { return KitStyle::Grey211(); }
inline QColor PanelColor() { return KitStyle::White(); }
inline QColor CountColor() { return KitStyle::Brand(); }
inline QColor ReserveDateColor() { return KitStyle::Brand(); }
inline QColor LabelTextColor() { return KitStyle::Grey128(); }
inline QColor ButtonTextColor() { return KitStyle::Black(); }
inline QColor SendTextColor() { return KitStyle::White(); }
inline QColor FirstTextColor() { return KitStyle::Black(); }

// Style sheets of the form (colours as above).
inline QString BoxSheet(const char* objectName)
{
    return QStringLiteral("QWidget#%1 { border: 1px solid %2; background: %3; };")
        .arg(QLatin1String(objectName), KitStyle::Sheet(FrameLineColor()), KitStyle::Sheet(PanelColor()));
}
inline QString CountLabelSheet() { return QStringLiteral("color: %1;").arg(KitStyle::Sheet(CountColor())); }
inline QString ToolboxSheet()
{
    return QStringLiteral("QWidget#toolboxWidget_ {\n\tborder-top: 1px solid %1;\n\tborder-bottom: 1px solid %1;\n}\n\n")
        .arg(KitStyle::Sheet(FrameLineColor()));
}
inline QString SendBoxSheet()
{
    return QStringLiteral("QWidget#sendBoxWidget_ {\n\tborder-top: 1px solid %1;\n}").arg(KitStyle::Sheet(FrameLineColor()));
}
inline QString ToggleSheet()
{
    return QStringLiteral("background: %1;\nborder-top: 1px solid %2;\n")
        .arg(KitStyle::Sheet(PanelColor()), KitStyle::Sheet(FrameLineColor()));
}
inline QString ClearButtonSheet()
{
    return QStringLiteral("QPushButton{\n\tborder: none;\n\tbackground-color: %1;\n\tcolor: %2;\n}\n\n"
                          "QPushButton:hover{\n\tborder: none;\n\tbackground-color: %1;\n\tcolor: %3;\n}\n")
        .arg(KitStyle::Sheet(PanelColor()), KitStyle::Sheet(ButtonTextColor()), KitStyle::Sheet(CountColor()));
}
inline QString ReserveDateSheet()
{
    return QStringLiteral("color : %1; border:none").arg(KitStyle::Sheet(ReserveDateColor()));
}
inline QString ReserveSheet() { return QStringLiteral("color : %1; border:none").arg(KitStyle::Sheet(LabelTextColor())); }
// A panel's background, by object name.
inline QString PanelSheet(const char* type, const char* objectName, const char* extra = "")
{
    return QStringLiteral("%1#%2 { %3background: %4; }")
        .arg(QLatin1String(type), QLatin1String(objectName), QLatin1String(extra), KitStyle::Sheet(PanelColor()));
}
// Text in one colour, with what else the sheet says.
inline QString TextSheet(const QColor& colour, const char* extra = "")
{
    return QStringLiteral("color: %1;%2").arg(KitStyle::Sheet(colour), QLatin1String(extra));
}

// The content image list.
constexpr int kImageCellSide = 350;
constexpr int kThumbRequestSide = 500;
inline QColor ImageCellColor() { return KitStyle::Grey192(); }

// The note box and its list.
inline QSize NoteBoxSize() { return QSize(991, 527); }
constexpr int kNoteRowHeight = 60;
constexpr int kNotePhotoTop = 10;
constexpr int kNotePhotoSide = 40;
constexpr int kNoteProfileThumbSide = 80;
constexpr int kNoteCellIndent = 10;
constexpr int kNoteNameIndent = 50;
constexpr int kNoteTeamIndent = 55;
constexpr int kNoteTextPoints = 10;
constexpr int kNoteTeamPoints = 8;
constexpr int kNotePersonColumn = 150;
constexpr int kNoteFilesColumn = 30;
constexpr int kNoteDateColumn = 175;
constexpr int kNoteFileIconInsetX = 5;
constexpr int kNoteFileIconInsetY = 20;
constexpr int kNoteStatusRightInset = 10;
constexpr int kNoteFilterMenuOffset = 150;
constexpr int kNoteBoxTitlePoints = 11;
// Scroll-stop reports of the list come at most this often.
constexpr int kScrollStopMs = 500;
// Distance from the bottom under which the list counts as scrolled to its end.
constexpr int kScrollEndSlack = 5;
inline QColor UnreadRowColor() { return KitStyle::Grey240(); }
inline QColor ReadRowColor() { return KitStyle::White(); }
inline QColor SelectedRowColor() { return KitStyle::Selection(); }
inline QColor NameHoverColor() { return KitStyle::Grey192(); }
inline QColor RowTextColor() { return KitStyle::Black(); }
inline QColor DateTextColor() { return KitStyle::CoolGrey160(); }
inline QColor TeamLabelTextColor() { return KitStyle::Grey165(); }
inline QColor ReservationColor() { return KitStyle::Brand(); }
inline QColor DoneStatusColor() { return KitStyle::CoolGrey160(); }
inline QColor FailureColor() { return KitStyle::Red(); }
inline QColor BoxTitleColor() { return KitStyle::Grey38(); }
// The header of the list and the bar of the box.
inline QColor ListHeaderTextColor() { return KitStyle::Grey192(); }
inline QColor CheckedBoxButtonColor() { return KitStyle::BrandMist(); }
inline QColor InfoTextColor() { return KitStyle::Grey150(); }

// The note search.
inline QSize NoteSearchSize() { return QSize(800, 600); }
constexpr int kSearchRowHeight = 97;
constexpr int kSearchPhotoTop = 15;
constexpr int kSearchAccentWidth = 3;
constexpr int kSearchListMinWidth = 230;
inline QSize SearchViewerMinSize() { return QSize(450, 460); }
inline QColor SearchAccentColor() { return KitStyle::Brand(); }
inline QColor SearchRowColor() { return KitStyle::White(); }
inline QColor SearchSeparatorColor() { return KitStyle::Grey219(); }
inline QColor SearchHighlightColor() { return KitStyle::Highlight(); }

// The received-note popup.
inline QSize NotePopupSize() { return QSize(380, 90); }
constexpr int kNotePopupIndent = 15;
constexpr int kNotePopupPhotoSide = 60;
constexpr int kNotePopupTextGap = 18;
constexpr int kNotePopupTextTop = 12;
// The text lines move down by this when there is no team badge.
constexpr int kNotePopupNoTeamShift = 11;
constexpr int kNotePopupLineHeight = 20;
constexpr int kNotePopupLineGap = 2;
constexpr int kNotePopupBadgeHeight = 19;
constexpr int kNotePopupTeamMaxWidth = 250;
inline QColor NotePopupNameColor() { return KitStyle::Grey75(); }
inline QColor NotePopupColor() { return KitStyle::White(); }
inline QColor NotePopupTextColor() { return KitStyle::Black(); }

// The note reader: its brand-blue header, where the texts are pale blue, and the deeper line under it.
inline QColor HeaderColor() { return KitStyle::Brand(); }
inline QColor HeaderLineColor() { return KitStyle::BrandDeep(); }
inline QColor HeaderPressedColor() { return KitStyle::BrandPressed(); }
inline QColor HeaderTextColor() { return KitStyle::BrandSoft(); }
inline QColor HeaderNameColor() { return KitStyle::White(); }
inline QColor RecipientsColor() { return KitStyle::Brand(); }
inline QColor KeywordHighlightColor() { return KitStyle::Highlight(); }

}  // namespace NoteStyle
