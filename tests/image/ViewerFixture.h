#pragma once

// What the image viewer tests share: a recording host, a viewer over no service at all, pictures
// and file records, the wheel and the keyboard as a user would use them.

#include "api/FileRecords.h"
#include "image/ImageViewer.h"
#include "image/ImageViewerHost.h"

#include <QtCore/QStringList>
#include <QtGui/QPixmap>
#include <QtGui/QWheelEvent>
#include <QtTest/QtTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>

namespace ViewerFixture {

// The windows above the viewers: downloads answered as told, tray messages and the shared-files
// window recorded.
class RecordingHost : public ImageViewerHost
{
public:
    RecordingHost() { ImageViewerHost::Set(this); }
    ~RecordingHost() override { ImageViewerHost::Set(nullptr); }

    bool DownloadFiles(QWidget*, quint64 team, quint64 room, bool open, const QVector<file_info>& files) override
    {
        calls << QStringLiteral("DownloadFiles:%1,%2,%3,%4").arg(team).arg(room).arg(open ? 1 : 0).arg(files.value(0).id);
        return downloadAnswer;
    }
    void ShowTrayMessage(const QString& title, const QString& text) override
    {
        calls << QStringLiteral("ShowTrayMessage:%1,%2").arg(title, text);
    }
    void ShowSharedFiles(quint64 team, quint64 feedGroup, quint64 room, const QString& fileId) override
    {
        calls << QStringLiteral("ShowSharedFiles:%1,%2,%3,%4").arg(team).arg(feedGroup).arg(room).arg(fileId);
    }

    bool downloadAnswer = true;
    QStringList calls;
};

// The base window with the paging and the opening recorded.
class RecordingViewer : public ImageViewer
{
public:
    QStringList calls;
    using ImageViewer::prevButton_;

protected:
    void UpdateView() override
    {
        SetPictureToolsEnabled(IsLivePicture());
        SetCaption(QStringLiteral("Test"));
    }
    void OpenFile() override { calls << QStringLiteral("OpenFile"); }
    void GoNext() override { calls << QStringLiteral("GoNext"); }
    void GoPrevious() override { calls << QStringLiteral("GoPrevious"); }
};

inline QPixmap Picture(int width, int height, const QColor& colour = Qt::darkCyan)
{
    QPixmap picture(width, height);
    picture.fill(colour);
    return picture;
}

inline file_info File(const QString& id, int type, const QString& name, quint64 owner = 104)
{
    file_info file;
    file.id = id;
    file.type = type;
    file.name = name;
    file.owner = owner;
    file.size = 1000;
    file.created = 1765595000;
    return file;
}

// Wheel turned by one notch: positive away from the user.
inline void Wheel(QWidget* widget, int delta, Qt::KeyboardModifiers modifiers)
{
    const QPoint centre = widget->rect().center();
    QWheelEvent event(QPointF(centre), QPointF(widget->mapToGlobal(centre)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

inline bool ShowActive(QWidget* window)
{
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return false;
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

inline QAbstractButton* Button(QWidget* window, const char* name)
{
    return window->findChild<QAbstractButton*>(QLatin1String(name));
}

}  // namespace ViewerFixture
