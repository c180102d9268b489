/*
 * Turns a bar widget and a set of section widgets into a tab strip, entirely by event filtering:
 * the object filters the bar and every tab button and paints them itself. Each tab pairs a button
 * with a section; clicking a button shows its section and hides the rest. A caption's colour is
 * decided at paint time from whether its section is hidden, so Repaint must follow any change of
 * section visibility.
 */
#include "feed/groupsettings/FGConfigPageTabs.h"

#include "app/CommonUtilPaint.h"
#include "app/CommonUtilText.h"
#include "app/FontHelper.h"
#include "feed/groupsettings/FGConfigStyle.h"

#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QLayout>
#include <QtWidgets/QPushButton>

// Parented to the page, so the filter lives as long as the page does.
FGConfigPageTabs::FGConfigPageTabs(QWidget* bar, QWidget* page) : QObject(page), bar_(bar), page_(page)
{
    bar_->installEventFilter(this);
}

QPushButton* FGConfigPageTabs::AddTab(const QString& caption, QWidget* section)
{
    using namespace FGConfigStyle;
    auto* button = new QPushButton(caption, bar_);
    button->setFixedHeight(kPageTabHeight);
    button->setFont(FontHelper(button).SetPointSize(kPageTabPointSize, true).Font());
    // A 1000-pixel-wide box measures the caption on one line, so the button width follows the text
    // width.
    const QRect bounds = CommonUtil::TextBoundingRectWithFont(button->font(), QRect(0, 0, 1000, kPageTabHeight),
                                                              Qt::AlignCenter, caption);
    button->setFixedWidth(bounds.width() + 1);
    button->installEventFilter(this);
    // The button is placed only when the bar already has a layout; otherwise it stays unplaced.
    if (QLayout* row = bar_->layout())
        row->addWidget(button);
    connect(button, &QPushButton::clicked, this, [this, section] { ShowSection(section); });
    tabs_.push_back({button, section});
    return button;
}

void FGConfigPageTabs::ShowSection(QWidget* section)
{
    for (const Tab& tab : tabs_) {
        if (tab.section != section)
            tab.section->hide();
    }
    // A null section hides every section and shows none.
    if (section)
        section->show();
    Repaint();
}

void FGConfigPageTabs::ShowAll()
{
    for (const Tab& tab : tabs_)
        tab.section->show();
    Repaint();
}

void FGConfigPageTabs::Repaint()
{
    for (const Tab& tab : tabs_)
        tab.button->update();
}

bool FGConfigPageTabs::eventFilter(QObject* watched, QEvent* event)
{
    using namespace FGConfigStyle;
    if (watched == bar_) {
        if (event->type() != QEvent::Paint)
            return false;
        QPainter painter(bar_);
        const QRect area = bar_->rect();
        painter.fillRect(area, TabBackground());
        painter.setPen(PageTabLine());
        painter.drawLine(area.bottomLeft(), area.bottomRight());
        // Returning true stops the bar's own painting, leaving only the fill and the bottom line.
        return true;
    }
    for (const Tab& tab : tabs_) {
        if (watched != tab.button)
            continue;
        if (event->type() == QEvent::Enter) {
            page_->setCursor(Qt::PointingHandCursor);
        } else if (event->type() == QEvent::Leave) {
            page_->setCursor(Qt::ArrowCursor);
        } else if (event->type() == QEvent::Paint) {
            QPainter painter(tab.button);
            // A shown section draws its tab in the checked colour; ShowSection and ShowAll repaint
            // the tabs so this stays current.
            const bool shown = !tab.section->isHidden();
            CommonUtil::DrawText(&painter, tab.button->rect(), Qt::AlignCenter, tab.button->text(), kPageTabPointSize,
                                 false, shown ? TabChecked() : TabText());
            return true;
        }
        // Other events on a tab button pass through untouched.
        return false;
    }
    return false;
}
