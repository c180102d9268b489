/*
 * Searches one room's messages and shows the hits beside the conversation around the selected one.
 * A trimmed query goes out as a get_message_search page from base 0; further pages are asked for
 * when the hit list scrolls to its end, based at the last listed hit's id, until a page comes back
 * short. While a request is out a new query is only queued, and the next answer is thrown away in
 * favour of it, while generation_ drops answers that belong to a cleared or replaced search. When
 * the selection rests for kSelectionDelayMs, a MsgReadView for that hit replaces the previous one
 * on the right, and an event filter paints the input bar's line, the placeholder area and the
 * global-search button.
 */
#include "search/RoomSearchWidget.h"

#include "api/ApiCallTo.h"
#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilStyle.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "rooms/RoomNames.h"
#include "search/MsgReadView.h"
#include "search/SearchHost.h"
#include "search/SearchPaneForm.h"
#include "search/SearchRetMsgList.h"
#include "search/SearchRetMsgListItem.h"
#include "search/SearchStyle.h"
#include "search/SearchWidget.h"
#include "widgets/MsgBox.h"
#include "widgets/QSkinButton.h"
#include "widgets/SearchEdit.h"

#include <QtCore/QTimer>
#include <QtCore/QTimerEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QAction>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QVBoxLayout>

using namespace SearchStyle;

RoomSearchWidget::RoomSearchWidget(QWidget* parent)
    : QWidget(parent)
{
    BuildForm();
    // The three watched widgets are painted by eventFilter instead of their own paint code.
    totalButton_->installEventFilter(this);
    connect(totalButton_, &QAbstractButton::clicked, this, &RoomSearchWidget::OnTotalSearchButtonClicked);
    setFocusProxy(searchEdit_);
    searchEdit_->guideText_ = tr("Msgs search");
    connect(searchEdit_, &QLineEdit::returnPressed, this, &RoomSearchWidget::OnSearchButtonClicked);
    // Clearing the edit with its delete button runs a search with empty text, which resets the
    // window.
    connect(searchEdit_, &SearchEdit::sig_deleteClicked, this, &RoomSearchWidget::OnSearchButtonClicked);
    inputWidget_->installEventFilter(this);
    retWidget_->installEventFilter(this);
    connect(retList_, &QListWidget::currentItemChanged, this, &RoomSearchWidget::OnCurrentItemChanged);
    connect(retList_, &SearchRetMsgList::sig_scrollEnd, this, &RoomSearchWidget::OnSearchRoomListScrollEnd);
    QObject* app = QCoreApplication::instance();
    // The string-based connect is made only when the application object declares
    // sig_languageChanged, so applications without it get no failed connection.
    if (app && app->metaObject()->indexOfSignal("sig_languageChanged()") >= 0)
        connect(app, SIGNAL(sig_languageChanged()), this, SLOT(OnLanguageChanged()));
    SetUpCustomButton();
    DpiUtil::ScaleWidgetTree(this);
}

RoomSearchWidget::~RoomSearchWidget()
{
    api_.Clear();
    // The view goes with the window's children, after this part of the window.
    if (readView_)
        disconnect(readView_, nullptr, this, nullptr);
}

MsgReadView* RoomSearchWidget::GetReadView() const
{
    return readView_;
}

QWidget* RoomSearchWidget::MakeFor(const room_info& room)
{
    // A top-level window with no parent, freed when it closes; the room is set before the first
    // show, which reads it for the title.
    auto* search = new RoomSearchWidget(nullptr);
    search->AddEscapeAction();
    search->setAttribute(Qt::WA_DeleteOnClose);
    search->SetOwner(room);
    return search;
}

void RoomSearchWidget::BuildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("RoomSearchWidget"));
    resize(750, 600);
    setMinimumSize(750, 600);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    QBoxLayout* bar = nullptr;
    inputWidget_ = SearchPaneForm::InputBar(this, "horizontalLayout_3", 10, 0, &bar);
    searchEdit_ = new SearchEdit(inputWidget_);
    searchEdit_->setObjectName(QStringLiteral("searchEdit_"));
    searchEdit_->setFixedSize(270, 30);
    searchEdit_->setFrame(false);
    bar->addWidget(searchEdit_);
    bar->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    customButton_ = new QSkinButton(inputWidget_);
    customButton_->setObjectName(QStringLiteral("customButton_"));
    customButton_->setFixedSize(140, 30);
    bar->addWidget(customButton_);
    totalButton_ = new QSkinButton(inputWidget_);
    totalButton_->setObjectName(QStringLiteral("totalButton_"));
    totalButton_->setFixedSize(100, 30);
    totalButton_->setText(tr("Global Search"));
    bar->addWidget(totalButton_);
    layout->addWidget(inputWidget_);

    // While the splitter is hidden this area paints a one-line text; the splitter is shown only
    // once a search returns hits.
    retWidget_ = new QWidget(this);
    retWidget_->setObjectName(QStringLiteral("retWidget_"));
    retWidget_->setStyleSheet(QStringLiteral("QWidget#retWidget_{ background-color: %1; }").arg(KitStyle::Sheet(PanelColor())));
    auto* area = new QHBoxLayout(retWidget_);
    area->setObjectName(QStringLiteral("horizontalLayout"));
    area->setSpacing(0);
    area->setContentsMargins(0, 0, 0, 0);
    searchRetWidget_ = new QWidget(retWidget_);
    searchRetWidget_->setObjectName(QStringLiteral("searchRetWidget_"));
    searchRetWidget_->setMinimumSize(200, 0);
    auto* left = new QVBoxLayout(searchRetWidget_);
    left->setObjectName(QStringLiteral("verticalLayout_2"));
    left->setSpacing(0);
    left->setContentsMargins(0, 0, 0, 0);
    retList_ = new SearchRetMsgList(searchRetWidget_);
    retList_->setObjectName(QStringLiteral("retList_"));
    retList_->setFrameShape(QFrame::NoFrame);
    retList_->setFrameShadow(QFrame::Plain);
    retList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    retList_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    left->addWidget(retList_);
    searchDetailWidget_ = new QWidget(retWidget_);
    searchDetailWidget_->setObjectName(QStringLiteral("searchDetailWidget_"));
    searchDetailWidget_->setMinimumSize(320, 0);
    searchDetailLayout_ = new QVBoxLayout(searchDetailWidget_);
    searchDetailLayout_->setObjectName(QStringLiteral("searchDetailLayout_"));
    searchDetailLayout_->setSpacing(0);
    searchDetailLayout_->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(retWidget_);
    setTabOrder(searchEdit_, totalButton_);
    setTabOrder(totalButton_, retList_);

    // Both panes were built under retWidget_ and are moved into the splitter here; neither can be
    // collapsed, and the splitter stays hidden until results arrive.
    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->addWidget(searchRetWidget_);
    splitter_->addWidget(searchDetailWidget_);
    splitter_->setCollapsible(0, false);
    splitter_->setCollapsible(1, false);
    splitter_->setHandleWidth(DpiUtil::Scale(kSplitterHandle));
    CommonUtil::SetSplitterStyle(splitter_);
    area->addWidget(splitter_);
    splitter_->hide();
}

void RoomSearchWidget::SetUpCustomButton()
{
    // The button is wired only when SetUpDocumentStoreButton accepts it, and a click searches only
    // if the prefix was put into the edit.
    if (SearchWidget::SetUpDocumentStoreButton(customButton_))
        connect(customButton_, &QAbstractButton::clicked, this, [this] {
            if (SearchWidget::PutDocumentStorePrefix(searchEdit_))
                OnSearchButtonClicked();
        });
}

void RoomSearchWidget::AddEscapeAction()
{
    auto* escape = new QAction(this);
    escape->setShortcut(QKeySequence(Qt::Key_Escape));
    // WidgetWithChildrenShortcut lets Escape work while focus is on any child, such as the edit or
    // the list.
    escape->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QAction::triggered, this, &QWidget::close);
    addAction(escape);
}

void RoomSearchWidget::SetOwner(const room_info& room)
{
    room_ = room;
    hasOwner_ = true;
}

void RoomSearchWidget::SetSearchText(const QString& text)
{
    // The text waits for the first show, which puts it into the hidden edit and searches it.
    pendingText_ = text;
    inputWidget_->hide();
}

QString RoomSearchWidget::AreaText() const
{
    return noResults_ ? tr("No results were found.") : tr("Search the word.");
}

void RoomSearchWidget::showEvent(QShowEvent* event)
{
    if (firstShow_) {
        firstShow_ = false;
        PrepareFirstShow();
    }
    QWidget::showEvent(event);
}

void RoomSearchWidget::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
}

void RoomSearchWidget::PrepareFirstShow()
{
    UpdateTitle();
    // The list gets one third of retWidget_'s width and the view two thirds; a width of 750 gives
    // 250 and 500.
    const int third = retWidget_->width() / 3;
    splitter_->setSizes({third, third * 2});
    if (!pendingText_.isEmpty()) {
        searchEdit_->setText(pendingText_);
        OnSearchButtonClicked();
    }
}

void RoomSearchWidget::UpdateTitle()
{
    // Without a room set, the title is left as it is.
    if (!hasOwner_)
        return;
    const QString name = RoomNames::MakeRoomName(room_.team, room_.name, room_.users);
    // A room in state 1 shows its member count, e.g. five users give "Name (5peoples)" with the
    // untranslated text.
    if (room_.state == 1)
        setWindowTitle(QStringLiteral("%1 (%2)").arg(name, tr("%0peoples").replace(QStringLiteral("%0"),
                                                                                   QString::number(room_.users.size()))));
    else
        setWindowTitle(name);
}

void RoomSearchWidget::OnLanguageChanged()
{
    totalButton_->setText(tr("Global Search"));
    UpdateTitle();
    customButton_->setText(tr("VORN File Search"));
    searchEdit_->guideText_ = tr("Msgs search");
    searchEdit_->update();
}

// ---- searching

void RoomSearchWidget::OnSearchButtonClicked()
{
    // Search may open a modal box whose event loop can deliver another Enter; searchBusy_ makes
    // such nested calls do nothing.
    if (searchBusy_)
        return;
    searchBusy_ = true;
    Search(searchEdit_->text().trimmed());
    searchBusy_ = false;
}

void RoomSearchWidget::Search(const QString& text)
{
    // No search runs before SetOwner.
    if (!hasOwner_)
        return;
    if (text.isEmpty()) {
        // Empty text bumps generation_ so an answer still on its way is dropped, forgets any
        // queued query and returns to the "Search the word." state.
        ++generation_;
        hasQueued_ = false;
        ClearResults(false);
        return;
    }
    // One-character queries are refused with a box and leave the current results as they are.
    if (text.size() == 1) {
        MsgBox::Information(this, tr("Noti"), tr("One character searches are not supported."), QMessageBox::Ok,
                            QMessageBox::NoButton);
        return;
    }
    // While a page is out the query is only remembered; a later query overwrites an earlier queued
    // one.
    if (api_.GetRequestCount() > 0) {
        hasQueued_ = true;
        queuedText_ = text;
        return;
    }
    // A new search outdates older answers, empties the list and starts paging from base 0.
    ++generation_;
    ClearResults(false);
    retList_->allLoaded_ = false;
    SendPage(text, 0);
}

bool RoomSearchWidget::SendPage(const QString& keyword, quint64 base)
{
    get_message_search_Arg arg;
    arg.team = room_.team;
    arg.limit = kPageSize;
    arg.base = base;
    arg.query = keyword;
    arg.room = room_.room;
    // The generation at send time is kept so OnSearchResult can tell whether this answer still
    // matters.
    sentGeneration_ = generation_;
    return ApiCallTo(&api_, &Holvikapi::get_message_search, arg, this, &RoomSearchWidget::OnSearchResult);
}

void RoomSearchWidget::OnSearchResult(const get_message_search_Ret& ret)
{
    // A queued query wins over this answer, which is discarded; the new search is posted to the
    // next event-loop turn so it starts after this callback has returned.
    if (hasQueued_) {
        hasQueued_ = false;
        const QString text = queuedText_;
        QTimer::singleShot(0, this, [this, text] { Search(text); });
        return;
    }
    // E.g. a page sent in generation 3 whose search was then cleared (generation 4) is ignored.
    if (sentGeneration_ != generation_)
        return;
    if (ret.http_result != 0) {
        // The error box is posted too, not shown inside the callback.
        QTimer::singleShot(0, this, [this] {
            MsgBox::Information(this, tr("Error"), tr("unknown error."), QMessageBox::Ok, QMessageBox::NoButton);
        });
        return;
    }
    // An empty first page gives the no-results text; an empty later page falls through and only
    // marks the list fully loaded.
    if (ret.msgs.isEmpty() && retList_->count() == 0) {
        ClearResults(true);
        return;
    }
    if (splitter_->isHidden())
        splitter_->show();
    // The keyword echoed in the answer is kept on the list; later pages and the read view's
    // highlight use it.
    retList_->SetKeyword(ret.arg.query);
    retList_->allLoaded_ = false;
    AddResults(ret.msgs);
    // Only the first page selects row 0, which starts the selection timer and so opens the first
    // hit.
    if (ret.arg.base == 0 && retList_->count() > 0)
        retList_->setCurrentRow(0);
    // A short page ends paging: with limit 20, a page of 7 hits sets allLoaded_.
    if (ret.msgs.size() < ret.arg.limit)
        retList_->allLoaded_ = true;
}

void RoomSearchWidget::AddResults(const QVector<msg_search_info>& hits)
{
    const QString roomName = RoomNames::MakeRoomName(room_.team, room_.name, room_.users);
    for (const msg_search_info& hit : hits) {
        auto* item = new SearchRetMsgListItem(hit);
        // Hits without a name are labelled with the room's made name.
        if (item->name.isEmpty())
            item->name = roomName;
        retList_->insertItem(retList_->count(), item);
    }
}

void RoomSearchWidget::OnSearchRoomListScrollEnd()
{
    // The next page is asked for only with a room, a keyword, more to load and no request out.
    if (!hasOwner_ || retList_->allLoaded_ || retList_->keyword_.isEmpty() || api_.GetRequestCount() > 0)
        return;
    // The page is based at the last listed hit's id and uses the stored keyword, so text typed but
    // not yet searched does not change it.
    if (const SearchRetMsgListItem* last = retList_->HitAt(retList_->count() - 1))
        SendPage(retList_->keyword_, last->msg);
}

void RoomSearchWidget::ClearResults(bool noResults)
{
    // noResults_ picks which text retWidget_ shows while the splitter is hidden.
    noResults_ = noResults;
    splitter_->hide();
    retList_->clear();
    CloseMsgReadView();
    retWidget_->update();
}

// ---- the selected hit

void RoomSearchWidget::OnCurrentItemChanged(QListWidgetItem* current, QListWidgetItem* previous)
{
    if (current == previous)
        return;
    // Each change restarts the timer, so only a selection held for kSelectionDelayMs opens a view;
    // stepping through five hits quickly opens only the last.
    if (timerId_ != 0)
        killTimer(timerId_);
    timerId_ = startTimer(kSelectionDelayMs, Qt::CoarseTimer);
}

void RoomSearchWidget::timerEvent(QTimerEvent* event)
{
    // The timer is killed on its first tick so it acts once; other timers go on to QWidget.
    if (timerId_ != 0 && event->timerId() == timerId_) {
        killTimer(timerId_);
        timerId_ = 0;
        if (QListWidgetItem* current = retList_->currentItem())
            ShowMsgReadView(current);
    }
    QWidget::timerEvent(event);
}

void RoomSearchWidget::ShowMsgReadView(QListWidgetItem* item)
{
    // At most one view exists: the old one is closed before the new one is made, and items that
    // are not search hits open nothing.
    CloseMsgReadView();
    const auto* hit = dynamic_cast<const SearchRetMsgListItem*>(item);
    if (!hit)
        return;
    readView_ = new MsgReadView(searchDetailWidget_);
    searchDetailLayout_->addWidget(readView_);
    readView_->setAttribute(Qt::WA_DeleteOnClose);
    // The hit must be set before show(), since the view loads on its first show.
    readView_->SetSearchHit(room_, hit->msg);
    readView_->SetHighlightText(retList_->keyword_);
    readView_->show();
    readView_->ApplyScrollBarStyle();
    // However the view goes, readView_ is cleared when it is destroyed.
    connect(readView_, &QObject::destroyed, this, &RoomSearchWidget::OnMsgDetailDestroyed);
}

void RoomSearchWidget::CloseMsgReadView()
{
    if (!readView_)
        return;
    MsgReadView* view = readView_;
    // The pointer is cleared before close(), which with WA_DeleteOnClose deletes the view; its
    // destroyed signal then matches nothing in OnMsgDetailDestroyed.
    readView_ = nullptr;
    view->close();
}

void RoomSearchWidget::OnMsgDetailDestroyed(QObject* obj)
{
    // Only the current view clears the pointer; a destroyed older view leaves a newer one in
    // place.
    if (obj == readView_)
        readView_ = nullptr;
}

void RoomSearchWidget::OnTotalSearchButtonClicked()
{
    // Text and team are read before close(), and the search is handed on only if a SearchHost
    // exists.
    const QString text = searchEdit_->text();
    const quint64 team = room_.team;
    close();
    if (SearchHost* host = SearchHost::Get())
        host->ShowSearchWidget(0, text, team);
}

// ---- painting

bool RoomSearchWidget::eventFilter(QObject* watched, QEvent* event)
{
    // Only paint events are taken over; returning true stops the watched widget's own painting,
    // and every other event goes on as usual.
    if (event->type() != QEvent::Paint)
        return false;
    if (watched == inputWidget_) {
        QPainter painter(inputWidget_);
        painter.setPen(SeparatorColor());
        const QRect r = inputWidget_->rect();
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        return true;
    }
    // The placeholder text shows only while the splitter, which covers this area, is hidden.
    if (watched == retWidget_) {
        QPainter painter(retWidget_);
        painter.fillRect(retWidget_->rect(), PaneBackground());
        CommonUtil::DrawText(&painter, retWidget_->rect(), Qt::AlignHCenter | Qt::AlignVCenter, AreaText(), 10, false,
                             GreyTextColor());
        return true;
    }
    // The global-search button is drawn flat, with a rounded border and its current text centred.
    if (watched == totalButton_) {
        QPainter painter(totalButton_);
        const QRect r = totalButton_->rect();
        painter.fillRect(r, PanelColor());
        CommonUtil::DrawRoundedRect(&painter, TotalBorderColor(), 1, 2, r, QColor());
        CommonUtil::DrawText(&painter, r, Qt::AlignHCenter | Qt::AlignVCenter, totalButton_->text(), 9, false, TextColor());
        return true;
    }
    return false;
}
