/*
 * Gives a QDockWidget a styled title bar with styled close and float buttons. When floated, it
 * switches to window flags with minimize, maximize and close buttons, adds a taskbar button for
 * its native handle and shows itself titled. When docked again, it clears its title.
 */
#include "widgets/DockWidget.h"

#include "base/Log.h"
#include "platform/TaskbarEntry.h"
#include "widgets/KitStyle.h"

#include <QtCore/QByteArray>
#include <QtGui/QCloseEvent>

DockWidget::DockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : QDockWidget(title, parent, flags)
{
    setObjectName(tr("ChangeViewCaption"));
    setStyleSheet(QStringLiteral(
        "QDockWidget::title {text-align: center; background: %1; padding-left: 5px; }"
        "QDockWidget::close-button, QDockWidget::float-button { border: 1px solid transparent; "
        "background: %2; padding: 0px; }"
        "QDockWidget::close-button:hover, QDockWidget::float-button:hover { background: %3; }"
        "QDockWidget::close-button:pressed, QDockWidget::float-button:pressed { padding: 1px -1px "
        "-1px 1px; }")
                      .arg(KitStyle::Sheet(KitStyle::BrandDock()), KitStyle::Sheet(KitStyle::Grey169()),
                           KitStyle::Sheet(KitStyle::Grey128())));
    connect(this, &QDockWidget::topLevelChanged, this, &DockWidget::OnTopLevelChanged);
}

void DockWidget::OnTopLevelChanged(bool isFloating)
{
    WriteLog(2, "DockWidget::OnTopLevelChanged", "isFloating:%d", int(isFloating));
    if (isFloating)
        ShowAsAppWindow(false);
    else
        setWindowTitle(QString());
}

void DockWidget::ShowAsAppWindow(bool minimized)
{
    // setWindowFlags hides the widget, so each branch below shows it again; winId supplies the
    // native handle that the taskbar entry is added for.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    TaskbarEntry::GetInstance()->AddTaskbarButton(winId());
    if (minimized) {
        showMinimized();
    } else {
        setWindowTitle(tr("ChangeViewCaption"));
        show();
    }
}

void DockWidget::closeEvent(QCloseEvent* event)
{
    // The contained widget gets its own close first, before the dock's close.
    if (QWidget* contained = widget())
        contained->close();
    QDockWidget::closeEvent(event);
}

bool DockWidget::nativeEvent(const QByteArray& eventType, void* message, long* result)
{
    // No native message is handled here; returning false passes each one on to Qt.
    Q_UNUSED(eventType);
    Q_UNUSED(message);
    Q_UNUSED(result);
    return false;
}
