#pragma once

// Fixed measures, colours and picture parts of the post composer (AddNewFeedDlg), the upload
// row over its attachments (AttachFilesTransferWidget) and its mention and post-tag pickers, for
// a 96-dpi screen; sizes in code go through DpiUtil::Scale.

#include "widgets/KitStyle.h"

#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtGui/QColor>

namespace ComposerStyle {

// The window.
inline QSize WindowSize() { return QSize(639, 464); }
inline QSize WindowMinimumSize() { return QSize(500, 400); }
constexpr int kOuterMargin = 10;
constexpr int kComboMinWidth = 111;
constexpr int kComboHeight = 30;
constexpr int kToolRowHeight = 38;
constexpr int kToolRowRightMargin = 20;
constexpr int kEditorMinHeight = 28;
constexpr int kAreaToggleHeight = 10;
constexpr int kAttachAreaHeight = 111;
constexpr int kAttachAreaMaxHeight = 210;
constexpr int kButtonRowHeight = 50;
constexpr int kButtonRowSide = 8;
constexpr int kAttachButtonSide = 34;
constexpr int kAttachFrameStep = 35;
constexpr int kPushToggleSide = 16;
constexpr int kPushLabelGap = 5;
constexpr int kPushLabelSpacing = 10;
constexpr int kPushLabelPoints = 9;
inline QSize PostButtonSize() { return QSize(70, 30); }
inline QSize SizeComboSize() { return QSize(55, 24); }
inline QSize WideToolSize() { return QSize(40, 24); }
inline QSize ClearButtonSize() { return QSize(60, 24); }
constexpr int kClearButtonPadding = 12;
constexpr int kToggleToolSide = 24;
constexpr int kToolFontPoints = 9;
constexpr int kEditorFontPoints = 10;
constexpr int kEditorDocumentMargin = 6;
// Where the cloud picker opens, from the composer's top-left corner.
inline QPoint CloudPickerOffset() { return QPoint(50, 40); }

// Picture parts.
inline constexpr const char* kEditorSprite = ":/Holvik/image/btn_html_editor.png";
inline constexpr const char* kAttachSprite = ":/Holvik/image/btn_file_capture.png";
inline constexpr const char* kPostButtonPicture = ":/Holvik/image/btn_round_blue_s.png";
inline constexpr const char* kPushTogglePicture = ":/Holvik/image/btn_alarm.png";
inline constexpr const char* kPushAlertIcon = ":/Holvik/image/icon_alert_alarm.png";
inline constexpr const char* kDividerOn = ":/Holvik/image/divider_on.png";
inline constexpr const char* kDividerOff = ":/Holvik/image/divider_off.png";
inline QRect ColorToolFrames() { return QRect(0, 0, 163, 24); }
inline QRect BoldToolFrames() { return QRect(0, 25, 49, 24); }
inline QRect UnderlineToolFrames() { return QRect(0, 50, 49, 24); }
inline QRect StrikeToolFrames() { return QRect(0, 75, 49, 24); }
inline QRect EmojiToolFrames() { return QRect(0, 115, 163, 24); }
// The first frame of the file and cloud buttons' four frames, one row each.
inline QRect FileButtonFrame() { return QRect(0, 0, 34, 34); }
inline QRect CloudButtonFrame() { return QRect(0, 35, 34, 34); }
inline QRect CaptureButtonFrames() { return QRect(0, 70, 139, 34); }

// Colours.
inline QColor WindowFill() { return KitStyle::Grey240(); }
inline QColor FrameLine() { return KitStyle::Grey215(); }
inline QColor PanelFill() { return KitStyle::White(); }
inline QColor ButtonRowFill() { return KitStyle::Grey249(); }
inline QColor PushLabelText() { return KitStyle::Grey150(); }
inline QColor ClearText() { return KitStyle::Grey75(); }
inline QColor ClearHoverText() { return KitStyle::Brand(); }
// The text colour the colour tool starts with, and the Post button's text.
inline QColor FirstTextColor() { return KitStyle::Black(); }
inline QColor PostButtonText() { return KitStyle::White(); }

// The upload row: a half-transparent veil over the attachment and a thin bar across it.
inline QColor TransferVeil() { return KitStyle::UploadVeil(); }
inline QColor TransferTrack() { return KitStyle::Grey209(); }
inline QColor TransferFill() { return KitStyle::Brand(); }
inline QSize TransferRowSize() { return QSize(97, 55); }
constexpr int kTransferMargin = 5;
constexpr int kTransferBarHeight = 3;
constexpr int kTransferShortBarWidth = 45;
constexpr int kTransferShortBarGap = 30;

// The pickers: row heights (unscaled for the popup's height), pictures, text sizes.
constexpr int kMentionRowHeight = 49;
constexpr int kPostTagRowHeight = 55;
constexpr int kMentionPicture = 30;
constexpr int kProfileThumbSize = 80;
constexpr int kPickerTextPointSize = 9;
constexpr int kPickerSmallPointSize = 8;
constexpr int kPickerEmojiSize = 18;

inline QColor PickerFocusRow() { return KitStyle::Selection(); }
inline QColor PickerRow() { return KitStyle::White(); }
inline QColor MentionLine() { return KitStyle::Grey192(); }
inline QColor PostTagLine() { return KitStyle::Grey233(); }
inline QColor PickerName() { return KitStyle::NameText(); }
inline QColor PickerJob() { return KitStyle::Grey100(); }
inline QColor PickerSub() { return KitStyle::Grey150(); }
inline QColor PickerHint() { return KitStyle::Black(); }

}  // namespace ComposerStyle
