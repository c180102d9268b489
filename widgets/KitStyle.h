#pragma once

// The one style layer of the program's windows: the palette (app/ItemColors.h, reachable here as
// KitStyle::Brand() and so on), the colours of list and tree rows by role, the named button skins
// and the rectangles of the sprite sheets. Windows and delegates take every colour and sprite
// rectangle from here or from their folder's one XxxStyle.h (the form of chat/MsgRowStyle.h),
// never from literals of their own.
//
// Texts from the service (names, titles, bodies, room, group, department and file names, status
// messages) reach the kit's and the windows' widgets as plain text only: labels at Qt::PlainText
// (never the default Qt::AutoText), tooltips through CommonUtil::ShowToolTip, SetPlainToolTip or
// PlainToolTip (app/CommonUtilWindow.h), item tooltip roles through PlainToolTip, and painted text
// through QPainter::drawText or a document filled with setPlainText/insertText. Qt's rich-text
// readers load the pictures and style sheets that markup names from local files, so other people's
// HTML is laid out only by ResourceTextDocument or ContentsDocument. Texts are handed over as
// written, never escaped first ("R&D" reads "R&D", "<b>" reads "<b>").

#include "app/ItemColors.h"

#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QPixmap>

class QPainter;
class QSkinButton;

namespace KitStyle {

using namespace ItemColors;

// List, tree and combo rows.
inline QColor RowBackground() { return White(); }
inline QColor RowSelected() { return Selection(); }
inline QColor RowInactive() { return Grey240(); }
inline QColor RowSeparator() { return Grey219(); }
// Hair lines between parts of a window.
inline QColor Line() { return Grey219(); }
// Secondary and faint texts of rows.
inline QColor SubText() { return Grey150(); }
inline QColor FaintText() { return Grey165(); }
inline QColor DarkText() { return Grey75(); }
// The frame of combo boxes.
inline QColor ComboFrame() { return Grey205(); }
// A white panel inside a one-pixel line frame (popups and dialogs drawn by hand).
void PaintFramedPanel(QPainter* painter, const QRect& rect);

// A style-sheet colour value "#rrggbb".
inline QString Sheet(const QColor& colour) { return colour.name(); }
// The style sheet of a separator line (a QFrame).
inline QString LineSheet() { return QStringLiteral("color: ") + Sheet(Line()); }

// The ten text colours of the colour picker, in swatch order (the sprite shows exactly these).
QColor PickerSwatch(int index);
constexpr int kPickerSwatchCount = 10;

// Skins of push buttons: a stretched picture with the text over it.
struct ButtonSkin
{
    const char* picture;
    QColor text;
    int pointSize;
    int stretchEdge;  // left and right slices; the middle one is one pixel
};
// The round dialog buttons: blue for the accepting one, white for the other; the small ones at
// the "_s" size.
ButtonSkin RoundBlue();
ButtonSkin RoundWhite();
ButtonSkin RoundBlueSmall();
ButtonSkin RoundWhiteSmall();
// Skins the button (picture, stretch, font size, text colour).
void ApplySkin(QSkinButton* button, const ButtonSkin& skin);
// The same skin at another font size.
ButtonSkin WithPointSize(ButtonSkin skin, int pointSize);

// Sprite sheets: a picture whose frames of one size lie in a row (or a column), `step` pixels
// apart; FrameRect gives frame `index` of that row, `line` rows (or columns) further on.
struct SpriteSheet
{
    const char* picture;
    int width;
    int height;
    int step;
    bool vertical;
};
QRect FrameRect(const SpriteSheet& sheet, int index, int line = 0);
// The frame scaled for the screen (CommonUtil::LoadScaledPixmapRect).
QPixmap LoadFrame(const SpriteSheet& sheet, int index, int line = 0);
// A part of a picture whose pieces are not of one size, scaled for the screen.
QPixmap LoadPart(const char* picture, const QRect& part);

// 30-pixel line buttons: normal, hover, pressed.
inline constexpr SpriteSheet kLineButton{":/Holvik/image/btn_line_h30.png", 30, 30, 31, false};
enum LineButtonFrame { kLineNormal = 0, kLineHover = 1, kLinePressed = 2 };
// The check box of list and tree rows: off, on, partial.
inline constexpr SpriteSheet kCheckBox{":/Holvik/image/btn_check.png", 13, 13, 14, false};
// The sort arrows of header sections: descending and ascending, of different widths.
inline constexpr const char* kSortArrowsPicture = ":/Holvik/image/icon_sort_down_up.png";
inline QRect SortDescendingRect() { return QRect(0, 0, 7, 12); }
inline QRect SortAscendingRect() { return QRect(8, 0, 12, 12); }
// The push and watch toggles of feed notices: frame 1 is "on".
inline constexpr SpriteSheet kAlarmToggle{":/Holvik/image/btn_alarm.png", 16, 16, 17, false};
inline constexpr SpriteSheet kWatchToggle{":/Holvik/image/btn_watch.png", 12, 16, 13, false};
// The profile header's combo face: normal, hover, (pressed,) disabled.
inline constexpr SpriteSheet kHeaderCombo{":/Holvik/image/header_select_bg.png", 72, 22, 73, false};
enum HeaderComboFrame { kComboNormal = 0, kComboHover = 1, kComboDisabled = 3 };
// The chat side's view switch: frame 0 checked, 1 unchecked; one line per view.
inline constexpr SpriteSheet kChatMenu{":/Holvik/image/btn_chat_menu.png", 24, 24, 25, false};
// The top bar's tabs, one row each (department, room, notify, note, search, files, cloud, menu),
// and the edition's customer tabs (a picture of the edition folder).
inline constexpr SpriteSheet kHeadMenu{":/Holvik/image/btn_head_menu.png", 123, 30, 31, true};
inline constexpr SpriteSheet kHeadMenuCustomer{"btn_head_menu_customer.png", 123, 30, 31, true};
enum HeadMenuRow { kHeadDepartment, kHeadRoom, kHeadNotify, kHeadNote, kHeadSearch, kHeadFiles, kHeadCloud,
                   kHeadMenuButton };
// The customer tabs' rows; the sixth lies one pixel above the 31-pixel grid.
QRect HeadCustomerRect(int index);
// The chat room menu: file view, alert on, alert off, name; the invitation button: normal,
// hover, (pressed,) disabled.
inline constexpr SpriteSheet kRoomMenu{":/Holvik/image/btn_chat_room_menu.png", 30, 30, 31, false};
inline constexpr SpriteSheet kRoomInvitation{":/Holvik/image/btn_chat_invitation.png", 40, 40, 41, false};
// The chat window's title buttons (search, option, file view), attach buttons (file, cloud,
// capture) and the bot input toggle (two rows); cut unscaled.
inline constexpr SpriteSheet kChatTitleButtons{":/Holvik/image/btn_chat_room.png", 123, 30, 31, true};
inline constexpr SpriteSheet kChatAttachButtons{":/Holvik/image/btn_file_capture.png", 139, 34, 35, true};
inline constexpr SpriteSheet kBotChange{":/Holvik/image/btn_bot_change.png", 83, 20, 21, true};

// The fill of single-line inputs, and as the "r,g,b" text CommonUtil::SetLineEditStyle takes.
inline QColor InputFill() { return Grey242(); }
inline QString InputFillRgb() { return RgbTriple(InputFill()); }

}  // namespace KitStyle
