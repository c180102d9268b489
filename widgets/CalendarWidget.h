#pragma once

#include <QtCore/QDate>
#include <QtWidgets/QCalendarWidget>

class QPainter;
class QRect;

// The month grid of the date picker. It keeps its own pick (one day, or the two ends of a range)
// and paints every day cell itself: a filled circle on the ends, a band between them. Only days
// of the shown month can be clicked: the minimum and maximum dates follow the shown page.
class CalendarWidget : public QCalendarWidget
{
    Q_OBJECT

public:
    explicit CalendarWidget(QWidget* parent = nullptr);

    // Nothing can be picked until the pick mode is set again; shows the month of today.
    void Reset();
    // 0 nothing can be picked, 1 one day, 2 a range.
    int PickMode() const;
    void SetPickMode(int mode);
    void SetMonthRange(int year, int month);

signals:
    void sig_currentPageChanged(int year, int month);
    // The ends as picked: `begin` may lie after `end`.
    void sig_selectionChanged(QDate begin, QDate end);

public slots:
    void onClicked(QDate date);
    void onCurrentPageChanged(int year, int month);

protected:
    void paintCell(QPainter* painter, const QRect& rect, const QDate& date) const override;

private:
    enum class Half { None, Left, Right };

    void PaintPlainCell(QPainter* painter, const QDate& date) const;
    void PaintBandCell(QPainter* painter, const QRect& rect, const QDate& date) const;
    void PaintEndpointCell(QPainter* painter, const QRect& rect, const QDate& date,
                           Half band) const;
    void SetTextPenOnColour(QPainter* painter, const QDate& date) const;

    int year_ = 0;
    int month_ = 0;
    QDate today_;
    QDate beginDate_;
    QDate endDate_;
    int pickMode_ = 0;
};
