#pragma once

#include "widgets/KitStyle.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

class QLabel;
class QLineEdit;
class QSkinButton;
class QSkinComboBox;

// A small frameless window for the moment at which a note is to be sent: year, month, day, hour
// and minute, checked on "apply" (a real date, later than now, at most 6 months ahead) and handed
// over as "yyyy-MM-dd hh:mm". It hides itself when another window is activated.
class DateTimePickWidget : public QWidget
{
    Q_OBJECT

public:
    explicit DateTimePickWidget(QWidget* parent = nullptr);

    // The moment of the last successful apply; null before.
    QDateTime GetDateTime() const;
    static bool IsFuture(const QDateTime& dateTime);
    static bool IsBeyondSixMonths(const QDateTime& dateTime);
    bool IsValidDate() const;
    void FillDayCombo(int year, int month);

signals:
    void sig_selectedDateTime(QString dateTime);
    void sig_closed();

public slots:
    void OnAccepted();
    void OnClosed();
    void OnChangedMonthText();
    void OnChangedYearText(QString text);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void BuildForm();
    void ShowDefaultMoment();
    void SkinButton(QSkinButton* button, const KitStyle::ButtonSkin& skin);
    void ShowMessage(const QString& text);

    QLabel* infoLabel_ = nullptr;
    QLineEdit* yearLineEdit_ = nullptr;
    QLabel* yearLabel_ = nullptr;
    QSkinComboBox* monthCombo_ = nullptr;
    QLabel* monthLabel_ = nullptr;
    QSkinComboBox* dayCombo_ = nullptr;
    QLabel* dayLabel_ = nullptr;
    QSkinComboBox* hourCombo_ = nullptr;
    QLabel* hourLabel_ = nullptr;
    QSkinComboBox* minCombo_ = nullptr;
    QLabel* minuteLabel_ = nullptr;
    QSkinButton* acceptButton_ = nullptr;
    QSkinButton* closeButton_ = nullptr;

    QDateTime dateTime_;
};
