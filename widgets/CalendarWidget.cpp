/*
 * Draws a month calendar whose shown month bounds the pickable dates and which paints a chosen day
 * or range itself. Clicks set beginDate_ and endDate_ according to pickMode_, then repaint the
 * cells and emit the pair; a page change moves the date limits to the new month. paintCell picks
 * one of three painters (plain, band or endpoint), and each leaves the pen set for the day number
 * drawn last. Colours come from the palette and sizes from the DPI scale.
 */
#include "widgets/CalendarWidget.h"

#include "app/CommonUtilFormat.h"
#include "app/DpiUtil.h"
#include "app/FontHelper.h"
#include "widgets/KitStyle.h"

#include <QtCore/QDateTime>
#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtGui/QBrush>
#include <QtGui/QColor>
#include <QtGui/QPainter>
#include <QtGui/QPen>
#include <QtGui/QTextCharFormat>

namespace {

// The calendar's own colours: the chosen day's circle, the band of a chosen range, the days of
// the neighbouring months, the day numbers on a coloured cell and today's number.
const QColor COLOR_CALENDAR_SELECTED(KitStyle::Brand());
const QColor COLOR_CALENDAR_RANGE(KitStyle::BrandBand());
const QColor COLOR_CALENDAR_OTHER_MONTH_TEXT(KitStyle::Grey200());
const QColor COLOR_CALENDAR_MARKED_TEXT(KitStyle::White());
const QColor COLOR_CALENDAR_TODAY_TEXT(KitStyle::Brand());

// The circle and the band are this tall.
int BandSize()
{
    // 23 pixels at 96 dpi, scaled through DpiUtil.
    return DpiUtil::Scale(23);
}

// The band's rows, vertically centred in the cell, over the whole cell width.
QRect BandRect(const QRect& cell)
{
    // Example: a cell 40 tall with top 0 and a band of 23 gives top 8 and rows 8 to 30.
    const int top = cell.top() + (cell.height() - BandSize()) / 2;
    return QRect(QPoint(cell.left(), top), QPoint(cell.right(), top + BandSize() - 1));
}

QRect LeftHalf(const QRect& band)
{
    QRect half = band;
    // Example: a band from x 0 to 49 (width 50) keeps 0 to 24 here, and RightHalf keeps 25 to 49.
    half.setRight(band.right() - band.width() / 2);
    return half;
}

QRect RightHalf(const QRect& band)
{
    QRect half = band;
    half.setLeft(band.left() + band.width() / 2);
    return half;
}

void DrawCircle(QPainter* painter, const QRect& cell, const QColor& colour)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPen pen(colour);
    pen.setCosmetic(true);
    painter->setPen(pen);
    painter->setBrush(QBrush(colour, Qt::SolidPattern));
    // The +1 rounds the centre down a row for even heights; e.g. cell rows 0 to 39 give y 20, not
    // 19.
    const QPoint centre((cell.left() + cell.right()) / 2, (cell.top() + 1 + cell.bottom()) / 2);
    const int radius = BandSize() / 2;
    painter->drawEllipse(centre, radius, radius);
    painter->restore();
}

bool Between(const QDate& date, const QDate& a, const QDate& b)
{
    // Strict at both ends and in either order, so the endpoints themselves never count; paintCell
    // tests them before this.
    return (a < date && date < b) || (b < date && date < a);
}

}  // namespace

CalendarWidget::CalendarWidget(QWidget* parent)
    : QCalendarWidget(parent)
{
    setSelectionMode(QCalendarWidget::SingleSelection);
    connect(this, &QCalendarWidget::clicked, this, &CalendarWidget::onClicked);
    connect(this, &QCalendarWidget::currentPageChanged, this,
            &CalendarWidget::onCurrentPageChanged);

    QTextCharFormat header;
    // 75 is the bold weight on Qt's font weight scale.
    header.setFontWeight(75);
    setHeaderTextFormat(header);
    // Weekend names look like the other days.
    QTextCharFormat weekend;
    weekend.setForeground(QBrush(KitStyle::Black(), Qt::SolidPattern));
    setWeekdayTextFormat(Qt::Saturday, weekend);
    setWeekdayTextFormat(Qt::Sunday, weekend);

    // Reset runs first because it sets year_ and month_, which SetMonthRange reads here.
    Reset();
    SetMonthRange(year_, month_);
}

void CalendarWidget::Reset()
{
    // Mode 0 makes clicks select nothing, and the picked dates are cleared.
    pickMode_ = 0;
    today_ = CommonUtil::CurrentDateTime().date();
    year_ = today_.year();
    month_ = today_.month();
    beginDate_ = QDate();
    endDate_ = QDate();
    // The base's showToday() with the program's clock: a changed page moves the date range.
    setCurrentPage(today_.year(), today_.month());
}

int CalendarWidget::PickMode() const
{
    return pickMode_;
}

void CalendarWidget::SetPickMode(int mode)
{
    pickMode_ = mode;
}

void CalendarWidget::SetMonthRange(int year, int month)
{
    const QDate first(year, month, 1);
    setMinimumDate(first);
    setMaximumDate(QDate(year, month, first.daysInMonth()));
}

void CalendarWidget::onClicked(QDate date)
{
    // Mode 1 picks one day; mode 2 picks a range in two clicks, the first setting both ends and
    // the second moving only the end, and a third click starts over. Other modes change nothing
    // but still repaint and emit.
    if (pickMode_ == 1) {
        beginDate_ = date;
        endDate_ = date;
    } else if (pickMode_ == 2) {
        if (beginDate_.isValid() && beginDate_ == endDate_) {
            // endDate_ may fall before beginDate_; the painting and Between accept either order.
            endDate_ = date;
        } else {
            beginDate_ = date;
            endDate_ = date;
        }
    }
    updateCells();
    // Emitted on every click, even when the pair did not change.
    emit sig_selectionChanged(beginDate_, endDate_);
}

void CalendarWidget::onCurrentPageChanged(int year, int month)
{
    // Kept so that cells can tell this month's days from the neighbouring months' days.
    year_ = year;
    month_ = month;
    SetMonthRange(year, month);
    emit sig_currentPageChanged(year, month);
}

void CalendarWidget::paintCell(QPainter* painter, const QRect& rect, const QDate& date) const
{
    // The view hands one painter from cell to cell: what one cell sets stays with it.
    painter->save();
    painter->save();
    // Every cell gets a white ground over whatever the base drew, before any marking.
    painter->fillRect(rect, KitStyle::White());
    painter->restore();

    // With either end unset, no cell is marked; only today and neighbouring-month days get their
    // own pen.
    const bool picked = beginDate_.isValid() && endDate_.isValid();
    if (!picked) {
        PaintPlainCell(painter, date);
    } else if (date == beginDate_ && date == endDate_) {
        PaintEndpointCell(painter, rect, date, Half::None);
    } else if (date == beginDate_ || date == endDate_) {
        // The band runs towards the other end, and stops at the edge of the week.
        const QDate& other = date == beginDate_ ? endDate_ : beginDate_;
        // Weeks run Sunday to Saturday here: a range starting on a Saturday gets no half band to
        // its right, and one ending on a Sunday gets none to its left.
        Half band = other > date ? Half::Right : Half::Left;
        if ((band == Half::Right && date.dayOfWeek() == Qt::Saturday) ||
            (band == Half::Left && date.dayOfWeek() == Qt::Sunday))
            band = Half::None;
        PaintEndpointCell(painter, rect, date, band);
    } else if (Between(date, beginDate_, endDate_)) {
        PaintBandCell(painter, rect, date);
    } else {
        PaintPlainCell(painter, date);
    }

    // The pen left by the chosen painter colours the number; the font is set to not bold whatever
    // the base left.
    painter->setFont(FontHelper(painter).SetBold(false).Font());
    painter->drawText(rect, Qt::AlignCenter, QString::number(date.day()));
    painter->restore();
}

void CalendarWidget::PaintPlainCell(QPainter* painter, const QDate& date) const
{
    // Any other day keeps the painter's current pen.
    if (date == today_)
        painter->setPen(COLOR_CALENDAR_TODAY_TEXT);
    else if (date.month() != month_)
        painter->setPen(COLOR_CALENDAR_OTHER_MONTH_TEXT);
}

void CalendarWidget::PaintBandCell(QPainter* painter, const QRect& rect, const QDate& date) const
{
    const QRect band = BandRect(rect);
    // A range day on a week edge gets a half band towards the inside plus a pale circle, so the
    // band ends rounded.
    if (date.dayOfWeek() == Qt::Sunday) {
        painter->fillRect(RightHalf(band), COLOR_CALENDAR_RANGE);
        DrawCircle(painter, rect, COLOR_CALENDAR_RANGE);
    } else if (date.dayOfWeek() == Qt::Saturday) {
        painter->fillRect(LeftHalf(band), COLOR_CALENDAR_RANGE);
        DrawCircle(painter, rect, COLOR_CALENDAR_RANGE);
    } else {
        painter->fillRect(band, COLOR_CALENDAR_RANGE);
    }
    SetTextPenOnColour(painter, date);
}

void CalendarWidget::PaintEndpointCell(QPainter* painter, const QRect& rect, const QDate& date,
                                       Half band) const
{
    if (band == Half::Left)
        painter->fillRect(LeftHalf(BandRect(rect)), COLOR_CALENDAR_RANGE);
    else if (band == Half::Right)
        painter->fillRect(RightHalf(BandRect(rect)), COLOR_CALENDAR_RANGE);
    // The circle goes over the half band, so the band seems to run out of it.
    DrawCircle(painter, rect, COLOR_CALENDAR_SELECTED);
    SetTextPenOnColour(painter, date);
}

void CalendarWidget::SetTextPenOnColour(QPainter* painter, const QDate& date) const
{
    // Marked days of this month are white on the colour; marked days of neighbouring months stay
    // grey.
    painter->setPen(date.month() == month_ ? COLOR_CALENDAR_MARKED_TEXT : COLOR_CALENDAR_OTHER_MONTH_TEXT);
}
