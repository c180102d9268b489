// The translucent new-message notice over a message list, and the frameless window helper.

#include "api/MessageRecords.h"
#include "api/UserRecords.h"
#include "app/CommonUtilFolders.h"
#include "app/CommonUtilText.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "app/FontHelper.h"
#include "chat/TranslucentMsgNoticeDlg.h"
#include "image/PixPool.h"
#include "org/TeamPool.h"
#include "resources/HolvikResources.h"
#include "rooms/MsgListModel.h"
#include "rooms/MsgListModel.h"
#include "start/KitRegistration.h"
#include "widgets/Frameless.h"

#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QScrollBar>

#include <memory>

namespace {

// Team and users for the tests. Only kKnownUser is put into the store at start, so kUnknownUser
// never resolves; kLookalikeUser is inserted later by unknownSender.
const quint64 kTeam = 7;
const quint64 kKnownUser = 71;
const quint64 kUnknownUser = 99;
const quint64 kLookalikeUser = 72;

// Every message gets the same id 5001 and, unless told otherwise, the same sender. Two renders
// then differ only by type, content or user, which is what the pixel comparisons below depend on.
msg_info Message(int type, const QString& content, quint64 user = kKnownUser)
{
    msg_info message;
    message.msg = 5001;
    message.user = user;
    message.type = type;
    message.content = content;
    return message;
}

// A 400 x 300 message list (no frame) shown with a hidden notice over it; the owner makes the
// notice when it first needs one, the list already on screen.
struct NoticeHost
{
    // The scroll bar is off by default so the notice spans the list's width. The list is resized
    // and shown before the notice is made, so the notice first sees the list's real geometry.
    explicit NoticeHost(Qt::ScrollBarPolicy scrollBar = Qt::ScrollBarAlwaysOff)
        : list(new QListWidget)
    {
        list->setFrameShape(QFrame::NoFrame);
        list->setVerticalScrollBarPolicy(scrollBar);
        list->resize(400, 300);
        list->show();
        notice = new TranslucentMsgNoticeDlg(list.get());
    }

    // Sets the message, shows the notice and returns its own pixels, not the list's, for exact
    // image comparisons.
    QImage Show(const msg_info& message, quint64 team = kTeam)
    {
        notice->SetMessage(team, message);
        notice->show();
        return notice->grab().toImage();
    }

    // The notice is a child of the list, so it is destroyed with the list; the raw pointer needs
    // no deleting.
    std::unique_ptr<QListWidget> list;
    TranslucentMsgNoticeDlg* notice = nullptr;
};

// A fresh host for each render gives every image the same size, fonts and state, so two renders
// can be compared with QCOMPARE pixel for pixel.
QImage Render(const msg_info& message)
{
    NoticeHost host;
    return host.Show(message);
}

// The rightmost column holding a dark text pixel in the rows of the message line, or -1.
int RightmostDarkColumn(const QImage& image, int fromRow)
{
    // Scans every row from fromRow down and every column. A pixel counts as dark only if it is not
    // fully transparent and all three channels are below 80. The largest such x wins.
    int rightmost = -1;
    for (int y = fromRow; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() > 0 && pixel.red() < 80 && pixel.green() < 80 && pixel.blue() < 80)
                rightmost = qMax(rightmost, x);
        }
    }
    return rightmost;
}

// 80 x 80, the same size asked for when the thumbnail key is built in
// senderFromTheStoreAndThePicturePool.
QPixmap Solid(const QColor& color)
{
    QPixmap picture(80, 80);
    picture.fill(color);
    return picture;
}

// A mouse event with explicit buttons, as the window system would deliver it to a top-level
// window at its geometry.
void SendMouse(QWidget* window, QEvent::Type type, const QPoint& local, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    // The global position is the window's top-left plus the local point. Code that reads either
    // position therefore sees consistent values without a real window system.
    QMouseEvent event(type, local, window->geometry().topLeft() + local, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(window, &event);
}

void Drag(QWidget* window, const QPoint& pressLocal, const QPoint& toGlobal, Qt::MouseButton button)
{
    // One press with the button held, a single move while it is held, then a release at the
    // target. The helper under test must act on that one move, since no intermediate moves are
    // sent.
    SendMouse(window, QEvent::MouseButtonPress, pressLocal, button, button);
    const QPoint local = toGlobal - window->geometry().topLeft();
    SendMouse(window, QEvent::MouseMove, local, Qt::NoButton, button);
    SendMouse(window, QEvent::MouseButtonRelease, local, button, Qt::NoButton);
}

}  // namespace

class TestNoticeFrameless : public QObject
{
    Q_OBJECT

private slots:
    // The services are set up before the known user is inserted. The user carries kTeam, so
    // lookups by (kTeam, kKnownUser) in the tests find it.
    void initTestCase()
    {
        HolvikInitResources();
        EditionConfig::InstallForTest(new EditionConfig);
        RegisterKitServices();
        TeamPool::InitUnknownNames();
        user_info user;
        user.index = kKnownUser;
        user.team = kTeam;
        user.name = QStringLiteral("Mira Olsen");
        user.profile_image = QStringLiteral("https://files.vrel.example/profile/71.png");
        TeamPool::InsertUser(user);
    }

    // ---- notice

    void noticeLiesAlongTheBottom()
    {
        // On a 400 x 300 list the notice is 390 x 40, with 5 px left, right and bottom margins:
        // right 394 leaves 399 - 394 = 5, and bottom 294 leaves 299 - 294 = 5.
        NoticeHost host;
        host.Show(Message(1, QStringLiteral("hello")));
        QCOMPARE(host.notice->geometry(), QRect(QPoint(5, 255), QPoint(394, 294)));
        QCOMPARE(host.notice->GetTargetRect(), host.notice->geometry());
        // A notice without a parent list has no target and returns an empty rect.
        QCOMPARE(TranslucentMsgNoticeDlg(nullptr).GetTargetRect(), QRect());
    }

    void noticeEndsFourPixelsLeftOfAScrollBar()
    {
        // With the bar shown, the notice's right edge sits 4 px clear of the column just left of
        // the bar, while its left margin stays 5.
        NoticeHost host(Qt::ScrollBarAlwaysOn);
        host.Show(Message(1, QStringLiteral("hello")));
        QScrollBar* bar = host.list->verticalScrollBar();
        QVERIFY(bar->isVisible());
        const int barLeft = bar->mapTo(host.list.get(), QPoint(0, 0)).x();
        QCOMPARE(barLeft - 1 - host.notice->geometry().right(), 4);
        QCOMPARE(host.notice->geometry().left(), 5);
    }

    void noticeFollowsEveryResize_data()
    {
        QTest::addColumn<bool>("visible");
        QTest::newRow("shown") << true;
        QTest::newRow("hidden") << false;
    }
    void noticeFollowsEveryResize()
    {
        // Whether shown or hidden, resizing the list to 500 x 200 moves the notice to the same 5
        // px margins and 40 px height: (5,155)-(494,194).
        QFETCH(bool, visible);
        NoticeHost host;
        host.Show(Message(1, QStringLiteral("hello")));
        host.notice->setVisible(visible);
        host.list->resize(500, 200);
        QCOMPARE(host.notice->geometry(), QRect(QPoint(5, 155), QPoint(494, 194)));
        // Checks that the notice's reaction to the list resize did not stop the list from handling
        // the resize itself.
        QCOMPARE(host.list->viewport()->width(), 500);  // the list completed its own resize
    }

    void pressEmitsClickedOnce()
    {
        // A press followed by a release must give exactly one click signal.
        NoticeHost host;
        host.Show(Message(1, QStringLiteral("hello")));
        QSignalSpy clicked(host.notice, &TranslucentMsgNoticeDlg::sig_Clicked);
        QTest::mousePress(host.notice, Qt::LeftButton, Qt::NoModifier, QPoint(200, 20));
        QTest::mouseRelease(host.notice, Qt::LeftButton, Qt::NoModifier, QPoint(200, 20));
        QCOMPARE(clicked.count(), 1);
    }

    // Each type's line is painted exactly as a text message carrying that line would be.
    void lineByMessageType_data()
    {
        // Type 2 is a file. Its line is the bracketed attachment summary: the image row passes an
        // empty name, the plain row passes the file name. Types 3 to 5 take their expected line
        // from the chat rows at run time, and type 9 expects nothing.
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("fileType");
        QTest::addColumn<QString>("line");
        const QString image = CommonUtil::AttachmentSummary(2, QString(), true);
        QTest::newRow("image file") << 2 << 2 << QStringLiteral("[%1]").arg(image);
        QTest::newRow("plain file") << 2 << 1
                                    << QStringLiteral("[%1]").arg(CommonUtil::AttachmentSummary(1, QStringLiteral("plan.pdf"), true));
        // The system lines are the chat rows' own texts for the message (filled in below).
        QTest::newRow("invite") << 3 << 0 << QString();
        QTest::newRow("quit") << 4 << 0 << QString();
        QTest::newRow("deleted") << 5 << 0 << QString();
        QTest::newRow("unknown type") << 9 << 0 << QString();
    }
    void lineByMessageType()
    {
        QFETCH(int, type);
        QFETCH(int, fileType);
        QFETCH(QString, line);
        // The content "not shown" proves that non-text types ignore the content and paint their
        // own line.
        msg_info message = Message(type, QStringLiteral("not shown"));
        message.file.type = fileType;
        message.file.name = QStringLiteral("plan.pdf");
        // The user list is set so the invite and quit lines have someone to name.
        message.users = {kKnownUser};
        if (type == 3)
            line = MsgListModel::InviteMessageText(message);
        else if (type == 4)
            line = MsgListModel::QuitMessageText(message);
        else if (type == 5)
            line = MsgListModel::DeletedMessageText();
        // The notice for each type must match a plain text message carrying the expected line.
        // Only the unknown type yields an empty line, and any non-empty line must really change
        // the pixels compared with an empty text.
        const QImage shown = Render(message);
        QCOMPARE(shown, Render(Message(1, line)));
        QCOMPARE(line.isEmpty(), type == 9);
        if (!line.isEmpty())
            QVERIFY(shown != Render(Message(1, QString())));
    }

    // As registered at start, the lines are the chat rows' own texts.
    void registeredLinesAreTheChatRowTexts()
    {
        // The content "x" is ignored: both types paint the chat rows' texts for the message
        // instead.
        const msg_info deleted = Message(5, QStringLiteral("x"));
        QCOMPARE(Render(deleted), Render(Message(1, MsgListModel::DeletedMessageText())));
        const msg_info quit = Message(4, QStringLiteral("x"));
        QVERIFY(!MsgListModel::QuitMessageText(quit).isEmpty());
        QCOMPARE(Render(quit), Render(Message(1, MsgListModel::QuitMessageText(quit))));
    }

    // The invitation line names the invited, as the chat rows do.
    void invitationLineNamesTheInvited()
    {
        // The invite line must contain the display name stored for kKnownUser, not just its index.
        msg_info invite = Message(3, QStringLiteral("x"));
        invite.team = kTeam;
        invite.users = {kKnownUser};
        const QString line = MsgListModel::InviteMessageText(invite);
        QVERIFY2(line.contains(QStringLiteral("Mira Olsen")), qPrintable(line));
        QCOMPARE(Render(invite), Render(Message(1, line)));
    }

    void longLineIsElidedBeforeTheArrow()
    {
        NoticeHost host;
        // Three hundred W's are far wider than the 390 px notice. The notice's rect() is local, so
        // area.right() is 389.
        const QString longLine = QString(300, QLatin1Char('W'));
        const QImage image = host.Show(Message(1, longLine));
        const QRect area = host.notice->rect();
        const int lineTop = 5;  // below the name's first rows: the name is grey, the line black
        // The last dark pixel must land between 330 and 359 inclusive, that is, within 30 to 59 px
        // of the right edge, leaving room for the arrow.
        const int rightmost = RightmostDarkColumn(image, lineTop);
        QVERIFY2(rightmost <= area.right() - 30, qPrintable(QString::number(rightmost)));
        QVERIFY2(rightmost > area.right() - 60, qPrintable(QString::number(rightmost)));
        // Elided with an ellipsis, not cut: the same as the line elided beforehand.
        const QFont font = FontHelper(host.notice).SetPointSize(9, true).Font();
        // The line starts at x 47 (10 + 30 + 7). Its width is 389 - 30 - 47 + 1 = 313 px, the
        // space up to the 30 px kept for the arrow.
        const int lineLeft = 10 + 30 + 7;
        const QString elided =
            CommonUtil::ElideTextWithFont(font, longLine, Qt::ElideRight, area.right() - 30 - lineLeft + 1);
        // U+2026 is the horizontal ellipsis. Its presence proves the line was elided rather than
        // clipped.
        QVERIFY(elided.endsWith(QChar(0x2026)));
        QCOMPARE(image, Render(Message(1, elided)));
    }

    void senderFromTheStoreAndThePicturePool()
    {
        // The key names an 80 px thumbnail for the known user. A solid red picture stored under it
        // should show up inside the notice.
        const QString key = PixPool::GetProfileThumbUrl(kTeam, kKnownUser, 80);
        QVERIFY(!key.isEmpty());
        QVERIFY(PixPool::StorePixmap(key, Solid(Qt::red), false, true));
        const QImage known = Render(Message(1, QStringLiteral("hi")));
        // For the 40 px high notice the centre row is (40 - 1) / 2 = 19. Column 25 must then fall
        // inside the sender picture.
        const int centerY = (known.height() - 1) / 2;
        QCOMPARE(known.pixelColor(25, centerY), QColor(Qt::red));
        // Only a cached picture: without one the notice shows the default picture and fetches nothing.
        PixPool::ClearAll();
        QVERIFY(known != Render(Message(1, QStringLiteral("hi"))));
    }

    // An unknown sender: the unknown-user name and the default picture.
    void unknownSender()
    {
        const QImage unknown = Render(Message(1, QStringLiteral("hi"), kUnknownUser));
        // Guards against an unknown-user name of a single space, which would make the comparison
        // below prove little.
        QVERIFY(TeamPool::GetUnknownUser()->name != QLatin1String(" "));
        // A known user who bears the unknown-user name and has no picture in the pool looks the same.
        user_info lookalike;
        lookalike.index = kLookalikeUser;
        lookalike.team = kTeam;
        lookalike.name = TeamPool::GetUnknownUser()->name;
        TeamPool::InsertUser(lookalike);
        // The lookalike has the unknown-user name and no stored picture, so its notice must be
        // pixel-identical to that of a user missing from the store.
        QCOMPARE(unknown, Render(Message(1, QStringLiteral("hi"), kLookalikeUser)));
    }

    // ---- frameless helper

    void hitTest_data()
    {
        // The edge codes follow the row names: 0 none, 1 left, 2 right, 3 top, 4 bottom, 5
        // top-left, 6 bottom-left, 7 top-right, 8 bottom-right. All points lie within a few pixels
        // of the 300 x 200 window's edges.
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("fixedHeight");
        QTest::addColumn<bool>("resizable");
        QTest::addColumn<int>("edge");
        QTest::newRow("left") << QPoint(2, 100) << false << true << 1;
        QTest::newRow("top-left") << QPoint(2, 2) << false << true << 5;
        QTest::newRow("bottom-right") << QPoint(297, 197) << false << true << 8;
        QTest::newRow("top") << QPoint(150, 2) << false << true << 3;
        QTest::newRow("inside") << QPoint(150, 100) << false << true << 0;
        QTest::newRow("top-right") << QPoint(296, 4) << false << true << 7;
        QTest::newRow("bottom-left") << QPoint(4, 195) << false << true << 6;
        QTest::newRow("right") << QPoint(299, 100) << false << true << 2;
        QTest::newRow("bottom") << QPoint(150, 199) << false << true << 4;
        // With a fixed height, vertical resizing is off: the top-left corner reduces to the plain
        // left edge, and the top edge to nothing.
        QTest::newRow("fixed height: top-left") << QPoint(2, 2) << true << true << 1;
        QTest::newRow("fixed height: top") << QPoint(150, 2) << true << true << 0;
        QTest::newRow("fixed height: left") << QPoint(2, 100) << true << true << 1;
        // A window that is not resizable reports no edge anywhere.
        QTest::newRow("not resizable: left") << QPoint(2, 100) << false << false << 0;
        QTest::newRow("not resizable: top-left") << QPoint(2, 2) << false << false << 0;
        QTest::newRow("not resizable: bottom-right") << QPoint(297, 197) << false << false << 0;
        QTest::newRow("not resizable: top") << QPoint(150, 2) << false << false << 0;
    }
    void hitTest()
    {
        QFETCH(QPoint, point);
        QFETCH(bool, fixedHeight);
        QFETCH(bool, resizable);
        QFETCH(int, edge);
        // The window is never shown. HitTest is answered from the window's size alone.
        QWidget window;
        window.resize(300, 200);
        if (fixedHeight)
            window.setFixedHeight(200);
        auto* frameless = new Frameless(&window);
        frameless->SetResizable(resizable);
        QCOMPARE(frameless->HitTest(point), edge);
    }

    // Hovering a corner sets the diagonal resize cursor and grabs the mouse, so the edge keeps
    // receiving moves. Moving inside restores the arrow and drops the grab.
    void hoverOverAnEdgeGrabsTheMouse()
    {
        QWidget window;
        window.setGeometry(100, 100, 300, 200);
        auto* frameless = new Frameless(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Attaching the helper removes the system frame from the window.
        QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
        SendMouse(&window, QEvent::MouseMove, QPoint(2, 2), Qt::NoButton, Qt::NoButton);
        QCOMPARE(window.cursor().shape(), Qt::SizeFDiagCursor);
        QCOMPARE(QWidget::mouseGrabber(), &window);
        SendMouse(&window, QEvent::MouseMove, QPoint(150, 100), Qt::NoButton, Qt::NoButton);
        QCOMPARE(window.cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
        // After resizing is turned off, even an edge gives the arrow cursor and no grab.
        frameless->SetResizable(false);
        SendMouse(&window, QEvent::MouseMove, QPoint(2, 100), Qt::NoButton, Qt::NoButton);
        QCOMPARE(window.cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
    }

    // The window spans x 100 to 499 with a 200 px minimum width. frameGeometry's right of 499
    // shows no frame adds width.
    void leftEdgeStopsAtTheMinimumWidth()
    {
        QWidget window;
        window.setMinimumWidth(200);
        window.setGeometry(100, 100, 400, 300);
        new Frameless(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.frameGeometry().right(), 499);
        // Dragging the left edge to x 400 does not follow the cursor. The left edge stops at 299,
        // the right edge stays at 499, and the grab is released after the release event.
        Drag(&window, QPoint(2, 150), QPoint(400, 250), Qt::LeftButton);
        QCOMPARE(window.geometry().left(), 299);
        QCOMPARE(window.geometry().right(), 499);
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
        // Wider again: the left edge follows the cursor.
        Drag(&window, QPoint(2, 150), QPoint(150, 250), Qt::LeftButton);
        QCOMPARE(window.geometry().left(), 150);
        QCOMPARE(window.geometry().right(), 499);
    }

    void titleBarMovesTheWindow()
    {
        QWidget window;
        window.setGeometry(100, 100, 300, 200);
        new Frameless(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Pressed at global (250,110) and moved to (280,130), a delta of (30,20). The window
        // therefore moves from (100,100) to (130,120) and keeps its size.
        Drag(&window, QPoint(150, 10), QPoint(280, 130), Qt::LeftButton);
        QCOMPARE(window.geometry(), QRect(130, 120, 300, 200));
        // Below the title bar nothing moves.
        Drag(&window, QPoint(150, 100), QPoint(330, 260), Qt::LeftButton);
        QCOMPARE(window.geometry(), QRect(130, 120, 300, 200));
    }

    void rightButtonOrMaximisedDoesNothing_data()
    {
        QTest::addColumn<bool>("maximised");
        QTest::addColumn<int>("button");
        QTest::newRow("right button") << false << int(Qt::RightButton);
        QTest::newRow("maximised") << true << int(Qt::LeftButton);
    }
    // Neither a right-button drag nor a drag of a maximised window may resize it by an edge or
    // move it by the title bar.
    void rightButtonOrMaximisedDoesNothing()
    {
        QFETCH(bool, maximised);
        QFETCH(int, button);
        QWidget window;
        window.setGeometry(100, 100, 300, 200);
        new Frameless(&window);
        if (maximised)
            window.showMaximized();
        else
            window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Maximising can finish after the window is exposed, so the state is polled until it
        // settles.
        QTRY_COMPARE(window.isMaximized(), maximised);
        const QRect before = window.geometry();
        const auto mouseButton = Qt::MouseButton(button);
        Drag(&window, QPoint(2, 100), before.topLeft() + QPoint(60, 100), mouseButton);  // left edge
        QCOMPARE(window.geometry(), before);
        Drag(&window, QPoint(150, 10), before.topLeft() + QPoint(200, 60), mouseButton);  // title bar
        QCOMPARE(window.geometry(), before);
    }

    void titleButtonsFromTheRight()
    {
        // Each added button gets the next index, 0, 1 and 2, and the last one added sits
        // rightmost.
        QWidget window;
        auto* frameless = new Frameless(&window);
        QList<QWidget*> buttons;
        for (int i = 0; i < 3; ++i) {
            buttons << new QWidget(&window);
            buttons.last()->resize(20, 20);
            QCOMPARE(frameless->AddTitleButton(buttons.last()), i);
        }
        window.resize(300, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Button 2 spans x 276 to 295, 4 px from the right edge of 299. Each earlier button is 23
        // px further left, its 20 px width plus a 3 px gap, and all sit at y 3.
        QCOMPARE(buttons.at(2)->geometry(), QRect(QPoint(276, 3), QPoint(295, 22)));
        QCOMPARE(buttons.at(1)->geometry(), QRect(QPoint(253, 3), QPoint(272, 22)));
        QCOMPARE(buttons.at(0)->geometry(), QRect(QPoint(230, 3), QPoint(249, 22)));
        // The client area keeps 4 px on the left, right and bottom, and starts at y 30, below the
        // title bar.
        QCOMPARE(frameless->ClientRect(), QRect(QPoint(4, 30), QPoint(295, 195)));
    }

    void activationSignals()
    {
        QWidget window;
        window.setGeometry(100, 100, 300, 200);
        auto* frameless = new Frameless(&window);
        QWidget other;
        other.setGeometry(500, 100, 200, 200);
        // The spies are attached before the windows are shown, so no activation or deactivation is
        // missed.
        QSignalSpy activated(frameless, &Frameless::sig_Activated);
        QSignalSpy inactivated(frameless, &Frameless::sig_Inactivated);
        window.show();
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Activating the window gives one activation and no deactivation. Activating the other
        // window then gives exactly one deactivation.
        QApplication::setActiveWindow(&window);
        QTRY_COMPARE(activated.count(), 1);
        QCOMPARE(inactivated.count(), 0);
        QApplication::setActiveWindow(&other);
        QTRY_COMPARE(inactivated.count(), 1);
        QCOMPARE(activated.count(), 1);
    }
};

// Creates the application object the widget tests need and runs the private slots in the order
// they are declared.
QTEST_MAIN(TestNoticeFrameless)
#include "tst_notice_frameless.moc"
