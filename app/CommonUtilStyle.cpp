/*
 * Builds Qt style sheets for menus, scroll bars and splitters, with every pixel length scaled for
 * the screen through S, and sets palettes, margins and fonts on widgets. The menu and scroll-bar
 * sheets are appended to the widget's own sheet, while the splitter and line-edit setters replace
 * it. Each setter does nothing on a null widget.
 */
#include "app/CommonUtilStyle.h"

#include "app/DpiUtil.h"
#include "app/FontHelper.h"
#include "app/ItemColors.h"

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QWidget>

namespace {

// A length in 96-dpi pixels, scaled for the screen and turned into text for a sheet.
QString S(int value)
{
    return QString::number(DpiUtil::Scale(value));
}

// The widget's earlier rules stay, and a rule appended later overrides an earlier one of equal
// specificity. Calling a setter twice appends the same rules twice.
void AppendStyleSheet(QWidget* widget, const QString& rules)
{
    widget->setStyleSheet(widget->styleSheet() + rules);
}

}  // namespace

namespace CommonUtil {

QString MenuStyleSheet()
{
    QString sheet;
    // The markers are numbered, so the arguments fill them in order: S(1) is %1, the border width;
    // Grey237 is %2, the border colour; and White is %3, the background.
    sheet += QStringLiteral("QMenu { background-color: %3; border: %1px solid %2; }\n")
                 .arg(S(1), ItemColors::Grey237().name(), ItemColors::White().name());
    sheet += QStringLiteral("QMenu::item { padding: %1px %2px %3px %4px; border: %5px solid transparent; }\n")
                 .arg(S(5), S(25), S(5), S(25), S(1));
    sheet += QStringLiteral("QMenu::item:selected { background: %1; }\n").arg(STYLE_LIST_ITEM_SELECTED_BG);
    sheet += QStringLiteral("QMenu::separator { height: %1px; background: %2; }\n")
                 .arg(S(1), ItemColors::Grey237().name());
    sheet += QStringLiteral("QMenu::indicator { width: %1px; height: %2px; }\n").arg(S(22), S(13));
    // Non-exclusive indicators belong to checkable actions, and exclusive ones to actions in an
    // exclusive group, drawn as radio buttons.
    sheet += QStringLiteral(
        "QMenu::indicator:non-exclusive:unchecked { image: url(:/Holvik/image/menu_button_uncheck.png); }\n");
    sheet += QStringLiteral(
        "QMenu::indicator:non-exclusive:checked { image: url(:/Holvik/image/menu_button_check.png); }\n");
    sheet += QStringLiteral(
        "QMenu::indicator:exclusive:unchecked { image: url(:/Holvik/image/menu_radio_uncheck.png); }\n");
    sheet += QStringLiteral(
        "QMenu::indicator:exclusive:checked { image: url(:/Holvik/image/menu_radio_check.png); }\n");
    return sheet;
}

QString ScrollBarStyleSheet()
{
    QString sheet;
    const QString groove = ItemColors::Grey240().name();
    const QString handle = QStringLiteral("rgb(%1)").arg(ItemColors::RgbTriple(ItemColors::Grey192()));
    // Here S(3) is the border, S(13) the width, S(16) the top and bottom margins, and %5 the
    // groove colour. The margins hold the arrow buttons below, whose subcontrol-origin is the
    // margin.
    sheet += QStringLiteral("QScrollBar:vertical { border: %1px solid %5; background:%5; "
                            "width:%2px; margin: %3px 0px %4px 0px;}\n")
                 .arg(S(3), S(13), S(16), S(16), groove);
    // All three stops have the same colour, so the handle is a flat fill.
    sheet += QStringLiteral("QScrollBar::handle:vertical { background: qlineargradient(x1:0, y1:0, x2:1, "
                            "y2:0, stop: 0  %3, stop: 0.5 %3,  stop:1 "
                            "%3); min-height: %1px; border-radius: %2px; }\n")
                 .arg(S(20), S(3), handle);
    sheet += QStringLiteral("QScrollBar::add-line:vertical {border: %1px solid %3;background: "
                            "%3;height: %2px; subcontrol-position: bottom; subcontrol-origin: margin; }\n")
                 .arg(S(1), S(15), groove);
    sheet += QStringLiteral("QScrollBar::sub-line:vertical {border: %1px solid %3;background: "
                            "%3;height: %2px; subcontrol-position: top; subcontrol-origin: margin;}\n")
                 .arg(S(1), S(15), groove);
    sheet += QStringLiteral("QScrollBar::up-arrow:vertical {border-image: url(:/Holvik/image/scroll_up.png) 1;}");
    sheet += QStringLiteral(
        "QScrollBar::down-arrow:vertical {border-image: url(:/Holvik/image/scroll_down.png) 1;}");
    return sheet;
}

QString SplitterStyleSheet()
{
    // %4 is the white background and %3 the Grey219 border. The second rule, for the image, is
    // joined without a separator.
    return QStringLiteral("QSplitter::handle{ background-color: %4; border: %1px solid %3; width: %2px; }")
               .arg(S(1), S(5), ItemColors::Grey219().name().toUpper(), ItemColors::White().name()) +
           QStringLiteral("QSplitter::handle { image: url(:/Holvik/image/divider.png); }");
}

void SetMenuStyle(QWidget* widget)
{
    if (widget)
        AppendStyleSheet(widget, MenuStyleSheet());
}

void SetScrollBarStyle(QWidget* widget)
{
    if (widget)
        AppendStyleSheet(widget, ScrollBarStyleSheet());
}

void SetSplitterStyle(QWidget* widget)
{
    if (widget)
        widget->setStyleSheet(SplitterStyleSheet());
}

void SetLineEditStyle(QLineEdit* lineEdit, const QString& rgbText, int left, int top, int right,
                      int bottom)
{
    if (!lineEdit)
        return;
    // rgbText goes inside rgb(...), so it must be three comma-separated components such as
    // "240,240,240". The margins are taken as given, not scaled.
    lineEdit->setStyleSheet(QStringLiteral("QLineEdit {background-color: rgb(%1);}").arg(rgbText));
    lineEdit->setTextMargins(left, top, right, bottom);
}

void SetBaseColorAndMargins(QWidget* widget, const QColor& color, int left, int top, int right,
                            int bottom)
{
    if (!widget)
        return;
    QPalette palette = widget->palette();
    // QPalette::All sets every colour group, so the colour also holds while the window is inactive
    // or the widget is disabled.
    palette.setBrush(QPalette::All, QPalette::Base, QBrush(color, Qt::SolidPattern));
    widget->setPalette(palette);
    widget->setContentsMargins(left, top, right, bottom);
}

void SetWidgetColors(QWidget* widget, const QColor& foreground, const QColor& background)
{
    if (!widget)
        return;
    QPalette palette = widget->palette();
    // The roles come from the widget itself, so the colours land on whatever roles it paints with.
    palette.setBrush(QPalette::All, widget->foregroundRole(), QBrush(foreground, Qt::SolidPattern));
    palette.setBrush(QPalette::All, widget->backgroundRole(), QBrush(background, Qt::SolidPattern));
    widget->setPalette(palette);
}

void SetWidgetFont(QWidget* widget, int pointSize, bool bold, bool antialias)
{
    if (!widget)
        return;
    FontHelper font(widget);
    font.SetPointSize(pointSize, true).SetBold(bold);
    // Without antialias the font keeps whatever style strategy it had.
    if (antialias)
        font.SetStyleStrategy(QFont::PreferAntialias);
    widget->setFont(font.Font());
}

}  // namespace CommonUtil
