/*
 * Paints and drives one notification list. The constructor wires the three menu actions to slots
 * that only re-emit signals. A one-shot 500 ms timer, started by resizing and by scrolling while
 * visible, reports the first and last rows on screen and whether the view sits at the bottom.
 * paintEvent swaps the rows for a picture and a line of text while the list is marked empty. The
 * context menu keeps the notification id, not the item, and looks the row up again when an action
 * fires.
 */
#include "events/FeedInformList.h"

#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilStyle.h"
#include "events/FeedInformListItem.h"
#include "events/FeedInformListItemDelegate.h"
#include "widgets/KitStyle.h"

#include <QtCore/QTimerEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>

FeedInformList::FeedInformList(QWidget* parent)
    : QListWidget(parent),
      delegate_(new FeedInformListItemDelegate(this)),
      changeUnreadAction_(new QAction(this)),
      deleteReadAction_(new QAction(this)),
      deleteAllAction_(new QAction(this)),
      emptyAlarmPixmap_(CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/icon_empty_alarm.png"))),
      emptyWatchPixmap_(CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/icon_empty_watch.png")))
{
    // The delegate is a child of the list, so the list deletes it.
    setItemDelegate(delegate_);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &FeedInformList::OnShowContextMenu);
    // Gives the actions their texts before any menu can show; the language signal calls it again.
    OnLanguageChanged();
    connect(changeUnreadAction_, &QAction::triggered, this, &FeedInformList::OnMenuChangeUnread);
    connect(deleteReadAction_, &QAction::triggered, this, &FeedInformList::OnMenuDeleteRead);
    connect(deleteAllAction_, &QAction::triggered, this, &FeedInformList::OnMenuDeleteAll);
    CommonUtil::SetScrollBarStyle(this);
    // Connects only when the application object declares the signal, since a string connect to a
    // missing signal fails at run time with a warning.
    if (qApp && qApp->metaObject()->indexOfSignal("sig_languageChanged()") >= 0)
        connect(qApp, SIGNAL(sig_languageChanged()), this, SLOT(OnLanguageChanged()));
}

FeedInformList::~FeedInformList() = default;

void FeedInformList::SetWatchList(bool watch)
{
    watchList_ = watch;
}

void FeedInformList::SetEmpty(bool empty)
{
    empty_ = empty;
    // repaint paints at once instead of waiting for the next event-loop pass.
    viewport()->repaint();
}

void FeedInformList::StartVisibleRowTimer()
{
    // A running timer is kept, not restarted. With scrolls at 0, 200 and 400 ms, the report fires
    // once, 500 ms after the first.
    if (visibleTimerId_ == 0)
        visibleTimerId_ = startTimer(500);
}

FeedInformListItem* FeedInformList::ItemAt(int row) const
{
    // Assumes every row of this list is a FeedInformListItem.
    return static_cast<FeedInformListItem*>(item(row));
}

FeedInformListItem* FeedInformList::FindItemByNoti(quint64 noti) const
{
    for (int row = 0; row < count(); ++row) {
        FeedInformListItem* entry = ItemAt(row);
        if (entry && entry->noti == noti)
            return entry;
    }
    return nullptr;
}

void FeedInformList::RemoveItem(FeedInformListItem* entry)
{
    // row() and takeItem only act on this list's own rows.
    if (!entry || entry->listWidget() != this)
        return;
    delete takeItem(row(entry));
}

void FeedInformList::OnShowContextMenu(QPoint pos)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("FeedInformListContextMenu"));
    auto* entry = static_cast<FeedInformListItem*>(itemAt(pos));
    // Over empty space no menu opens.
    if (!entry)
        return;
    contextNoti_ = entry->noti;
    if (watchList_) {
        // Offered only in the watch list, and enabled only while the row's status is 2.
        changeUnreadAction_->setEnabled(entry->status == 2);
        menu.addAction(changeUnreadAction_);
    }
    menu.addAction(deleteReadAction_);
    menu.addAction(deleteAllAction_);
    // exec blocks until the menu closes, and the chosen action fires inside it, after contextNoti_
    // was set.
    menu.exec(viewport()->mapToGlobal(pos));
}

void FeedInformList::OnMenuChangeUnread()
{
    // A stored id of 0 counts as no target, and a row that went meanwhile gives no signal.
    if (FeedInformListItem* entry = contextNoti_ ? FindItemByNoti(contextNoti_) : nullptr)
        emit sig_MenuChangeUnread(entry);
}

void FeedInformList::OnMenuDeleteRead()
{
    emit sig_MenuDeleteRead();
}

void FeedInformList::OnMenuDeleteAll()
{
    emit sig_MenuDeleteAll();
}

void FeedInformList::OnLanguageChanged()
{
    changeUnreadAction_->setText(tr("ChangeUnread"));
    deleteReadAction_->setText(tr("DeleteRead"));
    deleteAllAction_->setText(tr("DeleteAll"));
}

void FeedInformList::timerEvent(QTimerEvent* event)
{
    // The base timerEvent may move the scroll bar, so the position from before it is put back
    // afterwards.
    const int value = verticalScrollBar()->value();
    if (event->timerId() == visibleTimerId_ && visibleTimerId_ != 0) {
        // Killed at its first tick, which makes the timer fire once per start.
        killTimer(visibleTimerId_);
        visibleTimerId_ = 0;
        const QRect area = viewport()->rect();
        // An index is invalid where no row lies. For example, a list shorter than the viewport
        // gives an invalid last index.
        emit sig_ScrollVisibleUser(indexAt(QPoint(1, 1)), indexAt(QPoint(1, area.bottom() - 1)));
        QScrollBar* bar = verticalScrollBar();
        // A maximum of 0 means nothing can scroll, so a short list never reports the end.
        if (bar->maximum() != 0 && verticalOffset() == bar->maximum())
            emit sig_VerticalScrollEnd();
    }
    QListWidget::timerEvent(event);
    if (verticalScrollBar()->value() != value)
        verticalScrollBar()->setValue(value);
}

void FeedInformList::mouseMoveEvent(QMouseEvent* event)
{
    QListWidget::mouseMoveEvent(event);
    const QModelIndex index = indexAt(event->pos());
    if (!index.isValid() || !delegate_)
        return;
    // Only the close button and the profile area of a row count as clickable.
    const bool clickable = delegate_->CloseButtonRect(visualRect(index)).contains(event->pos()) ||
                           delegate_->ProfileRect(index).contains(event->pos());
    setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void FeedInformList::leaveEvent(QEvent* event)
{
    QListWidget::leaveEvent(event);
    // Without this reset, a pointing hand set over a row would stay after the mouse leaves.
    setCursor(Qt::ArrowCursor);
}

void FeedInformList::paintEvent(QPaintEvent* event)
{
    {
        // The painter is scoped so that it ends before the base paintEvent opens its own painter
        // on the viewport.
        QPainter painter(viewport());
        painter.fillRect(rect(), KitStyle::Grey240());
        if (empty_) {
            const QPixmap& picture = watchList_ ? emptyWatchPixmap_ : emptyAlarmPixmap_;
            const QString text = watchList_ ? tr("No new watch notifications.") : tr("No new normal notifications.");
            const QRect r = rect();
            // For example, with a rect of 0..399 by 0..299 and a 64 by 64 picture, the picture is
            // drawn at x 199 - 32 = 167 and y 149 - 128 - 5 = 16, and the text starts at 16 + 64 -
            // 1 + 20 = 99.
            const QPoint at((r.left() + r.right()) / 2 - picture.width() / 2,
                            (r.top() + r.bottom()) / 2 - picture.height() * 2 - 5);
            painter.drawPixmap(at, picture);
            QRect textRect = r;
            textRect.setTop(at.y() + picture.height() - 1 + 20);
            CommonUtil::DrawText(&painter, textRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text, 9,
                                 false, KitStyle::DarkText(), false);
            // Returning here skips the base painting, so no rows show while the list is empty.
            return;
        }
    }
    QListWidget::paintEvent(event);
}

void FeedInformList::resizeEvent(QResizeEvent* event)
{
    QListWidget::resizeEvent(event);
    // Lays the rows out at once for the new size before the visible-row report looks them up.
    doItemsLayout();
    StartVisibleRowTimer();
}

void FeedInformList::scrollContentsBy(int dx, int dy)
{
    QListWidget::scrollContentsBy(dx, dy);
    // Scrolling while hidden starts no report.
    if (isVisible())
        StartVisibleRowTimer();
}
