#pragma once

#include <QtWidgets/QDockWidget>

// A dock window with the program's title-bar style, captioned as the colleagues and conversations
// view. Floated, it becomes a window of its own with its own taskbar button.
class DockWidget : public QDockWidget
{
    Q_OBJECT

public:
    DockWidget(const QString& title, QWidget* parent = nullptr,
               Qt::WindowFlags flags = Qt::WindowFlags());

    void ShowAsAppWindow(bool minimized);

public slots:
    void OnTopLevelChanged(bool isFloating);

protected:
    // Closes the contained widget with the dock.
    void closeEvent(QCloseEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, long* result) override;
};
