/*
 * Lays out a fixed 300 by 210 window of absolutely placed widgets: a year line edit, combos for
 * month, day, hour and minute, and apply and close buttons. The constructor fills the month, hour
 * and minute combos and shows a default moment an hour ahead. Only after that does it connect the
 * month and year edits to FillDayCombo, which rebuilds the day list for the month's length. Apply
 * reads the five fields and checks them in turn for a real date, a future moment and the six-month
 * limit. It shows a message box at the first failure; otherwise it stores the moment and emits it
 * as text. Losing activation closes the window.
 */
#include "widgets/DateTimePickWidget.h"

#include "app/CommonUtilFormat.h"
#include "app/CommonUtilPixmap.h"
#include "app/FontHelper.h"
#include "widgets/KitStyle.h"
#include "widgets/MsgBox.h"
#include "widgets/QSkinButton.h"
#include "widgets/QSkinComboBox.h"
#include "widgets/QSkinComboItemDelegate.h"

#include <QtCore/QDate>
#include <QtCore/QEvent>
#include <QtCore/QRect>
#include <QtCore/QTime>
#include <QtGui/QColor>
#include <QtGui/QPainter>
#include <QtGui/QPen>
#include <QtGui/QPixmap>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QSizePolicy>

namespace {

// rightJustified pads but never truncates: 7 gives "07", while 2026 stays "2026".
QString TwoDigits(int value)
{
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}

void FillNumbers(QSkinComboBox* combo, int first, int last)
{
    // Each item's data is the number and its text the padded form; the rest of the class selects
    // and reads items by text.
    for (int value = first; value <= last; ++value)
        combo->addItem(TwoDigits(value), value);
}

void SetBold(QWidget* widget)
{
    widget->setFont(FontHelper(widget).SetBold(true).Font());
}

// Children are placed at fixed geometry, since the form uses no layout.
template <typename T>
T* Place(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* widget = new T(parent);
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(geometry);
    return widget;
}

QSkinComboBox* PlaceCombo(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* combo = Place<QSkinComboBox>(parent, name, geometry);
    combo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    SetBold(combo);
    combo->setMaxVisibleItems(10);
    combo->setFrame(true);
    // The delegate is parented to the combo and is deleted with it.
    combo->setItemDelegate(new QSkinComboItemDelegate(combo));
    return combo;
}

}  // namespace

DateTimePickWidget::DateTimePickWidget(QWidget* parent)
    : QWidget(parent)
{
    setWindowFlags(Qt::FramelessWindowHint);
    BuildForm();
    yearLabel_->setText(tr("Year"));
    monthLabel_->setText(tr("Month"));
    dayLabel_->setText(tr("Day"));
    hourLabel_->setText(tr("Hour"));
    minuteLabel_->setText(tr("Minute"));

    FillNumbers(monthCombo_, 1, 12);
    FillNumbers(hourCombo_, 0, 23);
    FillNumbers(minCombo_, 0, 59);
    ShowDefaultMoment();

    SkinButton(acceptButton_, KitStyle::RoundBlueSmall());
    SkinButton(closeButton_, KitStyle::RoundWhiteSmall());
    connect(acceptButton_, &QSkinButton::clicked, this, &DateTimePickWidget::OnAccepted);
    connect(closeButton_, &QSkinButton::clicked, this, &DateTimePickWidget::OnClosed);
    infoLabel_->setText(tr("Reservations will be sent at the set time."));

    // Connected last: the defaults above must not refill the day list.
    connect(monthCombo_, &QComboBox::currentTextChanged, this,
            &DateTimePickWidget::OnChangedMonthText);
    connect(yearLineEdit_, &QLineEdit::textChanged, this, &DateTimePickWidget::OnChangedYearText);
}

void DateTimePickWidget::BuildForm()
{
    setObjectName(QStringLiteral("DateTimePickWidget"));
    resize(300, 210);
    setWindowModality(Qt::NonModal);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setMinimumSize(300, 210);
    setMaximumSize(300, 210);
    setStyleSheet(QStringLiteral("QWidget#DateTimePickWidget{ background-color: %1; }\n").arg(KitStyle::Sheet(KitStyle::White())));

    infoLabel_ = Place<QLabel>(this, "infoLabel_", QRect(10, 15, 281, 21));

    yearLineEdit_ = Place<QLineEdit>(this, "yearLineEdit_", QRect(10, 50, 50, 31));
    yearLineEdit_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    SetBold(yearLineEdit_);
    yearLineEdit_->setFocusPolicy(Qt::ClickFocus);
    yearLineEdit_->setStyleSheet(
        QStringLiteral("border-color: %1; border-width:0.5px;border-style: solid;").arg(KitStyle::Sheet(KitStyle::Grey211())));
    yearLineEdit_->setInputMethodHints(Qt::ImhDate);
    yearLineEdit_->setAlignment(Qt::AlignCenter);
    yearLabel_ = Place<QLabel>(this, "yearLabel_", QRect(65, 55, 41, 21));

    monthCombo_ = PlaceCombo(this, "monthCombo_", QRect(110, 50, 50, 31));
    monthCombo_->setAcceptDrops(false);
    // Deprecated in Qt 5.15 but kept: the form sets it, and its geometry is fixed anyway.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    monthCombo_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLength);
    QT_WARNING_POP
    monthLabel_ = Place<QLabel>(this, "monthLabel_", QRect(165, 55, 41, 21));
    dayCombo_ = PlaceCombo(this, "dayCombo_", QRect(210, 50, 50, 31));
    dayLabel_ = Place<QLabel>(this, "dayLabel_", QRect(265, 55, 31, 21));
    hourCombo_ = PlaceCombo(this, "hourCombo_", QRect(10, 100, 50, 31));
    hourLabel_ = Place<QLabel>(this, "hourLabel_", QRect(65, 105, 31, 21));
    minCombo_ = PlaceCombo(this, "minCombo_", QRect(110, 100, 50, 31));
    minuteLabel_ = Place<QLabel>(this, "minuteLabel_", QRect(165, 105, 51, 21));

    acceptButton_ = Place<QSkinButton>(this, "acceptButton_", QRect(90, 160, 70, 30));
    acceptButton_->setText(tr("apply"));
    closeButton_ = Place<QSkinButton>(this, "closeButton_", QRect(170, 160, 70, 30));
    closeButton_->setText(tr("close"));
    closeButton_->setStyleSheet(QString());
}

void DateTimePickWidget::ShowDefaultMoment()
{
    // An hour from now, the minute rounded down to ten.
    QDateTime moment = CommonUtil::CurrentDateTime().addSecs(3600);
    // At 14:37 now, an hour later is 15:37, and 37 / 10 * 10 = 30 gives 15:30. At 23:45 the added
    // hour already moves into the next day, giving 00:40, and the date below is read after that.
    moment.setTime(QTime(moment.time().hour(), moment.time().minute() / 10 * 10, 0));
    const QDate date = moment.date();
    minCombo_->setCurrentText(TwoDigits(moment.time().minute()));
    hourCombo_->setCurrentText(TwoDigits(moment.time().hour()));
    monthCombo_->setCurrentText(TwoDigits(date.month()));
    yearLineEdit_->setText(TwoDigits(date.year()));
    // The day list is built before its day is set, because setCurrentText only selects an item
    // that already exists.
    FillDayCombo(date.year(), date.month());
    dayCombo_->setCurrentText(TwoDigits(date.day()));
}

void DateTimePickWidget::SkinButton(QSkinButton* button, const KitStyle::ButtonSkin& skin)
{
    KitStyle::ApplySkin(button, KitStyle::WithPointSize(skin, 9));
    button->setAutoDefault(false);
}

QDateTime DateTimePickWidget::GetDateTime() const
{
    return dateTime_;
}

bool DateTimePickWidget::IsFuture(const QDateTime& dateTime)
{
    // Strictly later than the present: a moment equal to now fails.
    return CommonUtil::CurrentDateTime() < dateTime;
}

bool DateTimePickWidget::IsBeyondSixMonths(const QDateTime& dateTime)
{
    // A moment exactly six months ahead still passes; only later moments count as beyond.
    return CommonUtil::CurrentDateTime().addMonths(6) < dateTime;
}

bool DateTimePickWidget::IsValidDate() const
{
    // Each field goes through toInt, so an empty or non-numeric year reads 0 and the date counts
    // as invalid.
    return QDate::isValid(yearLineEdit_->text().toInt(), monthCombo_->currentText().toInt(),
                          dayCombo_->currentText().toInt());
}

void DateTimePickWidget::FillDayCombo(int year, int month)
{
    // The day's position is kept across the refill: day 16 (index 15) stays 16, while day 31
    // moving to a 28-day February falls back to index 0, day 01.
    const int index = dayCombo_->currentIndex();
    dayCombo_->clear();
    // A month out of range, for example from an empty combo text, leaves the day list empty.
    if (month >= 1 && month <= 12) {
        // The days of the month in the proleptic Gregorian calendar, year 0 included.
        static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        // Only February depends on the year; QDate::isLeapYear decides, so 2028 gives 29 days and
        // 2027 gives 28.
        const int days = month == 2 && QDate::isLeapYear(year) ? 29 : kDays[month - 1];
        FillNumbers(dayCombo_, 1, days);
    }
    dayCombo_->setCurrentIndex(index < dayCombo_->count() ? index : 0);
}

void DateTimePickWidget::OnAccepted()
{
    const QString minute = minCombo_->currentText();
    const QString hour = hourCombo_->currentText();
    const QString day = dayCombo_->currentText();
    const QString month = monthCombo_->currentText();
    const QString year = yearLineEdit_->text();
    // The checks run in this order and stop at the first failure, each with its own message;
    // dateTime_ is written only after all of them pass.
    if (!IsValidDate()) {
        ShowMessage(tr("Please enter the date and time correctly."));
        return;
    }
    const QDateTime moment(QDate(year.toInt(), month.toInt(), day.toInt()),
                           QTime(hour.toInt(), minute.toInt(), 0, 0));
    if (!IsFuture(moment)) {
        ShowMessage(tr("Please set the reservation time to a time later than the current time."));
        return;
    }
    if (IsBeyondSixMonths(moment)) {
        ShowMessage(tr("Please set the reservation time within 6 months."));
        return;
    }
    dateTime_ = moment;
    // The checked moment itself, so that a year typed "02027" reads "2027".
    emit sig_selectedDateTime(moment.toString(QStringLiteral("yyyy-MM-dd hh:mm")));
}

void DateTimePickWidget::OnClosed()
{
    emit sig_closed();
}

void DateTimePickWidget::OnChangedMonthText()
{
    FillDayCombo(yearLineEdit_->text().toInt(), monthCombo_->currentText().toInt());
}

void DateTimePickWidget::OnChangedYearText(QString text)
{
    FillDayCombo(text.toInt(), monthCombo_->currentText().toInt());
}

void DateTimePickWidget::ShowMessage(const QString& text)
{
    MsgBox::InformationWithIcon(this, tr("Send Note"), text, QMessageBox::Ok,
                                QMessageBox::NoButton, QPixmap());
}

// On WindowDeactivate, such as a click on another window, the popup closes; the event still goes
// on to QWidget.
bool DateTimePickWidget::event(QEvent* event)
{
    if (event->type() == QEvent::WindowDeactivate)
        close();
    return QWidget::event(event);
}

void DateTimePickWidget::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        painter.setPen(QPen(KitStyle::FaintText(), 1));
        // Shrinking the rectangle by one on the right and bottom keeps the one-pixel border inside
        // the widget, since drawRect covers one pixel past the rectangle's width and height.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    QWidget::paintEvent(event);
}
