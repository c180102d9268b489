#include "config/MCPage.h"

#include "app/FontHelper.h"

#include <QtCore/QEvent>
#include <QtCore/QVariant>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionButton>

namespace {

// The text an option was given, and what it shows after a break was put in.
constexpr char kGivenText[] = "holvikGivenText";
constexpr char kShownText[] = "holvikShownText";

// `text` in lines no wider than `width` in `metrics`, broken at spaces (a word wider than that
// keeps a line of its own).
QString BreakIntoLines(const QString& text, const QFontMetrics& metrics, int width)
{
    QStringList lines;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    if (!line.isEmpty())
        lines << line;
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

MCPage::MCPage(QWidget* parent)
    : QDialog(parent)
{
    setWindowFlags((windowFlags() & ~Qt::Window) | Qt::FramelessWindowHint);
    setFont(FontHelper(this).SetPointSize(9, true).SetBold(true).Font());
}

void MCPage::LoadConfig()
{
}

void MCPage::showEvent(QShowEvent* event)
{
    if (firstShow_) {
        LoadConfig();
        firstShow_ = false;
    }
    QDialog::showEvent(event);
    FitOptionTexts();
}

bool MCPage::event(QEvent* event)
{
    // The layout has placed the controls when the request reaches the page.
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::LayoutRequest)
        FitOptionTexts();
    return handled;
}

void MCPage::FitOptionTexts()
{
    if (!isVisible())
        return;
    const int right = width() - (layout() ? layout()->contentsMargins().right() : 0);
    for (QAbstractButton* option : findChildren<QAbstractButton*>()) {
        const bool check = qobject_cast<QCheckBox*>(option) != nullptr;
        if (!option->isVisible() || (!check && !qobject_cast<QRadioButton*>(option)))
            continue;
        // A text set since the last break is the option's new text.
        if (option->text() != option->property(kShownText).toString())
            option->setProperty(kGivenText, option->text());
        const QString given = option->property(kGivenText).toString();
        if (given.isEmpty())
            continue;
        // The skinned options paint their text 6 pixels after the indicator.
        QStyleOptionButton style;
        style.initFrom(option);
        const QRect indicator = option->style()->subElementRect(
            check ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &style, option);
        const int overhead = indicator.right() + 1 + 6 + 1;
        const QFontMetrics metrics = option->fontMetrics();
        const auto needed = [&](const QString& text) {
            int widest = 0;
            for (const QString& line : text.split(QLatin1Char('\n')))
                widest = qMax(widest, metrics.horizontalAdvance(line));
            return overhead + widest;
        };
        const bool fixed = option->minimumWidth() == option->maximumWidth();
        const int room = fixed ? option->width() : right - option->mapTo(this, QPoint(0, 0)).x();
        const QString shown = needed(given) <= room ? given : BreakIntoLines(given, metrics, room - overhead);
        if (shown != option->text()) {
            option->setProperty(kShownText, shown);
            option->setText(shown);
        } else {
            option->setProperty(kShownText, shown);
        }
        if (!fixed && option->minimumWidth() < qMin(needed(shown), room))
            option->setMinimumWidth(qMin(needed(shown), room));
    }
    // A caption that goes on to more lines keeps the height of all of them.
    for (QLabel* caption : findChildren<QLabel*>()) {
        if (!caption->isVisible() || !caption->wordWrap())
            continue;
        const int height = caption->heightForWidth(caption->width());
        if (height > 0 && caption->minimumHeight() != height)
            caption->setMinimumHeight(height);
    }
}
