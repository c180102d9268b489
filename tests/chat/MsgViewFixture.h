#pragma once

// What the tests of the message list view and the long-message window share on top of the row
// fixture: a session that records the windows it is asked to open, a desktop shell that records
// the pages it is asked to open, an image viewers' host that records the downloads, a tooltip recorder, mouse events sent to a widget as the window
// system sends them, and the viewport point of a character of a row's message text.

#include "MsgRowFixture.h"

#include "app/CommonUtilWindow.h"
#include "image/ImageViewerHost.h"
#include "platform/DesktopShell.h"

#include <QtCore/QUrl>
#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QMouseEvent>
#include <QtGui/QTextBlock>
#include <QtGui/QTextDocument>
#include <QtGui/QTextLayout>

namespace MsgViewFixture {

using namespace MsgRowFixture;

// The session of the row fixture that also records the profile and post windows it opens.
class RecordingSession : public Session
{
public:
    void ShowUserProfile(QWidget* parent, quint64 team, quint64 user, quint64 organization) override
    {
        calls << QStringLiteral("ShowUserProfile:%1,%2,%3").arg(team).arg(user).arg(organization);
        parents << parent;
    }
    void ShowFeedDetail(quint64 feed, quint64 reply, int flag) override
    {
        calls << QStringLiteral("ShowFeedDetail:%1,%2,%3").arg(feed).arg(reply).arg(flag);
    }
    QStringList calls;
    QList<QWidget*> parents;
};

class RecordingShell : public DesktopShell
{
public:
    bool OpenUrl(const QUrl& url) override
    {
        urls << url.toString();
        return true;
    }
    void ShowItem(const QString&) override {}
    QStringList urls;
};

// The downloads the image viewers' host is asked for ("DownloadFiles:team,room,first id,open"),
// installed while it lives.
class RecordingViewerHost : public ImageViewerHost
{
public:
    RecordingViewerHost() { ImageViewerHost::Set(this); }
    ~RecordingViewerHost() override { ImageViewerHost::Set(nullptr); }
    bool DownloadFiles(QWidget*, quint64 team, quint64 room, bool open, const QVector<file_info>& files) override
    {
        calls << QStringLiteral("DownloadFiles:%1,%2,%3,%4")
                     .arg(team)
                     .arg(room)
                     .arg(files.value(0).id)
                     .arg(open ? 1 : 0);
        return true;
    }
    void ShowTrayMessage(const QString&, const QString&) override {}
    void ShowSharedFiles(quint64, quint64, quint64, const QString&) override {}
    QStringList calls;
};

// Tooltips as CommonUtil::ShowToolTip shows them, on a clock the test moves.
struct ToolTips
{
    static QStringList& Texts()
    {
        static QStringList texts;
        return texts;
    }
    static qint64& Now()
    {
        static qint64 now = 0;
        return now;
    }
    static qint64 Clock() { return Now(); }
    static void Display(const QPoint&, const QString& text) { Texts().append(text); }
    static void Install()
    {
        Texts().clear();
        CommonUtil::SetToolTipSeamsForTest(&ToolTips::Clock, &ToolTips::Display);
    }
    // Past the time in which the same text is not shown again.
    static void Later() { Now() += 1000; }
};

inline void SendMouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons,
                      const QPoint& pos)
{
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

inline void Press(QWidget* widget, const QPoint& pos, Qt::MouseButton button = Qt::LeftButton)
{
    SendMouse(widget, QEvent::MouseButtonPress, button, button, pos);
}

inline void Release(QWidget* widget, const QPoint& pos, Qt::MouseButton button = Qt::LeftButton)
{
    SendMouse(widget, QEvent::MouseButtonRelease, button, Qt::NoButton, pos);
}

inline void Move(QWidget* widget, const QPoint& pos, Qt::MouseButtons buttons = Qt::NoButton)
{
    SendMouse(widget, QEvent::MouseMove, Qt::NoButton, buttons, pos);
}

inline void Click(QWidget* widget, const QPoint& pos, Qt::MouseButton button = Qt::LeftButton)
{
    Press(widget, pos, button);
    Release(widget, pos, button);
}

// As a window system delivers a double-click to a widget: the second press comes as the
// double-click itself.
inline void DoubleClick(QWidget* widget, const QPoint& pos)
{
    Click(widget, pos);
    SendMouse(widget, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, pos);
    Release(widget, pos);
}

// The point of a document, relative to its top-left, on the left half of the character at that
// position (a hit test there finds the position, exact or fuzzy).
inline QPoint DocumentPoint(const QTextDocument* document, int position)
{
    const QTextBlock block = document->findBlock(position);
    const QTextLayout* layout = block.layout();
    const QTextLine line = layout->lineForTextPosition(position - block.position());
    const qreal x = line.cursorToX(position - block.position()) + layout->position().x();
    const qreal y = line.y() + line.height() / 2 + layout->position().y();
    return QPoint(int(x) + 2, int(y));
}

// The viewport point of that character of the row's message text.
inline QPoint TextPoint(MsgListView& view, int row, int position)
{
    const QModelIndex index = view.GetModel()->index(row, 0);
    const QTextDocument* document = view.GetDelegate()->GetMessageDocument(index);
    return view.GetDelegate()->GetTextRect(index, QRect()).topLeft() + DocumentPoint(document, position);
}

// The position of the first occurrence of the text in the row's message document.
inline int TextPosition(MsgListView& view, int row, const QString& text)
{
    const QModelIndex index = view.GetModel()->index(row, 0);
    return view.GetDelegate()->GetMessageDocument(index)->toPlainText().indexOf(text);
}

}  // namespace MsgViewFixture
