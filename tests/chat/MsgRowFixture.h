#pragma once

// What the tests of the chat message rows share: the English catalogue, one fixed application
// font at scale 1, the default edition, a small organisation with the signed-in user, records
// built in one line, and a message list set up as the chat window's form sets it up (400 x 440,
// shown offscreen), with its rows painted into a picture or into a PaintRecorder.

#include "support/PaintRecorder.h"
#include "support/SignedInSession.h"

#include "api/MessageRecords.h"
#include "api/TeamRecords.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "app/FontHelper.h"
#include "chat/MessageActions.h"
#include "chat/MsgListItemDelegate.h"
#include "chat/MsgListView.h"
#include "org/OrgSession.h"
#include "org/TeamPool.h"
#include "resources/HolvikResources.h"
#include "rooms/MsgListModel.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTranslator>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyleOptionViewItem>

namespace MsgRowFixture {

constexpr quint64 kTeam = 1;
constexpr quint64 kMe = 8;
constexpr quint64 kAlice = 2;
// Named "<b>Bob</b>": a name is drawn as typed.
constexpr quint64 kBob = 3;
// Named "Message Bot": a name that holds a search word.
constexpr quint64 kBot = 4;
// Users 1000 to 1599 exist for invitations.
constexpr quint64 kFirstInvitee = 1000;
constexpr int kInvitees = 600;
constexpr quint64 kCreated = 1700000000;

// The top bar as the rows see it: only the signed-in user.
class Session : public SignedInSession
{
public:
    Session() : SignedInSession(kMe, {kTeam}) {}
};

inline user_info User(quint64 index, const QString& name)
{
    user_info user;
    user.team = kTeam;
    user.index = index;
    user.name = name;
    user.status = QStringLiteral("approval");
    return user;
}

inline void StoreOrganisation()
{
    TeamPool::Clear();
    team_info team;
    team.index = kTeam;
    team.name = QStringLiteral("Alpha");
    team.state = 1;
    TeamPool::InsertTeam(team);
    QVector<user_info> users{User(kMe, QStringLiteral("Me")), User(kAlice, QStringLiteral("Alice")),
                             User(kBob, QStringLiteral("<b>Bob</b>")), User(kBot, QStringLiteral("Message Bot"))};
    for (int i = 0; i < kInvitees; ++i)
        users.append(User(kFirstInvitee + quint64(i), QStringLiteral("Guest%1").arg(i)));
    TeamPool::SetTeamAll(kTeam, team.name, 1, users, {});
}

// Resources, English, the font and scale every measure assumes, the edition and the session.
inline bool SetUp(QTranslator& english, Session& session)
{
    HolvikInitResources();
    if (!english.load(QStringLiteral(":/Holvik/Holvik_en.qm")) || !QCoreApplication::installTranslator(&english))
        return false;
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    DpiUtil::SetScaleFactorForTest(1.0f);
    FontHelper::SetTextScale(100);
    EditionConfig::InstallForTest(new EditionConfig);
    OrgSession::GetInstance()->SetProvider(&session);
    StoreOrganisation();
    return true;
}

inline msg_info Message(int type, quint64 id, quint64 user, const QString& content = QString())
{
    msg_info msg;
    msg.type = type;
    msg.msg = id;
    msg.user = user;
    msg.team = kTeam;
    msg.room = 77;
    msg.content = content;
    msg.len = uint(content.size());
    msg.created = kCreated + id * 60;
    return msg;
}

inline msg_info FileMessage(quint64 id, quint64 user, const QString& name, quint64 size, int kind = 1)
{
    msg_info msg = Message(2, id, user);
    msg.file.id = QStringLiteral("F%1").arg(id);
    msg.file.owner = user;
    msg.file.type = kind;
    msg.file.name = name;
    msg.file.size = size;
    return msg;
}

inline extra_button_info Button(const QString& type, const QString& text, const QString& url = QString())
{
    extra_button_info button;
    button.version = 2;
    button.type = type;
    button.button_text = text;
    button.response_text = text;
    button.url = url;
    return button;
}

inline void SetUpList(MsgListView& view, int width = 400, int height = 440)
{
    view.setMouseTracking(true);
    view.setFrameShape(QFrame::NoFrame);
    view.setFrameShadow(QFrame::Plain);
    view.setLineWidth(0);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    view.setSelectionMode(QAbstractItemView::MultiSelection);
    view.setIconSize(QSize(32, 32));
    view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.resize(width, height);
    view.show();
}

// Lays the rows out now (the view would at its next turn of the event loop).
// The list as a chat window's own list is before the window has a room: its bot buttons answer
// through the window.
inline void PutInChatWindow(MsgListView& view)
{
    view.GetActions()->SetChatRoom([] { return quint64(0); });
}

inline void LayOut(MsgListView& view)
{
    view.doItemsLayout();
    QCoreApplication::processEvents();
}

inline QStyleOptionViewItem Option(MsgListView& view, const QModelIndex& index)
{
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.rect = view.visualRect(index);
    option.widget = &view;
    return option;
}

// Measured as the list asks: with the viewport's rectangle.
inline QSize SizeOf(MsgListView& view, int row)
{
    const QModelIndex index = view.GetModel()->index(row, 0);
    QStyleOptionViewItem option = Option(view, index);
    option.rect = view.viewport()->rect();
    return view.GetDelegate()->sizeHint(option, index);
}

// The row painted alone on white, the size of the viewport.
inline QImage PaintRow(MsgListView& view, int row)
{
    QImage image(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    const QModelIndex index = view.GetModel()->index(row, 0);
    view.GetDelegate()->paint(&painter, Option(view, index), index);
    return image;
}

inline void RecordRow(MsgListView& view, int row, PaintRecorder& recorder)
{
    QPainter painter(&recorder);
    const QModelIndex index = view.GetModel()->index(row, 0);
    view.GetDelegate()->paint(&painter, Option(view, index), index);
}

// Pixels of exactly that colour inside the rectangle.
inline int CountColor(const QImage& image, const QRect& rect, const QColor& color)
{
    int count = 0;
    const QRect area = rect.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixelColor(x, y).rgb() == color.rgb() ? 1 : 0;
    }
    return count;
}

// Pixels that are not white inside the rectangle.
inline int CountInk(const QImage& image, const QRect& rect)
{
    int count = 0;
    const QRect area = rect.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixelColor(x, y).rgb() != QColor(Qt::white).rgb() ? 1 : 0;
    }
    return count;
}

}  // namespace MsgRowFixture
