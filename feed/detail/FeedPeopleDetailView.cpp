/*
 * Builds the two-tab people window, fills its lists on the first show and routes picture requests
 * and profile clicks. BuildForm puts two exclusive checkable tab buttons above two stacked
 * FeedPeopleList widgets. A button click goes to ShowTab, which shows one list and hides the
 * other. Each list's scroll-stop signal requests thumbnails for that list's rows. RequestPictures
 * ignores hidden lists, so only the shown tab asks for pictures.
 */
#include "feed/detail/FeedPeopleDetailView.h"

#include "api/NoteRecords.h"
#include "feed/detail/DetailReplyStyle.h"
#include "feed/detail/FeedPeopleList.h"
#include "feed/detail/FeedPeopleListItem.h"
#include "feed/list/FeedHost.h"
#include "image/PixPool.h"
#include "org/TeamPool.h"

#include <QtGui/QPainter>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

FeedPeopleDetailView::FeedPeopleDetailView(const QList<people_info>& first, const QList<people_info>& second,
                                           quint64 team, QWidget* parent)
    : QDialog(parent), readList_(first), unreadList_(second), team_(team)
{
    BuildForm();
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Both tabs switch through ShowTab; SelectTab reaches it by clicking the button.
    connect(button1_, &QPushButton::clicked, this, [this] { ShowTab(0); });
    connect(button2_, &QPushButton::clicked, this, [this] { ShowTab(1); });
    for (FeedPeopleList* list : {peopleList1_, peopleList2_}) {
        connect(list, &FeedPeopleList::sig_UserIconClicked, this, &FeedPeopleDetailView::OnUserIconClicked);
        // Each list's visible rows are its own.
        connect(list, &ScrollListWidget::sig_scrollStop, this,
                [this, list](QModelIndex from, QModelIndex to) { RequestPictures(list, from, to); });
    }
}

void FeedPeopleDetailView::BuildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("FeedPeopleDetailView"));
    resize(330, 450);
    setMinimumSize(330, 400);
    auto* verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    header_ = new QWidget(this);
    header_->setObjectName(QStringLiteral("header_"));
    auto* horizontalLayout = new QHBoxLayout(header_);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    buttonGroup_ = new QButtonGroup(this);
    buttonGroup_->setObjectName(QStringLiteral("buttonGroup"));
    buttonGroup_->setExclusive(true);
    // Both tab buttons are built the same way. Weight 75 is QFont's bold, and the exclusive group
    // keeps only one button checked.
    for (QPushButton** button : {&button1_, &button2_}) {
        *button = new QPushButton(header_);
        (*button)->setCheckable(true);
        (*button)->setFixedHeight(50);
        QFont font = (*button)->font();
        font.setWeight(75);
        (*button)->setFont(font);
        (*button)->setCursor(Qt::PointingHandCursor);
        (*button)->setStyleSheet(DetailReplyStyle::PeopleTabSheet());
        buttonGroup_->addButton(*button);
        horizontalLayout->addWidget(*button);
    }
    button1_->setObjectName(QStringLiteral("button1_"));
    button2_->setObjectName(QStringLiteral("button2_"));
    button1_->setText(tr("Read"));
    button2_->setText(tr("Unread"));
    verticalLayout->addWidget(header_);
    auto* listLayout = new QVBoxLayout();
    listLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    listLayout->setSpacing(0);
    peopleList1_ = new FeedPeopleList(this);
    peopleList1_->setObjectName(QStringLiteral("peopleList1_"));
    peopleList2_ = new FeedPeopleList(this);
    peopleList2_->setObjectName(QStringLiteral("peopleList2_"));
    for (FeedPeopleList* list : {peopleList1_, peopleList2_}) {
        list->setFrameShape(QFrame::NoFrame);
        listLayout->addWidget(list);
    }
    verticalLayout->addLayout(listLayout);
}

void FeedPeopleDetailView::ShowTabs(bool show)
{
    header_->setVisible(show);
    // Only the second list is hidden here, leaving the first as the sole list. showEvent hides the
    // second again after it selects the first tab.
    if (!show)
        peopleList2_->hide();
}

void FeedPeopleDetailView::SelectTab(int tab)
{
    // click() checks the button and emits clicked, so the tab changes just as it would on a user
    // click; other values are ignored.
    if (tab == 0)
        button1_->click();
    else if (tab == 1)
        button2_->click();
}

void FeedPeopleDetailView::ShowTab(int tab)
{
    currentTab_ = tab;
    FeedPeopleList* shown = tab == 0 ? peopleList1_ : peopleList2_;
    FeedPeopleList* hidden = tab == 0 ? peopleList2_ : peopleList1_;
    hidden->hide();
    shown->show();
    // The tab's visible rows get their pictures without waiting for a scroll.
    if (!firstShow_)
        shown->StartScrollStopTimer();
}

FeedPeopleList* FeedPeopleDetailView::GetList(int tab) const
{
    return tab == 0 ? peopleList1_ : tab == 1 ? peopleList2_ : nullptr;
}

QPushButton* FeedPeopleDetailView::GetTabButton(int tab) const
{
    return tab == 0 ? button1_ : tab == 1 ? button2_ : nullptr;
}

void FeedPeopleDetailView::FillList(FeedPeopleList* list, const QList<people_info>& people)
{
    list->setUpdatesEnabled(false);
    for (const people_info& person : people) {
        auto* item = new FeedPeopleListItem(person, team_);
        // Each row copies the flag when it is filled, which is why SetShowTime only matters before
        // the first show.
        item->showTime_ = showReadTime_;
        list->addItem(item);
    }
    list->setUpdatesEnabled(true);
    // Starting the scroll-stop timer gives the rows visible after filling their pictures without a
    // scroll.
    list->StartScrollStopTimer();
}

void FeedPeopleDetailView::showEvent(QShowEvent* event)
{
    if (firstShow_) {
        FillList(peopleList1_, readList_);
        // The translated word goes in first and the count through arg; for example, three readers
        // give "Read (3)".
        button1_->setText(QStringLiteral("%0 (%1)").replace(QStringLiteral("%0"), tr("Read")).arg(peopleList1_->count()));
        FillList(peopleList2_, unreadList_);
        button2_->setText(QStringLiteral("%0 (%1)").replace(QStringLiteral("%0"), tr("Unread")).arg(peopleList2_->count()));
        // The first tab is selected while firstShow_ is still true, so ShowTab starts no second
        // timer.
        button1_->click();
        firstShow_ = false;
        // Keeps the second list hidden when the tabs are hidden.
        if (header_->isHidden())
            peopleList2_->hide();
    }
    QDialog::showEvent(event);
}

void FeedPeopleDetailView::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    // Paints a white background and a one-pixel frame. The rectangle is shrunk by one so its right
    // and bottom lines fall inside the widget.
    painter.fillRect(rect(), KitStyle::White());
    painter.setPen(DetailReplyStyle::PeopleFrame());
    painter.drawRects(QVector<QRect>{rect().adjusted(0, 0, -1, -1)});
}

void FeedPeopleDetailView::OnUserIconClicked(QModelIndex index)
{
    // The index is taken as belonging to the current tab's list, the only one shown.
    FeedPeopleList* list = GetList(currentTab_);
    if (!list || !index.isValid() || !host_)
        return;
    // dynamic_cast yields null for rows that are not people items, and then nothing opens.
    const auto* item = dynamic_cast<const FeedPeopleListItem*>(list->item(index.row()));
    if (item)
        host_->ShowUserProfile(item->team_, item->user_);
}

void FeedPeopleDetailView::OnListScrollStop(QModelIndex first, QModelIndex last)
{
    // Unlike the per-list connection in the constructor, this uses whichever list belongs to the
    // current tab.
    RequestPictures(GetList(currentTab_), first, last);
}

void FeedPeopleDetailView::RequestPictures(FeedPeopleList* list, const QModelIndex& first, const QModelIndex& last)
{
    if (!list || !first.isValid() || list->isHidden())
        return;
    // An invalid last means up to the list's end: first row 5 in an 8-row list covers rows 5, 6
    // and 7.
    const int end = last.isValid() ? last.row() : list->count() - 1;
    for (int row = first.row(); row <= end && row < list->count(); ++row) {
        const auto* item = dynamic_cast<const FeedPeopleListItem*>(list->item(row));
        // Hidden rows are skipped. Each other row's thumbnail is requested at kProfileThumbSize,
        // the size the delegate looks it up with.
        if (item && !item->isHidden())
            PixPool::GetInstance()->RequestProfileThumb(&api_, team_, item->user_, DetailReplyStyle::kProfileThumbSize,
                                                        list->viewport());
    }
}

void FeedPeopleDetailView::SplitReaders(quint64 team, const QVector<note_to_info>& recipients, QList<people_info>& read,
                                        QList<people_info>& unread)
{
    for (const note_to_info& recipient : recipients) {
        people_info person;
        person.user = recipient.user;
        // A read time of 0 means unread. The read list keeps the recipients' order.
        person.created = recipient.readtime;
        (person.created != 0 ? read : unread).append(person);
    }
    // Only the unread list is sorted, using the organisation's name order for the team.
    std::sort(unread.begin(), unread.end(), [team](const people_info& a, const people_info& b) {
        return TeamPool::IsUserNameLess(team, a.user, b.user);
    });
}
