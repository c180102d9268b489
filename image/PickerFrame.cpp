/*
 * Paints the shared chrome of the picker windows from PickerStyle's colours and measures, scaling
 * offsets through DpiUtil. Both functions open their own QPainter on the widget, so they are only
 * called from that widget's paint event.
 */
#include "image/PickerFrame.h"

#include "app/CommonUtilPaint.h"
#include "app/DpiUtil.h"
#include "image/ImageStyle.h"

#include <QtGui/QPainter>
#include <QtWidgets/QWidget>

void PickerFrame::Paint(QWidget* picker, const QString& title)
{
    QPainter painter(picker);
    painter.fillRect(picker->rect(), PickerStyle::Fill());
    painter.setPen(QPen(PickerStyle::Frame(), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawRect(QRect(QPoint(0, 0), QPoint(picker->width() - 2, picker->height() - 2)));
    // With the unscaled values the title box starts at (10, 8) and ends at the line at y 29, so it
    // is 21 pixels high; the text is cut to that box.
    const int left = DpiUtil::Scale(PickerStyle::kTitleX);
    const int top = DpiUtil::Scale(PickerStyle::kTitleY);
    const int lineY = DpiUtil::Scale(PickerStyle::kTitleLineY) - 1;
    CommonUtil::DrawText(&painter, QRect(left, top, picker->width() - left, lineY - top), Qt::AlignLeft | Qt::AlignTop,
                         title, PickerStyle::kTitlePointSize, false, PickerStyle::TitleText());
    painter.setPen(PickerStyle::TitleLine());
    // The line spans the picture's whole width, across the frame, one pixel above the scaled
    // kTitleLineY.
    painter.drawLine(0, lineY, picker->width(), lineY);
}

void PickerFrame::PaintTabBar(QWidget* bar, const QColor& line)
{
    QPainter painter(bar);
    // The bar is filled first, then a one-pixel line is drawn along its top edge in the caller's
    // colour.
    painter.fillRect(bar->rect(), PickerStyle::Fill());
    painter.setPen(line);
    painter.drawLine(0, 0, bar->width(), 0);
}
