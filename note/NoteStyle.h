#pragma once

// Fixed measures, sprite rectangles and colours of the note windows (composer and content image
// list), for a 96-dpi screen; DpiUtil scales them.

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

// Style sheets of the form (colours as above).
inline QString BoxSheet(const char* objectName, const char* background)
{
    return QStringLiteral("QWidget#%1 { border: 1px solid lightgray; background: %2; };")
        .arg(QLatin1String(objectName), QLatin1String(background));
}
inline QString CountLabelSheet() { return QStringLiteral("color: #00a8ff;"); }
inline QString ToolboxSheet()
{
    return QStringLiteral("QWidget#toolboxWidget_ {\n\tborder-top: 1px solid lightgray;\n\tborder-bottom: 1px solid lightgray;\n}\n\n");
}
inline QString SendBoxSheet() { return QStringLiteral("QWidget#sendBoxWidget_ {\n\tborder-top: 1px solid lightgray;\n}"); }
inline QString ToggleSheet() { return QStringLiteral("background: white;\nborder-top: 1px solid lightgray;\n"); }
inline QString ClearButtonSheet()
{
    return QStringLiteral("QPushButton{\n\tborder: none;\n\tbackground-color: white;\n\tcolor: black;\n}\n\n"
                          "QPushButton:hover{\n\tborder: none;\n\tbackground-color: white;\n\tcolor: #00a8ff;\n}\n");
}
inline QString ReserveDateSheet() { return QStringLiteral("color : rgb(0, 168, 255); border:none"); }
inline QString ReserveSheet() { return QStringLiteral("color : gray; border:none"); }

inline QColor CountColor() { return QColor(0x00, 0xa8, 0xff); }
inline QColor FrameLineColor() { return QColor(0xd3, 0xd3, 0xd3); }
inline QColor ReserveDateColor() { return QColor(0, 168, 255); }

// The content image list.
constexpr int kImageCellSide = 350;
constexpr int kThumbRequestSide = 500;
inline QColor ImageCellColor() { return QColor(0xc0, 0xc0, 0xc0); }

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
inline QColor UnreadRowColor() { return QColor(240, 240, 240); }
inline QColor SelectedRowColor() { return QColor(218, 240, 255); }
inline QColor NameHoverColor() { return QColor(0xc0, 0xc0, 0xc0); }
inline QColor RowTextColor() { return QColor(0, 0, 0); }
inline QColor DateTextColor() { return QColor(0xa0, 0xa0, 0xa4); }
inline QColor TeamLabelTextColor() { return QColor(165, 165, 165); }
inline QColor ReservationColor() { return QColor(0, 168, 255); }
inline QColor DoneStatusColor() { return QColor(0xa0, 0xa0, 0xa4); }
inline QColor FailureColor() { return QColor(0xff, 0, 0); }
inline QColor BoxTitleColor() { return QColor(38, 38, 38); }
inline QColor InfoTextColor() { return QColor(150, 150, 150); }

// The note search.
inline QSize NoteSearchSize() { return QSize(800, 600); }
constexpr int kSearchRowHeight = 97;
constexpr int kSearchPhotoTop = 15;
constexpr int kSearchAccentWidth = 3;
constexpr int kSearchListMinWidth = 230;
inline QSize SearchViewerMinSize() { return QSize(450, 460); }
inline QColor SearchAccentColor() { return QColor(0, 168, 255); }
inline QColor SearchSeparatorColor() { return QColor(219, 219, 219); }
inline QColor SearchHighlightColor() { return QColor(255, 222, 127); }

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
inline QColor NotePopupNameColor() { return QColor(0x4b, 0x4b, 0x4b); }

}  // namespace NoteStyle
