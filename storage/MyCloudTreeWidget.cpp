/*
 * Fills the cloud chooser's list and watches how it is viewed. AddFile turns each file into a row
 * whose three texts come from the file, and records the row under the file's id so Contains can
 * answer without scanning rows. Scrolls and resizes start one coarse timer. When it fires, the
 * widget reports the visible range and whether the scroll bar is at its end. While state_ is 1 or
 * 2, paintEvent draws a centred picture in place of the rows.
 */
#include "storage/MyCloudTreeWidget.h"

#include "app/CommonUtilFormat.h"
#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilStyle.h"
#include "app/DpiUtil.h"
#include "storage/MyCloudTreeWidgetItem.h"
#include "storage/MyCloudTreeWidgetItemDelegate.h"
#include "storage/StorageStyle.h"

#include <QtCore/QDateTime>
#include <QtCore/QTimerEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QScrollBar>

MyCloudTreeWidget::MyCloudTreeWidget(QWidget* parent)
    : QTreeWidget(parent)
{
    // The delegate gives every row the same fixed height, which setUniformRowHeights relies on to
    // size the view from one row.
    setItemDelegate(new MyCloudTreeWidgetItemDelegate(this));
    CommonUtil::SetScrollBarStyle(this);
    loadingPixmap_ = CommonUtil::LoadScaledPixmap(QLatin1String(StorageStyle::LoadingPicture()));
    emptyPixmap_ = CommonUtil::LoadScaledPixmap(QLatin1String(StorageStyle::EmptyPicture()));
    setRootIsDecorated(false);
    setUniformRowHeights(true);
}

void MyCloudTreeWidget::AddFile(const file_info& file)
{
    auto* item = new MyCloudTreeWidgetItem(file);
    item->setText(0, file.name);
    // The date column shows only the day of the creation time, which is given in seconds since the
    // epoch.
    const QDate day = QDateTime::fromSecsSinceEpoch(qint64(file.created)).date();
    item->setText(1, CommonUtil::FormatFullDate(day, QDateTime()));
    // Type 4 rows show a dash in place of a size.
    item->setText(2, file.type == 4 ? QStringLiteral("-") : CommonUtil::FormatFileSize(qint64(file.size)));
    addTopLevelItem(item);
    // A repeated id replaces the map's entry with the newest row.
    items_.insert(file.id, item);
}

void MyCloudTreeWidget::Clear()
{
    // Both must be emptied together, or Contains would keep reporting ids whose rows are gone.
    clear();
    items_.clear();
}

bool MyCloudTreeWidget::Contains(const file_info& file) const
{
    return file.id.isEmpty() || items_.contains(file.id);
}

file_info MyCloudTreeWidget::FileOf(const QTreeWidgetItem* item) const
{
    // The cast holds because AddFile only ever adds MyCloudTreeWidgetItem rows; a null item gives
    // a default file_info.
    return item ? static_cast<const MyCloudTreeWidgetItem*>(item)->Info() : file_info();
}

void MyCloudTreeWidget::StartScrollTimer()
{
    // Only the first event of a burst starts the timer, so the report comes a fixed delay after
    // that event rather than after the last one.
    if (scrollTimerId_ == 0)
        scrollTimerId_ = startTimer(StorageStyle::kScrollStopMs, Qt::CoarseTimer);
}

void MyCloudTreeWidget::timerEvent(QTimerEvent* event)
{
    // The timer is killed on its first tick so it acts as a one-shot.
    if (event->timerId() == scrollTimerId_ && scrollTimerId_ != 0) {
        killTimer(scrollTimerId_);
        scrollTimerId_ = 0;
        const QModelIndex first = indexAt(QPoint(1, 1));
        // When the rows end above the viewport's bottom, indexAt returns an invalid index for
        // last.
        const QModelIndex last = indexAt(QPoint(1, viewport()->rect().bottom() - 1));
        emit sig_scrollStop(first, last);
        const QScrollBar* bar = verticalScrollBar();
        // A list short enough to need no scrolling has maximum 0 and never reports its end.
        if (bar->maximum() != 0 && bar->value() == bar->maximum())
            emit sig_scrollEnd();
    }
    QTreeWidget::timerEvent(event);
}

void MyCloudTreeWidget::mousePressEvent(QMouseEvent* event)
{
    // A right click neither selects nor moves the current row.
    if (event->button() == Qt::RightButton)
        return;
    QTreeWidget::mousePressEvent(event);
}

void MyCloudTreeWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Backspace)
        emit sig_backSpaceKey();
    else if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem())
        emit itemDoubleClicked(currentItem(), 0);
    QTreeWidget::keyPressEvent(event);
}

void MyCloudTreeWidget::paintEvent(QPaintEvent* event)
{
    if (state_ != 1 && state_ != 2) {
        QTreeWidget::paintEvent(event);
        return;
    }
    QPainter painter(viewport());
    const QRect r = rect();
    const QPixmap& pixmap = state_ == 2 ? emptyPixmap_ : loadingPixmap_;
    // Example at scale 1 with a 400 x 300 rect and a 100 x 80 empty picture: left = 199 - 50 =
    // 149, top = 149 - 40 - 60 = 49.
    const int raise = DpiUtil::Scale(state_ == 2 ? 60 : 30);
    const QRect picture((r.left() + r.right()) / 2 - pixmap.width() / 2,
                        (r.top() + r.bottom()) / 2 - pixmap.height() / 2 - raise, pixmap.width(), pixmap.height());
    if (!pixmap.isNull())
        painter.drawPixmap(picture, pixmap);
    if (state_ == 2) {
        // The notice fills the width below the picture, starting 20 scaled pixels under its bottom
        // and running to the widget's bottom.
        const QRect text(r.left(), picture.bottom() + DpiUtil::Scale(20), r.width(),
                         r.bottom() - picture.bottom() - DpiUtil::Scale(20));
        CommonUtil::DrawText(&painter, text, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                             tr("there are no files in the current path."), 9, true, StorageStyle::NoticeText(), true);
    }
}

void MyCloudTreeWidget::resizeEvent(QResizeEvent* event)
{
    QTreeWidget::resizeEvent(event);
    StartScrollTimer();
}

void MyCloudTreeWidget::scrollContentsBy(int dx, int dy)
{
    QTreeWidget::scrollContentsBy(dx, dy);
    StartScrollTimer();
}

void MyCloudTreeWidget::startDrag(Qt::DropActions supportedActions)
{
    QAbstractItemView::startDrag(supportedActions);
}
