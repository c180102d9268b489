// The message rows of a full chat window: 1,000 mixed rows in a 400 x 440 list (2,000-character
// texts with emoji, tags and links, cut texts with bot buttons, file cards, thumbnails, 500-name
// invitations, date pills, short texts) with 1,000 read-count ranges. Measures the first layout,
// the relayout after a resize (in slices as the list does it: the resize and the longest later
// turn of the event loop; and all at once), painting one viewport at ten places of the list (first
// paint and repeated paints), and the resident memory the list adds.
//
// Usage: bench_msgrows [rows] [--repeat N] [--shot FILE]      Target: at most 4 ms per viewport paint.

#include "../support/ProcessStatus.h"

#include "api/MessageRecords.h"
#include "api/TeamRecords.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "app/FontHelper.h"
#include "chat/MsgListItemDelegate.h"
#include "chat/MsgListView.h"
#include "image/PixPool.h"
#include "org/OrgSession.h"
#include "org/TeamPool.h"
#include "resources/HolvikResources.h"
#include "rooms/MsgListModel.h"
#include "tests/support/BodyFixtures.h"
#include "tests/support/SignedInSession.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Team 1 holds every stored colleague, and user 1 is both the signed-in session's user and the
// sender of every third row, so those rows are drawn as the user's own messages.
const quint64 kTeam = 1;
const quint64 kMe = 1;

// The 2,000 colleagues, indexes 1 to 2000, cover every sender and every invited user that Row
// produces, so each name the rows show is found in TeamPool.
void StoreOrganisation()
{
    team_info team;
    team.index = kTeam;
    team.name = QStringLiteral("Generated");
    team.state = 1;
    TeamPool::InsertTeam(team);
    QVector<user_info> users;
    for (int u = 1; u <= 2000; ++u) {
        user_info user;
        user.team = kTeam;
        user.index = quint64(u);
        user.name = QStringLiteral("Colleague %1").arg(u);
        user.status = QStringLiteral("approval");
        users.append(user);
    }
    TeamPool::SetTeamAll(kTeam, team.name, 1, users, {});
}

// A few emoji pictures, so that texts carry pictures as they do in the program.
bool LoadEmoji(const QString& folder)
{
    // Writes the set's index and one picture per listed name into the temporary folder; failing
    // that, main stops before any row is built.
    if (!WriteEmojiSet(folder, "[1]\n1f600\n1f44d\n2764\n",
                       {QStringLiteral("1f600"), QStringLiteral("1f44d"), QStringLiteral("2764")}))
        return false;
    // The pool reads the pictures from the folder, so the folder must still exist here; main keeps
    // it alive until the end.
    PixPool::GetInstance()->LoadEmojiFolder(folder);
    return true;
}

QString LongText(int seed)
{
    // The piece is repeated and cut at exactly 2,000 characters, so the cut can fall inside a
    // word, a tag or a link, and the last piece is usually incomplete.
    const QString piece = QStringLiteral("Status of build %1 \U0001F600 see #{%2} and https://example.com/r/%1 "
                                         "for the details, then tell the others \u2764 ")
                              .arg(seed)
                              .arg(1000 + seed);
    QString text;
    while (text.size() < 2000)
        text += piece;
    return text.left(2000);
}

// Message ids run from 1 to rows, one minute apart. The case is chosen by i % 10: 0 and 5 give
// long texts, 1 a cut text with three buttons, 2 a file card, 3 a picture, 4 an invitation, and 6
// to 9 short notes. For example, i = 23 is a picture with id P23.
msg_info Row(int i)
{
    msg_info msg;
    msg.msg = quint64(i + 1);
    msg.team = kTeam;
    msg.room = 9;
    // Senders other than the user are 2 to 51; for example, i = 7 gives 2 + 7 = 9.
    msg.user = i % 3 == 0 ? kMe : quint64(2 + i % 50);
    msg.created = 1700000000 + quint64(i) * 60;
    switch (i % 10) {
    case 0:
    case 5:
        msg.type = 1;
        msg.content = LongText(i);
        break;
    case 1:
        msg.type = 1;
        msg.content = QStringLiteral("The first lines of a long bot answer \U0001F44D #{77} https://example.com/a");
        msg.cut = true;
        for (const char* label : {"Approve", "Reject", "Open the report"}) {
            extra_button_info button;
            button.version = 2;
            // Only the last label becomes a url button; the other two are text buttons, and all
            // three carry the same url.
            button.type = std::strcmp(label, "Open the report") == 0 ? QStringLiteral("url") : QStringLiteral("text");
            button.button_text = QString::fromLatin1(label);
            button.url = QStringLiteral("https://example.com/report");
            msg.extras.msg_buttons.append(button);
        }
        break;
    case 2:
        msg.type = 2;
        msg.file.id = QStringLiteral("F%1").arg(i);
        msg.file.owner = msg.user;
        msg.file.type = 1;
        msg.file.name = QStringLiteral("quarterly-report-%1.xlsx").arg(i);
        msg.file.size = quint64(i) * 10007;
        break;
    case 3:
        msg.type = 2;
        msg.file.id = QStringLiteral("P%1").arg(i);
        msg.file.owner = msg.user;
        // Picture rows fall on i % 20 equal to 3 or 13, so half of them (3, 23, 43, ...) get file
        // type 3 and the other half type 2.
        msg.file.type = i % 20 == 3 ? 3 : 2;
        msg.file.name = QStringLiteral("photo-%1.jpg").arg(i);
        msg.file.thumbnail.width = 640;
        msg.file.thumbnail.height = 480;
        break;
    case 4:
        msg.type = 3;
        // The 500 indexes run from 100 + i % 1800, wrap at 1800, and always stay within 100 to
        // 1899, so all of them are stored colleagues.
        for (int u = 0; u < 500; ++u)
            msg.users.append(quint64(100 + (u + i) % 1800));
        break;
    default:
        msg.type = 1;
        msg.content = QStringLiteral("Short note %1").arg(i);
        break;
    }
    return msg;
}

// Takes its vector by value, so sorting it leaves the caller's order untouched. For an even count
// it returns the upper of the two middle values: of ten first paints, index 5 after sorting. It is
// never called on an empty vector here, because each vector holds at least ten values.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    int rows = 1000;
    int repeats = 9;
    QString shot;
    // Any argument that is not an option is read as the row count, and a zero or non-numeric value
    // becomes 1. --shot and --repeat consume the next argument only when there is one.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--shot") == 0 && i + 1 < argc)
            shot = QString::fromLocal8Bit(argv[++i]);
        else if (std::strcmp(argv[i], "--repeat") == 0 && i + 1 < argc)
            repeats = std::max(1, std::atoi(argv[++i]));
        else
            rows = std::max(1, std::atoi(argv[i]));
    }
    // Offscreen is chosen only when neither a platform nor a display is set, so a run with a
    // display paints on it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    HolvikInitResources();
    // The font, the scale factor and the text scale are fixed before any widget exists, so the row
    // heights do not depend on the machine's settings.
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    DpiUtil::SetScaleFactorForTest(1.0f);
    FontHelper::SetTextScale(100);
    EditionConfig::InstallForTest(new EditionConfig);
    SignedInSession session(kMe, {kTeam});
    OrgSession::GetInstance()->SetProvider(&session);
    StoreOrganisation();
    QTemporaryDir emoji;
    if (!emoji.isValid() || !LoadEmoji(emoji.path())) {
        std::printf("no emoji set\n");
        return 1;
    }

    // Taken before the view exists, so the later difference covers the view, the model, its rows,
    // the cached pixmaps and everything that painting allocates.
    const long before = StatusKb("VmRSS:");
    MsgListView view;
    view.setFrameShape(QFrame::NoFrame);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setSelectionMode(QAbstractItemView::MultiSelection);
    view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.resize(400, 440);
    view.show();
    QCoreApplication::processEvents();
    MsgListModel* model = view.GetModel();
    for (int i = 0; i < rows; ++i) {
        // A dated row goes before messages 0, 50, 100 and so on. With 1,000 rows that makes 20
        // extra rows, which rowCount includes in the printed total of 1,020.
        if (i % 50 == 0) {
            msg_info pill;
            pill.type = -9;
            pill.content = QStringLiteral("2023-11-%1").arg(1 + i / 50);
            model->AppendMessage(pill);
        }
        model->AppendMessage(Row(i));
    }
    // Loaded thumbnails (fetched at 500 pixels) for some pictures, of which the view keeps 30;
    // the others show their stand-in.
    for (int i = 3; i < rows && i < 300; i += 10) {
        QPixmap thumb(500, 375);
        thumb.fill(QColor(40 + i % 200, 120, 160));
        view.CachePixmap(QStringLiteral("P%1").arg(i), thumb);
    }
    get_messages_status_Ret status;
    // Range r covers message ids 2r+1 and 2r+2 with a count of 1 + r % 9; for example, r = 4 gives
    // a count of 5 on messages 9 and 10. The 1,000 ranges cover ids 1 to 2000, so with 1,000 rows
    // only the first 500 ranges meet a row.
    for (int r = 0; r < 1000; ++r) {
        msg_count_info range;
        range.cnt = uint(1 + r % 9);
        range.msgstart = quint64(r * 2 + 1);
        range.msgend = quint64(r * 2 + 2);
        status.counts.append(range);
    }
    view.GetDelegate()->SetReadCounts(status);

    QElapsedTimer timer;
    timer.start();
    // Called directly and timed, so that the first measurement of every row is included.
    view.doItemsLayout();
    const double firstLayout = timer.nsecsElapsed() / 1e6;
    // A width change as the user makes it: the resize, then the turns of the event loop that
    // measure the rest in slices until the list is laid out exactly.
    timer.restart();
    view.resize(420, 440);
    const double atResize = timer.nsecsElapsed() / 1e6;
    double longestTurn = 0;
    int turns = 0;
    // Each remaining slice runs in an event-loop turn, and the loop ends once the view reports no
    // relayout pending. sliced therefore runs from the resize to the exact layout, the resize's
    // own time included.
    while (view.IsRelayoutPending()) {
        QElapsedTimer turn;
        turn.start();
        QCoreApplication::processEvents();
        longestTurn = std::max(longestTurn, turn.nsecsElapsed() / 1e6);
        ++turns;
    }
    const double sliced = timer.nsecsElapsed() / 1e6;
    // The same change measured all at once, for comparison.
    MsgListView::SetLayoutBudgetForTest(1000000);
    timer.restart();
    view.resize(400, 440);
    const double relayout = timer.nsecsElapsed() / 1e6;
    MsgListView::SetLayoutBudgetForTest(-1);
    // The untimed layout settles the 400-pixel width first. measured then counts the delegate's
    // measures so far, so the printout shows how many measures the timed layout below took on its
    // own.
    view.doItemsLayout();
    const int measured = view.GetDelegate()->MeasuredCount();
    timer.restart();
    view.doItemsLayout();
    const double keptLayout = timer.nsecsElapsed() / 1e6;

    // One canvas the size of the viewport is reused for every render, so the timings include no
    // image allocation.
    QImage canvas(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    QScrollBar* bar = view.verticalScrollBar();
    std::vector<double> first;
    std::vector<double> repeated;
    for (int place = 0; place < 10; ++place) {
        // The places run evenly from the top (place 0) to the very bottom (place 9); for a maximum
        // of 90,000, place 3 scrolls to 30,000.
        bar->setValue(bar->maximum() * place / 9);
        // The scroll is handled before the timer starts, so the first render times only the first
        // paint of the rows now in view.
        QCoreApplication::processEvents();
        timer.restart();
        view.viewport()->render(&canvas);
        first.push_back(timer.nsecsElapsed() / 1e6);
        for (int run = 0; run < repeats; ++run) {
            timer.restart();
            view.viewport()->render(&canvas);
            repeated.push_back(timer.nsecsElapsed() / 1e6);
        }
    }
    // Read after all the painting, so the pixmaps and caches that paints create count toward the
    // list's memory.
    const long after = StatusKb("VmRSS:");
    if (!shot.isEmpty()) {
        bar->setValue(0);
        QCoreApplication::processEvents();
        view.viewport()->render(&canvas);
        canvas.save(shot);
    }

    std::printf("msgrows %d rows (%d with date pills), 400 x 440, 1000 read-count ranges\n", rows, model->rowCount());
    std::printf("        first layout %.1f ms, relayout after a resize %.1f ms, layout with kept measures %.1f ms "
                "(%d measures taken)\n",
                firstLayout, relayout, keptLayout, view.GetDelegate()->MeasuredCount() - measured);
    std::printf("        width change in slices: %.1f ms at the resize, longest later turn %.1f ms, %d turns, "
                "exact after %.1f ms\n",
                atResize, longestTurn, turns, sliced);
    std::printf("        viewport paint: first %.2f ms median (slowest %.2f), repeated %.2f ms median (slowest %.2f); "
                "target 4 ms\n",
                Median(first), *std::max_element(first.begin(), first.end()), Median(repeated),
                *std::max_element(repeated.begin(), repeated.end()));
    std::printf("        resident memory: %ld kB before the list, %ld kB after (+%ld kB)\n", before, after,
                after - before);
    // The provider is cleared before main's locals are destroyed, so the OrgSession singleton
    // holds no pointer to the destroyed session.
    OrgSession::GetInstance()->SetProvider(nullptr);
    return 0;
}
