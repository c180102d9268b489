/*
 * Paints the search panes' hand-drawn parts directly onto the given widgets, so each function
 * opens a QPainter on the widget and belongs in that widget's paint event. Each one fills the
 * whole widget rectangle first. Images are cached in function-local statics, and an image that
 * failed to load is skipped rather than drawn.
 */
#include "search/SearchPanePaint.h"

#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilText.h"
#include "app/DpiUtil.h"
#include "search/SearchStyle.h"

#include <QtGui/QPainter>
#include <QtWidgets/QWidget>

using DpiUtil::Scale;
using namespace SearchStyle;

namespace SearchPanePaint {

namespace {

// Loaded at the first paint that needs it, and again while it is still null.
const QPixmap& Image(QPixmap& image, const char* path)
{
    if (image.isNull())
        image = CommonUtil::LoadScaledPixmap(QLatin1String(path));
    return image;
}

const QPixmap& Loading()
{
    // One copy per image for the whole process, shared by every pane that paints it.
    static QPixmap image;
    return Image(image, ":/Holvik/image/loading.png");
}

const QPixmap& Arrow()
{
    static QPixmap image;
    return Image(image, ":/Holvik/image/img_arrow.png");
}

const QPixmap& TeamLabel()
{
    static QPixmap image;
    return Image(image, ":/Holvik/image/team_label_gray.png");
}

void BottomLine(QPainter& painter, const QRect& r)
{
    // The painter state is saved and restored so that the caller's pen survives.
    painter.save();
    painter.setPen(SeparatorColor());
    // The line lies on the rectangle's last pixel row, inside the widget.
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.restore();
}

}  // namespace

void PaintStrip(QWidget* strip)
{
    QPainter painter(strip);
    painter.fillRect(strip->rect(), PanelColor());
    BottomLine(painter, strip->rect());
}

void PaintLinkButton(QWidget* button, const QString& text)
{
    QPainter painter(button);
    const QRect r = button->rect();
    painter.fillRect(r, PanelColor());
    CommonUtil::DrawRoundedRect(&painter, LinkBorderColor(), 1, 2, r, QColor());
    const QPixmap& arrow = Arrow();
    // The arrow sits 10 in from the left, centred vertically and one pixel lower. For a 30-high
    // button (top 0, bottom 29) and a 10-high arrow, y = 14 - 5 + 1 = 10.
    const QPoint at(r.left() + 10, (r.top() + r.bottom()) / 2 - arrow.height() / 2 + 1);
    if (!arrow.isNull())
        painter.drawPixmap(at, arrow);
    // The text starts 7 past the arrow and 2 above its top, and runs to the button's bottom-right
    // corner. A null arrow has zero width, so the text then starts 17 in.
    const QRect textRect(QPoint(at.x() + arrow.width() + 7, at.y() - 2), r.bottomRight());
    CommonUtil::DrawText(&painter, textRect, Qt::AlignLeft | Qt::AlignTop, text, 9, false, TextColor());
}

void PaintDetailArea(QWidget* area, bool loading, const QString& text)
{
    QPainter painter(area);
    const QRect r = area->rect();
    painter.fillRect(r, PaneBackground());
    const QPixmap& image = Loading();
    // While loading, no text is drawn at all: only the centred image, or nothing if the image did
    // not load.
    if (loading) {
        if (!image.isNull())
            painter.drawPixmap((r.left() + r.right()) / 2 - image.width() / 2,
                               (r.top() + r.bottom()) / 2 - image.height() / 2, image);
        return;
    }
    CommonUtil::DrawText(&painter, r, Qt::AlignHCenter | Qt::AlignVCenter, text, 10, false, PaneTextColor());
}

void PaintHeader(QWidget* header, int linkWidth, const QString& title, const QString& team, const QFont& titleFont,
                 const QFont& teamFont)
{
    QPainter painter(header);
    const QRect r = header->rect();
    painter.fillRect(r, PanelColor());
    // Without a team the header is only filled and underlined, and the title is not drawn either.
    if (!team.isEmpty()) {
        const int gap = Scale(kHeaderSide);
        const int teamWidth =
            CommonUtil::TextBoundingRectWithFont(teamFont, r, Qt::AlignLeft | Qt::AlignVCenter, team).width();
        // The title rectangle is cut from the right by the scaled sum of the team text width,
        // three gaps and the link button width, which keeps the badge and the button clear.
        const QRect titleRect = r.adjusted(gap, 0, -Scale(teamWidth + 3 * gap + linkWidth), 0);
        const QRect drawn = CommonUtil::DrawTextWithFont(&painter, titleRect, Qt::AlignLeft | Qt::AlignVCenter, title,
                                                         titleFont, TextColor(), true, true);
        // The badge area starts one gap after the point where the drawn title actually ended, so a
        // short title puts the badge right after it. The area reaches 2 scaled pixels below the
        // title rectangle.
        const QRect badgeArea(QPoint(drawn.right() + gap, titleRect.top()),
                              QPoint(titleRect.right(), titleRect.bottom() + Scale(2)));
        const QRect teamRect =
            CommonUtil::TextBoundingRectWithFont(teamFont, badgeArea, Qt::AlignLeft | Qt::AlignVCenter, team);
        if (!TeamLabel().isNull())
            CommonUtil::DrawStretchedPixmap(&painter, CommonUtil::TextBadgeRect(teamRect), TeamLabel(), Scale(kBadgeCap),
                                            Scale(1), Scale(kBadgeCap));
        CommonUtil::DrawTextWithFont(&painter, teamRect, Qt::AlignLeft | Qt::AlignVCenter, team, teamFont,
                                     BadgeTextColor(), true);
    }
    BottomLine(painter, r);
}

}  // namespace SearchPanePaint
