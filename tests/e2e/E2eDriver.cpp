// The driver of the end-to-end tests, linked only into the test build of the program (Holvik_e2e),
// never into the shipped Holvik. When the application object is made and HOLVIK_E2E_SOCKET names a
// path, it listens there on a local socket and answers one JSON object per line:
//
//   {"cmd":"find","name":N}                    widget N: found, class, visible, enabled, text (of a
//                                              painted widget: its accessible name), title
//                                              (a text editor also "images": its pictures' names)
//   {"cmd":"windows"}                          the visible top-level widgets (name, class, title)
//   {"cmd":"type","name":N,"text":T}           focuses N and types T as key presses
//   {"cmd":"click","name":N}                   a left click in the middle of N ("x":X another
//                                              place along its middle line, such as a check
//                                              box's square)
//   {"cmd":"key","name":N,"key":K}             one key press (K: a QKeySequence text, "Escape")
//   {"cmd":"tree","name":N,"depth":D}          the rows of tree widget N to depth D, as text paths
//                                              ("sep":S joins a path's names with S, not "/")
//   {"cmd":"expandAll","name":N}               expands every row of tree widget N
//   {"cmd":"selectRow","name":N,"path":P}      makes the row of tree widget N at text path P
//                                              ("Team/Department/Name") the current, selected row
//                                              ("check":true also checks its box; "sep" as for
//                                              "tree")
//   {"cmd":"texts","name":N}                   what N's window shows: its title, each visible label,
//                                              button, line edit, text editor and combo box with its
//                                              text and whether it reads the text as markup ("rich"),
//                                              and the texts its painting draws ("painted")
//   {"cmd":"tips","name":N,"rows":R}           the pointer resting on every visible widget of N's
//                                              window and on the first R rows of each of its item
//                                              views (R: 40 unless given): the tooltips shown, each
//                                              with where it came from ("at") and whether the tip
//                                              reads it as markup ("rich")
//   {"cmd":"hoverRows","name":N,"rows":R}      the pointer moved onto each of the first R rows of item
//                                              view N (each shown row of a tree; R: 8 unless given)
//                                              and left there until a tooltip shows, up to 1.5 s
//                                              ("waitMs"): the tooltips, as "tips" (lists that show
//                                              their tips on a timer after the pointer stops)
//   {"cmd":"sweep","name":N}                   the pointer moved along N's middle line, 4 pixels a
//                                              step, a mouse move sent at each: the tooltips shown
//                                              on the way, as "tips" (areas painted inside a widget)
//   {"cmd":"chooseItem","name":N,"text":T}     makes the entry T of combo box N the current one
//   {"cmd":"groupRows","name":N}               the rows of feed-group list N: kind, text, feedgroup,
//                                              team, hidden; "editOrder":true first clicks the
//                                              favourites header's "Edit order" (cursor there)
//   {"cmd":"memberRows","name":N}              the rows of feed-group member list N: name, kind
//   {"cmd":"orderRows","name":N}               the group ids of ordering list N from the top;
//                                              "from":F,"to":T first drops row F onto the upper
//                                              half of row T, as a drag inside the list ends
//   {"cmd":"chooseFiles","files":[F...]}       every later file dialog is answered with files F
//                                              (the top bar's one-file choice with the first)
//   {"cmd":"chooseFolder","folder":F}          every later folder choice of the top bar is answered F
//   {"cmd":"clickMsg","room":R,"msg":M}        a left click in the middle of message M's bubble in
//                                              room R's chat window
//   {"cmd":"grab","name":N,"file":F}           saves N's window as a PNG
//   {"cmd":"rooms","name":N}                   the rows of room list N: room, newcount, state, user
//                                              and content, in list order
//   {"cmd":"openRoom","name":N,"room":R}       a double click on room R's row of room list N
//   {"cmd":"clickRow","name":N,"row":R}       a left click in the middle of row R of item view N;
//                                              answers the row's text ("column":C another column
//                                              than 0, "double":true a double click; "path":P
//                                              the row of tree widget N at text path P, "sep" as
//                                              for "tree"; "button":"right" a right click, sent
//                                              after the answer as the menu it opens may run its
//                                              own event loop)
//   {"cmd":"row","name":N,"row":R}            row R of item view N without touching it: its text
//                                              ("column":C another column than 0) and the value of
//                                              each named role of its model ("roles")
//   {"cmd":"peopleRows","name":N}              the rows of people list N (of a people window): the
//                                              person's "name", "user" (the index as text) and the
//                                              read "time" as the row shows it; "visible" the list's
//   {"cmd":"itemRows","name":N,"count":C}     the first C rows of item view N: the text of column 0
//                                              and whether it has a picture ("decorated")
//   {"cmd":"chat","room":R}                    the chat window of room R: title, active, the texts
//                                              painted in its title strip ("strip") and its list's
//                                              rows (kind, msg, user, text); the active window's
//                                              name ("activeWindow"); its place on the screen
//                                              ("geometry": x, y, width, height); while a bot's
//                                              scroll buttons show over the list, the bottom of the
//                                              last row's bubble and the top of the buttons, in
//                                              the list's coordinates ("lastBubbleBottom",
//                                              "buttonsTop")
//   {"cmd":"activate","name":N}                makes N's window the active window
//   {"cmd":"msgboxes"}                         the message boxes shown so far (the hook answers Ok)
//   {"cmd":"requestsBack","timeoutMs":T}     waits until the library requests of the GUI thread
//                                              have come back and their callbacks have run (none
//                                              on their way over three turns of the event loop),
//                                              up to T ms: "back" whether they did (the event
//                                              channel's poll and other threads are not counted)
//   {"cmd":"eventBatches"}                     how many batches of events the poll has handed to the
//                                              GUI thread so far ("batches")
//   {"cmd":"boxAnswer","button":B}             later boxes offering button B ("yes", "no") are
//                                              answered with it; the others still with Ok
//   {"cmd":"trigger","name":N}                 triggers the action N (a menu entry, found by object name)
//   {"cmd":"refreshTeams"}                     runs the step of the main window's team-refresh timer
//   {"cmd":"p2pDirect","allowed":B}            direct transfer connections on or off (before sign-in:
//                                              off, sessions go to the relay at once)
//   {"cmd":"transfers"}                        each direct-transfer window: title, info line, the
//                                              texts of its visible buttons, progress, complete,
//                                              cancelled, relayed, and its items ("name", "progress")
//   {"cmd":"edition","personalCloud":B}        the edition's save-to-cloud flag, "backup":B its export
//                                              entries (before sign-in: the windows read them when
//                                              they are built)
//   {"cmd":"orgSync","organizationHost":H,"telephonyHost":T,"telephonyPort":P,"callPageBase":B}
//                                              before sign-in: the organisation-sync edition's hooks
//                                              (directory over TLS, telephony link, click to call)
//                                              with those servers
//   {"cmd":"keyHook","folder":F}               the user's "quick chat" preference on, and the main
//                                              window's keyboard hook loaded from folder F (the
//                                              program's folder when absent): two Caps Lock presses
//                                              on the display then open the quick chat, as for a user
//                                              ("loaded": whether the hook library runs)
//   {"cmd":"quickChatRows"}                    the quick chat's result rows as painted: kind, name,
//                                              status (beside the name), phone line; "shown" whether
//                                              the quick chat is on the screen
//   {"cmd":"me"}                               the signed-in user as the top bar knows it ("user",
//                                              the index as text, "name" and the status
//                                              "message"); "found" false before
//                                              the top bar exists
//   {"cmd":"tray","icon":F,"screen":G,"margin":M}
//                                              the tray icon: visible, its state, the edition's
//                                              picture folder ("folder"), its cell on the
//                                              screen ("x", "y", "width", "height"); saves the
//                                              picture it was given as F and what the screen shows
//                                              in its cell, widened by M pixels on every side
//                                              within the screen, as G ("cellInShot": where the
//                                              cell starts in G)
//   {"cmd":"drag","name":N,"from":[x,y],"to":[x,y],"button":"left"}
//                                              a press at "from", ten moves with the button held
//                                              and the release at "to", on widget N (or its
//                                              viewport); coordinates are N's own
//   {"cmd":"drop","name":N,"paths":[F...]}    a copy drop of the local files F (as file URLs, the
//                                              way a file manager hands them over) in the middle
//                                              of N's window: the drag's entry, then the drop;
//                                              answers whether each was "entered", "dropped"
//   {"cmd":"tool","name":N,"tool":T}           clicks tool T's button (0 eraser, 1 pen, 2 line,
//                                              3 arrow, 4 rectangle, 5 circle) of preview N;
//                                              answers its canvas: "picture" [width, height],
//                                              "shapes" on it and its viewport's "view" size
//   {"cmd":"searchHits","name":N}              the hits of search list N: sender or author name as
//                                              painted, content, room, msg, user, and "highlighted",
//                                              the pixels of the keyword's colour in the row's text
//   {"cmd":"readView","name":N}                read view N: its rows (kind, msg, text), the hit's row
//                                              and whether the hit is as central as the list allows
//   {"cmd":"popups"}                           each visible message popup: room, the texts it paints
//                                              ("texts") and its size; "text":T with "file":F also
//                                              saves the first popup painting T as a PNG F
//   {"cmd":"stallStart"} / {"cmd":"stallStop"} watch the GUI thread with a 1 ms timer; stop gives the
//                                              longest gap between two of its ticks ("stallMs")
//                                              and the eight longest ("stalls": each gap's end on
//                                              the monotonic clock "endMs", "wallMs" and the GUI
//                                              thread's CPU time in it "cpuMs")
//
// Widgets are found by object name, a visible one first; a skinned button also reports its
// "badge" count, a checkable button whether it is "checked". Every answer carries "ok".

#include "app/EditionConfig.h"
#include "app/UserConfig.h"
#include "chat/ChattingDlg.h"
#include "chat/QuickChatListItem.h"
#include "chat/QuickChatListItemDelegate.h"
#include "chat/QuickChatListWidget.h"
#include "chat/QuickChatWidget.h"
#include "customer/CustomData_Pirotalk.h"
#include "customer/PiroTalkConfig.h"
#include "chat/RoomListView.h"
#include "events/EventRouter.h"
#include "feed/compose/AtTagListItem.h"
#include "feed/detail/DetailReplyItem.h"
#include "feed/detail/DetailReplyItemWidget.h"
#include "feed/detail/DetailReplyList.h"
#include "feed/detail/FeedContentsBrowser.h"
#include "feed/detail/FeedDetailView.h"
#include "feed/detail/FeedFileList.h"
#include "feed/groups/FeedGroupListItem.h"
#include "feed/groups/FeedGroupListItemDelegate.h"
#include "feed/groups/FeedGroupListWidget.h"
#include "feed/groups/FeedGroupOrderingList.h"
#include "feed/groups/FeedGroupUserList.h"
#include "feed/groups/FeedGroupUserListItem.h"
#include "feed/list/FeedListItemDelegate.h"
#include "feed/list/FeedListModel.h"
#include "feed/list/FeedListView.h"
#include "feed/detail/FeedPeopleDetailView.h"
#include "feed/detail/FeedPeopleList.h"
#include "feed/detail/FeedPeopleListItem.h"
#include "feed/compose/ShapTagListItem.h"
#include "chat/MsgListItemDelegate.h"
#include "chat/MsgListView.h"
#include "events/MsgNotifyDlg.h"
#include "image/PaintView.h"
#include "main/HeadFileChooser.h"
#include "main/HeadWidget.h"
#include "main/MainWindow.h"
#include "main/TrayManager.h"
#include "platform/KeyHookLibrary.h"
#include "org/DepartmentTree.h"
#include "org/TeamPool.h"
#include "rooms/MsgListModel.h"
#include "rooms/RoomListModel.h"
#include "search/MsgReadView.h"
#include "search/SearchRetFeedListItem.h"
#include "search/SearchRetList.h"
#include "search/SearchRetMsgListItem.h"
#include "search/SearchRowLayout.h"
#include "tests/support/ChatWindowParts.h"
#include "tests/support/PaintRecorder.h"
#include "tests/support/RequestsBack.h"
#include "transfer/FileTransDlg.h"
#include "transfer/FileTreeWidget.h"
#include "transfer/FileTreeWidgetItem.h"
#include "transfer/P2P_SessionWidget.h"
#include "widgets/ContentsBrowser.h"
#include "widgets/FileChooser.h"
#include "widgets/MsgBox.h"
#include "widgets/QSkinButton.h"
#include "widgets/ScrollButtonWidget.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QMimeData>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtGui/QCursor>
#include <QtGui/QDropEvent>
#include <QtGui/QIcon>
#include <QtGui/QHelpEvent>
#include <QtGui/QImage>
#include <QtGui/QKeySequence>
#include <QtGui/QMouseEvent>
#include <QtGui/QScreen>
#include <QtGui/QTextBlock>
#include <QtGui/QTextDocument>
#include <QtNetwork/QLocalServer>
#include <QtNetwork/QLocalSocket>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGraphicsScene>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QSystemTrayIcon>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QTreeWidget>

#include <algorithm>
#include <ctime>

namespace {

QJsonArray g_messageBoxes;
// The answer of the boxes that offer it (the driver's "boxAnswer"); other boxes get Ok.
QMessageBox::StandardButton g_boxAnswer = QMessageBox::Ok;

// The longest time the GUI thread let a 1 ms timer wait, while watched, and the longest gaps with
// their moment (monotonic clock, to set beside a trace) and the thread's own CPU time in them (on a
// busy machine the wall time also counts the waits for a core).
class StallWatch : public QObject
{
public:
    struct Gap {
        double endMs;
        double wallMs;
        double cpuMs;
    };
    static constexpr int kGapsKept = 8;

    void Start()
    {
        gaps_.clear();
        clock_.start();
        cpuMark_ = ThreadCpuNs();
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { Tick(); }, Qt::UniqueConnection);
        timer_.start();
    }
    QJsonObject Stop()
    {
        Tick();
        timer_.stop();
        double longest = 0;
        QJsonArray gaps;
        for (const Gap& gap : qAsConst(gaps_)) {
            longest = qMax(longest, gap.wallMs);
            gaps.append(QJsonObject{{QStringLiteral("endMs"), gap.endMs},
                                    {QStringLiteral("wallMs"), gap.wallMs},
                                    {QStringLiteral("cpuMs"), gap.cpuMs}});
        }
        return {{QStringLiteral("ok"), true}, {QStringLiteral("stallMs"), longest}, {QStringLiteral("stalls"), gaps}};
    }

private:
    static qint64 ThreadCpuNs()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
    }

    void Tick()
    {
        const qint64 cpu = ThreadCpuNs();
        const double wallMs = clock_.nsecsElapsed() / 1e6;
        const Gap gap{clock_.msecsSinceReference() + wallMs, wallMs, (cpu - cpuMark_) / 1e6};
        clock_.restart();
        cpuMark_ = cpu;
        // The longest first; only the few longest are kept.
        const auto at = std::find_if(gaps_.begin(), gaps_.end(), [&](const Gap& kept) { return kept.wallMs < gap.wallMs; });
        if (at - gaps_.begin() < kGapsKept)
            gaps_.insert(at, gap);
        if (gaps_.size() > kGapsKept)
            gaps_.removeLast();
    }

    QTimer timer_;
    QElapsedTimer clock_;
    qint64 cpuMark_ = 0;
    QVector<Gap> gaps_;
};

StallWatch* g_stallWatch = nullptr;

QWidget* FindWidget(const QString& name)
{
    // "parent/child": the child of that name inside the first widget found by the parent's name.
    const int slash = name.indexOf(QLatin1Char('/'));
    if (slash > 0) {
        QWidget* parent = FindWidget(name.left(slash));
        return parent ? parent->findChild<QWidget*>(name.mid(slash + 1)) : nullptr;
    }
    QWidget* hidden = nullptr;
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget* widget : widgets) {
        if (widget->objectName() != name)
            continue;
        if (widget->isVisible())
            return widget;
        if (!hidden)
            hidden = widget;
    }
    return hidden;
}

QString TextOf(QWidget* widget)
{
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* edit = qobject_cast<QTextEdit*>(widget))
        return edit->toPlainText();
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return combo->currentText();
    // A painted area that names what it shows (an export's status line).
    return widget->accessibleName();
}

// The names of the pictures in a text editor (an emoji's is its character), in text order.
QJsonArray ImagesOf(QTextEdit* edit)
{
    QJsonArray names;
    for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat())
                names.append(format.toImageFormat().name());
        }
    }
    return names;
}

// The cell of item view `view` that a request names by "row" and "column" (0 unless given).
QModelIndex RequestedIndex(QAbstractItemView* view, const QJsonObject& request)
{
    return view ? view->model()->index(request.value(QStringLiteral("row")).toInt(),
                                       request.value(QStringLiteral("column")).toInt(0))
                : QModelIndex();
}

QJsonObject Describe(QWidget* widget)
{
    QJsonObject described{{QStringLiteral("found"), true},
                       {QStringLiteral("name"), widget->objectName()},
                       {QStringLiteral("class"), QLatin1String(widget->metaObject()->className())},
                       {QStringLiteral("visible"), widget->isVisible()},
                       {QStringLiteral("enabled"), widget->isEnabled()},
                       {QStringLiteral("text"), TextOf(widget)},
                       {QStringLiteral("title"), widget->window()->windowTitle()}};
    if (auto* button = qobject_cast<QSkinButton*>(widget))
        described.insert(QStringLiteral("badge"), button->BadgeCount());
    if (auto* button = qobject_cast<QAbstractButton*>(widget); button && button->isCheckable())
        described.insert(QStringLiteral("checked"), button->isChecked());
    if (auto* edit = qobject_cast<QTextEdit*>(widget))
        described.insert(QStringLiteral("images"), ImagesOf(edit));
    described.insert(QStringLiteral("width"), widget->width());
    described.insert(QStringLiteral("height"), widget->height());
    return described;
}

QJsonArray Rooms(RoomListView* view)
{
    QJsonArray rows;
    for (const RoomListEntry& entry : view->GetModel()->GetRooms()) {
        rows.append(QJsonObject{{QStringLiteral("room"), QString::number(entry.room)},
                                {QStringLiteral("newcount"), entry.newcount},
                                {QStringLiteral("state"), entry.state},
                                {QStringLiteral("user"), QString::number(entry.user)},
                                {QStringLiteral("content"), entry.content}});
    }
    return rows;
}

QJsonObject ChatWindow(quint64 room)
{
    ChattingDlg* chat = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* candidate = qobject_cast<ChattingDlg*>(window);
        if (candidate && candidate->room_().room == room && candidate->isVisible())
            chat = candidate;
    }
    if (!chat)
        return {{QStringLiteral("ok"), true}, {QStringLiteral("found"), false}};
    QWidget* strip = chat->findChild<QWidget*>(QStringLiteral("titleWidget_"));
    PaintRecorder painted(strip->size());
    strip->render(&painted);
    QJsonArray rows;
    const MsgListModel* model = ChatModelOf(chat);
    for (int row = 0; row < model->rowCount(); ++row) {
        const msg_info* msg = model->GetMessage(model->index(row));
        rows.append(QJsonObject{{QStringLiteral("kind"), msg->type},
                                {QStringLiteral("msg"), QString::number(msg->msg)},
                                {QStringLiteral("user"), QString::number(msg->user)},
                                {QStringLiteral("text"), model->index(row).data().toString()}});
    }
    QJsonObject answer{{QStringLiteral("ok"), true},
                       {QStringLiteral("found"), true},
                       {QStringLiteral("title"), chat->windowTitle()},
                       {QStringLiteral("active"), chat->isActiveWindow()},
                       {QStringLiteral("activeWindow"), QApplication::activeWindow() ? QApplication::activeWindow()->objectName() : QString()},
                       {QStringLiteral("geometry"), QJsonArray{chat->x(), chat->y(), chat->width(), chat->height()}},
                       {QStringLiteral("strip"), QJsonArray::fromStringList(painted.painted.TextList())},
                       {QStringLiteral("rows"), rows}};
    MsgListView* list = ChatListOf(chat);
    const auto* buttons = list->findChild<ScrollButtonWidget*>();
    if (buttons && buttons->isVisible() && model->rowCount() > 0) {
        const QRect bubble = list->GetDelegate()->GetBubbleRect(model->index(model->rowCount() - 1));
        answer.insert(QStringLiteral("lastBubbleBottom"), bubble.translated(list->viewport()->pos()).bottom());
        answer.insert(QStringLiteral("buttonsTop"), buttons->geometry().top());
    }
    return answer;
}

// The visible message popups and the texts each paints; the first painting `text` saved as `file`.
QJsonObject MessagePopups(const QString& text, const QString& file)
{
    QJsonArray popups;
    bool saved = false;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* popup = qobject_cast<MsgNotifyDlg*>(window);
        if (!popup || !popup->isVisible())
            continue;
        PaintRecorder painted(popup->size());
        popup->render(&painted);
        const QStringList texts = painted.painted.TextList();
        if (!saved && !text.isEmpty() && !file.isEmpty() && texts.contains(text))
            saved = popup->grab().save(file, "PNG");
        popups.append(QJsonObject{{QStringLiteral("room"), QString::number(popup->GetRoom())},
                                  {QStringLiteral("texts"), QJsonArray::fromStringList(texts)},
                                  {QStringLiteral("width"), popup->width()},
                                  {QStringLiteral("height"), popup->height()}});
    }
    return {{QStringLiteral("ok"), true}, {QStringLiteral("popups"), popups}, {QStringLiteral("saved"), saved}};
}

QJsonObject SearchHits(SearchRetList* list)
{
    // The rows as painted: their layouts are made while painting.
    QImage shot(list->viewport()->size(), QImage::Format_ARGB32);
    list->viewport()->render(&shot);
    QJsonArray rows;
    for (int row = 0; row < list->count(); ++row) {
        const QListWidgetItem* item = list->item(row);
        const auto* msg = dynamic_cast<const SearchRetMsgListItem*>(item);
        const auto* feed = dynamic_cast<const SearchRetFeedListItem*>(item);
        const search_row_layout& layout = msg ? msg->layout_ : feed->layout_;
        int highlighted = 0;
        const QRect text = layout.textRect.translated(list->visualItemRect(item).topLeft()) & shot.rect();
        for (int y = text.top(); y <= text.bottom(); ++y)
            for (int x = text.left(); x <= text.right(); ++x)
                highlighted += shot.pixelColor(x, y) == QColor(255, 222, 127) ? 1 : 0;
        rows.append(QJsonObject{{QStringLiteral("name"), layout.name},
                                {QStringLiteral("content"), msg ? msg->content : feed->content},
                                {QStringLiteral("room"), QString::number(msg ? msg->room : 0)},
                                {QStringLiteral("msg"), QString::number(msg ? msg->msg : feed->feed)},
                                {QStringLiteral("user"), QString::number(msg ? msg->user : feed->user)},
                                {QStringLiteral("highlighted"), highlighted}});
    }
    return {{QStringLiteral("ok"), true}, {QStringLiteral("rows"), rows}, {QStringLiteral("keyword"), list->keyword_}};
}

QJsonObject ReadView(MsgReadView* view)
{
    MsgListView* list = view->GetListView();
    const MsgListModel* model = list->GetModel();
    QJsonArray rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        const msg_info* msg = model->GetMessage(model->index(row));
        rows.append(QJsonObject{{QStringLiteral("kind"), msg->type},
                                {QStringLiteral("msg"), QString::number(msg->msg)},
                                {QStringLiteral("text"), msg->content}});
    }
    const QModelIndex hit = model->FindIndex(view->MessageId());
    bool centred = false;
    if (hit.isValid()) {
        const QRect rect = list->visualRect(hit);
        const int off = rect.center().y() - list->viewport()->height() / 2;
        QScrollBar* bar = list->verticalScrollBar();
        // Centred, or as near as the ends of the list allow.
        centred = qAbs(off) <= rect.height() / 2 + 1 || (off > 0 && bar->value() == bar->maximum()) ||
                  (off < 0 && bar->value() == bar->minimum());
        centred = centred && list->viewport()->rect().intersects(rect);
    }
    return {{QStringLiteral("ok"), true}, {QStringLiteral("rows"), rows}, {QStringLiteral("hitRow"), hit.row()},
            {QStringLiteral("centred"), centred}};
}

// The top bar's file and folder choices answered without a dialog (nothing chosen until told).
class AnsweringChooser : public HeadFileChooser
{
public:
    QString ChooseFile(QWidget*, const QString&, const QString&, const QString&, QString* folder) override
    {
        if (folder && !file.isEmpty())
            *folder = QFileInfo(file).absolutePath();
        return file;
    }
    QString ChooseFolder(QWidget*, const QString&, const QString&) override { return folder; }

    QString file;
    QString folder;
};

// Installed once; only the driver installs a chooser in this program.
AnsweringChooser* TopBarChooser()
{
    static AnsweringChooser* installed = nullptr;
    if (!installed) {
        installed = new AnsweringChooser;
        HeadFileChooser::InstallForTest(installed);
    }
    return installed;
}

QJsonObject ClickMessage(quint64 room, quint64 msg)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* chat = qobject_cast<ChattingDlg*>(window);
        if (!chat || chat->room_().room != room || !chat->isVisible())
            continue;
        auto* list = chat->findChild<MsgListView*>();
        const QModelIndex index = list ? list->GetModel()->FindIndex(msg) : QModelIndex();
        if (!index.isValid())
            return {{QStringLiteral("ok"), false}};
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->GetDelegate()->GetBubbleRect(index).center());
        return {{QStringLiteral("ok"), true}};
    }
    return {{QStringLiteral("ok"), false}};
}

// The separator of a tree path: "/" unless the request names another (names may hold a slash).
QString PathSeparator(const QJsonObject& request)
{
    const QString sep = request.value(QStringLiteral("sep")).toString();
    return sep.isEmpty() ? QStringLiteral("/") : sep;
}

// Whether a label reads its text as markup.
bool ReadsMarkup(const QLabel* label)
{
    return label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
}

QJsonObject WindowTexts(QWidget* window)
{
    QJsonArray widgets;
    QList<QWidget*> all = window->findChildren<QWidget*>();
    all.prepend(window);
    for (QWidget* widget : all) {
        if (!widget->isVisible())
            continue;
        const auto* label = qobject_cast<QLabel*>(widget);
        if (!label && !qobject_cast<QAbstractButton*>(widget) && !qobject_cast<QLineEdit*>(widget) &&
            !qobject_cast<QTextEdit*>(widget) && !qobject_cast<QComboBox*>(widget))
            continue;
        const QString text = TextOf(widget);
        if (text.isEmpty())
            continue;
        widgets.append(QJsonObject{{QStringLiteral("name"), widget->objectName()},
                                   {QStringLiteral("class"), QLatin1String(widget->metaObject()->className())},
                                   {QStringLiteral("text"), text},
                                   {QStringLiteral("rich"), label && ReadsMarkup(label)}});
    }
    PaintRecorder painted(window->size());
    window->render(&painted);
    return {{QStringLiteral("ok"), true},
            {QStringLiteral("title"), window->windowTitle()},
            {QStringLiteral("widgets"), widgets},
            {QStringLiteral("painted"), QJsonArray::fromStringList(painted.painted.TextList())}};
}

QJsonObject HoverTips(QWidget* window, int rows)
{
    QJsonArray tips;
    QStringList seen;
    const auto rest = [&](QWidget* target, const QPoint& at, const QString& where) {
        QToolTip::hideText();
        QHelpEvent event(QEvent::ToolTip, at, target->mapToGlobal(at));
        QApplication::sendEvent(target, &event);
        const QString tip = QToolTip::isVisible() ? QToolTip::text() : QString();
        if (tip.isEmpty() || seen.contains(tip))
            return;
        seen << tip;
        tips.append(QJsonObject{{QStringLiteral("at"), where}, {QStringLiteral("tip"), tip},
                                {QStringLiteral("rich"), Qt::mightBeRichText(tip)}});
    };
    QList<QWidget*> all = window->findChildren<QWidget*>();
    all.prepend(window);
    for (QWidget* widget : all) {
        if (widget->isVisible())
            rest(widget, widget->rect().center(), widget->objectName());
    }
    for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
        if (!view->isVisible() || !view->model())
            continue;
        auto* tree = qobject_cast<QTreeView*>(view);
        QModelIndex index = view->model()->index(0, 0, view->rootIndex());
        for (int row = 0; row < rows && index.isValid(); ++row) {
            view->scrollTo(index);
            const QRect rect = view->visualRect(index);
            if (!rect.isEmpty())
                rest(view->viewport(), rect.center(), view->objectName() + QStringLiteral(" row ") + QString::number(row));
            index = tree ? tree->indexBelow(index) : index.sibling(index.row() + 1, 0);
        }
    }
    QToolTip::hideText();
    return {{QStringLiteral("ok"), true}, {QStringLiteral("tips"), tips}};
}

void SendMouse(QWidget* target, QEvent::Type type, const QPoint& pos, Qt::MouseButton button, Qt::MouseButtons held);

QJsonObject HoverRows(QAbstractItemView* view, int rows, int waitMs)
{
    QJsonArray tips;
    auto* tree = qobject_cast<QTreeView*>(view);
    QModelIndex index = view->model()->index(0, 0, view->rootIndex());
    for (int row = 0; row < rows && index.isValid(); ++row) {
        view->scrollTo(index);
        const QPoint at = view->visualRect(index).center();
        QToolTip::hideText();
        QCursor::setPos(view->viewport()->mapToGlobal(at));
        SendMouse(view->viewport(), QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        QTest::qWaitFor([] { return QToolTip::isVisible(); }, waitMs);
        if (QToolTip::isVisible())
            tips.append(QJsonObject{{QStringLiteral("at"), QStringLiteral("%1 row %2").arg(view->objectName()).arg(row)},
                                    {QStringLiteral("tip"), QToolTip::text()},
                                    {QStringLiteral("rich"), Qt::mightBeRichText(QToolTip::text())}});
        index = tree ? tree->indexBelow(index) : index.sibling(index.row() + 1, 0);
    }
    QToolTip::hideText();
    return {{QStringLiteral("ok"), true}, {QStringLiteral("tips"), tips}};
}

QJsonObject SweepTips(QWidget* widget)
{
    QJsonArray tips;
    QStringList seen;
    const QPointer<QWidget> alive(widget);
    const int y = widget->height() / 2;
    for (int x = 2; alive && x < widget->width(); x += 4) {
        const QPoint at(x, y);
        QCursor::setPos(widget->mapToGlobal(at));
        SendMouse(widget, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        const QString tip = QToolTip::isVisible() ? QToolTip::text() : QString();
        if (tip.isEmpty() || seen.contains(tip))
            continue;
        seen << tip;
        tips.append(QJsonObject{{QStringLiteral("at"), QStringLiteral("%1 x %2").arg(widget->objectName()).arg(x)},
                                {QStringLiteral("tip"), tip},
                                {QStringLiteral("rich"), Qt::mightBeRichText(tip)}});
    }
    QToolTip::hideText();
    return {{QStringLiteral("ok"), true}, {QStringLiteral("tips"), tips}};
}

// The colleague tree makes a row's children when they are first needed.
void MakeChildRows(QTreeWidgetItem* item)
{
    if (auto* tree = qobject_cast<DepartmentTree*>(item->treeWidget()))
        tree->MakeChildRows(item);
}

void CollectRows(QTreeWidgetItem* item, const QString& prefix, int depth, QJsonArray& rows, const QString& sep)
{
    const QString path = prefix.isEmpty() ? item->text(0) : prefix + sep + item->text(0);
    rows.append(path);
    if (depth <= 1)
        return;
    MakeChildRows(item);
    for (int i = 0; i < item->childCount(); ++i)
        CollectRows(item->child(i), path, depth - 1, rows, sep);
}

QTreeWidgetItem* FindRow(QTreeWidget* tree, const QString& path, const QString& sep)
{
    const QStringList names = path.split(sep);
    QTreeWidgetItem* found = nullptr;
    for (int i = 0; i < tree->topLevelItemCount() && !found; ++i) {
        QTreeWidgetItem* item = tree->topLevelItem(i);
        if (item->text(0) != names.first())
            continue;
        found = item;
        for (int level = 1; level < names.size() && found; ++level) {
            QTreeWidgetItem* next = nullptr;
            MakeChildRows(found);
            for (int c = 0; c < found->childCount() && !next; ++c) {
                if (found->child(c)->text(0) == names.at(level))
                    next = found->child(c);
            }
            found = next;
        }
    }
    return found;
}

// The rows of a feed list: post number (0 for other rows), kind, body, pictures, cut, push mark,
// likes; and whether the list is at its end.
QJsonObject FeedRows(FeedListView* view)
{
    QJsonArray rows;
    const FeedListModel* model = view->Model();
    for (int i = 0; i < model->rowCount(); ++i) {
        const FeedRow* row = model->RowAt(i);
        rows.append(QJsonObject{{QStringLiteral("feed"), QString::number(row->feed)},
                                {QStringLiteral("kind"), row->kind},
                                {QStringLiteral("text"), model->index(i, 0).data().toString()},
                                {QStringLiteral("media"), row->hasMedia},
                                {QStringLiteral("cut"), row->cut},
                                {QStringLiteral("push"), row->push},
                                {QStringLiteral("likes"), row->likecount},
                                {QStringLiteral("liked"), row->liked},
                                {QStringLiteral("replies"), row->replycount}});
    }
    return {{QStringLiteral("ok"), true}, {QStringLiteral("rows"), rows}, {QStringLiteral("atEnd"), model->IsAtEnd()},
            {QStringLiteral("groupStar"), model->GroupHeader().star}};
}

// A click on a part of a post's card ("like", "number"), on the favourite or the settings button of
// a group's header card ("favorite", "config", "members"), or the list scrolled to its end ("end").
QJsonObject FeedAction(FeedListView* view, const QString& part, quint64 feed)
{
    if (part == QLatin1String("end")) {
        view->scrollToBottom();
        return {{QStringLiteral("ok"), true}};
    }
    if (part == QLatin1String("favorite") || part == QLatin1String("config") || part == QLatin1String("members")) {
        const QModelIndex header = view->Model()->index(0, 0);
        const QRect card = view->Delegate()->CardRect(header);
        const QRect button = part == QLatin1String("config")    ? view->Delegate()->GroupConfigRect(card, header)
                             : part == QLatin1String("members") ? view->Delegate()->GroupMembersRect(card, header)
                                                                : view->Delegate()->GroupFavoriteRect(card, header);
        if (button.isEmpty())
            return {{QStringLiteral("ok"), false}};
        view->scrollToTop();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, button.center());
        return {{QStringLiteral("ok"), true}};
    }
    const QModelIndex index = view->Model()->IndexOfFeed(feed);
    if (!index.isValid())
        return {{QStringLiteral("ok"), false}};
    view->scrollTo(index);
    const QRect card = view->Delegate()->CardRect(index);
    // "open": the reply count, which opens the post's page.
    const QRect target = part == QLatin1String("like")   ? view->Delegate()->LikeRect(card, index)
                         : part == QLatin1String("open") ? view->Delegate()->ReplyRect(card, index)
                                                         : view->Delegate()->NumberRect(card, index);
    if (target.isEmpty())
        return {{QStringLiteral("ok"), false}};
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, target.center());
    return {{QStringLiteral("ok"), true}};
}

QJsonObject GroupRows(FeedGroupListWidget* list, bool editOrder)
{
    if (editOrder) {
        const int header = list->FindFavoritesHeader();
        if (header < 0)
            return {{QStringLiteral("ok"), false}};
        list->scrollToItem(list->item(header));
        const QPoint at = list->Delegate()->GetEditOrderRect(list->visualItemRect(list->item(header))).center();
        // The list reads its hit areas at the cursor.
        QCursor::setPos(list->viewport()->mapToGlobal(at));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    QJsonArray rows;
    for (int row = 0; row < list->count(); ++row) {
        const FeedGroupListItem* item = list->ItemAt(row);
        rows.append(QJsonObject{{QStringLiteral("kind"), item->Kind()},
                                {QStringLiteral("text"), item->text()},
                                {QStringLiteral("feedgroup"), QString::number(item->FeedGroup())},
                                {QStringLiteral("team"), QString::number(item->RowId())},
                                {QStringLiteral("hidden"), item->isHidden()}});
    }
    return {{QStringLiteral("ok"), true}, {QStringLiteral("rows"), rows}};
}

QJsonObject MemberRows(const FeedGroupUserList* list)
{
    QJsonArray rows;
    for (int row = 0; row < list->count(); ++row) {
        const auto* item = static_cast<const FeedGroupUserListItem*>(list->item(row));
        rows.append(QJsonObject{{QStringLiteral("name"), item->name_}, {QStringLiteral("kind"), item->kind_}});
    }
    return {{QStringLiteral("ok"), true}, {QStringLiteral("rows"), rows}};
}

QJsonObject OrderRows(FeedGroupOrderingList* list, const QJsonObject& request)
{
    if (request.contains(QStringLiteral("from"))) {
        QListWidgetItem* from = list->item(request.value(QStringLiteral("from")).toInt());
        QListWidgetItem* to = list->item(request.value(QStringLiteral("to")).toInt());
        if (!from || !to)
            return {{QStringLiteral("ok"), false}};
        list->clearSelection();
        from->setSelected(true);
        const QRect target = list->visualItemRect(to);
        if (!list->MoveSelectedTo(QPoint(target.center().x(), target.top() + 1)))
            return {{QStringLiteral("ok"), false}};
    }
    QJsonArray ids;
    for (const quint64 id : list->FeedGroupIds())
        ids.append(QString::number(id));
    return {{QStringLiteral("ok"), true}, {QStringLiteral("ids"), ids}};
}

FeedDetailView* ShownDetailView()
{
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* view = qobject_cast<FeedDetailView*>(widget);
        if (view && view->isVisible())
            return view;
    }
    return nullptr;
}

// The shown post page: post, text, the header's reader text, the picture boxes with the colour
// painted at each centre, the attachment rows, and the readers window's rows while it is open.
QJsonObject FeedDetail()
{
    FeedDetailView* view = ShownDetailView();
    if (!view)
        return {{QStringLiteral("ok"), false}};
    QJsonArray boxes;
    const QImage area = view->GetImageArea()->grab().toImage();
    for (const ImgRect& box : view->GetImageBoxes()) {
        const QPoint centre = box.rect.center();
        const QImage held = view->Thumb(box.file.id).toImage();
        boxes.append(QJsonObject{{QStringLiteral("file"), box.file.id},
                                 {QStringLiteral("painted"), view->HasThumb(box.file.id)},
                                 {QStringLiteral("visible"), view->GetImageArea()->visibleRegion().contains(centre)},
                                 {QStringLiteral("colour"), area.valid(centre) ? QColor(area.pixel(centre)).name() : QString()},
                                 {QStringLiteral("held"), held.isNull() ? QString() : QColor(held.pixel(held.width() / 2, held.height() / 2)).name()},
                                 {QStringLiteral("rect"), QStringLiteral("%1,%2 %3x%4 of %5x%6").arg(box.rect.x()).arg(box.rect.y()).arg(box.rect.width()).arg(box.rect.height()).arg(area.width()).arg(area.height())}});
    }
    QJsonArray readers;
    if (FeedPeopleDetailView* people = view->GetReadersView()) {
        FeedPeopleList* list = people->GetList(0);
        for (int row = 0; people->isVisible() && row < list->count(); ++row) {
            const auto* item = dynamic_cast<const FeedPeopleListItem*>(list->item(row));
            if (item)
                readers.append(TeamPool::GetUserName(item->team_, item->user_));
        }
    }
    const Feed& feed = view->GetShownFeed();
    QJsonArray mentions;
    for (const quint64 user : feed.taguser_ids)
        mentions.append(TeamPool::GetUserName(feed.team, user));
    // The reply rows: each reply's text as its row shows it (empty while the row has no widget),
    // its attachments' names, and for a row with a picture square the colour painted at its centre
    // and the centre colour of the picture the page holds for its first file.
    QJsonArray replies;
    DetailReplyList* replyList = view->GetReplyList();
    for (int row = 0; replyList && row < replyList->count(); ++row) {
        const reply_info& reply = static_cast<DetailReplyItem*>(replyList->item(row))->Reply();
        QJsonArray files;
        for (const file_info& file : reply.files)
            files.append(file.name);
        DetailReplyItemWidget* widget = replyList->isRowHidden(row) ? nullptr : replyList->ReplyWidget(reply.reply);
        QJsonObject entry{{QStringLiteral("reply"), QString::number(reply.reply)},
                          {QStringLiteral("user"), QString::number(reply.user)},
                          {QStringLiteral("content"), reply.content},
                          {QStringLiteral("shown"), widget ? widget->GetContentsBrowser()->toPlainText() : QString()},
                          {QStringLiteral("files"), files}};
        if (widget && widget->ImageButton()->isVisible() && !reply.files.isEmpty()) {
            const QImage painted = widget->grab().toImage();
            const QPoint centre = widget->ImageButton()->geometry().center();
            const QImage held = view->Thumb(reply.files.first().id).toImage();
            entry.insert(QStringLiteral("picture"), painted.valid(centre) ? QColor(painted.pixel(centre)).name() : QString());
            entry.insert(QStringLiteral("held"),
                         held.isNull() ? QString() : QColor(held.pixel(held.width() / 2, held.height() / 2)).name());
        }
        replies.append(entry);
    }
    QJsonArray fileRows;
    if (FeedFileList* list = view->GetFileList()) {
        for (const file_info& file : list->Files())
            fileRows.append(file.name);
    }
    return {{QStringLiteral("ok"), true},
            {QStringLiteral("author"), TeamPool::GetUserName(feed.team, feed.user)},
            {QStringLiteral("group"), view->GetFeedGroupRecord().groupname},
            {QStringLiteral("mentions"), mentions},
            {QStringLiteral("fileRows"), fileRows},
            {QStringLiteral("replies"), replies},
            {QStringLiteral("feed"), QString::number(view->GetFeed())},
            {QStringLiteral("loaded"), view->IsLoaded()},
            {QStringLiteral("user"), QString::number(feed.user)},
            {QStringLiteral("text"), view->GetContentsBrowser()->toPlainText()},
            {QStringLiteral("read"), view->GetReadText()},
            {QStringLiteral("boxes"), boxes},
            {QStringLiteral("files"), view->GetFileList() ? view->GetFileList()->count() : 0},
            {QStringLiteral("readersOpen"), view->GetReadersView() && view->GetReadersView()->isVisible()},
            {QStringLiteral("readers"), readers}};
}

// Clicks a part of the shown post page's header: "readers" (the "n people read" text).
QJsonObject FeedDetailAction(const QString& part)
{
    FeedDetailView* view = ShownDetailView();
    if (!view || part != QLatin1String("readers") || view->GetReadRect().isEmpty())
        return {{QStringLiteral("ok"), false}};
    // The header reads where the pointer is: it goes there first, as a person's would.
    const QPoint at = view->GetReadRect().center();
    QCursor::setPos(view->GetHeader()->mapToGlobal(at));
    QTest::mouseClick(view->GetHeader(), Qt::LeftButton, Qt::NoModifier, at);
    return {{QStringLiteral("ok"), true}};
}

void SendMouse(QWidget* target, QEvent::Type type, const QPoint& pos, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(pos), QPointF(target->mapToGlobal(pos)), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

QJsonObject Drag(QWidget* widget, const QJsonObject& request)
{
    QWidget* target = widget;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
        target = area->viewport();
    const QJsonArray from = request.value(QStringLiteral("from")).toArray();
    const QJsonArray to = request.value(QStringLiteral("to")).toArray();
    if (from.size() != 2 || to.size() != 2)
        return {{QStringLiteral("ok"), false}};
    const Qt::MouseButton button =
        request.value(QStringLiteral("button")).toString() == QLatin1String("right") ? Qt::RightButton : Qt::LeftButton;
    const QPoint start(from.at(0).toInt(), from.at(1).toInt());
    const QPoint end(to.at(0).toInt(), to.at(1).toInt());
    const QPointer<QWidget> alive(target);
    SendMouse(target, QEvent::MouseButtonPress, start, button, button);
    constexpr int kSteps = 10;
    for (int step = 1; step <= kSteps && alive; ++step)
        SendMouse(target, QEvent::MouseMove, start + (end - start) * step / kSteps, Qt::NoButton, button);
    if (alive)
        SendMouse(target, QEvent::MouseButtonRelease, end, button, Qt::NoButton);
    return {{QStringLiteral("ok"), true}};
}

QJsonObject DropFiles(QWidget* widget, const QJsonObject& request)
{
    QWidget* window = widget->window();
    QList<QUrl> urls;
    for (const QJsonValue& path : request.value(QStringLiteral("paths")).toArray())
        urls << QUrl::fromLocalFile(path.toString());
    QMimeData data;
    data.setUrls(urls);
    const QPoint middle = window->rect().center();
    QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    bool dropped = false;
    if (enter.isAccepted()) {
        QDropEvent drop(QPointF(middle), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &drop);
        dropped = drop.isAccepted();
    }
    return {{QStringLiteral("ok"), true}, {QStringLiteral("entered"), enter.isAccepted()}, {QStringLiteral("dropped"), dropped}};
}

QJsonObject ChooseTool(QWidget* widget, int tool)
{
    static const char* const kButtons[] = {"eraserButton_", "penButton_", "lineButton_", "arrowButton_",
                                           "rectangleButton_", "circleButton_"};
    auto* canvas = widget->findChild<PaintView*>(QStringLiteral("graphicsView_"));
    auto* button = tool >= 0 && tool <= 5 ? widget->findChild<QAbstractButton*>(QLatin1String(kButtons[tool])) : nullptr;
    if (!canvas || !button)
        return {{QStringLiteral("ok"), false}};
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    const QSize picture = canvas->PictureSize();
    return {{QStringLiteral("ok"), canvas->Tool() == tool},
            {QStringLiteral("picture"), QJsonArray{picture.width(), picture.height()}},
            {QStringLiteral("shapes"), canvas->scene()->items().size()},
            {QStringLiteral("view"), QJsonArray{canvas->viewport()->width(), canvas->viewport()->height()}}};
}

QJsonObject TransferWindows()
{
    QJsonArray windows;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<FileTransDlg*>(top);
        if (!window)
            continue;
        QJsonArray buttons;
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            if (button->isVisible())
                buttons.append(button->text());
        }
        QJsonArray items;
        for (FileTreeWidgetItem* item : window->Tree()->items_)
            items.append(QJsonObject{{QStringLiteral("name"), item->text(0)}, {QStringLiteral("progress"), item->text(2)}});
        windows.append(QJsonObject{{QStringLiteral("class"), QLatin1String(window->metaObject()->className())},
                                   {QStringLiteral("title"), window->windowTitle()},
                                   {QStringLiteral("visible"), window->isVisible()},
                                   {QStringLiteral("info"), window->InfoText()},
                                   {QStringLiteral("buttons"), buttons},
                                   {QStringLiteral("progress"), window->ProgressValue()},
                                   {QStringLiteral("complete"), window->IsCompleted()},
                                   {QStringLiteral("cancelled"), window->IsCancelled()},
                                   {QStringLiteral("relayed"), window->IsRelayed()},
                                   {QStringLiteral("items"), items}});
    }
    return {{QStringLiteral("ok"), true}, {QStringLiteral("windows"), windows}};
}

QJsonObject QuickChatRows()
{
    QuickChatWidget* popup = QuickChatWidget::FindInstance();
    if (!popup)
        return {{QStringLiteral("ok"), true}, {QStringLiteral("shown"), false}, {QStringLiteral("rows"), QJsonArray()}};
    QJsonArray rows;
    QuickChatListWidget* list = popup->GetListWidget();
    for (int i = 0; list->isVisible() && i < list->count(); ++i) {
        const auto* row = dynamic_cast<const QuickChatListItem*>(list->item(i));
        if (!row)
            continue;
        QJsonObject described{{QStringLiteral("kind"), row->kind}};
        if (row->kind == 1) {
            described.insert(QStringLiteral("name"), row->user.name);
            described.insert(QStringLiteral("status"), QuickChatListItemDelegate::StatusText(row->user));
            described.insert(QStringLiteral("phone"), QuickChatListItemDelegate::PhoneText(row->user));
        } else if (row->kind == 3) {
            described.insert(QStringLiteral("name"), row->room.name);
        }
        rows.append(described);
    }
    return {{QStringLiteral("ok"), true}, {QStringLiteral("shown"), popup->isVisible()}, {QStringLiteral("rows"), rows}};
}

QJsonObject Run(const QJsonObject& request)
{
    const QString cmd = request.value(QStringLiteral("cmd")).toString();
    if (cmd == QLatin1String("windows")) {
        QJsonArray windows;
        const QWidgetList tops = QApplication::topLevelWidgets();
        for (QWidget* window : tops) {
            if (window->isVisible())
                windows.append(Describe(window));
        }
        return {{QStringLiteral("ok"), true}, {QStringLiteral("windows"), windows}};
    }
    if (cmd == QLatin1String("transfers"))
        return TransferWindows();
    if (cmd == QLatin1String("eventBatches")) {
        const EventRouter* router = EventRouter::GetInstance();
        return {{QStringLiteral("ok"), router != nullptr},
                {QStringLiteral("batches"), router ? double(router->GetBatchSerial()) : 0.0}};
    }
    if (cmd == QLatin1String("requestsBack"))
        return {{QStringLiteral("ok"), true},
                {QStringLiteral("back"), WaitForRequestsBack({}, request.value(QStringLiteral("timeoutMs")).toInt(10000))}};
    if (cmd == QLatin1String("msgboxes"))
        return {{QStringLiteral("ok"), true}, {QStringLiteral("boxes"), g_messageBoxes}};
    if (cmd == QLatin1String("boxAnswer")) {
        const QString button = request.value(QStringLiteral("button")).toString();
        g_boxAnswer = button == QLatin1String("yes") ? QMessageBox::Yes
                      : button == QLatin1String("no") ? QMessageBox::No
                                                      : QMessageBox::Ok;
        return {{QStringLiteral("ok"), true}};
    }
    if (cmd == QLatin1String("me")) {
        const auto* head = qobject_cast<HeadWidget*>(FindWidget(QStringLiteral("HeadWidget")));
        if (!head)
            return {{QStringLiteral("ok"), true}, {QStringLiteral("found"), false}};
        return {{QStringLiteral("ok"), true}, {QStringLiteral("found"), true},
                {QStringLiteral("user"), QString::number(head->GetMyUserIndex())},
                {QStringLiteral("name"), head->GetMyName()},
                {QStringLiteral("message"), head->GetMyProfiles().value(0).message}};
    }
    if (cmd == QLatin1String("refreshTeams")) {
        MainWindow::GetInstance()->RefreshTeams();
        return {{QStringLiteral("ok"), true}};
    }
    if (cmd == QLatin1String("edition")) {
        EditionConfig* edition = EditionConfig::GetInstance();
        if (!edition)
            return {{QStringLiteral("ok"), false}};
        if (request.contains(QStringLiteral("personalCloud")))
            edition->personalCloud_ = request.value(QStringLiteral("personalCloud")).toBool();
        if (request.contains(QStringLiteral("backup")))
            edition->backup_ = request.value(QStringLiteral("backup")).toBool();
        return {{QStringLiteral("ok"), true}, {QStringLiteral("personalCloud"), edition->personalCloud_},
                {QStringLiteral("backup"), edition->backup_}};
    }
    if (cmd == QLatin1String("orgSync")) {
        EditionConfig* edition = EditionConfig::GetInstance();
        if (!edition || edition->customData_)
            return {{QStringLiteral("ok"), false}};
        PiroTalkConfig config;
        config.organizationHost = request.value(QStringLiteral("organizationHost")).toString();
        config.telephonyHost = request.value(QStringLiteral("telephonyHost")).toString();
        config.telephonyPort = request.value(QStringLiteral("telephonyPort")).toInt();
        config.callPageBase = request.value(QStringLiteral("callPageBase")).toString();
        PiroTalkConfig::InstallForTest(config);
        edition->customData_ = new CustomData_Pirotalk;
        edition->clickToCall_ = true;
        return {{QStringLiteral("ok"), true}};
    }
    if (cmd == QLatin1String("keyHook")) {
        UserConfig* config = UserConfig::GetInstance();
        if (!config)
            return {{QStringLiteral("ok"), false}};
        config->SetEnableQuickChat(true);
        if (request.contains(QStringLiteral("folder")))
            EditionConfig::GetInstance()->keyHookFolder_ = request.value(QStringLiteral("folder")).toString();
        MainWindow::GetInstance()->InitKeyHook();
        return {{QStringLiteral("ok"), true}, {QStringLiteral("loaded"), KeyHookLibrary::GetInstance()->IsLoaded()}};
    }
    if (cmd == QLatin1String("quickChatRows"))
        return QuickChatRows();
    if (cmd == QLatin1String("p2pDirect")) {
        P2P_SessionWidget::SetDirectAllowed(request.value(QStringLiteral("allowed")).toBool(true));
        return {{QStringLiteral("ok"), true}};
    }
    if (cmd == QLatin1String("chat"))
        return ChatWindow(request.value(QStringLiteral("room")).toString().toULongLong());
    if (cmd == QLatin1String("stallStart")) {
        if (!g_stallWatch)
            g_stallWatch = new StallWatch;
        g_stallWatch->Start();
        return {{QStringLiteral("ok"), true}};
    }
    if (cmd == QLatin1String("stallStop") && g_stallWatch)
        return g_stallWatch->Stop();
    if (cmd == QLatin1String("chooseFiles")) {
        QStringList files;
        for (const QJsonValue& file : request.value(QStringLiteral("files")).toArray())
            files << file.toString();
        FileChooser::SetHookForTest([files](QFileDialog&, QStringList& chosen) {
            chosen = files;
            return true;
        });
        TopBarChooser()->file = files.value(0);
        return {{QStringLiteral("ok"), true}};
    }
    if (cmd == QLatin1String("chooseFolder")) {
        TopBarChooser()->folder = request.value(QStringLiteral("folder")).toString();
        return {{QStringLiteral("ok"), true}};
    }
    if (cmd == QLatin1String("popups"))
        return MessagePopups(request.value(QStringLiteral("text")).toString(), request.value(QStringLiteral("file")).toString());
    if (cmd == QLatin1String("clickMsg"))
        return ClickMessage(request.value(QStringLiteral("room")).toString().toULongLong(),
                            request.value(QStringLiteral("msg")).toString().toULongLong());
    if (cmd == QLatin1String("tray")) {
        QSystemTrayIcon* tray = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!tray)
                tray = window->findChild<QSystemTrayIcon*>(QStringLiteral("trayIcon_"));
        }
        if (!tray)
            return {{QStringLiteral("ok"), true}, {QStringLiteral("found"), false}};
        const QRect cell = tray->geometry();
        const int margin = request.value(QStringLiteral("margin")).toInt();
        const QRect area =
            cell.adjusted(-margin, -margin, margin, margin).intersected(QGuiApplication::primaryScreen()->geometry());
        const QPixmap given = tray->icon().pixmap(cell.size().isEmpty() ? QSize(22, 22) : cell.size());
        const QPixmap shown = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
        const bool saved = given.save(request.value(QStringLiteral("icon")).toString(), "PNG")
                           && shown.save(request.value(QStringLiteral("screen")).toString(), "PNG");
        return {{QStringLiteral("ok"), saved}, {QStringLiteral("found"), true},
                {QStringLiteral("state"), TrayManager::GetIconState(MainWindow::GetInstance())},
                {QStringLiteral("folder"), EditionConfig::GetInstance()->GetResourceFolder()},
                {QStringLiteral("cellInShot"), QJsonArray{cell.x() - area.x(), cell.y() - area.y()}},
                {QStringLiteral("visible"), tray->isVisible()}, {QStringLiteral("x"), cell.x()},
                {QStringLiteral("y"), cell.y()}, {QStringLiteral("width"), cell.width()},
                {QStringLiteral("height"), cell.height()}};
    }
    if (cmd == QLatin1String("feedDetail"))
        return FeedDetail();
    if (cmd == QLatin1String("feedDetailAction"))
        return FeedDetailAction(request.value(QStringLiteral("part")).toString());
    if (cmd == QLatin1String("trigger")) {
        const QString name = request.value(QStringLiteral("name")).toString();
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* action = window->findChild<QAction*>(name)) {
                // After the answer: the action may end the program.
                QTimer::singleShot(0, action, &QAction::trigger);
                return {{QStringLiteral("ok"), true}};
            }
        }
        return {{QStringLiteral("ok"), false}};
    }

    QWidget* widget = FindWidget(request.value(QStringLiteral("name")).toString());
    if (!widget)
        return {{QStringLiteral("ok"), cmd == QLatin1String("find")}, {QStringLiteral("found"), false}};
    if (cmd == QLatin1String("find")) {
        QJsonObject answer = Describe(widget);
        answer.insert(QStringLiteral("ok"), true);
        return answer;
    }
    if (cmd == QLatin1String("type")) {
        widget->activateWindow();
        widget->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(widget, request.value(QStringLiteral("text")).toString());
        return {{QStringLiteral("ok"), true}};
    }
    if (cmd == QLatin1String("click")) {
        QPoint at = widget->rect().center();
        if (request.contains(QStringLiteral("x")))
            at.setX(request.value(QStringLiteral("x")).toInt());
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
        return {{QStringLiteral("ok"), true}};
    }
    if (cmd == QLatin1String("key")) {
        const QKeySequence sequence(request.value(QStringLiteral("key")).toString());
        if (sequence.isEmpty())
            return {{QStringLiteral("ok"), false}};
        QTest::keyClick(widget, Qt::Key(sequence[0] & ~Qt::KeyboardModifierMask),
                        Qt::KeyboardModifiers(sequence[0] & Qt::KeyboardModifierMask));
        return {{QStringLiteral("ok"), true}};
    }
    if (cmd == QLatin1String("texts"))
        return WindowTexts(widget->window());
    if (cmd == QLatin1String("hoverRows")) {
        auto* view = qobject_cast<QAbstractItemView*>(widget);
        if (!view || !view->model())
            return {{QStringLiteral("ok"), false}};
        return HoverRows(view, request.value(QStringLiteral("rows")).toInt(8), request.value(QStringLiteral("waitMs")).toInt(1500));
    }
    if (cmd == QLatin1String("sweep"))
        return SweepTips(widget);
    if (cmd == QLatin1String("tips"))
        return HoverTips(widget->window(), request.value(QStringLiteral("rows")).toInt(40));
    if (cmd == QLatin1String("tree")) {
        auto* tree = qobject_cast<QTreeWidget*>(widget);
        if (!tree)
            return {{QStringLiteral("ok"), false}};
        QJsonArray rows;
        const int depth = request.value(QStringLiteral("depth")).toInt(1);
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            CollectRows(tree->topLevelItem(i), QString(), depth, rows, PathSeparator(request));
        return {{QStringLiteral("ok"), true}, {QStringLiteral("rows"), rows}};
    }
    if (cmd == QLatin1String("rooms")) {
        auto* view = qobject_cast<RoomListView*>(widget);
        if (!view)
            return {{QStringLiteral("ok"), false}};
        return {{QStringLiteral("ok"), true}, {QStringLiteral("rows"), Rooms(view)}};
    }
    if (cmd == QLatin1String("openRoom")) {
        auto* view = qobject_cast<RoomListView*>(widget);
        const QModelIndex index = view ? view->GetModel()->FindRow(request.value(QStringLiteral("room")).toString().toULongLong())
                                       : QModelIndex();
        if (!index.isValid())
            return {{QStringLiteral("ok"), false}};
        view->scrollTo(index);
        const QPoint centre = view->visualRect(index).center();
        // As the window system delivers a double click: a click, then the second press.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
        return {{QStringLiteral("ok"), true}};
    }
    if (cmd == QLatin1String("clickRow")) {
        auto* view = qobject_cast<QAbstractItemView*>(widget);
        QString text;
        QPoint at;
        if (request.contains(QStringLiteral("path"))) {
            auto* tree = qobject_cast<QTreeWidget*>(widget);
            QTreeWidgetItem* row = tree ? FindRow(tree, request.value(QStringLiteral("path")).toString(), PathSeparator(request)) : nullptr;
            if (!row)
                return {{QStringLiteral("ok"), false}};
            tree->scrollToItem(row);
            text = row->text(0);
            at = tree->visualItemRect(row).center();
        } else {
            const QModelIndex index = RequestedIndex(view, request);
            if (!index.isValid())
                return {{QStringLiteral("ok"), false}};
            view->scrollTo(index);
            text = index.data().toString();
            at = view->visualRect(index).center();
        }
        if (request.value(QStringLiteral("button")).toString() == QLatin1String("right")) {
            QWidget* viewport = view->viewport();
            QTimer::singleShot(0, viewport, [viewport, at] {
                QTest::mouseClick(viewport, Qt::RightButton, Qt::NoModifier, at);
            });
        } else if (request.value(QStringLiteral("double")).toBool()) {
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        } else {
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        }
        return {{QStringLiteral("ok"), true}, {QStringLiteral("text"), text}};
    }
    if (cmd == QLatin1String("row")) {
        auto* view = qobject_cast<QAbstractItemView*>(widget);
        const QModelIndex index = RequestedIndex(view, request);
        if (!index.isValid())
            return {{QStringLiteral("ok"), false}};
        QJsonObject roles;
        const QHash<int, QByteArray> names = view->model()->roleNames();
        for (auto it = names.cbegin(); it != names.cend(); ++it)
            roles.insert(QString::fromLatin1(it.value()), QJsonValue::fromVariant(index.data(it.key())));
        return {{QStringLiteral("ok"), true}, {QStringLiteral("text"), index.data().toString()}, {QStringLiteral("roles"), roles}};
    }
    if (cmd == QLatin1String("peopleRows")) {
        auto* list = qobject_cast<FeedPeopleList*>(widget);
        if (!list)
            return {{QStringLiteral("ok"), false}};
        QJsonArray rows;
        for (int row = 0; row < list->count(); ++row) {
            if (const auto* item = dynamic_cast<const FeedPeopleListItem*>(list->item(row)))
                rows.append(QJsonObject{{QStringLiteral("name"), TeamPool::GetUserName(item->team_, item->user_)},
                                        {QStringLiteral("user"), QString::number(item->user_)},
                                        {QStringLiteral("time"), item->GetReadTimeText()}});
        }
        return {{QStringLiteral("ok"), true}, {QStringLiteral("rows"), rows}, {QStringLiteral("visible"), list->isVisible()}};
    }
    if (cmd == QLatin1String("itemRows")) {
        auto* view = qobject_cast<QAbstractItemView*>(widget);
        if (!view || !view->model())
            return {{QStringLiteral("ok"), false}};
        QJsonArray rows;
        const int count = std::min(view->model()->rowCount(), request.value(QStringLiteral("count")).toInt(20));
        for (int row = 0; row < count; ++row) {
            const QModelIndex index = view->model()->index(row, 0);
            const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
            rows.append(QJsonObject{{QStringLiteral("text"), index.data().toString()},
                                    {QStringLiteral("decorated"), !icon.isNull()}});
        }
        return {{QStringLiteral("ok"), true}, {QStringLiteral("rows"), rows},
                {QStringLiteral("total"), view->model()->rowCount()}};
    }
    if (cmd == QLatin1String("tagRows")) {
        // The rows of a mention or post-tag picker: the delegate paints them from their records.
        auto* list = qobject_cast<QListWidget*>(widget);
        if (!list)
            return {{QStringLiteral("ok"), false}};
        QJsonArray rows;
        for (int row = 0; row < list->count(); ++row) {
            if (const auto* user = dynamic_cast<const AtTagListItem*>(list->item(row)))
                rows.append(QJsonObject{{QStringLiteral("id"), QString::number(user->Info().user)},
                                        {QStringLiteral("text"), user->Info().name}});
            else if (const auto* post = dynamic_cast<const ShapTagListItem*>(list->item(row)))
                rows.append(QJsonObject{{QStringLiteral("id"), QString::number(post->Info().feed)},
                                        {QStringLiteral("text"), post->Info().content}});
        }
        return {{QStringLiteral("ok"), true}, {QStringLiteral("rows"), rows}, {QStringLiteral("visible"), list->isVisible()}};
    }
    if (cmd == QLatin1String("clickItem")) {
        auto* list = qobject_cast<QListWidget*>(widget);
        const QList<QListWidgetItem*> items =
            list ? list->findItems(request.value(QStringLiteral("text")).toString(), Qt::MatchExactly)
                 : QList<QListWidgetItem*>();
        if (items.isEmpty())
            return {{QStringLiteral("ok"), false}};
        list->scrollToItem(items.first());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(items.first()).center());
        return {{QStringLiteral("ok"), true}};
    }
    if (cmd == QLatin1String("activate")) {
        QWidget* window = widget->window();
        window->raise();
        window->activateWindow();
        QApplication::setActiveWindow(window);
        return {{QStringLiteral("ok"), true}};
    }
    if (cmd == QLatin1String("expandAll")) {
        auto* tree = qobject_cast<QTreeWidget*>(widget);
        if (auto* colleagues = qobject_cast<DepartmentTree*>(tree))
            colleagues->MakeAllRows();
        if (tree)
            tree->expandAll();
        return {{QStringLiteral("ok"), tree != nullptr}};
    }
    if (cmd == QLatin1String("selectRow")) {
        auto* tree = qobject_cast<QTreeWidget*>(widget);
        QTreeWidgetItem* row = tree ? FindRow(tree, request.value(QStringLiteral("path")).toString(), PathSeparator(request)) : nullptr;
        if (!row)
            return {{QStringLiteral("ok"), false}};
        tree->clearSelection();
        tree->setCurrentItem(row);
        row->setSelected(true);
        tree->scrollToItem(row);
        if (request.value(QStringLiteral("check")).toBool())
            row->setCheckState(0, Qt::Checked);
        return {{QStringLiteral("ok"), true}};
    }
    if (cmd == QLatin1String("chooseItem")) {
        auto* combo = qobject_cast<QComboBox*>(widget);
        const int index = combo ? combo->findText(request.value(QStringLiteral("text")).toString()) : -1;
        if (index < 0)
            return {{QStringLiteral("ok"), false}};
        combo->setCurrentIndex(index);
        return {{QStringLiteral("ok"), true}};
    }
    if (cmd == QLatin1String("groupRows")) {
        auto* list = qobject_cast<FeedGroupListWidget*>(widget);
        return list ? GroupRows(list, request.value(QStringLiteral("editOrder")).toBool())
                    : QJsonObject{{QStringLiteral("ok"), false}};
    }
    if (cmd == QLatin1String("memberRows")) {
        auto* list = qobject_cast<FeedGroupUserList*>(widget);
        return list ? MemberRows(list) : QJsonObject{{QStringLiteral("ok"), false}};
    }
    if (cmd == QLatin1String("orderRows")) {
        auto* list = qobject_cast<FeedGroupOrderingList*>(widget);
        return list ? OrderRows(list, request) : QJsonObject{{QStringLiteral("ok"), false}};
    }
    if (cmd == QLatin1String("feedRows") || cmd == QLatin1String("feedAction")) {
        auto* view = qobject_cast<FeedListView*>(widget);
        if (!view)
            return {{QStringLiteral("ok"), false}};
        if (cmd == QLatin1String("feedRows"))
            return FeedRows(view);
        return FeedAction(view, request.value(QStringLiteral("part")).toString(),
                          request.value(QStringLiteral("feed")).toString().toULongLong());
    }
    if (cmd == QLatin1String("searchHits")) {
        auto* list = qobject_cast<SearchRetList*>(widget);
        return list ? SearchHits(list) : QJsonObject{{QStringLiteral("ok"), false}};
    }
    if (cmd == QLatin1String("readView")) {
        auto* view = qobject_cast<MsgReadView*>(widget);
        return view ? ReadView(view) : QJsonObject{{QStringLiteral("ok"), false}};
    }
    if (cmd == QLatin1String("drag"))
        return Drag(widget, request);
    if (cmd == QLatin1String("drop"))
        return DropFiles(widget, request);
    if (cmd == QLatin1String("tool"))
        return ChooseTool(widget, request.value(QStringLiteral("tool")).toInt(-1));
    if (cmd == QLatin1String("grab")) {
        QWidget* window = widget->window();
        const bool saved = window->grab().save(request.value(QStringLiteral("file")).toString(), "PNG");
        return {{QStringLiteral("ok"), saved}};
    }
    return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), QStringLiteral("unknown command")}};
}

void Serve(QLocalSocket* socket)
{
    while (socket->canReadLine()) {
        const QJsonObject request = QJsonDocument::fromJson(socket->readLine()).object();
        socket->write(QJsonDocument(Run(request)).toJson(QJsonDocument::Compact) + '\n');
    }
}

void StartE2eDriver()
{
    const QString path = qEnvironmentVariable("HOLVIK_E2E_SOCKET");
    if (path.isEmpty())
        return;
    // The boxes are answered at once so that a run never waits on one; the test reads them.
    MsgBox::SetHookForTest([](const msgbox_call& call) {
        g_messageBoxes.append(QJsonObject{{QStringLiteral("title"), call.title}, {QStringLiteral("text"), call.text}});
        return call.buttons.testFlag(g_boxAnswer) ? g_boxAnswer : QMessageBox::Ok;
    });
    auto* server = new QLocalServer(QCoreApplication::instance());
    QLocalServer::removeServer(path);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(path))
        return;
    QObject::connect(server, &QLocalServer::newConnection, server, [server] {
        while (QLocalSocket* socket = server->nextPendingConnection())
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket] { Serve(socket); });
    });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(StartE2eDriver)
