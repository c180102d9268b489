/*
 * Shows a feed group's members: a header with the group name and team badge, a search row and the
 * member list. The first show loads members through ApiCallTo; OnMembers sorts them (the user,
 * then admins, then by name) and refills the list. Search hides rows that do not match and hands
 * the keyword to the delegate. Scroll stops queue row ranges for profile thumbnail requests.
 * Inviting first checks the group with get_feedgroup, then opens a JoinOtherDlg whose
 * sig_JoinUsers sends post_feedgroup_join. Success reloads the members and emits
 * sig_ReloadGroupInfo. waitCursor_ doubles as the flag for a load in progress.
 */
#include "feed/groups/FeedGroupUserDlg.h"

#include "api/Holvikapi.h"
#include "api/TeamRecords.h"
#include "api/UserRecords.h"
#include "app/ApiCallLater.h"
#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilText.h"
#include "app/DpiUtil.h"
#include "app/WaitCursor.h"
#include "feed/groups/FeedGroupStyle.h"
#include "feed/groups/FeedGroupUserList.h"
#include "feed/groups/FeedGroupUserListItem.h"
#include "feed/groups/FeedGroupUserListItemDelegate.h"
#include "feed/groups/RemoveIndexes.h"
#include "feed/list/FeedHost.h"
#include "feed/list/FeedStyle.h"
#include "image/PixPool.h"
#include "org/JoinOtherDlg.h"
#include "org/TeamPool.h"
#include "widgets/MsgBox.h"
#include "widgets/QSkinButton.h"
#include "widgets/SearchEdit.h"

#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

using namespace FeedGroupStyle;

FeedGroupUserDlg::FeedGroupUserDlg(QWidget* parent)
    : QDialog(parent), api_(new Holvikapi), waitCursor_(new WaitCursor(true))
{
    SetupForm();
    teamLabel_ = CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/team_label_gray.png"));
    connect(inviteButton_, &QPushButton::clicked, this, &FeedGroupUserDlg::OnInviteButtonClicked);
    connect(inputEdit_, &QLineEdit::returnPressed, this, &FeedGroupUserDlg::OnFindButtonClicked);
    // The same filter runs on Enter and on the search box's delete signal, using whatever text the
    // box then holds.
    connect(inputEdit_, &SearchEdit::sig_deleteClicked, this, &FeedGroupUserDlg::OnFindButtonClicked);
    connect(userList_, &FeedGroupUserList::sig_UserIconClicked, this, &FeedGroupUserDlg::OnUserIconClicked);
    connect(userList_, &FeedGroupUserList::sig_scrollStop, this, &FeedGroupUserDlg::OnListScrollStop);
    // These filters paint the header row and the search row.
    labelWidget_->installEventFilter(this);
    findWidget_->installEventFilter(this);
    DpiUtil::ScaleWidgetTree(this);
}

FeedGroupUserDlg::~FeedGroupUserDlg()
{
    // Closed during a load: the cursor comes back.
    if (waitCursor_->IsStarted())
        waitCursor_->Stop();
}

void FeedGroupUserDlg::SetupForm()
{
    setObjectName(QStringLiteral("FeedGroupUserDlg"));
    resize(350, 450);
    setMinimumSize(350, 450);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(tr("Members"));
    verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    // The one-pixel top margin keeps the border drawn by paintEvent visible above the header.
    verticalLayout->setContentsMargins(0, 1, 0, 0);

    labelWidget_ = new QWidget(this);
    labelWidget_->setObjectName(QStringLiteral("labelWidget_"));
    labelWidget_->setFixedHeight(70);
    labelWidget_->setStyleSheet(FeedStyle::FillSheet(QStringLiteral("QWidget#labelWidget_"), FeedGroupStyle::DialogFill()));
    horizontalLayout_3 = new QHBoxLayout(labelWidget_);
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    horizontalLayout_3->setSpacing(0);
    horizontalLayout_3->setContentsMargins(0, 0, 20, 0);
    horizontalLayout_3->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    inviteButton_ = new QSkinButton(labelWidget_);
    inviteButton_->setObjectName(QStringLiteral("inviteButton_"));
    inviteButton_->setFixedSize(90, 30);
    // Without this, Enter in the search box could press Invite as the dialog's default button.
    inviteButton_->setAutoDefault(false);
    inviteButton_->setText(tr("Invite"));
    KitStyle::ApplySkin(inviteButton_, KitStyle::RoundWhiteSmall());
    horizontalLayout_3->addWidget(inviteButton_);
    verticalLayout->addWidget(labelWidget_);

    findWidget_ = new QWidget(this);
    findWidget_->setObjectName(QStringLiteral("findWidget_"));
    findWidget_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    findWidget_->setFixedHeight(50);
    findWidget_->setStyleSheet(FeedStyle::FillSheet(QStringLiteral("QWidget#findWidget_"), FeedGroupStyle::DialogFill()));
    horizontalLayout = new QHBoxLayout(findWidget_);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(10, 10, 10, 10);
    inputEdit_ = new SearchEdit(findWidget_);
    inputEdit_->setObjectName(QStringLiteral("inputEdit_"));
    inputEdit_->setFixedHeight(30);
    inputEdit_->setFrame(false);
    inputEdit_->guideText_ = tr("Name search");
    horizontalLayout->addWidget(inputEdit_);
    verticalLayout->addWidget(findWidget_, 0, Qt::AlignVCenter);

    userList_ = new FeedGroupUserList(this);
    userList_->setObjectName(QStringLiteral("userList_"));
    userList_->setFrameShape(QFrame::NoFrame);
    userList_->setFrameShadow(QFrame::Plain);
    userList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    userList_->setAttribute(Qt::WA_MouseTracking);
    userList_->setMouseTracking(true);
    userList_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    verticalLayout->addWidget(userList_);
    setTabOrder(inputEdit_, userList_);
}

void FeedGroupUserDlg::SetFeedGroup(const FeedGroupHeader& group)
{
    feedGroup_ = group;
    // The header is repainted with the new name; the members load only on the first show, so the
    // group must be set before it.
    labelWidget_->update();
}

void FeedGroupUserDlg::showEvent(QShowEvent* event)
{
    // Later shows keep the list as it is, without reloading.
    if (firstShow_) {
        firstShow_ = false;
        LoadMembers();
    }
    QDialog::showEvent(event);
}

// ---- Members ----

void FeedGroupUserDlg::LoadMembers()
{
    // A load already out (the cursor is running) is not sent a second time.
    if (waitCursor_->IsStarted())
        return;
    // The search highlight is cleared, and the refilled list shows every member even if the search
    // box still holds text.
    userList_->Delegate()->keyword_.clear();
    get_feedgroup_users_Arg arg;
    arg.feedgroup = feedGroup_.feedgroup;
    arg.filter = 0;
    arg.autojoin = -1;
    waitCursor_->Start();
    // If the request cannot be made, the cursor stops at once.
    if (!ApiCallTo(api_.get(), &Holvikapi::get_feedgroup_users, arg, this, &FeedGroupUserDlg::OnMembers))
        waitCursor_->Stop();
}

bool FeedGroupUserDlg::IsMemberBefore(quint64 team, quint64 me, const feedgroup_user_info& a,
                                      const feedgroup_user_info& b)
{
    // The current user comes first, then members with membertype 2, then TeamPool's name order.
    // Example: the user as a plain member still sorts ahead of every admin.
    if ((a.user == me) != (b.user == me))
        return a.user == me;
    if ((a.membertype == 2) != (b.membertype == 2))
        return a.membertype == 2;
    return TeamPool::IsUserNameLess(team, a.user, b.user);
}

void FeedGroupUserDlg::OnMembers(const get_feedgroup_users_Ret& ret)
{
    // The cursor stops on any answer; a failed one leaves the list unchanged and shows no message.
    if (waitCursor_->IsStarted())
        waitCursor_->Stop();
    if (ret.http_result != 0)
        return;
    ShowMembers(ret.users);
}

void FeedGroupUserDlg::ShowMembers(const QVector<feedgroup_user_info>& answer)
{
    QVector<feedgroup_user_info> members = answer;
    const quint64 team = feedGroup_.team;
    // With no host, me is 0, so no member is sorted or marked as the user unless one has id 0.
    const quint64 me = host_ ? host_->GetMyUserIndex() : 0;
    std::sort(members.begin(), members.end(), [team, me](const feedgroup_user_info& a, const feedgroup_user_info& b) {
        return IsMemberBefore(team, me, a, b);
    });
    FillMemberList(members);
    // The count comes from the answer and feeds the header and the title, for example "Members
    // (12)".
    feedGroup_.usercount = uint(members.size());
    setWindowTitle(tr("Members (%0)").arg(members.size()));
    labelWidget_->update();
    userList_->scrollToTop();
}

void FeedGroupUserDlg::FillMemberList(const QVector<feedgroup_user_info>& members)
{
    userList_->clear();
    const quint64 me = host_ ? host_->GetMyUserIndex() : 0;
    for (const feedgroup_user_info& member : members) {
        auto* item = new FeedGroupUserListItem;
        const bool myself = member.user == me;
        const bool admin = member.membertype == 2;
        item->kind_ = myself ? (admin ? FeedGroupUserListItem::kMyselfAdmin : FeedGroupUserListItem::kMyself)
                             : (admin ? FeedGroupUserListItem::kAdmin : FeedGroupUserListItem::kMember);
        // An unknown member takes the placeholder user's details; if that is null too, the row
        // keeps its id with empty texts.
        const user_info* user = TeamPool::GetUser(feedGroup_.team, member.user, 0);
        if (!user)
            user = TeamPool::GetUnknownUser();
        item->userIndex_ = member.user;
        item->teamIndex_ = feedGroup_.team;
        if (user) {
            item->name_ = user->name;
            item->department_ = user->department.name;
            item->jobTitle_ = user->job_title;
            item->position_ = user->position;
        }
        item->setText(item->name_);
        userList_->addItem(item);
    }
}

void FeedGroupUserDlg::OnFindButtonClicked()
{
    FilterMembers(inputEdit_->text().trimmed());
}

void FeedGroupUserDlg::FilterMembers(const QString& text)
{
    userList_->Delegate()->keyword_ = text;
    for (int row = 0; row < userList_->count(); ++row) {
        auto* item = static_cast<FeedGroupUserListItem*>(userList_->item(row));
        // Empty text shows every row. Hidden rows are also skipped by the thumbnail pass.
        item->setHidden(!text.isEmpty() && !item->Matches(text));
    }
    userList_->viewport()->update();
}

void FeedGroupUserDlg::OnUserIconClicked(QModelIndex index)
{
    if (!index.isValid())
        return;
    const auto* item = static_cast<const FeedGroupUserListItem*>(userList_->item(index.row()));
    if (item && host_)
        host_->ShowUserProfile(item->teamIndex_, item->userIndex_);
}

void FeedGroupUserDlg::OnListScrollStop(QModelIndex firstIndex, QModelIndex lastIndex)
{
    // The range is queued before the busy check, so a call arriving during a pass is picked up by
    // that pass's loop. A missing last index means the end of the list. Example: first row 3 of 20
    // rows with no last index queues (3, 19).
    pictureRanges_.append(qMakePair(firstIndex.isValid() ? firstIndex.row() : -1,
                                    lastIndex.isValid() ? lastIndex.row() : userList_->count() - 1));
    if (picturesBusy_)
        return;
    picturesBusy_ = true;
    while (!pictureRanges_.isEmpty()) {
        const QPair<int, int> range = pictureRanges_.takeFirst();
        // A range without a first row is dropped (it would stop every later pass).
        if (range.first < 0)
            continue;
        // The count bound guards against rows removed since the range was queued.
        for (int row = range.first; row <= range.second && row < userList_->count(); ++row) {
            const auto* item = static_cast<const FeedGroupUserListItem*>(userList_->item(row));
            if (!item || item->isHidden())
                continue;
            PixPool::GetInstance()->RequestProfileThumb(api_.get(), item->teamIndex_, item->userIndex_, kProfileThumbSize,
                                                        userList_->viewport());
        }
    }
    // Cleared only after the queue is empty, so the next scroll stop starts a new pass.
    picturesBusy_ = false;
}

// ---- Invitation ----

void FeedGroupUserDlg::OnInviteButtonClicked()
{
    // A chooser already open is brought to the front instead of a second check.
    if (chooser_) {
        chooser_->raise();
        return;
    }
    get_feedgroup_Arg arg;
    arg.feedgroup = feedGroup_.feedgroup;
    // The answer comes after the library's callback has returned: the chooser opens outside it.
    ApiCallLater(api_.get(), &Holvikapi::get_feedgroup, arg, this, &FeedGroupUserDlg::OnGroupChecked);
}

void FeedGroupUserDlg::OnGroupChecked(const get_feedgroup_Ret& ret)
{
    if (ret.http_result != 0) {
        MsgBox::Information(this, tr("Error"), tr("Unknown error has occurred."));
        return;
    }
    if (host_)
        host_->SetNewFeedCount(ret.group.feedgroup != 0 ? ret.group.feedgroup : feedGroup_.feedgroup, ret.group.newfeed);
    // Someone without membertype 2 is refused when the group's invite is 2.
    if (ret.group.membertype != 2 && ret.group.invite == 2) {
        MsgBox::Information(this, tr("Notice"), tr("You do not have permission to invite members."));
        return;
    }
    // Two clicks before the first answer send two checks; the second answer finds the chooser
    // already open.
    if (chooser_)
        return;
    chooser_ = new JoinOtherDlg(feedGroup_.team, this);
    // The chooser deletes itself on close, which nulls chooser_, so the next click builds a new
    // one.
    chooser_->setAttribute(Qt::WA_DeleteOnClose);
    chooser_->setWindowTitle(tr("Group Member Invite"));
    // Window-modal: this dialog is blocked while the chooser is open.
    chooser_->setWindowModality(Qt::WindowModal);
    chooser_->emitJoinSignal_ = true;
    connect(chooser_.data(), &JoinOtherDlg::sig_JoinUsers, this, &FeedGroupUserDlg::OnJoinUsers);
    chooser_->open();
}

void FeedGroupUserDlg::OnJoinUsers(QVector<quint64>& joinList, QWidget* widget)
{
    // The message is parented to the chooser widget that sent the list.
    if (joinList.isEmpty()) {
        MsgBox::Information(widget, tr("Notice"), tr("There is no selected user. Please try again."));
        return;
    }
    post_feedgroup_join_Arg arg;
    arg.feedgroup = feedGroup_.feedgroup;
    arg.users = joinList;
    // The chooser rides along in the request so the answer can re-enable it; a widget that is not
    // a JoinOtherDlg gives null.
    arg.widget = qobject_cast<JoinOtherDlg*>(widget);
    SendJoin(arg);
}

void FeedGroupUserDlg::SendJoin(const post_feedgroup_join_Arg& arg)
{
    // The chooser stays disabled while any request of it is out, a second one included.
    auto* chooser = qobject_cast<JoinOtherDlg*>(arg.widget.data());
    if (chooser)
        chooser->setEnabled(false);
    if (!ApiCallLater(api_.get(), &Holvikapi::post_feedgroup_join, arg, this, &FeedGroupUserDlg::OnJoined) && chooser)
        chooser->setEnabled(true);
}

void FeedGroupUserDlg::OnJoined(const post_feedgroup_join_Ret& ret)
{
    // The guarded pointer goes null if the chooser closes while a message box below is open.
    const QPointer<JoinOtherDlg> chooser = qobject_cast<JoinOtherDlg*>(ret.arg.widget.data());
    if (chooser)
        chooser->setEnabled(true);
    QWidget* parent = chooser ? static_cast<QWidget*>(chooser.data()) : this;
    const int code = ret.http_result;
    if (code == 0) {
        if (chooser)
            emit chooser->sig_Done(1024);
        // The reload is skipped if a member load is still out.
        LoadMembers();
        emit sig_ReloadGroupInfo();
        return;
    }
    if (code == 413) {
        // A max_users of −1 gets the generic message; any other value is named as the limit.
        MsgBox::Information(parent, tr("Notice"),
                            ret.max_users == -1 ? tr("Too many users in group.")
                                                : tr("You can not invite more than %0 people.").arg(ret.max_users));
        return;
    }
    if (code == 403 && !ret.invalid_users.isEmpty()) {
        post_feedgroup_join_Arg again = ret.arg;
        // The refused ids are taken out of the list. Example: users [5, 8, 9] with invalid [8]
        // become [5, 9]; if none remain, only the notice is shown.
        RemoveIndexes(again.users, ret.invalid_users);
        if (again.users.isEmpty()) {
            MsgBox::Information(parent, tr("Notice"), tr("This user can not be invited."));
            return;
        }
        const QMessageBox::StandardButton answer = MsgBox::QuestionWithTexts(
            parent, tr("Notice"), tr("Someone can not be invited. Are you sure you want to proceed except this user?"),
            tr("yes"), tr("no"));
        // The chooser may have gone while the question was open.
        again.widget = chooser.data();
        if (answer == QMessageBox::Yes)
            SendJoin(again);
        return;
    }
    if (code == 403)
        MsgBox::Information(parent, tr("Notice"), tr("You do not have permission."));
    else
        MsgBox::Information(parent, tr("Error"), tr("Unknown error has occurred."));
}

// ---- Painting ----

bool FeedGroupUserDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true skips the two rows' own painting.
    if (event->type() == QEvent::Paint) {
        if (watched == labelWidget_) {
            PaintGroupHeader();
            return true;
        }
        if (watched == findWidget_) {
            PaintFindLine();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FeedGroupUserDlg::paintEvent(QPaintEvent* event)
{
    // The border is drawn over the base painting, inset by one pixel so the right and bottom edges
    // stay inside the widget.
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.setPen(Line());
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void FeedGroupUserDlg::PaintFindLine()
{
    QPainter painter(findWidget_);
    painter.fillRect(findWidget_->rect(), RowBackground());
    painter.setPen(Line());
    const QRect area = findWidget_->rect();
    painter.drawLine(area.left(), area.bottom(), area.right(), area.bottom());
}

void FeedGroupUserDlg::PaintGroupHeader()
{
    QPainter painter(labelWidget_);
    const QRect area = labelWidget_->rect();
    painter.fillRect(area, RowBackground());
    const QPoint button = inviteButton_->geometry().topLeft();
    // The name runs from x 20 to 10 px left of the Invite button, starting 3 px above the button's
    // top.
    const QRect nameArea(QPoint(20, button.y() - 3), QPoint(button.x() - 10, button.y() - 3 + area.height() - 1));
    QRect name = CommonUtil::DrawText(&painter, nameArea, Qt::AlignLeft | Qt::AlignTop, feedGroup_.groupname,
                                      kHeaderPointSize, true, NameText(), true, true);
    // A null rect, such as for an empty name, places the team badge from the name area's top.
    if (name.isNull())
        name = QRect(nameArea.topLeft(), QSize(0, 0));
    const team_info* team = TeamPool::GetTeam(feedGroup_.team);
    if (team) {
        const int right = button.x() - 10;
        // The elide width equals labelArea's inclusive width. Example: the button at x 240 gives
        // right 230 and width 204.
        const QString teamName = CommonUtil::ElideText(kTeamLabelPointSize, false, team->name, Qt::ElideRight, right - 27 + 1);
        const QRect labelArea(QPoint(27, name.bottom() + 8), QPoint(right, area.bottom()));
        const QRect text = CommonUtil::TextBoundingRect(kTeamLabelPointSize, false, labelArea, Qt::AlignLeft | Qt::AlignTop,
                                                        teamName);
        CommonUtil::DrawStretchedPixmap(&painter, CommonUtil::TextBadgeRect(text), teamLabel_, kTeamLabelCap, 1,
                                        kTeamLabelCap);
        CommonUtil::DrawText(&painter, text, Qt::AlignLeft | Qt::AlignTop, teamName, kTeamLabelPointSize, false,
                             TeamLabelText());
    }
    painter.setPen(Line());
    painter.drawLine(area.left(), area.bottom(), area.right(), area.bottom());
}

JoinOtherDlg* FeedGroupUserDlg::Chooser() const
{
    // Null once the chooser has closed and deleted itself.
    return chooser_;
}
