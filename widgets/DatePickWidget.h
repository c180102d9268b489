#pragma once

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

class CalendarWidget;
class QEvent;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSkinButton;
class QTextEdit;
class QVBoxLayout;

// A panel for picking one day or a range of days from a month calendar and sending the choice as
// text ("2026-03-07", or "2026-03-05 ~ 2026-03-20"). Its owner puts it in a layout, calls Reset,
// SetContextText and SetRangeSelection, shows it and answers sig_selected.
class DatePickWidget : public QWidget
{
    Q_OBJECT

public:
    explicit DatePickWidget(QWidget* parent = nullptr);

    // Clears the shown choice; nothing can be picked until SetRangeSelection.
    void Reset();
    void SetRangeSelection(bool range);
    bool IsRangeSelection() const;
    void SetContextText(const QString& text);
    QString GetContextText() const;

signals:
    void sig_selected(QString selected);

public slots:
    void OnLanguageChanged();
    void onPrevButtonClicked();
    void onNextButtonClicked();
    void onSendButtonClicked();
    void onCurrentPageChanged(int year, int month);
    void onSelectionChanged(QDate begin, QDate end);
    void onSelectedTextChanged();

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void BuildForm();
    void RetranslateForm();
    void ApplyCalendarLocale();
    void PaintArrowButton(QPushButton* button);

    QHBoxLayout* horizontalLayout_ = nullptr;
    QVBoxLayout* verticalLayout_2_ = nullptr;
    QHBoxLayout* sendLayout_ = nullptr;
    QTextEdit* selectedEdit_ = nullptr;
    QSkinButton* sendButton_ = nullptr;
    QHBoxLayout* navigateLayout_ = nullptr;
    QPushButton* prevButton_ = nullptr;
    QLabel* dateLabel_ = nullptr;
    QPushButton* nextButton_ = nullptr;
    CalendarWidget* calendarWidget_ = nullptr;

    QString beginText_;
    QString endText_;
    QString contextText_;
};
