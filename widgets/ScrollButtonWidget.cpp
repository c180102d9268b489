/*
 * Builds a bar of a left arrow, the scrolling button row and a right arrow, and keeps it on its
 * parent's bottom edge. It filters the parent's resize events and calls AdjustGeometry after the
 * parent has handled them. AdjustGeometry also decides whether the arrows show or the row is
 * shrunk to its content and centred. A click on an arrow steps the row once, and pressing it
 * starts a repeating timer that keeps stepping until release. Item clicks in the row are
 * re-emitted as this widget's itemClicked.
 */
#include "widgets/ScrollButtonWidget.h"

#include "app/DpiUtil.h"
#include "widgets/KitStyle.h"
#include "widgets/ScrollButtonListWidget.h"

#include <QtCore/QEvent>
#include <QtCore/QRect>
#include <QtCore/QTimerEvent>
#include <QtGui/QCursor>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QListView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>

namespace {

// Scrolling while an arrow is held: a step every 10 ms (or as often as the coarse timer fires).
const int kHoldIntervalMs = 10;

// Makes a borderless 30x30 arrow button with a pointing-hand cursor and text coloured by
// KitStyle::Brand().
QPushButton* ArrowButton(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(30, 30);
    button->setCursor(Qt::PointingHandCursor);
    // Without "border: none" the desktop style still draws its button bevel under the
    // transparent background (a dark square with Fusion).
    button->setStyleSheet(
        QStringLiteral("background: transparent;\ncolor: %1;\nborder: none;").arg(KitStyle::Sheet(KitStyle::Brand())));
    return button;
}

}  // namespace

ScrollButtonWidget::ScrollButtonWidget(QWidget* parent)
    : QWidget(parent)
{
    BuildForm();
    setWindowFlags(Qt::FramelessWindowHint);
    // The parent's resizes reach eventFilter, which repositions the bar.
    if (parent)
        parent->installEventFilter(this);

    // Both clicked and pressed are connected, so a quick click gives one step from clicked plus a
    // step for any hold tick that fires before release.
    connect(leftButton_, &QPushButton::clicked, scrollButtonList_,
            &ScrollButtonListWidget::OnLeftButtonClicked);
    connect(leftButton_, &QPushButton::pressed, this, &ScrollButtonWidget::OnLeftButtonPressed);
    connect(leftButton_, &QPushButton::released, this, &ScrollButtonWidget::OnLeftButtonReleased);
    connect(rightButton_, &QPushButton::clicked, scrollButtonList_,
            &ScrollButtonListWidget::OnRightButtonClicked);
    connect(rightButton_, &QPushButton::pressed, this, &ScrollButtonWidget::OnRightButtonPressed);
    connect(rightButton_, &QPushButton::released, this,
            &ScrollButtonWidget::OnRightButtonReleased);
    connect(scrollButtonList_, &QListWidget::itemClicked, this, &ScrollButtonWidget::OnItemClicked);
    DpiUtil::ScaleWidgetTree(this);
}

void ScrollButtonWidget::BuildForm()
{
    setObjectName(QStringLiteral("ScrollButtonWidget"));
    // Only the width follows the parent: the height is held at 47 by the minimum and maximum,
    // matching the list's fixed height.
    resize(414, 47);
    setMinimumHeight(47);
    setMaximumSize(16777215, 47);
    setWindowTitle(QStringLiteral("ScrollButtonWidget"));

    horizontalLayout_ = new QHBoxLayout(this);
    horizontalLayout_->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout_->setSpacing(4);
    horizontalLayout_->setContentsMargins(3, 0, 3, 0);
    leftButton_ = ArrowButton(this, "leftButton_");
    leftButton_->setText(tr("◀"));
    horizontalLayout_->addWidget(leftButton_);
    scrollButtonList_ = new ScrollButtonListWidget(this);
    scrollButtonList_->setObjectName(QStringLiteral("scrollButtonList_"));
    scrollButtonList_->setMinimumHeight(47);
    scrollButtonList_->setMaximumHeight(47);
    scrollButtonList_->viewport()->setProperty("cursor", QCursor(Qt::PointingHandCursor));
    horizontalLayout_->addWidget(scrollButtonList_);
    rightButton_ = ArrowButton(this, "rightButton_");
    rightButton_->setText(tr("▶"));
    horizontalLayout_->addWidget(rightButton_);
}

void ScrollButtonWidget::AddItem(QListWidgetItem* item)
{
    scrollButtonList_->insertItem(scrollButtonList_->count(), item);
}

void ScrollButtonWidget::Clear()
{
    scrollButtonList_->clear();
}

void ScrollButtonWidget::ScrollToStart()
{
    scrollButtonList_->horizontalScrollBar()->setValue(0);
}

void ScrollButtonWidget::AdjustGeometry()
{
    setUpdatesEnabled(false);
    if (QWidget* parent = parentWidget()) {
        QRect r = parent->rect();
        // The bar lies on the parent's bottom edge, clear of a list's vertical scroll bar.
        r.moveTop(parent->height() - height());
        const auto* list = qobject_cast<const QListView*>(parent);
        const QScrollBar* bar = list ? list->verticalScrollBar() : nullptr;
        // Only a QListView parent with a visible vertical bar narrows the bar, by the style's
        // scroll bar width plus one pixel.
        if (bar && bar->isVisible())
            r.setRight(r.right() - parent->style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 1);
        move(r.topLeft());
        resize(r.width(), height());
    }
    // A left margin set by an earlier call for centring is removed first, so it does not carry
    // over when the row now overflows.
    setContentsMargins(0, 0, 0, 0);
    updateGeometry();
    if (scrollButtonList_->IsOverflowing()) {
        leftButton_->show();
        rightButton_->show();
    } else {
        leftButton_->hide();
        rightButton_->hide();
        // When the row fits, the arrows are hidden, the list is narrowed to its content and the
        // bar gets a left margin of half the free width. Example: a bar 414 wide with content 200
        // wide gets a left margin of 107.
        const int contentWidth = scrollButtonList_->ContentWidth();
        scrollButtonList_->resize(contentWidth, scrollButtonList_->height());
        setContentsMargins((width() - contentWidth) / 2, 0, 0, 0);
    }
    updateGeometry();
    setUpdatesEnabled(true);
}

void ScrollButtonWidget::OnLeftButtonPressed()
{
    StartTimer(&leftTimerId_);
}

void ScrollButtonWidget::OnLeftButtonReleased()
{
    StopTimer(&leftTimerId_);
}

void ScrollButtonWidget::OnRightButtonPressed()
{
    StartTimer(&rightTimerId_);
}

void ScrollButtonWidget::OnRightButtonReleased()
{
    StopTimer(&rightTimerId_);
}

void ScrollButtonWidget::StartTimer(int* timerId)
{
    // Stopping first keeps a repeated press from leaving an earlier timer running with no id to
    // kill it.
    StopTimer(timerId);
    *timerId = startTimer(kHoldIntervalMs, Qt::CoarseTimer);
}

void ScrollButtonWidget::StopTimer(int* timerId)
{
    // 0 means no timer, so killTimer is only called with a real id.
    if (*timerId != 0)
        killTimer(*timerId);
    *timerId = 0;
}

void ScrollButtonWidget::OnItemClicked(QListWidgetItem* item)
{
    emit itemClicked(item);
}

bool ScrollButtonWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Resize)
        return false;
    // The parent lays itself out first; then the bar follows its new bottom edge.
    watched->event(event);
    AdjustGeometry();
    // Returning true keeps the parent from handling the same resize a second time.
    return true;
}

void ScrollButtonWidget::timerEvent(QTimerEvent* event)
{
    // The stored ids tell which arrow is held; a tick from neither timer goes only to the base
    // class.
    if (event->timerId() == leftTimerId_)
        scrollButtonList_->OnLeftButtonClicked();
    else if (event->timerId() == rightTimerId_)
        scrollButtonList_->OnRightButtonClicked();
    QObject::timerEvent(event);
}
