/*
 * Builds the post detail page by hand and loads one post into its header, body browser, image
 * boxes, file list, like row and reply list. A load runs ReloadFeed, then get_feed and OnFeed. A
 * type 2 post goes on to get_feed_markup and OnFeedMarkup; any other post goes through a queued
 * slice. Both paths reach CompleteLoad, which calls ShowFeedData and AdjustControl and then asks
 * get_feedgroup, whose answer enables replies. Answers are checked against feed_.feed and
 * loadCount_, and DropPendingAnswers discards outstanding calls. AdjustControl sizes the parts and
 * waits, through adjustPending_, until the page is shown and loaded.
 */
#include "feed/detail/FeedDetailView.h"

#include "api/ApiCallTo.h"
#include "api/FeedCallRecords.h"
#include "api/FeedGroupRecords.h"
#include "app/CommonUtilEmoji.h"
#include "app/CommonUtilMarkup.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilWindow.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "backup/BackupFeedDlg.h"
#include "feed/compose/AddNewFeedDlg.h"
#include "feed/detail/DetailReplyInput.h"
#include "feed/detail/DetailReplyList.h"
#include "feed/detail/DetailReplyStyle.h"
#include "feed/detail/FeedContentsBrowser.h"
#include "feed/detail/FeedDetailScrollArea.h"
#include "feed/detail/FeedFileList.h"
#include "feed/detail/FeedPeopleDetailView.h"
#include "feed/detail/ReplyModificationDlg.h"
#include "feed/list/FeedHost.h"
#include "feed/list/FeedStyle.h"
#include "image/FeedImageViewer.h"
#include "image/PixPool.h"
#include "widgets/ContentsEdit.h"
#include "widgets/MsgBox.h"
#include "widgets/QSkinButton.h"
#include "widgets/SearchEdit.h"

#include <QtCore/QTimer>
#include <QtCore/QtMath>
#include <QtGui/QCloseEvent>
#include <QtGui/QFontMetrics>
#include <QtGui/QTextDocument>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QVBoxLayout>

namespace {

const QString kImages = QStringLiteral(":/Holvik/image/");
constexpr int kImageSide = 350;
constexpr int kModalRetryMs = 100;
constexpr int kHeaderClockMs = 10000;  // the header's relative time is repainted this often  // a close held back by a modal box tries again after this
constexpr int kDefaultMargin = 11;

// Without an EditionConfig instance the edition type reads 0 and every flag false.
int EditionType()
{
    const EditionConfig* edition = EditionConfig::GetInstance();
    return edition ? edition->editionType_ : 0;
}

bool EditionFlag(bool EditionConfig::*flag)
{
    const EditionConfig* edition = EditionConfig::GetInstance();
    return edition && edition->*flag;
}

// The object name is set because the style sheets select widgets by name, for example
// QWidget#titleWidget_.
QSkinButton* MakeButton(QWidget* parent, const char* name)
{
    auto* button = new QSkinButton(parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

QWidget* MakeWidget(QWidget* parent, const char* name)
{
    auto* widget = new QWidget(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

}  // namespace

FeedDetailView::FeedDetailView(quint64 feed, QWidget* parent) : QWidget(parent)
{
    feed_.feed = feed;
    BuildForm();
    failedThumbPixmap_ = QPixmap(500, 500);
    failedThumbPixmap_.fill(DetailReplyStyle::FailedThumbFill());
    profilePixmap_ = CommonUtil::LoadScaledPixmap(kImages + QStringLiteral("img_profile.png"));
    likeOffPixmap_ = CommonUtil::LoadScaledPixmap(kImages + QStringLiteral("btn_feed.png"), 0, 0, 67, 16);
    likeOnPixmap_ = CommonUtil::LoadScaledPixmap(kImages + QStringLiteral("btn_feed.png"), 0, 16, 67, 16);
    pushPixmap_ = CommonUtil::LoadScaledPixmap(kImages + QStringLiteral("btn_alarm.png"), 17, 0, 16, 16);
    watchOffPixmap_ = CommonUtil::LoadScaledPixmap(kImages + QStringLiteral("btn_watch.png"), 0, 0, 12, 16);
    watchOnPixmap_ = CommonUtil::LoadScaledPixmap(kImages + QStringLiteral("btn_watch.png"), 13, 0, 12, 16);
    noImagePixmap_ = CommonUtil::LoadScaledPixmap(kImages + QStringLiteral("img_none.png"));
    arrowPixmap_ = CommonUtil::LoadScaledPixmap(kImages + QStringLiteral("img_arrow.png"));
    teamLabelPixmap_ = CommonUtil::LoadScaledPixmap(kImages + QStringLiteral("team_label_gray.png"));
    // SetUpButtons uses the pixmaps loaded above (pushPixmap_, likeOffPixmap_), so it must come
    // after them.
    SetUpButtons();
    DpiUtil::ScaleWidgetTree(this);
    splitter_->setHandleWidth(DpiUtil::Scale(3));
    splitter_->setStyleSheet(DetailReplyStyle::SplitterSheet());
    // The scroll area gets all but one pixel; the reply input cannot collapse, so it keeps its
    // minimum. At the built height of 555 the request is 554 and 1.
    splitter_->setSizes({height() - 1, 1});
    // The header's "… ago" ages with the replies under it: repainted now and then while shown.
    headerClock_ = new QTimer(this);
    headerClock_->setTimerType(Qt::CoarseTimer);
    headerClock_->setInterval(kHeaderClockMs);
    // QOverload<>::of picks the update() overload that takes no arguments.
    connect(headerClock_, &QTimer::timeout, baseInfoWidget_, QOverload<>::of(&QWidget::update));
}

FeedDetailView::~FeedDetailView()
{
    // Outstanding calls are dropped first, then the child windows close, then the rows go.
    DropPendingAnswers();
    CloseChildWindows();
    replyList_->Clear();
}

void FeedDetailView::BuildForm()
{
    setObjectName(QStringLiteral("FeedDetailView"));
    resize(606, 555);
    setAutoFillBackground(true);
    // Clearing Qt::Window embeds the page as a child widget rather than a top-level window.
    setWindowFlags((windowFlags() & ~Qt::Window) | Qt::FramelessWindowHint);
    auto* verticalLayout = new QVBoxLayout(this);
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    titleWidget_ = MakeWidget(this, "titleWidget_");
    titleWidget_->setFixedHeight(40);
    titleWidget_->setStyleSheet(
        FeedStyle::FillSheet(QStringLiteral("QWidget#titleWidget_"), DetailReplyStyle::PageFill()));
    auto* titleLayout = new QHBoxLayout(titleWidget_);
    titleLayout->setSpacing(6);
    titleLayout->setContentsMargins(10, 0, 10, 0);
    backButton_ = MakeButton(titleWidget_, "backButton_");
    backButton_->setFixedSize(10, 20);
    titleLayout->addWidget(backButton_);
    titleLayout->addStretch();
    verticalLayout->addWidget(titleWidget_);

    searchWidget_ = MakeWidget(this, "searchWidget_");
    auto* searchLayout = new QHBoxLayout(searchWidget_);
    searchLayout->setSpacing(6);
    searchLayout->setContentsMargins(8, 8, 8, 8);
    searchEdit_ = new SearchEdit(searchWidget_);
    searchEdit_->setObjectName(QStringLiteral("searchEdit_"));
    searchEdit_->setFixedHeight(24);
    searchEdit_->setFrame(false);
    searchLayout->addWidget(searchEdit_);
    verticalLayout->addWidget(searchWidget_);

    splitter_ = new QSplitter(Qt::Vertical, this);
    splitter_->setObjectName(QStringLiteral("splitter_"));
    splitter_->setChildrenCollapsible(false);
    scrollArea_ = new FeedDetailScrollArea(splitter_);
    scrollArea_->setObjectName(QStringLiteral("scrollArea"));
    scrollArea_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    scrollArea_->setFrameShape(QFrame::NoFrame);
    scrollArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scrollArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea_->setWidgetResizable(true);

    // The widget is made without a parent; setWidget below places it inside the scroll area.
    baseWidget_ = MakeWidget(nullptr, "baseWidget_");
    baseWidget_->setGeometry(0, 0, 605, 425);
    baseWidget_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    baseWidget_->setStyleSheet(
        FeedStyle::FillSheet(QStringLiteral("QWidget#baseWidget_"), DetailReplyStyle::PageFill()));
    auto* baseLayout = new QVBoxLayout(baseWidget_);
    baseLayout->setSpacing(0);
    baseLayout->setContentsMargins(0, 0, 0, 0);

    contentsBaseWidget_ = MakeWidget(baseWidget_, "contentsBaseWidget_");
    auto* contentsLayout = new QVBoxLayout(contentsBaseWidget_);
    contentsLayout->setSpacing(10);
    contentsLayout->setContentsMargins(kDefaultMargin, kDefaultMargin, kDefaultMargin, kDefaultMargin);

    baseInfoWidget_ = MakeWidget(contentsBaseWidget_, "baseInfoWidget_");
    baseInfoWidget_->setMaximumHeight(65);
    auto* headerLayout = new QHBoxLayout(baseInfoWidget_);
    headerLayout->setSpacing(10);
    headerLayout->setContentsMargins(kDefaultMargin, 0, kDefaultMargin, 30);
    headerLayout->addStretch();
    backupButton_ = MakeButton(baseInfoWidget_, "backupButton_");
    backupButton_->setMaximumSize(35, 16);
    modificationButton_ = MakeButton(baseInfoWidget_, "modificationButton_");
    modificationButton_->setMaximumSize(35, 16);
    deleteButton_ = MakeButton(baseInfoWidget_, "deleteButton_");
    deleteButton_->setMaximumSize(35, 16);
    pushButton_ = MakeButton(baseInfoWidget_, "pushButton_");
    pushButton_->setMaximumSize(16, 16);
    watchButton_ = MakeButton(baseInfoWidget_, "watchButton_");
    watchButton_->setMaximumSize(12, 16);
    // A minimum size of 0 lets these buttons shrink below their content, and the maximum sizes set
    // above cap them.
    for (QSkinButton* button : {backupButton_, modificationButton_, deleteButton_, pushButton_, watchButton_}) {
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        button->setMinimumSize(0, 0);
        headerLayout->addWidget(button);
    }
    contentsLayout->addWidget(baseInfoWidget_);

    contentsBrowser_ = new FeedContentsBrowser(contentsBaseWidget_);
    contentsBrowser_->setObjectName(QStringLiteral("contentsBrowser_"));
    contentsBrowser_->viewport()->setCursor(Qt::ArrowCursor);
    contentsBrowser_->setFrameShape(QFrame::NoFrame);
    contentsBrowser_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    contentsBrowser_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The browser does not size itself: AdjustControl sets its height from the laid-out document.
    contentsBrowser_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustIgnored);
    contentsLayout->addWidget(contentsBrowser_);

    imageBaseWidget_ = MakeWidget(contentsBaseWidget_, "imageBaseWidget_");
    contentsLayout->addWidget(imageBaseWidget_);

    fileList_ = new FeedFileList(contentsBaseWidget_);
    fileList_->setObjectName(QStringLiteral("fileList_"));
    fileList_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    fileList_->setMinimumWidth(230);
    fileList_->setFrameShape(QFrame::NoFrame);
    fileList_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fileList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    contentsLayout->addWidget(fileList_);

    likeButtonWidget_ = MakeWidget(contentsBaseWidget_, "likeButtonWidget_");
    likeButtonWidget_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    likeButtonWidget_->setFixedHeight(16);
    likeButtonWidget_->setMouseTracking(true);
    auto* likeButtonLayout = new QHBoxLayout(likeButtonWidget_);
    likeButtonLayout->setSpacing(20);
    likeButtonLayout->setContentsMargins(0, 0, kDefaultMargin, 0);
    likeButton_ = MakeButton(likeButtonWidget_, "likeButton_");
    replyButton_ = MakeButton(likeButtonWidget_, "replyButton_");
    numberButton_ = MakeButton(likeButtonWidget_, "numberButton_");
    likeButtonLayout->addWidget(likeButton_);
    likeButtonLayout->addWidget(replyButton_);
    likeButtonLayout->addWidget(numberButton_);
    likeButtonLayout->addStretch();
    contentsLayout->addWidget(likeButtonWidget_);

    likeUserWidget_ = MakeWidget(contentsBaseWidget_, "likeUserWidget_");
    likeUserWidget_->setFixedHeight(30);
    auto* likeUserLayout = new QHBoxLayout(likeUserWidget_);
    likeUserLayout->setSpacing(0);
    likeUserLayout->setContentsMargins(0, 0, 4, 0);
    likeUserLayout->addStretch();
    likeDetailButton_ = MakeButton(likeUserWidget_, "likeDetailButton_");
    likeDetailButton_->setFixedSize(10, 30);
    likeUserLayout->addWidget(likeDetailButton_);
    contentsLayout->addWidget(likeUserWidget_);
    baseLayout->addWidget(contentsBaseWidget_);

    moreReplyButton_ = MakeButton(baseWidget_, "moreReplyButton_");
    moreReplyButton_->setFixedHeight(40);
    moreReplyButton_->setStyleSheet(DetailReplyStyle::MoreRepliesSheet());
    moreReplyButton_->setText(tr("More comments"));
    baseLayout->addWidget(moreReplyButton_);

    replyList_ = new DetailReplyList(baseWidget_);
    replyList_->setObjectName(QStringLiteral("replyList_"));
    replyList_->setFrameShape(QFrame::NoFrame);
    replyList_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    replyList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    replyList_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    baseLayout->addWidget(replyList_);
    baseLayout->addStretch();
    scrollArea_->setWidget(baseWidget_);
    splitter_->addWidget(scrollArea_);

    replyInput_ = new DetailReplyInput(splitter_);
    replyInput_->setObjectName(QStringLiteral("replyInput_"));
    splitter_->addWidget(replyInput_);
    verticalLayout->addWidget(splitter_);
}

void FeedDetailView::SetUpButtons()
{
    titleWidget_->installEventFilter(this);
    titleWidget_->setMouseTracking(true);
    backButton_->SetSkinPixmap(QPixmap(kImages + QStringLiteral("btn_back.png")), true);
    connect(backButton_, &QPushButton::clicked, this, &FeedDetailView::OnPrevButtonClicked);

    // Each fitted button starts hidden; ShowFeedData shows those that apply to the post.
    const auto fitToText = [](QSkinButton* button, const QString& text) {
        button->setText(text);
        button->setFixedWidth(QFontMetrics(button->font()).boundingRect(text).width());
        button->hide();
    };
    fitToText(deleteButton_, tr("Delete Post"));
    fitToText(modificationButton_, tr("Modification Post"));
    // The backup button is styled only in editions with the backup flag, and it stays hidden until
    // ShowFeedData either way.
    if (EditionFlag(&EditionConfig::backup_)) {
        backupButton_->SetTextColor(DetailReplyStyle::GreyText());
        backupButton_->SetFontPointSize(9);
        backupButton_->SetBackgroundColor(DetailReplyStyle::PageFill());
        backupButton_->SetHoverBackgroundColor(DetailReplyStyle::BackupHover());
        fitToText(backupButton_, tr("Backup"));
    }
    backupButton_->hide();
    watchButton_->SetToolTipText(tr("Watch This Feed"));
    watchButton_->hide();
    pushButton_->SetSkinPixmap(pushPixmap_, true);
    pushButton_->setEnabled(false);
    pushButton_->hide();

    connect(scrollArea_, &FeedDetailScrollArea::sig_ScrollShowHide, this, &FeedDetailView::OnScrollShowHide);
    connect(scrollArea_, &FeedDetailScrollArea::sig_ScrollVisibleRect, this, &FeedDetailView::OnScrollVisibleRect);
    baseInfoWidget_->setMouseTracking(true);
    baseInfoWidget_->installEventFilter(this);
    connect(this, &FeedDetailView::sig_FeedThumbClicked, this, &FeedDetailView::OnFeedThumbClicked);

    contentsBrowser_->hide();
    contentsBrowser_->setMouseTracking(true);
    contentsBrowser_->setOpenLinks(false);
    QPalette palette = contentsBrowser_->palette();
    palette.setColor(QPalette::Text, DetailReplyStyle::BodyText());
    contentsBrowser_->setPalette(palette);
    QTextDocument* document = contentsBrowser_->document();
    document->setUndoRedoEnabled(false);
    document->setDocumentMargin(0);
    QFont font = document->defaultFont();
    font.setPointSize(10);
    document->setDefaultFont(font);
    QTextOption option = document->defaultTextOption();
    option.setWrapMode(QTextOption::WrapAnywhere);
    document->setDefaultTextOption(option);
    contentsBrowser_->viewport()->installEventFilter(this);

    imageBaseWidget_->installEventFilter(this);
    fileList_->SetHeaderVisible(true);
    fileList_->SetCheckBoxVisible(true);
    fileList_->hide();

    for (QSkinButton* button : {likeButton_, replyButton_, numberButton_}) {
        button->SetTextColor(DetailReplyStyle::ButtonText());
        button->SetFontPointSize(9);
        button->SetTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        button->SetBackgroundColor(DetailReplyStyle::PageFill());
        button->SetImageSize(DpiUtil::Scale(16), DpiUtil::Scale(16));
        // The picture 2 pixels in from the left, before the right-aligned label (a position of
        // (0, 0) would leave it centred, over the label).
        button->SetImagePos(QPoint(DpiUtil::Scale(2), 0));
    }
    likeButton_->SetHoverBackgroundColor(DetailReplyStyle::ButtonHoverBackground());
    likeButton_->SetSkinPixmap(likeOffPixmap_, false);
    replyButton_->SetSkinPixmap(CommonUtil::LoadScaledPixmap(kImages + QStringLiteral("btn_feed.png"), 0, 33, 16, 16),
                                true);
    replyButton_->setCursor(Qt::ArrowCursor);
    numberButton_->SetHoverBackgroundColor(DetailReplyStyle::ButtonHoverBackground());
    numberButton_->SetSkinPixmap(CommonUtil::LoadScaledPixmap(kImages + QStringLiteral("btn_feed.png"), 0, 50, 16, 16),
                                 true);
    numberButton_->SetToolTipText(tr("Copy Feed number to clipboard"));
    UpdateButtonLabels();

    likeButtonWidget_->hide();
    likeButtonWidget_->installEventFilter(this);
    likeUserWidget_->hide();
    likeUserWidget_->setMouseTracking(true);
    likeUserWidget_->installEventFilter(this);
    likeDetailButton_->SetSkinPixmap(QPixmap(kImages + QStringLiteral("btn_like_more.png")), true);
    moreReplyButton_->hide();
    connect(moreReplyButton_, &QPushButton::clicked, this, &FeedDetailView::OnMoreReplyButtonClicked);

    replyList_->SetDetailView(this);
    // The rows of a long thread are made between events: the page shows before they are all made.
    replyList_->SetBuildInSlices(true);
    // The list starts with no height, before any rows exist.
    replyList_->setFixedHeight(0);
    connect(replyList_, &DetailReplyList::sig_AddedReply, this, &FeedDetailView::OnReplySent);
    connect(replyList_, &DetailReplyList::sig_ShowImageViewer, this, &FeedDetailView::OnShowImageViewer);
    connect(replyList_, &DetailReplyList::sig_RowWidgetMade, this, &FeedDetailView::OnReplyRowMade);

    // This is queued because AdjustControl emits it to run itself again after the current event,
    // once the browser it just showed has a geometry; a direct call would re-enter at once.
    connect(this, &FeedDetailView::sig_AdjustControl, this, &FeedDetailView::AdjustControl, Qt::QueuedConnection);
    connect(this, &FeedDetailView::sig_ScrollTo, this, &FeedDetailView::OnScrollTo, Qt::QueuedConnection);
    connect(this, &FeedDetailView::sig_ScrollToReply, this, &FeedDetailView::OnScrollToReply, Qt::QueuedConnection);

    replyInput_->SetDetailView(this);
    replyInput_->SetLayoutMode(2);
    replyInput_->SetInputEnabled(false);
    connect(replyInput_, &DetailReplyInput::sig_AddedReply, this, &FeedDetailView::OnReplySent);
    ConnectActions();

    searchWidget_->hide();
    searchWidget_->installEventFilter(this);
    searchEdit_->guideText_ = tr("Please enter your search term");
    connect(searchEdit_, &QLineEdit::returnPressed, this, &FeedDetailView::SearchNext);
}

void FeedDetailView::SetHost(FeedHost* host)
{
    host_ = host;
    fileList_->SetHost(host);
    replyList_->SetHost(host);
    replyInput_->SetHost(host);
}

void FeedDetailView::SetViewMode(int mode)
{
    viewMode_ = mode;
    // Mode 1 hides the title and the reply input and puts the reply list into search mode;
    // ShowFeedData also disables the header actions in that mode.
    titleWidget_->setVisible(mode != 1);
    replyInput_->setVisible(mode != 1);
    replyList_->SetSearchMode(mode == 1);
}

void FeedDetailView::SetGroupName(const QString& name)
{
    feed_.groupname = name;
    titleWidget_->update();
    baseWidget_->update();
}

QLineEdit* FeedDetailView::GetSearchEdit() const
{
    return searchEdit_;
}

// ---- Loading ----

quint64 FeedDetailView::ReloadFeed(bool clear)
{
    // An id of 0 means there is no post: nothing is requested and 0 is returned.
    if (feed_.feed == 0)
        return 0;
    // Answers to an earlier load (of this or another post) never arrive after this, nor those of a
    // like, a cloud save, the readers request or a post-number summary still running.
    DropPendingAnswers();
    newReplies_.clear();
    scrollOnArrival_ = 0;
    // Raising loadCount_ makes a completion slice queued by an earlier OnFeed find a different
    // count and do nothing.
    ++loadCount_;
    if (clear) {
        if (ContentsEdit* edit = replyInput_->GetEdit())
            edit->HideTagWidgets();
        for (QWidget* part : {static_cast<QWidget*>(contentsBrowser_), static_cast<QWidget*>(fileList_),
                              likeButtonWidget_, likeUserWidget_, static_cast<QWidget*>(moreReplyButton_)})
            part->hide();
        replyList_->Clear();
        replyInput_->ResetInput();
    }
    loading_ = true;
    loaded_ = false;
    feed_.files.clear();
    feed_.likes.clear();
    feed_.reads.clear();
    feed_.replies.clear();
    // With feedGroup_ reset, replywrite reads false until OnFeedGroup, so ShowFeedData keeps the
    // reply input disabled.
    feedGroup_ = feedgroup_info();

    get_feed_Arg arg;
    arg.feed = feed_.feed;
    // The search keyword goes to the server only outside edition type 2; it is still highlighted
    // locally in ShowFeedData.
    if (!highlightText_.isEmpty() && EditionType() != 2)
        arg.keyword = highlightText_;
    if (!ApiCallTo(&api_, &Holvikapi::get_feed, arg, this, &FeedDetailView::OnFeed)) {
        // No session: back without a box, once this call has returned.
        loaded_ = true;
        loading_ = false;
        // The step back is queued rather than called, so the caller of ReloadFeed returns before
        // the view may close.
        QTimer::singleShot(0, this, &FeedDetailView::GoBack);
    }
    return feed_.feed;
}

void FeedDetailView::FailLoad(int code)
{
    loaded_ = true;
    loading_ = false;
    QString text;
    if (code == 403)
        text = tr("You do not have permission.");
    else if (code == 404)
        text = tr("the post was deleted.");
    else
        text = tr("unknown error.");
    // The box and the step back run after the library's callback has returned.
    QTimer::singleShot(0, this, [this, text] {
        // The message box runs a nested loop during which the view may be deleted; the QPointer
        // detects that before GoBack.
        const QPointer<FeedDetailView> alive(this);
        MsgBox::Information(this, tr("Error"), text, QMessageBox::Ok);
        if (alive)
            GoBack();
    });
}

void FeedDetailView::OnFeed(const get_feed_Ret& ret)
{
    // An answer for a post other than the current one is ignored.
    if (ret.arg.feed != feed_.feed)
        return;
    if (ret.http_result != 0) {
        FailLoad(ret.http_result);
        return;
    }
    // The requested id is put back after SetFeedInfo, so OnFeedMarkup and later answers still
    // match it.
    const quint64 shown = feed_.feed;
    feed_ = Feed();
    feed_.SetFeedInfo(ret.feed);
    feed_.feed = shown;

    fileList_->Clear();
    fileList_->SetTeamIndex(feed_.team);
    // The header check box is disabled when no file has an owner other than kAllOnesId.
    bool anyLive = false;
    for (const file_info& file : feed_.files) {
        fileList_->AddFile(file);
        if (file.owner != kAllOnesId)
            anyLive = true;
        const QString url = PixPool::GetThumbUrl(file.thumbnail.host, file.thumbnail.path, 0, 500);
        if (!url.isEmpty())
            TakeKnownThumb(file.id, url);
    }
    fileList_->DisableHeaderCheck(!anyLive);

    feed_.likes = ret.likes.toList();
    feed_.reads = ret.reads.toList();

    replyList_->SetPostContext(feed_.team, feed_.feedgroup, feed_.groupname, feed_.feed);
    // Replying stays disabled until the feed group answer says whether it is allowed.
    replyList_->SetReplyDisabled(true);
    QVector<reply_info> replies;
    replies.reserve(ret.replies.size());
    // The replies are handed over in reverse order: an answer of [a, b, c] becomes [c, b, a].
    for (int i = ret.replies.size() - 1; i >= 0; --i)
        replies.append(ret.replies.at(i));
    replyList_->SetReplies(replies);

    // A type 2 body is fetched separately as HTML; a call that cannot start is reported as code 0,
    // which gives "unknown error".
    if (feed_.type == 2) {
        get_feed_markup_Arg arg;
        arg.feed = feed_.feed;
        if (!ApiCallTo(&api_, &Holvikapi::get_feed_markup, arg, this, &FeedDetailView::OnFeedMarkup))
            FailLoad(0);
        return;
    }
    // The text is laid out and the page completed in a slice of its own: a long post with many
    // replies kept the GUI thread over 50 ms in one go.
    QTimer::singleShot(0, this, [this, load = loadCount_] {
        // Both checks are needed: a newer load changes loadCount_, and a failure or completion
        // clears loading_.
        if (load == loadCount_ && loading_)
            CompleteLoad();
    });
}

void FeedDetailView::OnFeedMarkup(const get_feed_markup_Ret& ret)
{
    if (ret.arg.feed != feed_.feed)
        return;
    if (ret.http_result != 0) {
        FailLoad(ret.http_result);
        return;
    }
    // The style block removes paragraph margins from the fetched HTML.
    feed_.content = QStringLiteral("<style type=\"text/css\"> p { margin:0 } </style>") + ret.body;
    CompleteLoad();
}

void FeedDetailView::CompleteLoad()
{
    ClearSearchHighlight();
    // Each completed load gives the scroll area the full height again.
    splitter_->setSizes({height() - 1, 1});
    ShowFeedData();
    emit sig_NotifyFeedRead(feed_.feed);
    if (viewMode_ == 0)
        emit sig_DetailPageShown(feed_.feedgroup);
    // The first completed load reports loadComplete; later loads ask the lists to refresh their
    // row for this post.
    if (loadedOnce_) {
        emit sig_ReloadFeedRow(feed_.feed);
    } else {
        loadedOnce_ = true;
        emit sig_loadComplete();
        // The lists' copy learns the full post when nothing of it is still missing here: the
        // replies count against those handed to the reply list.
        if (feed_.files.size() == feed_.filecount && feed_.likes.size() == feed_.likecount &&
            replyList_->count() == feed_.replycount)
            emit sig_FeedDataChanged(feed_, false);
    }
    // loaded_ must be true before AdjustControl, which otherwise only marks itself pending.
    loading_ = false;
    loaded_ = true;
    AdjustControl();
    titleWidget_->update();
    scrollArea_->viewport()->update();
    if (viewMode_ != 1)
        scrollArea_->setFocus(Qt::OtherFocusReason);

    get_feedgroup_Arg arg;
    arg.feedgroup = feed_.feedgroup;
    ApiCallTo(&api_, &Holvikapi::get_feedgroup, arg, this, &FeedDetailView::OnFeedGroup);
}

void FeedDetailView::OnFeedGroup(const get_feedgroup_Ret& ret)
{
    if (ret.arg.feedgroup != feed_.feedgroup)
        return;
    // Both follow-ups are scheduled even when the group request fails.
    QTimer::singleShot(1000, this, &FeedDetailView::OnCompleteRepaint);
    QTimer::singleShot(100, this, &FeedDetailView::OnScrollToTargetReply);
    if (ret.http_result != 0) {
        // On failure feedGroup_ stays reset, so replying remains disabled.
        loaded_ = true;
        return;
    }
    feedGroup_ = ret.group;
    if (host_) {
        host_->UpdateFeedGroupAlert(ret.group);
        host_->SetNewFeedCount(ret.group.feedgroup, ret.group.newfeed);
    }
    if (viewMode_ == 0)
        replyList_->SetReplyDisabled(!feedGroup_.replywrite);
    replyInput_->SetInputEnabled(feedGroup_.replywrite);
}

void FeedDetailView::ShowFeedData()
{
    // The guard stops re-entry while the body is rebuilt; it is reset before the final
    // AdjustControl so that call runs normally.
    if (showingData_)
        return;
    showingData_ = true;
    backupButton_->setVisible(EditionFlag(&EditionConfig::backup_));
    watchButton_->show();
    pushButton_->setVisible(feed_.push);
    deleteButton_->setVisible(feed_.removable);
    modificationButton_->setVisible(host_ && feed_.user != 0 && host_->GetMyUserIndex() == feed_.user);

    // The text is laid out once, at the width it is shown at: the emptied browser takes its place
    // in the layout first, then the text and all its marks go in as one edit block (a long post
    // was laid out four times: at a stale width, after each step of marking, at the shown width).
    QTextDocument* document = contentsBrowser_->document();
    document->clear();
    if (contentsBrowser_->isHidden()) {
        contentsBrowser_->show();
        contentsBaseWidget_->layout()->activate();
    }
    // setHtml replaces the whole document, so HTML goes in before the edit block, while plain text
    // is inserted inside it.
    if (feed_.type == 2)
        contentsBrowser_->setHtml(feed_.content);
    QTextCursor edit(document);
    edit.beginEditBlock();
    if (feed_.type != 2)
        edit.insertText(feed_.content);
    CommonUtil::ReplaceEmojiWithImages(document, 18, 18);
    QVector<TagRange> ranges;
    CommonUtil::ParseMarkupInDocument(document, feed_.taguser_ids, ranges);
    if (feed_.type != 2)
        CommonUtil::LinkifyUrls(document);
    contentsBrowser_->SetTagRanges(ranges);
    // People tagged in the post and post numbers look active, mentions of anyone else grey.
    QTextCursor marker(document);
    for (const TagRange& range : ranges) {
        marker.setPosition(range.start);
        marker.setPosition(range.end, QTextCursor::KeepAnchor);
        marker.mergeCharFormat(CommonUtil::MentionCharFormat(range.kind != 2));
    }
    if (!highlightText_.isEmpty()) {
        QTextCharFormat format;
        // 75 is the bold weight on Qt's 0–99 scale.
        format.setFontWeight(75);
        format.setBackground(DetailReplyStyle::KeywordBackground());
        CommonUtil::HighlightWords(document, format, {highlightText_});
    }
    edit.endEditBlock();

    likeButton_->SetSkinPixmap(feed_.liked ? likeOnPixmap_ : likeOffPixmap_, false);
    watchButton_->SetSkinPixmap(feed_.watch ? watchOnPixmap_ : watchOffPixmap_, true);

    replyInput_->SetTeam(feed_.team);
    replyInput_->SetFeedGroup(feed_.feedgroup, feed_.groupname);
    replyInput_->SetFeed(feed_.feed);
    // Replies open only once the feed group allows them.
    replyInput_->SetInputEnabled(feedGroup_.replywrite);
    replyList_->SetPostContext(feed_.team, feed_.feedgroup, feed_.groupname, feed_.feed);
    // Replying is disabled again on each display; OnFeedGroup decides whether it opens.
    replyList_->SetReplyDisabled(true);
    if (!highlightText_.isEmpty() && EditionType() != 2)
        replyList_->HighlightKeyword(highlightText_);

    if (viewMode_ == 1) {
        deleteButton_->hide();
        modificationButton_->hide();
        watchButton_->setEnabled(false);
        watchButton_->SetToolTipText(QString());
        likeButton_->setEnabled(false);
    }
    showingData_ = false;
    AdjustControl();
}

void FeedDetailView::AdjustControl()
{
    if (feed_.feed == 0)
        return;
    // A hidden or unfinished page only marks the work as pending; showEvent runs it later.
    if (!isVisible() || !loaded_) {
        adjustPending_ = true;
        return;
    }
    // The first pass after the browser was hidden only shows it, then runs again through the
    // queued signal once it has a real width.
    if (contentsBrowser_->isHidden()) {
        contentsBrowser_->show();
        contentsBrowser_->adjustSize();
        contentsBrowser_->updateGeometry();
        adjustPending_ = true;
        emit sig_AdjustControl();
        return;
    }
    // The geometry changes below can cause resize events that call back in; adjusting_ turns those
    // calls away.
    if (adjusting_)
        return;
    adjusting_ = true;
    QTextDocument* document = contentsBrowser_->document();
    // A new width lays the whole text out again: only when it changed.
    if (document->textWidth() != contentsBrowser_->width())
        document->setTextWidth(contentsBrowser_->width());
    // The fixed height is the laid-out height rounded up, so 212.4 becomes 213, and the browser
    // never needs its turned-off scroll bars.
    contentsBrowser_->setFixedHeight(qCeil(document->size().height()));

    imageBoxes_.clear();
    const int side = DpiUtil::Scale(kImageSide);
    // The box is centred on the page. At scale 1 and a width of 605, it starts at left 302 - 174 =
    // 128, top 2 and bottom 351. The next box moves to top 356, a step of 354 = side + 4, which
    // the height set below also uses.
    QRect box(baseWidget_->width() / 2 - (side - 1) / 2, 2, side, side);
    for (const file_info& file : feed_.files) {
        // Only files of types 2 and 3 get image boxes.
        if (file.type != 2 && file.type != 3)
            continue;
        imageBoxes_.append({box, file, file.thumbnail.width, file.thumbnail.height});
        box.moveTop(box.bottom() + 5);
    }
    imageBaseWidget_->setVisible(!imageBoxes_.isEmpty());
    imageBaseWidget_->setFixedHeight(imageBoxes_.size() * (side + 4));

    // The list shows when either the count or the received files say there are any.
    if (feed_.filecount < 1 && feed_.files.isEmpty()) {
        fileList_->hide();
    } else {
        const int listHeight = fileList_->GetListHeight();
        if (fileList_->height() != listHeight)
            fileList_->setFixedHeight(listHeight);
        fileList_->show();
        fileList_->update();
    }
    likeButtonWidget_->show();
    likeUserWidget_->setVisible(feed_.likecount >= 1);
    if (feed_.likecount > 0) {
        likeRects_.clear();
        // The like squares are 30 px with 5 px gaps, so each left edge is k × 35 and each right
        // edge k × 35 + 29. With the detail button at x 500 and width 10, the limit is 490: the
        // 14th square (left 455, right 484) fits and the next (right 519) stops the row. At most
        // 14 squares are kept, however many likes there are.
        const int limit = likeDetailButton_->x() - likeDetailButton_->width();
        const int square = DpiUtil::Scale(30);
        QRect rect(0, likeDetailButton_->y(), square, square);
        likeRects_.append(rect);
        for (int i = 1; i < feed_.likes.size(); ++i) {
            rect.moveLeft(rect.right() + 1 + DpiUtil::Scale(5));
            if (rect.right() > limit)
                break;
            likeRects_.append(rect);
        }
    }
    // The button shows only while the reply list still holds hidden rows.
    moreReplyButton_->setVisible(replyList_->HasHiddenRows());
    UpdateButtonLabels();
    likeButtonWidget_->update();
    likeUserWidget_->update();
    baseWidget_->updateGeometry();
    scrollArea_->StartVisibleRectTimer();
    adjusting_ = false;
}

void FeedDetailView::FitButton(QSkinButton* button, const QString& label)
{
    button->setText(label);
    const QRect bounds = QFontMetrics(button->font()).boundingRect(QRect(), Qt::AlignRight | Qt::AlignVCenter, label);
    // The width is the label plus a scaled 16 for the image and a scaled 10 more: a 40 px label at
    // scale 1 gives 66. Minimum and maximum are set equal to fix it.
    const int width = bounds.width() + DpiUtil::Scale(16) + DpiUtil::Scale(10);
    button->setMinimumWidth(width);
    button->setMaximumWidth(width);
    button->resize(width, bounds.height());
}

void FeedDetailView::UpdateButtonLabels()
{
    const QString likes = QString::number(feed_.likecount);
    FitButton(likeButton_, QStringLiteral("%1 %2").arg(tr("like"), likes));
    likeButton_->SetHighlightText(likes);
    likeButton_->SetHighlightColor(DetailReplyStyle::CountHighlight());
    // The reply count is taken from the list's rows, so the label follows replies added on this
    // page.
    feed_.replycount = replyList_->count();
    const QString replies = QString::number(feed_.replycount);
    FitButton(replyButton_, QStringLiteral("%1 %2").arg(tr("reply"), replies));
    replyButton_->SetHighlightText(replies);
    replyButton_->SetHighlightColor(DetailReplyStyle::CountHighlight());
    FitButton(numberButton_, QStringLiteral("#%1").arg(feed_.feed));
}

void FeedDetailView::GoBack()
{
    // The tab may close (and delete) the view: nothing of it is touched after.
    emit sig_GoBack(feed_.feed);
}

void FeedDetailView::ShowPreviousFeed(quint64 previous)
{
    // Child windows close before the id changes, since they belong to the post being left.
    CloseChildWindows();
    feed_.feed = previous;
    ReloadFeed(true);
}

void FeedDetailView::CloseChildWindows()
{
    for (QPointer<FeedPeopleDetailView>* view : {&likeUsersView_, &readersView_, &unreadView_}) {
        if (*view)
            (*view)->close();
    }
    // The page is going: the composer closes without its own question.
    if (composer_)
        composer_->forceClose();
    if (replyDlg_)
        replyDlg_->CloseWithoutAsking();
    if (backupDlg_)
        backupDlg_->close();
    // The pointers are cleared after closing, so later checks see no dialog even if closing was
    // refused.
    backupDlg_.clear();
    if (imageViewer_)
        imageViewer_->close();
    imageViewer_.clear();
    replyInput_->CloseToolWindows();
    replyList_->CloseReplyInput();
}

// Every request of the view ends here without its answer, so every mark that waits for one ends
// too: the busy cursors, the thumbnails on their way and the post-number summary (which would
// otherwise keep every later tooltip from being asked for).
void FeedDetailView::DropPendingAnswers()
{
    api_.Clear();
    StopWaitCursors();
    pendingThumbs_.clear();
    summaryPending_ = false;
}

void FeedDetailView::StopWaitCursors()
{
    for (WaitCursor* wait : {&likeWait_, &cloudWait_, &unreadWait_}) {
        if (wait->IsStarted())
            wait->Stop();
    }
}

// ---- Window events ----

void FeedDetailView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    headerClock_->start();
    // The constructor requests nothing; the first show starts the first load.
    if (!firstShown_) {
        firstShown_ = true;
        ReloadFeed(true);
    }
    if (adjustPending_) {
        adjustPending_ = false;
        AdjustControl();
    }
}

void FeedDetailView::hideEvent(QHideEvent* event)
{
    // While hidden the header's relative time is not repainted.
    headerClock_->stop();
    QWidget::hideEvent(event);
}

void FeedDetailView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Each resize recomputes the browser height, the image boxes and the like squares.
    AdjustControl();
}

void FeedDetailView::closeEvent(QCloseEvent* event)
{
    CloseChildWindows();
    // An open modal box (a question of this page) goes first; the page tries again a moment later.
    if (CommonUtil::CloseActiveModalChild(window())) {
        event->ignore();
        QTimer::singleShot(kModalRetryMs, this, &QWidget::close);
        return;
    }
    // Only the normal page mode (0) reports that the page closed.
    if (viewMode_ == 0)
        emit sig_DetailPageClosed();
    QWidget::closeEvent(event);
}
