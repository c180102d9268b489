/*
 * Builds a panel with a read-only text line and a Send button, a month caption between two arrow
 * buttons, and a calendar, all centred between two expanding spacers. The calendar drives
 * everything. Its page signal rewrites the caption. Its selection signal stores the begin and end
 * texts and writes them into the text line, whose textChanged then enables or disables Send. Send
 * emits the shown text only when the stored texts are complete for the current pick mode. An event
 * filter on the arrow buttons changes the pointer and paints them as bare glyphs, and a language
 * change retranslates the texts and resets the calendar's locale.
 */
#include "widgets/DatePickWidget.h"

#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilStyle.h"
#include "app/FontHelper.h"
#include "app/GlobalConfig.h"
#include "widgets/CalendarWidget.h"
#include "widgets/KitStyle.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QEvent>
#include <QtCore/QLocale>
#include <QtCore/QRect>
#include <QtGui/QColor>
#include <QtGui/QKeySequence>
#include <QtGui/QPainter>
#include <QtGui/QTextBlockFormat>
#include <QtGui/QTextCursor>
#include <QtWidgets/QAction>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSizePolicy>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QTextEdit>

namespace {

// Used for single dates and for each end of a range: month and day are zero-padded, so month 3 and
// day 7 read "03-07" after the year.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// The interface language decides the weekday names: Korean and Japanese have their own, every
// other language (Chinese included) shows English ones.
QLocale CalendarLocale()
{
    GlobalConfig* config = GlobalConfig::GetInstance();
    QString code = config ? config->Language() : QString();
    // The config object may be absent; then, as with an empty setting, the system locale's BCP 47
    // name is used instead.
    if (code.isEmpty())
        code = QLocale::system().bcp47Name();
    // The match is exact, so a name such as "ko-KR" is not "ko" and falls through to English.
    if (code == QLatin1String("ko"))
        return QLocale(QLocale::Korean, QLocale::SouthKorea);
    if (code == QLatin1String("ja"))
        return QLocale(QLocale::Japanese, QLocale::Japan);
    return QLocale(QLocale::English);
}

// A new item per call, since each layout takes ownership of the items it is given; one on each
// side of the column keeps it centred as the panel widens.
QSpacerItem* CentringSpacer()
{
    return new QSpacerItem(1, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

QPushButton* ArrowButton(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    CommonUtil::SetWidgetFont(button, 10, false, false);
    return button;
}

}  // namespace

DatePickWidget::DatePickWidget(QWidget* parent)
    : QWidget(parent)
{
    BuildForm();

    // The filter lets the panel change the pointer on hover and draw the arrows itself; see
    // eventFilter.
    prevButton_->installEventFilter(this);
    nextButton_->installEventFilter(this);
    connect(prevButton_, &QPushButton::clicked, this, &DatePickWidget::onPrevButtonClicked);
    connect(nextButton_, &QPushButton::clicked, this, &DatePickWidget::onNextButtonClicked);

    // Starts disabled because the text line is empty; onSelectedTextChanged keeps it in step from
    // then on.
    sendButton_->setEnabled(false);
    sendButton_->SetSkinPixmap(
        CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/btn_okay.png")), false);
    sendButton_->SetTextColor(KitStyle::White());
    connect(sendButton_, &QSkinButton::clicked, this, &DatePickWidget::onSendButtonClicked);

    connect(calendarWidget_, &CalendarWidget::sig_currentPageChanged, this,
            &DatePickWidget::onCurrentPageChanged);
    connect(calendarWidget_, &CalendarWidget::sig_selectionChanged, this,
            &DatePickWidget::onSelectionChanged);

    // Read-only and unfocusable: only onSelectionChanged writes to it.
    selectedEdit_->setReadOnly(true);
    selectedEdit_->setFocusPolicy(Qt::NoFocus);
    connect(selectedEdit_, &QTextEdit::textChanged, this, &DatePickWidget::onSelectedTextChanged);
    CommonUtil::SetWidgetFont(selectedEdit_, 9, false, false);

    dateLabel_->setStyleSheet(QStringLiteral(
        "QLabel { background-color : transparent; color : %1; }").arg(KitStyle::Sheet(KitStyle::Grey70())));
    CommonUtil::SetWidgetFont(dateLabel_, 10, true, false);

    // The Left and Right arrow keys turn the month, but only while focus is inside this panel,
    // because of the WidgetWithChildrenShortcut context.
    auto* previousMonth = new QAction(this);
    previousMonth->setShortcut(QKeySequence(Qt::Key_Left));
    previousMonth->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(previousMonth, &QAction::triggered, this, &DatePickWidget::onPrevButtonClicked);
    addAction(previousMonth);
    auto* nextMonth = new QAction(this);
    nextMonth->setShortcut(QKeySequence(Qt::Key_Right));
    nextMonth->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(nextMonth, &QAction::triggered, this, &DatePickWidget::onNextButtonClicked);
    addAction(nextMonth);

    // The caption is filled once here from the selected date's year and month, before any page
    // signal has come.
    const QDate shown = calendarWidget_->selectedDate();
    onCurrentPageChanged(shown.year(), shown.month());
    ApplyCalendarLocale();
}

void DatePickWidget::BuildForm()
{
    setObjectName(QStringLiteral("DatePickWidget"));
    // The height is fixed at 250 while the width stays free, 16777215 being Qt's largest widget
    // size.
    resize(698, 250);
    setMinimumSize(0, 250);
    setMaximumSize(16777215, 250);

    horizontalLayout_ = new QHBoxLayout(this);
    horizontalLayout_->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout_->setSpacing(0);
    horizontalLayout_->setContentsMargins(0, 0, 0, 0);
    horizontalLayout_->addItem(CentringSpacer());

    verticalLayout_2_ = new QVBoxLayout();
    verticalLayout_2_->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2_->setSpacing(0);
    verticalLayout_2_->setContentsMargins(5, 5, 5, 5);

    sendLayout_ = new QHBoxLayout();
    sendLayout_->setObjectName(QStringLiteral("sendLayout"));
    sendLayout_->setSpacing(6);
    selectedEdit_ = new QTextEdit(this);
    selectedEdit_->setObjectName(QStringLiteral("selectedEdit_"));
    selectedEdit_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    selectedEdit_->setMinimumWidth(170);
    selectedEdit_->setMaximumHeight(27);
    selectedEdit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    selectedEdit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sendLayout_->addWidget(selectedEdit_);
    sendButton_ = new QSkinButton(this);
    sendButton_->setObjectName(QStringLiteral("sendButton_"));
    sendButton_->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    sendButton_->SetFontBold(true);
    sendLayout_->addWidget(sendButton_);
    verticalLayout_2_->addLayout(sendLayout_);

    navigateLayout_ = new QHBoxLayout();
    navigateLayout_->setObjectName(QStringLiteral("navigateLayout"));
    navigateLayout_->setSpacing(6);
    prevButton_ = ArrowButton(this, "prevButton_");
    navigateLayout_->addWidget(prevButton_);
    dateLabel_ = new QLabel(this);
    dateLabel_->setObjectName(QStringLiteral("dateLabel_"));
    dateLabel_->setAlignment(Qt::AlignCenter);
    navigateLayout_->addWidget(dateLabel_);
    nextButton_ = ArrowButton(this, "nextButton_");
    navigateLayout_->addWidget(nextButton_);
    verticalLayout_2_->addLayout(navigateLayout_);

    // The calendar's own navigation bar and date editing are switched off; the arrow buttons and
    // caption above take the place of the navigation bar.
    calendarWidget_ = new CalendarWidget(this);
    calendarWidget_->setObjectName(QStringLiteral("calendarWidget_"));
    calendarWidget_->setGridVisible(false);
    calendarWidget_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendarWidget_->setNavigationBarVisible(false);
    calendarWidget_->setDateEditEnabled(false);
    verticalLayout_2_->addWidget(calendarWidget_);

    horizontalLayout_->addLayout(verticalLayout_2_);
    horizontalLayout_->addItem(CentringSpacer());

    RetranslateForm();
}

void DatePickWidget::RetranslateForm()
{
    setWindowTitle(tr("DatePickWidget"));
    sendButton_->setText(tr("Send"));
    prevButton_->setText(tr("◀"));
    nextButton_->setText(tr("▶"));
}

void DatePickWidget::ApplyCalendarLocale()
{
    calendarWidget_->setLocale(CalendarLocale());
}

void DatePickWidget::Reset()
{
    // Clearing fires textChanged, which disables Send. The last line sets the button from the text
    // again, so the state holds whatever calendarWidget_->Reset emits.
    selectedEdit_->clear();
    calendarWidget_->Reset();
    sendButton_->setEnabled(!selectedEdit_->toPlainText().isEmpty());
}

void DatePickWidget::SetRangeSelection(bool range)
{
    // Pick mode 2 selects a range and 1 a single day; onSelectionChanged and onSendButtonClicked
    // branch on the same two numbers.
    calendarWidget_->SetPickMode(range ? 2 : 1);
}

bool DatePickWidget::IsRangeSelection() const
{
    return calendarWidget_->PickMode() == 2;
}

void DatePickWidget::SetContextText(const QString& text)
{
    contextText_ = text;
}

QString DatePickWidget::GetContextText() const
{
    return contextText_;
}

void DatePickWidget::OnLanguageChanged()
{
    RetranslateForm();
    ApplyCalendarLocale();
}

void DatePickWidget::onPrevButtonClicked()
{
    calendarWidget_->showPreviousMonth();
}

void DatePickWidget::onNextButtonClicked()
{
    calendarWidget_->showNextMonth();
}

void DatePickWidget::onSendButtonClicked()
{
    // A range needs both ends and a single pick only the begin text; without a complete choice the
    // click does nothing.
    if (beginText_.isEmpty() || (calendarWidget_->PickMode() == 2 && endText_.isEmpty()))
        return;
    // What is emitted is the text line's content, which onSelectionChanged built from the same
    // stored texts.
    emit sig_selected(selectedEdit_->toPlainText());
}

void DatePickWidget::onCurrentPageChanged(int year, int month)
{
    // Year 2026 and month 3 give "2026.03": the month is padded to two digits, the year is not.
    dateLabel_->setText(
        QStringLiteral("%1.%2").arg(year).arg(month, 2, 10, QLatin1Char('0')));
}

void DatePickWidget::onSelectionChanged(QDate begin, QDate end)
{
    QString text;
    // An invalid date at either end drops the whole choice; the empty text written below then
    // disables Send through textChanged.
    if (!begin.isValid() || !end.isValid()) {
        beginText_.clear();
        endText_.clear();
    } else if (calendarWidget_->PickMode() == 1) {
        beginText_ = begin.toString(kDateFormat);
        endText_.clear();
        text = beginText_;
    } else {
        // In range mode the ends are swapped when picked backwards, so picking the 20th and then
        // the 5th still shows the 5th first, joined by " ~ ".
        const bool ordered = !(begin > end);
        beginText_ = (ordered ? begin : end).toString(kDateFormat);
        endText_ = (ordered ? end : begin).toString(kDateFormat);
        text = QStringLiteral("%1 ~ %2").arg(beginText_, endText_);
    }
    // setPlainText drops any block format, so centring is merged into the cursor's block again
    // after every write.
    selectedEdit_->setPlainText(text);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignCenter);
    QTextCursor cursor = selectedEdit_->textCursor();
    cursor.mergeBlockFormat(centred);
    selectedEdit_->setTextCursor(cursor);
}

void DatePickWidget::onSelectedTextChanged()
{
    sendButton_->setEnabled(!selectedEdit_->toPlainText().isEmpty());
}

void DatePickWidget::changeEvent(QEvent* event)
{
    // Qt sends every widget this event when a catalogue is installed or removed, so the panel
    // follows a change of the interface language without knowing who made it.
    if (event->type() == QEvent::LanguageChange)
        OnLanguageChanged();
    QWidget::changeEvent(event);
}

bool DatePickWidget::eventFilter(QObject* watched, QEvent* event)
{
    // Only the two arrow buttons are handled; any other watched object gets its events unchanged.
    if (watched != prevButton_ && watched != nextButton_)
        return false;
    switch (event->type()) {
    case QEvent::Enter:
        // The pointer is set on the panel, and the buttons, which set none of their own, show it
        // while hovered.
        setCursor(Qt::PointingHandCursor);
        return false;
    case QEvent::Leave:
        setCursor(Qt::ArrowCursor);
        return false;
    case QEvent::Paint:
        PaintArrowButton(static_cast<QPushButton*>(watched));
        // Returning true stops the button's own painting, leaving only what PaintArrowButton drew.
        return true;
    default:
        return false;
    }
}

void DatePickWidget::PaintArrowButton(QPushButton* button)
{
    // Only the glyph: no frame, no background.
    QPainter painter(button);
    painter.setFont(FontHelper(&painter).SetPointSize(11, true).SetBold(true).Font());
    painter.setPen(KitStyle::Grey50());
    painter.drawText(button->rect(), Qt::AlignCenter, button->text());
}

void DatePickWidget::paintEvent(QPaintEvent* event)
{
    {
        // The painter lives in its own block so that it finishes before the base class paints; it
        // draws a one-pixel separator along the top edge.
        QPainter painter(this);
        painter.setPen(KitStyle::Grey217());
        const QRect r = rect();
        painter.drawLine(r.topLeft(), r.topRight());
    }
    QWidget::paintEvent(event);
}
