/*
 * Window helpers that place, raise and fade top-level widgets, report where they sit on the
 * desktop, and show plain-text tooltips and message boxes. Screen questions go through
 * AvailableGeometryAt and VirtualDesktop, which return a null rectangle when Qt has no screen. In
 * that case MoveIntoScreen leaves the window where it is. ShowToolTip reaches the clock and the
 * display through two file-scope function pointers that SetToolTipSeamsForTest replaces.
 * RunAfterFirstPaint hands its work to a self-deleting watcher owned by the caller's context.
 */
#include "app/CommonUtilWindow.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtCore/QPropertyAnimation>
#include <QtGui/QBackingStore>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtGui/QTextDocument>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGraphicsOpacityEffect>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QWidget>

#include <memory>

namespace {

qint64 SteadyMs()
{
    // Starts on the first call, so times are relative to that call and only differences matter.
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}

void ShowQtToolTip(const QPoint& globalPosition, const QString& text)
{
    QToolTip::showText(globalPosition, text);
}

CommonUtil::ToolTipClock toolTipClock = SteadyMs;
CommonUtil::ToolTipDisplay toolTipDisplay = ShowQtToolTip;

QRect AvailableGeometryAt(const QPoint& point)
{
    QScreen* screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // Falls back to the primary screen when no screen holds the point; the result is null only
    // when there is no screen at all.
    return screen ? screen->availableGeometry() : QRect();
}

QRect VirtualDesktop()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    // The bounding rectangle of all screens together.
    return screen ? screen->virtualGeometry() : QRect();
}

void Fade(QWidget* widget, int durationMs, bool in)
{
    if (!widget)
        return;
    auto* effect = new QGraphicsOpacityEffect(widget);
    // Qt deletes any effect the widget already had.
    widget->setGraphicsEffect(effect);
    auto* animation = new QPropertyAnimation(effect, "opacity");
    animation->setDuration(durationMs);
    animation->setStartValue(in ? 0.0 : 1.0);
    animation->setEndValue(in ? 1.0 : 0.0);
    animation->setEasingCurve(in ? QEasingCurve::InBack : QEasingCurve::OutBack);
    // A fade-in shows the widget only once the animation has finished, and a fade-out hides it
    // then. The effect stays on the widget, while DeleteWhenStopped frees the animation.
    if (in)
        QObject::connect(animation, &QAbstractAnimation::finished, widget, &QWidget::show);
    else
        QObject::connect(animation, &QAbstractAnimation::finished, widget, &QWidget::hide);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

}  // namespace

namespace CommonUtil {

void BringWindowToFront(QWidget* widget, bool activate)
{
    if (!widget)
        return;
    if (widget->isHidden())
        widget->show();
    if (widget->isMinimized())
        widget->showNormal();
    widget->raise();
    // The window manager decides on focus stealing; there is no input queue to attach to here.
    if (activate)
        widget->activateWindow();
}

void PrepareBackingStore(QWidget* window)
{
    // Only hidden top-level windows are prepared; a visible window or a child widget is left
    // alone.
    if (!window || !window->isWindow() || window->isVisible())
        return;
    // Forces the native window to be created, which is what gives the widget a backing store.
    window->winId();
    QBackingStore* store = window->backingStore();
    const QSize size = window->size();
    // Nothing to do for an empty window or for a store already at this size.
    if (!store || size.isEmpty() || store->size() == size)
        return;
    // The store's memory is new: the system hands out each of its pages on first touch, which on a
    // big window costs about as much as painting it. The first paint then finds the store at the
    // window's size and reuses it.
    store->resize(size);
    const QRect all(QPoint(), size);
    store->beginPaint(all);
    if (QPaintDevice* device = store->paintDevice()) {
        QPainter painter(device);
        // Every pixel is written once, with the window's background brush.
        painter.fillRect(all, window->palette().window());
    }
    store->endPaint();
}

namespace {

// Watches a window for its first paint; lives as a child of the caller's context.
class FirstPaintWatch : public QObject
{
public:
    FirstPaintWatch(QWidget* window, QObject* context, std::function<void()> work, int latestMs)
        : QObject(context),
          window_(window),
          work_(std::move(work))
    {
        // Two triggers race, the first paint and the latest-time timer, and Fire acts on whichever
        // comes first.
        window->installEventFilter(this);
        QTimer::singleShot(latestMs, this, [this] { Fire(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The paint is under way: the work comes once it is on screen.
        if (watched == window_ && event->type() == QEvent::Paint)
            QTimer::singleShot(0, this, [this] { Fire(); });
        return false;
    }

private:
    void Fire()
    {
        // Both triggers, and every further paint, can call Fire; only the first call does
        // anything.
        if (fired_)
            return;
        fired_ = true;
        if (window_)
            window_->removeEventFilter(this);
        // The work is moved out before deleteLater, and the deletion is deferred. So the work runs
        // while this object is still alive, and any queued timers die with it afterwards.
        const std::function<void()> work = std::move(work_);
        deleteLater();
        work();
    }

    // A guarded pointer, because the window may be destroyed before the watch fires; then there is
    // no filter to remove.
    QPointer<QWidget> window_;
    std::function<void()> work_;
    bool fired_ = false;
};

}  // namespace

void RunAfterFirstPaint(QWidget* window, QObject* context, std::function<void()> work, int latestMs)
{
    if (!window || !context || !work)
        return;
    // The watch is a child of `context`, so it is deleted with it, and it deletes itself after
    // firing.
    new FirstPaintWatch(window, context, std::move(work), latestMs);
}

void MoveIntoScreen(QWidget* widget)
{
    if (!widget)
        return;
    QRect r = widget->geometry();
    // The screen is chosen by the window's top-left corner.
    const QRect area = AvailableGeometryAt(r.topLeft());
    if (area.isNull())
        return;
    const QPoint before = r.topLeft();
    if (r.left() < area.left())
        r.moveLeft(area.left());
    if (r.right() > area.right())
        r.translate(area.right() - r.right(), 0);
    if (r.top() < area.top())
        r.moveTop(area.top());
    if (r.bottom() > area.bottom())
        r.translate(0, area.bottom() - r.bottom());
    // Moves only when the position actually changed.
    if (r.topLeft() != before)
        widget->move(r.topLeft());
}

void RestoreGeometry(QWidget* widget, const QByteArray& saved)
{
    if (!widget || saved.isEmpty())
        return;
    QWidget scratch;
    // Decodes into a throwaway widget first, to read the saved size without touching the real one;
    // data that cannot be decoded leaves the widget as it is.
    if (!scratch.restoreGeometry(saved))
        return;
    const QRect desktop = VirtualDesktop();
    // Accepts a size up to 499 pixels larger than the virtual desktop in each direction. On a
    // 1920-wide desktop a saved width of 2419 passes and 2420 does not.
    if (scratch.width() < desktop.width() + 500 && scratch.height() < desktop.height() + 500)
        widget->restoreGeometry(saved);
}

bool IsOutsideDesktop(QWidget* widget)
{
    if (!widget)
        return false;
    const QRect desktop = VirtualDesktop();
    const QRect r = widget->geometry();
    // True only when the window does not touch the desktop at all; a window that is partly off the
    // desktop is not outside.
    return !desktop.contains(r) && !desktop.intersects(r);
}

bool IsOnLeftHalfOfScreen(QWidget* widget)
{
    if (!widget)
        return false;
    const QRect r = widget->geometry();
    const QPoint center((r.left() + r.right()) / 2, (r.top() + r.bottom()) / 2);
    const QRect area = AvailableGeometryAt(center);
    // Compares the window's centre with the middle of its screen's work area; a centre exactly on
    // the middle counts as left.
    return (area.left() + area.right()) / 2 >= center.x();
}

bool IsWidgetShown(QWidget* widget)
{
    return widget && widget->isVisible() && !widget->isMinimized();
}

QWidget* GetTopLevelWidget(QWidget* widget)
{
    if (!widget)
        return nullptr;
    QWidget* top = widget;
    // Follows parents up to the outermost widget, past any window in between, not just to the
    // nearest window.
    while (top->parentWidget())
        top = top->parentWidget();
    return top;
}

bool CloseActiveModalChild(QWidget* widget)
{
    if (!widget)
        return false;
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal)
        return false;
    // Closes the modal only when `widget` is among its ancestors; the modal being `widget` itself
    // does not count.
    for (QWidget* ancestor = modal->parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (ancestor == widget) {
            modal->close();
            return true;
        }
    }
    return false;
}

void ShowToolTip(const QPoint& globalPosition, const QString& text)
{
    // Mouse-move handlers call this on every move: one process-wide memory of the last text.
    static QString lastText;
    static qint64 lastStart = 0;
    if (text.isEmpty())
        return;
    const qint64 now = toolTipClock();
    // A repeat within 300 ms also moves the start forward. Calls at 0, 200 and 400 ms show the tip
    // once, and steady movement with the same text keeps it from being shown again. The test
    // compares the raw text, before conversion.
    if (text == lastText && now - lastStart < 300) {
        lastStart = now;
        return;
    }
    lastText = text;
    lastStart = now;
    toolTipDisplay(globalPosition, PlainToolTip(text));
}

QString PlainToolTip(const QString& text)
{
    if (text.isEmpty())
        return QString();
    // Blanks are kept as typed: a blank that starts a line or is followed by another one becomes a
    // no-break space (it reads as a space), so that only the last blank of a run stays a place
    // where a long tip may wrap.
    QString kept = text;
    const auto blank = [&kept](int i) {
        return kept.at(i) == QLatin1Char(' ') || kept.at(i) == QLatin1Char('\t');
    };
    for (int i = 0; i < kept.size(); ++i) {
        if (!blank(i))
            continue;
        const bool lineStart = i == 0 || kept.at(i - 1) == QLatin1Char('\n');
        // "a  b" becomes "a", a no-break space, a space, then "b", so only the last blank of the
        // run can wrap; a tab counts as a blank.
        if (lineStart || (i + 1 < kept.size() && blank(i + 1)))
            kept[i] = QChar::Nbsp;
    }
    return Qt::convertFromPlainText(kept, Qt::WhiteSpaceNormal);
}

void SetPlainToolTip(QWidget* widget, const QString& text)
{
    // The widget must not be null.
    widget->setToolTip(PlainToolTip(text));
}

void SetToolTipSeamsForTest(ToolTipClock clock, ToolTipDisplay display)
{
    // A null clock or display falls back to the default.
    toolTipClock = clock ? clock : SteadyMs;
    toolTipDisplay = display ? display : ShowQtToolTip;
}

void FadeIn(QWidget* widget, int durationMs)
{
    Fade(widget, durationMs, true);
}

void FadeOut(QWidget* widget, int durationMs)
{
    Fade(widget, durationMs, false);
}

int ShowMessageBox(int kind, const QString& title, const QString& text, const QString& yesText,
                   const QString& noText)
{
    std::unique_ptr<QMessageBox> box(new QMessageBox());
    box->setWindowTitle(title);
    // Plain, like every message box of the program: the text may name a file or a person.
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    // Replaces all of the box's window flags with this one hint.
    box->setWindowFlags(Qt::WindowStaysOnTopHint);
    // Kind 0 gives an information icon and kind 1 a warning icon. Kind 2 gives a question icon
    // with Yes and No buttons labelled by the caller. Any other kind has no icon and the default
    // button.
    switch (kind) {
    case 0:
        box->setIcon(QMessageBox::Information);
        break;
    case 1:
        box->setIcon(QMessageBox::Warning);
        break;
    case 2:
        box->setIcon(QMessageBox::Question);
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box->button(QMessageBox::Yes)->setText(yesText);
        box->button(QMessageBox::No)->setText(noText);
        break;
    default:
        break;
    }
    // Returns the result of exec, the standard button pressed, such as QMessageBox::Yes; the box
    // has no parent and is deleted on return.
    return box->exec();
}

}  // namespace CommonUtil
