/*
 * Builds the feed tab: a group-list pane with page buttons, search bar and group list, beside the
 * news feed. On first show both panes move into a splitter whose side and sizes come from
 * UserConfig, and closeEvent writes them back. The group, team and personal pages and the detail
 * view are tracked by QPointer and kept at the news feed's size, whose resize the event filter
 * intercepts. The filter also paints the page buttons, the search bar and the pane. A balloon
 * guide under the create-group button makes room for itself by growing balloonRoom_.
 */
#include "feed/tab/MainFeedWidget.h"

#include "api/Holvikapi.h"
#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilStyle.h"
#include "app/DpiUtil.h"
#include "app/FontHelper.h"
#include "app/TrackedWindow.h"
#include "app/UserConfig.h"
#include "feed/detail/FeedDetailView.h"
#include "feed/groups/FeedGroupListItem.h"
#include "feed/groups/FeedGroupListWidget.h"
#include "feed/groups/FeedGroupNameDlg.h"
#include "feed/groups/FeedGroupUserDlg.h"
#include "feed/list/BalloonFeedGroupGuide.h"
#include "feed/list/FeedHost.h"
#include "feed/list/FeedStyle.h"
#include "feed/pages/GroupFeedWidget.h"
#include "feed/pages/PersonalFeedWidget.h"
#include "feed/pages/RecentFeedWidget.h"
#include "feed/pages/TeamFeedWidget.h"
#include "widgets/QSkinButton.h"
#include "widgets/SearchEdit.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QVBoxLayout>

using namespace FeedStyle;

namespace {

// The page buttons' icons: 19 x 19 parts of one sheet, loaded once.
QPixmap& TabIcon(int index)
{
    // Function statics shared by every tab; index must be 0 to 4, and each part is loaded on first
    // use and kept for the process.
    static QPixmap icons[5];
    // Corners 20 pixels apart leave a one-pixel gap between the 19-pixel parts on the sheet.
    static const QPoint parts[5] = {{0, 0}, {20, 0}, {0, 20}, {20, 20}, {20, 40}};
    if (icons[index].isNull())
        icons[index] = CommonUtil::LoadScaledPixmapRect(QStringLiteral(":/Holvik/image/icon_main_feed.png"),
                                                        QRect(parts[index], QSize(kTabIconSize, kTabIconSize)));
    return icons[index];
}

QPushButton* PageButton(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace

// Builds 21 resource paths, one per name in the listed order, each under the same image folder.
QStringList MainFeedWidget::SessionPictures()
{
    static const char* const names[] = {
        "cover_01.png", "btn_cover.png", "btn_feed.png", "bg_team_cover.png", "btn_cover_fav.png", "btn_watch.png",
        "loading.png", "img_none.png", "img_profile.png", "icon_file.png", "btn_alarm.png", "img_arrow.png",
        "team_label_gray.png", "team_label_white.png", "btn_fav_list_on_off.png", "icon_open_close.png",
        "btn_arrow_right.png", "bg_noti.png", "icon_main_feed.png", "btn_new_feed.png", "icon_empty_feed.png"};
    QStringList paths;
    for (const char* name : names)
        paths << QStringLiteral(":/Holvik/image/") + QLatin1String(name);
    return paths;
}

MainFeedWidget::MainFeedWidget(QWidget* parent) : QWidget(parent), feedApi_(new Holvikapi)
{
    // Must run first: the write button, event filters and connections below all use widgets it
    // creates.
    SetupForm();
    // As a child of the news feed the write button floats over it; OnNewsFeedResized keeps it at
    // that page's bottom-right corner.
    writeButton_ = new QSkinButton(recentFeedWidget_);
    writeButton_->setObjectName(QStringLiteral("writeButton_"));
    writeButton_->SetSkinPixmap(CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/btn_new_feed.png")), false);
    writeButton_->setToolTip(tr("WriteButtonTooltip"));
    writeButton_->resize(DpiUtil::Scale(kWriteButtonSize), DpiUtil::Scale(kWriteButtonSize));
    connect(writeButton_, &QPushButton::clicked, this, &MainFeedWidget::OnWriteFeedButtonClicked);

    // The filter paints the three buttons, the search bar and the pane, resizes the pages with the
    // news feed, and moves the balloon when the create button moves.
    for (QWidget* watched : {static_cast<QWidget*>(recentFeedWidget_), groupListWidget_,
                             static_cast<QWidget*>(newsFeedButton_), static_cast<QWidget*>(myPageButton_),
                             static_cast<QWidget*>(createGroupBtn_), searchWidget_})
        watched->installEventFilter(this);
    newsFeedButton_->setToolTip(tr("NewsFeed"));
    myPageButton_->setToolTip(tr("MyPage"));
    createGroupBtn_->setToolTip(tr("GroupFeed"));
    connect(newsFeedButton_, &QPushButton::clicked, this, &MainFeedWidget::OnNewsFeedButtonClicked);
    connect(myPageButton_, &QPushButton::clicked, this, &MainFeedWidget::OnMyPageButtonClicked);
    connect(createGroupBtn_, &QPushButton::clicked, this, &MainFeedWidget::OnCreateGroupBtn);
    connect(groupList_, &FeedGroupListWidget::sig_scrollStop, this, &MainFeedWidget::OnFeedGroupListScrollStop);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);

    // Created hidden and empty; ArrangeSplitter moves both panes into it on first show.
    splitter_ = new QSplitter(this);
    splitter_->setObjectName(QStringLiteral("splitter_"));
    splitter_->setHandleWidth(DpiUtil::Scale(kSplitterHandle));
    splitter_->setStyleSheet(FeedStyle::FillSheet(QStringLiteral("QSplitter::handle"), FeedStyle::SplitterHandleColor()));
    CommonUtil::SetSplitterStyle(splitter_);
    splitter_->hide();

    searchEdit_->guideText_ = tr("GroupFeed Name Search");
    // The list is filtered only on Return, with the text trimmed; the edit's delete button clears
    // the filter.
    connect(searchEdit_, &QLineEdit::returnPressed, this,
            [this] { groupList_->SetFilterText(searchEdit_->text().trimmed()); });
    connect(searchEdit_, &SearchEdit::sig_deleteClicked, this, [this] { groupList_->SetFilterText(QString()); });

    connect(recentFeedWidget_, &CustomFeedWidget::sig_ReloadFeedRow, this, &MainFeedWidget::ReloadFeedRow);
    connect(recentFeedWidget_, &CustomFeedWidget::sig_FeedDeleted, this, qOverload<Feed>(&MainFeedWidget::OnFeedDeleted));
    QObject* app = QCoreApplication::instance();
    // The string-based connect is made only when the application object declares the signal, so no
    // failing connect is attempted.
    if (app && app->metaObject()->indexOfSignal("sig_languageChanged()") >= 0)
        connect(app, SIGNAL(sig_languageChanged()), this, SLOT(OnLanguageChanged()));
    DpiUtil::ScaleWidgetTree(this);
    // Runs after scaling so these minimum widths are the last ones set.
    FitPageButtons();
}

MainFeedWidget::~MainFeedWidget()
{
    // Windows that are children go with the QWidget part, after this part's members: their
    // destroyed signals must not reach the trackers any more.
    // Also the windows closed but not yet deleted (CloseProfileWindows forgets them at once).
    for (QObject* child : children())
        disconnect(child, &QObject::destroyed, this, nullptr);
    for (const QPointer<QWidget>& window : qAsConst(profileDlgs_)) {
        if (window)
            disconnect(window, nullptr, this, nullptr);
    }
    for (QObject* window : {static_cast<QObject*>(groupNameDlg_.data()), static_cast<QObject*>(groupUserDlg_.data()),
                            static_cast<QObject*>(profileEditor_.data())}) {
        if (window)
            disconnect(window, nullptr, this, nullptr);
    }
    // The pages (children of the news feed) go before the host they point at.
    delete recentFeedWidget_;
}

void MainFeedWidget::SetupForm()
{
    setObjectName(QStringLiteral("MainFeedWidget"));
    resize(kTabWidth, kTabHeight);
    setMinimumSize(0, 0);
    horizontalLayout_2 = new QHBoxLayout(this);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(0);
    horizontalLayout_2->setContentsMargins(0, 0, 0, 0);

    groupListWidget_ = new QWidget(this);
    groupListWidget_->setObjectName(QStringLiteral("groupListWidget_"));
    groupListWidget_->setMinimumWidth(kGroupPaneMinWidth);
    verticalLayout = new QVBoxLayout(groupListWidget_);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    toolWidget_ = new QWidget(groupListWidget_);
    toolWidget_->setObjectName(QStringLiteral("toolWidget_"));
    toolWidget_->setFixedHeight(kToolBarHeight);
    toolWidget_->setStyleSheet(QStringLiteral("background-color: %1;").arg(KitStyle::Sheet(FeedStyle::ToolRowColor())));
    horizontalLayout = new QHBoxLayout(toolWidget_);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(kToolBarSpacing);
    horizontalLayout->setContentsMargins(kToolBarSide, kToolBarEdge, kToolBarSide, kToolBarEdge);
    newsFeedButton_ = PageButton(toolWidget_, "newsFeedButton_");
    myPageButton_ = PageButton(toolWidget_, "myPageButton_");
    createGroupBtn_ = PageButton(toolWidget_, "createGroupBtn_");
    for (QPushButton* button : {newsFeedButton_, myPageButton_, createGroupBtn_})
        horizontalLayout->addWidget(button);
    verticalLayout->addWidget(toolWidget_);
    // A hidden zero-height spacer between the tool bar and the search bar; PlaceBalloonGuide grows
    // it so the search bar and list move below the balloon.
    balloonRoom_ = new QWidget(groupListWidget_);
    balloonRoom_->setObjectName(QStringLiteral("balloonRoom_"));
    balloonRoom_->setFixedHeight(0);
    balloonRoom_->hide();
    verticalLayout->addWidget(balloonRoom_);

    searchWidget_ = new QWidget(groupListWidget_);
    searchWidget_->setObjectName(QStringLiteral("searchWidget_"));
    searchWidget_->setFixedHeight(kSearchBarHeight);
    horizontalLayout_3 = new QHBoxLayout(searchWidget_);
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    horizontalLayout_3->setSpacing(kSearchBarSpacing);
    horizontalLayout_3->setContentsMargins(kSearchBarMargin, kSearchBarMargin, kSearchBarMargin, kSearchBarMargin);
    searchEdit_ = new SearchEdit(searchWidget_);
    searchEdit_->setObjectName(QStringLiteral("searchEdit_"));
    searchEdit_->setFixedHeight(kSearchEditHeight);
    searchEdit_->setFrame(false);
    horizontalLayout_3->addWidget(searchEdit_);
    verticalLayout->addWidget(searchWidget_);

    groupList_ = new FeedGroupListWidget(groupListWidget_);
    groupList_->setObjectName(QStringLiteral("groupList_"));
    groupList_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    groupList_->setMouseTracking(true);
    groupList_->setFrameShape(QFrame::NoFrame);
    groupList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    groupList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    groupList_->setSelectionMode(QAbstractItemView::SingleSelection);
    groupList_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    groupList_->setResizeMode(QListView::Adjust);
    groupList_->setViewMode(QListView::ListMode);
    groupList_->setSortingEnabled(false);
    verticalLayout->addWidget(groupList_);
    horizontalLayout_2->addWidget(groupListWidget_);

    // Stays in horizontalLayout_2 until the first show moves it into the splitter.
    recentFeedWidget_ = new RecentFeedWidget(this);
    recentFeedWidget_->setObjectName(QStringLiteral("recentFeedWidget_"));
    recentFeedWidget_->setMinimumWidth(kNewsFeedMinWidth);
    horizontalLayout_2->addWidget(recentFeedWidget_);
}

void MainFeedWidget::SetHost(std::unique_ptr<FeedHost> host)
{
    // The tab keeps ownership; the group list and each page OpenPages returns get only the raw
    // pointer.
    host_ = std::move(host);
    groupList_->SetHost(host_.get());
    for (CustomFeedWidget* page : OpenPages())
        page->SetHost(host_.get());
}

GroupFeedWidget* MainFeedWidget::GetGroupPage() const
{
    return groupPage_;
}

PersonalFeedWidget* MainFeedWidget::GetPersonalPage() const
{
    return personalPage_;
}

TeamFeedWidget* MainFeedWidget::GetTeamPage() const
{
    return teamPage_;
}

FeedDetailView* MainFeedWidget::GetDetailView() const
{
    return detailView_;
}

BalloonFeedGroupGuide* MainFeedWidget::GetBalloonGuide() const
{
    return balloonGuide_;
}

void MainFeedWidget::SetClockForTest(std::function<qint64()> clock)
{
    clock_ = std::move(clock);
}

qint64 MainFeedWidget::NowMs() const
{
    // A test clock set by SetClockForTest replaces the real one.
    if (clock_)
        return clock_();
    // One process-wide timer started on the first call, so values are only useful as differences.
    static QElapsedTimer monotonic;
    if (!monotonic.isValid())
        monotonic.start();
    return monotonic.elapsed();
}

// ---- Showing, splitter, balloon ----

void MainFeedWidget::showEvent(QShowEvent* event)
{
    if (firstShow_) {
        firstShow_ = false;
        UserConfig* config = UserConfig::GetInstance();
        // The stored flag means "list on the left"; onRight is its inverse, 0 or 1.
        const int onRight = config->GroupListSplitLeft() ? 0 : 1;
        QList<int> sizes = config->GroupListSplitSizes();
        if (sizes.isEmpty()) {
            // Example: width 1000 gives 250 for the list and 750 for the news feed, in whichever
            // order the side needs; integer division can leave up to three pixels unassigned.
            const int quarter = width() / 4;
            sizes = onRight == 0 ? QList<int>{quarter, 3 * quarter} : QList<int>{3 * quarter, quarter};
        }
        ArrangeSplitter(onRight, sizes);
        // The tab opens on the news feed, with the detail view and any open page hidden.
        CloseFeedDetail();
        for (QWidget* page : {static_cast<QWidget*>(groupPage_.data()), static_cast<QWidget*>(teamPage_.data()),
                              static_cast<QWidget*>(personalPage_.data())}) {
            if (page)
                page->hide();
        }
        recentFeedWidget_->show();
        recentFeedWidget_->raise();
        writeButton_->raise();
        SetCurrentPage(kNewsFeedPage, 0, 0);
        // The group list is filled when the session's teams arrive; a tab made after that fills it now.
        if (groupList_->count() == 0 && host_ && host_->IsSignedIn())
            OnReloadFeedGroupList(0, 0);
        // ShowBalloonFeedGroupGuide checks the config flag and an already open balloon itself, so
        // this may do nothing.
        QTimer::singleShot(kBalloonDelayMs, this, &MainFeedWidget::ShowBalloonFeedGroupGuide);
    }
    QWidget::showEvent(event);
}

void MainFeedWidget::ArrangeSplitter(int onRight, QList<int> sizes)
{
    // Pane order in the splitter: index 0 is the left one.
    QWidget* first = onRight == 0 ? groupListWidget_ : static_cast<QWidget*>(recentFeedWidget_);
    QWidget* second = onRight == 0 ? static_cast<QWidget*>(recentFeedWidget_) : groupListWidget_;
    horizontalLayout_2->removeWidget(groupListWidget_);
    horizontalLayout_2->removeWidget(recentFeedWidget_);
    horizontalLayout_2->removeWidget(splitter_);
    // insertWidget moves a pane already in the splitter, so a second call with the other side
    // swaps the panes.
    splitter_->insertWidget(0, first);
    splitter_->insertWidget(1, second);
    splitter_->setCollapsible(0, false);
    splitter_->setCollapsible(1, false);
    horizontalLayout_2->addWidget(splitter_);
    splitter_->show();
    splitter_->setSizes(sizes);
    groupListOnRight_ = onRight;
}

void MainFeedWidget::SetGroupListSide(int onRight)
{
    // Same side: sizes are left as they are.
    if (onRight == groupListOnRight_)
        return;
    QList<int> sizes = splitter_->sizes();
    // Reversed so each pane keeps its own width after the swap: list 300 and feed 700 with the
    // list on the left become 700 and 300 with it on the right.
    std::reverse(sizes.begin(), sizes.end());
    ArrangeSplitter(onRight, sizes);
}

void MainFeedWidget::ShowBalloonFeedGroupGuide()
{
    // Never shown once the config flag is set, and never twice at a time.
    if (UserConfig::GetInstance()->BalloonNewGroupFeed() || balloonGuide_)
        return;
    balloonGuide_ = new BalloonFeedGroupGuide(this);
    // Closing deletes it, and balloonGuide_, a guarded pointer, then reads null.
    balloonGuide_->setAttribute(Qt::WA_DeleteOnClose);
    balloonGuide_->installEventFilter(this);
    balloonGuide_->show();
    balloonRoom_->show();
    PlaceBalloonGuide();
}

void MainFeedWidget::PlaceBalloonGuide()
{
    if (!balloonGuide_ || !balloonGuide_->isVisible())
        return;
    const QRect button = createGroupBtn_->rect();
    // The anchor is the middle of the button's bottom edge in tab coordinates; the balloon's right
    // edge sits kBalloonAnchorRight past it and its top kBalloonAnchorBelow under it.
    const QPoint anchor = createGroupBtn_->mapTo(this, QPoint((button.left() + button.right()) / 2, button.bottom()));
    balloonGuide_->move(anchor.x() + DpiUtil::Scale(kBalloonAnchorRight) - balloonGuide_->width(),
                        anchor.y() + DpiUtil::Scale(kBalloonAnchorBelow));
    balloonGuide_->raise();
    // The room reaches from the tool bar's bottom to a margin below the balloon.
    const int balloonBottom = balloonGuide_->geometry().bottom() - groupListWidget_->mapTo(this, QPoint(0, 0)).y();
    balloonRoom_->setFixedHeight(
        qMax(0, balloonBottom - toolWidget_->geometry().bottom() + DpiUtil::Scale(kBalloonAnchorBelow)));
}

void MainFeedWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlaceBalloonGuide();
}

void MainFeedWidget::timerEvent(QTimerEvent* event)
{
    // The nonzero check makes a cleared field match nothing; killing the timer on its first tick
    // makes each start reload the group list once.
    if (event->timerId() == groupListReloadTimer_ && groupListReloadTimer_ != 0) {
        killTimer(groupListReloadTimer_);
        groupListReloadTimer_ = 0;
        OnReloadFeedGroupList(0, 0);
        return;
    }
    QWidget::timerEvent(event);
}

void MainFeedWidget::OnLanguageChanged()
{
    // The filter paints the caption from PageButtonCaption, so the buttons' own text stays empty.
    newsFeedButton_->setText(QString());
    myPageButton_->setText(QString());
    searchEdit_->guideText_ = tr("GroupFeed Name Search");
    searchEdit_->update();
    newsFeedButton_->setToolTip(tr("NewsFeed"));
    myPageButton_->setToolTip(tr("MyPage"));
    createGroupBtn_->setToolTip(tr("GroupFeed"));
    writeButton_->setToolTip(tr("WriteButtonTooltip"));
    FitPageButtons();
}

QString MainFeedWidget::PageButtonCaption(QPushButton* button) const
{
    if (button == newsFeedButton_)
        return tr("NewsFeed");
    if (button == myPageButton_)
        return tr("MyPage");
    // Any other button, the create-group button, gets "GroupFeed".
    return tr("GroupFeed");
}

QFont MainFeedWidget::PageButtonFont(bool selected) const
{
    QFont caption = font();
    caption.setPointSize(FontHelper::ScaledSize(kPageButtonPointSize, true));
    caption.setBold(selected);
    return caption;
}

void MainFeedWidget::FitPageButtons()
{
    // Measured bold (the selected look), so that a caption never changes width when selected.
    const QFontMetrics metrics(PageButtonFont(true));
    int buttons = 0;
    for (QPushButton* button : {newsFeedButton_, myPageButton_, createGroupBtn_}) {
        // Each width is the caption's advance or the icon size, whichever is larger, plus padding:
        // a 60-pixel caption with padding 20 gives 80.
        const int width = qMax(metrics.horizontalAdvance(PageButtonCaption(button)), DpiUtil::Scale(kTabIconSize)) +
                          DpiUtil::Scale(kPageButtonPadding);
        button->setMinimumWidth(width);
        buttons += width;
    }
    // Two side margins plus two spacings for three buttons; the pane is never narrower than its
    // scaled minimum or this total.
    const int tools = buttons + 2 * DpiUtil::Scale(kToolBarSide) + 2 * DpiUtil::Scale(kToolBarSpacing);
    groupListWidget_->setMinimumWidth(qMax(DpiUtil::Scale(kGroupPaneMinWidth), tools));
}

// ---- Painting and the news feed's size ----

bool MainFeedWidget::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Paint) {
        if (watched == newsFeedButton_ || watched == myPageButton_ || watched == createGroupBtn_) {
            PaintPageButton(static_cast<QPushButton*>(watched));
            return true;
        }
        if (watched == searchWidget_) {
            PaintSearchWidget();
            return true;
        }
        if (watched == groupListWidget_) {
            PaintGroupListPane();
            return true;
        }
    }
    // The group list restarts its scroll-stop timer whenever the pane changes size.
    if (type == QEvent::Resize && watched == groupListWidget_)
        groupList_->StartScrollStopTimer();
    if (type == QEvent::Move && watched == createGroupBtn_)
        PlaceBalloonGuide();
    if ((type == QEvent::Hide || type == QEvent::Show) && watched == balloonGuide_) {
        // Hiding the tab hides the balloon with it, and showing the tab shows it again: the room
        // goes only when the balloon itself is closed.
        balloonRoom_->setVisible(!balloonGuide_->isHidden());
        if (type == QEvent::Show)
            PlaceBalloonGuide();
    }
    // The resize is sent on with the filter removed, so the news feed lays itself out first
    // without re-entering here; then the pages copy its new size, and true stops a second
    // delivery.
    if (type == QEvent::Resize && watched == recentFeedWidget_) {
        recentFeedWidget_->removeEventFilter(this);
        QCoreApplication::sendEvent(recentFeedWidget_, event);
        recentFeedWidget_->installEventFilter(this);
        OnNewsFeedResized();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void MainFeedWidget::OnNewsFeedResized()
{
    const QSize size = recentFeedWidget_->size();
    for (QWidget* page : {static_cast<QWidget*>(detailView_.data()), static_cast<QWidget*>(groupPage_.data()),
                          static_cast<QWidget*>(personalPage_.data()), static_cast<QWidget*>(teamPage_.data())}) {
        if (page)
            page->resize(size);
    }
    const QRect area = recentFeedWidget_->rect();
    // Example: with right 799, bottom 599, a 48-pixel button and scaled margins of 16, the button
    // lands at 735, 535.
    writeButton_->move(area.right() - (DpiUtil::Scale(kWriteButtonRight) + writeButton_->width()),
                       area.bottom() - (DpiUtil::Scale(kWriteButtonBottom) + writeButton_->height()));
}

void MainFeedWidget::PaintPageButton(QPushButton* button)
{
    const bool selected = button == curPageButton_;
    const QString caption = PageButtonCaption(button);
    // Icon parts: 0 and 1 for the news feed selected or not, 2 and 3 for my page, 4 for the
    // create-group button in both states.
    int icon = 4;
    if (button == newsFeedButton_)
        icon = selected ? 0 : 1;
    else if (button == myPageButton_)
        icon = selected ? 2 : 3;
    PlaceholderStyle style;
    style.font = PageButtonFont(selected);
    style.textColor = selected ? PageButtonSelectedColor() : PageButtonColor();
    style.backgroundColor = TitleBackground();
    style.spacing = kPageButtonSpacing;
    CommonUtil::PaintPlaceholder(button, TabIcon(icon), caption, style);
}

void MainFeedWidget::PaintSearchWidget()
{
    QPainter painter(searchWidget_);
    const QRect area = searchWidget_->rect();
    painter.fillRect(area, TitleBackground());
    painter.setPen(TitleLineColor());
    painter.drawLine(area.topLeft(), area.topRight());
    painter.drawLine(area.bottomLeft(), area.bottomRight());
}

void MainFeedWidget::PaintGroupListPane()
{
    QPainter painter(groupListWidget_);
    painter.fillRect(groupListWidget_->rect(), ListBackground());
    const QRect list = groupList_->geometry();
    painter.setPen(TitleLineColor());
    // A line one pixel below the list, across its width.
    painter.drawLine(list.left(), list.bottom() + 1, list.right(), list.bottom() + 1);
}

// ---- Closing ----

void MainFeedWidget::closeEvent(QCloseEvent* event)
{
    // Order: the tab's own windows first, then the detail view and pages, then the layout is
    // saved, and sig_close goes out last.
    CloseProfileWindows();
    // The member dialog and the own-profile editor (a window without parent) go with the tab,
    // also when the session ends.
    if (FeedGroupUserDlg* members = ReleaseTrackedWindow(groupUserDlg_, this))
        members->close();
    if (QWidget* editor = ReleaseTrackedWindow(profileEditor_, this))
        editor->close();
    CloseFeedDetail();
    for (QWidget* page : {static_cast<QWidget*>(groupPage_.data()), static_cast<QWidget*>(teamPage_.data()),
                          static_cast<QWidget*>(personalPage_.data())})
        ClosePage(page);
    UserConfig* config = UserConfig::GetInstance();
    // Saved as "list on the left", the inverse of groupListOnRight_, which is how showEvent reads
    // it back.
    config->SetGroupListSplitLeft(groupListOnRight_ == 0);
    config->SetGroupListSplitSizes(splitter_->sizes());
    // The ids of collapsed groups are saved along with the splitter so the list can reopen them
    // collapsed.
    config->SetGroupListCollapse(groupList_->CollapsedIds());
    emit sig_close();
    QWidget::closeEvent(event);
}
