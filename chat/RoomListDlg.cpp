/*
 * Builds the conversations page: a search bar above a RoomListView whose model reads a RoomStore,
 * plus a floating QuickChatListWidget for search results. Store signals connected in ConnectStore
 * drive chat starts, opens, refreshes, unread counts and leaving. SetStore reconnects them on a
 * store switch, and a store clear drops the ended session's pending work. Scroll reports from the
 * room list queue row ranges for the thumbnails of one-person conversations. Closing, destruction
 * and unlocking close or show the chat windows kept in chatWindows_ and lockedWindows_.
 */
#include "chat/RoomListDlg.h"

#include "api/UserRecords.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilStyle.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "chat/ChattingDlg.h"
#include "chat/QuickChatListWidget.h"
#include "chat/RoomListView.h"
#include "chat/SearchEditFilter.h"
#include "org/OrgSession.h"
#include "org/ProfilePictureSource.h"
#include "rooms/RoomListModel.h"
#include "widgets/KitStyle.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressDialog>
#include <QtWidgets/QVBoxLayout>

RoomListDlg::RoomListDlg(QWidget* parent)
    : QWidget(parent)
{
    // Registers the vector type by name so queued signals and QVariant can carry it;
    // sig_ProfileChanged carries this type.
    qRegisterMetaType<QVector<user_info>>("QVector<user_info>");
    SetupForm();
    clearPixmap_ = CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/btn_close_circle.png"));
    searchIconPixmap_ = CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/icon_search.png"));

    roomList_->setIconSize(QSize(32, 32));
    connect(roomList_, &RoomListView::doubleClicked, this, &RoomListDlg::OnRoomListDoubleClick);
    connect(roomList_, &RoomListView::sig_RButtonClicked, this, &RoomListDlg::OnRButtonClicked);
    connect(roomList_, &RoomListView::sig_ScrollVisibleUser, this, &RoomListDlg::OnScrollVisibleUser);
    connect(roomList_, &RoomListView::sig_DropFile, this, &RoomListDlg::OnDropFile);
    // A refilled list starts a fresh picture walk.
    connect(GetModel(), &RoomListModel::modelReset, this, [this] { visibleRows_.clear(); });
    // The store's requests are connected once here; SetStore disconnects and reconnects them when
    // the store changes.
    ConnectStore();
    // Drag and drop is drop-only: the room list takes drops, but nothing can be dragged out of it.
    if (EditionConfig::GetInstance()->dragAndDrop_) {
        roomList_->setAcceptDrops(true);
        roomList_->setDropIndicatorShown(true);
        roomList_->setDragDropMode(QAbstractItemView::DropOnly);
    }

    // The result list is a child of this page and stays hidden until the search text is not empty;
    // the event filter hides it when its window is deactivated.
    searchList_ = new QuickChatListWidget(this);
    searchList_->setObjectName(QStringLiteral("searchList_"));
    searchList_->SetProfileClickMode(true);
    searchList_->installEventFilter(this);
    searchList_->hide();
    connect(searchList_, &QuickChatListWidget::sig_scrollStop, this, &RoomListDlg::OnSearchListScrollStop);
    // Return in the results and a double click both lead to OnSearchListItemSelected.
    connect(searchList_, &QuickChatListWidget::sig_ReturnPressed, this, &RoomListDlg::OnSearchListItemSelected);
    connect(searchList_, &QuickChatListWidget::itemDoubleClicked, this, &RoomListDlg::OnSearchListItemSelected);
    connect(searchList_, &QuickChatListWidget::sig_ProfileClicked, this, &RoomListDlg::OnSearchListItemProfileClicked);

    searchWidget_->installEventFilter(this);
    searchEdit_->installEventFilter(this);
    // Composing text also searches, alongside textChanged below.
    searchFilter_ = new SearchEditFilter(searchEdit_, tr("Room Name search"));
    connect(searchFilter_, &SearchEditFilter::sig_Composing, this, &RoomListDlg::ShowSearchResults);
    CommonUtil::SetWidgetFont(searchEdit_, 9, false, true);
    CommonUtil::SetLineEditStyle(searchEdit_, KitStyle::InputFillRgb(), 10, 5, 30, 5);
    connect(searchEdit_, &QLineEdit::textChanged, this, &RoomListDlg::OnSearchEditTextChanged);
    connect(searchEdit_, &QLineEdit::returnPressed, this, &RoomListDlg::OnSearchEditReturnPressed);

    connect(OrgSession::GetInstance(), &OrgSession::sig_ProfileChanged, this, &RoomListDlg::OnProfileChanged);
    CreateRoomMenu();

    // Only edition type 3 gets the styled contents-search button, the note button and multiple
    // selection. Other editions hide the button and create no note button, which SetNotifyBadge
    // and resizeEvent check for.
    if (EditionConfig::GetInstance()->editionType_ == 3) {
        searchContentsBtn_->SetSkinPixmaps(KitStyle::LoadFrame(KitStyle::kLineButton, KitStyle::kLineNormal),
                                           KitStyle::LoadFrame(KitStyle::kLineButton, KitStyle::kLineHover),
                                           KitStyle::LoadFrame(KitStyle::kLineButton, KitStyle::kLinePressed),
                                           KitStyle::LoadFrame(KitStyle::kLineButton, KitStyle::kLineHover));
        searchContentsBtn_->SetTextColor(KitStyle::DarkText());
        searchContentsBtn_->SetHoverTextColor(KitStyle::DarkText());
        searchContentsBtn_->SetFontPointSize(10);
        searchContentsBtn_->SetStretchWidths(15, 1, 15);
        searchContentsBtn_->setText(tr("Search Contents"));
        // The filter draws the search icon over the button's own paint.
        searchContentsBtn_->installEventFilter(this);
        connect(searchContentsBtn_, &QSkinButton::clicked, this, &RoomListDlg::OnSearchContents);
        noteButton_ = new QSkinButton(this);
        noteButton_->setObjectName(QStringLiteral("noteButton_"));
        noteButton_->SetSkinPixmap(CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/btn_new_memo.png")), false);
        noteButton_->setToolTip(tr("Note"));
        noteButton_->setFixedSize(DpiUtil::Scale(50), DpiUtil::Scale(50));
        noteButton_->SetBadgeX(30);
        connect(noteButton_, &QSkinButton::clicked, this, &RoomListDlg::OnNoteButtonClicked);
        // Raised so it stays above the room list it floats over; resizeEvent keeps it in the lower
        // right corner.
        noteButton_->raise();
        roomList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    } else {
        searchContentsBtn_->hide();
    }
}

RoomListDlg::~RoomListDlg()
{
    // Its end empties the leave queue: it must go while the queue still exists.
    delete deleteProgress_.data();
    // A holder deleted without being closed leaves no chat window behind.
    for (ChattingDlg* window : qAsConst(chatWindows_)) {
        // Disconnected before closing, so signals from a closing window do not reach this page
        // while it is being destroyed.
        disconnect(window, nullptr, this, nullptr);
        window->close();
    }
}

void RoomListDlg::SetupForm()
{
    setObjectName(QStringLiteral("RoomListDlg"));
    resize(300, 338);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    searchWidget_ = new QWidget(this);
    searchWidget_->setObjectName(QStringLiteral("searchWidget_"));
    // A fixed 50-pixel search bar; eventFilter paints its background.
    searchWidget_->setFixedHeight(50);
    searchWidget_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* searchLayout = new QHBoxLayout(searchWidget_);
    searchLayout->setSpacing(6);
    searchLayout->setContentsMargins(10, 10, 10, 10);
    searchEdit_ = new QLineEdit(searchWidget_);
    searchEdit_->setObjectName(QStringLiteral("searchEdit_"));
    searchEdit_->setFrame(false);
    searchEdit_->setFocusPolicy(Qt::StrongFocus);
    searchContentsBtn_ = new QSkinButton(searchWidget_);
    searchContentsBtn_->setObjectName(QStringLiteral("searchContentsBtn_"));
    searchContentsBtn_->setFixedSize(30, 30);
    searchLayout->addWidget(searchEdit_);
    searchLayout->addWidget(searchContentsBtn_);

    roomList_ = new RoomListView(this);
    roomList_->setObjectName(QStringLiteral("roomList_"));
    roomList_->setFocusPolicy(Qt::WheelFocus);
    roomList_->setFrameShape(QFrame::NoFrame);
    roomList_->setFrameShadow(QFrame::Plain);
    // Single selection by default; edition 3 switches to extended selection in the constructor.
    roomList_->setSelectionMode(QAbstractItemView::SingleSelection);
    roomList_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);

    layout->addWidget(searchWidget_);
    layout->addWidget(roomList_);
}

RoomListModel* RoomListDlg::GetModel() const
{
    return roomList_->GetModel();
}

RoomStore* RoomListDlg::GetStore() const
{
    return GetModel()->GetStore();
}

void RoomListDlg::SetStore(RoomStore* store)
{
    // A null store, or the current one, changes nothing, so the same store is never connected
    // twice.
    if (!store || store == GetStore())
        return;
    // The old store's connections to this page go first; otherwise it would keep starting chats
    // and refreshes here.
    disconnect(GetStore(), nullptr, this, nullptr);
    GetModel()->SetStore(store);
    ConnectStore();
}

void RoomListDlg::ConnectStore()
{
    RoomStore* store = GetStore();
    connect(store, &RoomStore::sig_chatRequested, this, &RoomListDlg::StartChat);
    connect(store, &RoomStore::sig_openRequested, this,
            [this](quint64 room, const ChatOpenInfo& info) { OpenChatRoom(room, false, info); });
    connect(store, &RoomStore::sig_refreshRequested, this, &RoomListDlg::RequestRoom);
    connect(store, &RoomStore::sig_refreshViewRequested, this, &RoomListDlg::RefreshView);
    connect(store, &RoomStore::sig_unreadChanged, this, &RoomListDlg::UpdateUnreadCount);
    connect(store, &RoomStore::sig_roomLeft, this, &RoomListDlg::RemoveLeftRoom);
    connect(store, &RoomStore::sig_cleared, this, &RoomListDlg::OnStoreCleared);
}

void RoomListDlg::OnStoreCleared()
{
    // The store outlives the list and serves the next sign-in: an answer of the session that
    // ended, or one asked for until the list goes, would list that session's rooms there.
    sessionEnded_ = true;
    pendingOpens_.clear();
    waitingChats_.clear();
    // The load count restarts at zero, so showEvent does not wait on a load from the ended
    // session.
    roomLoads_ = 0;
    api_.Clear();
}

// ---- the contents search and the note button (main/ opens their windows on the signals)

void RoomListDlg::OnSearchEditTextChanged(QString text)
{
    // An empty text only hides the results.
    if (text.isEmpty())
        searchList_->hide();
    else
        ShowSearchResults(text);
}

void RoomListDlg::OnSearchContents()
{
    emit sig_SearchContents();
}

void RoomListDlg::OnNoteButtonClicked()
{
    emit sig_ShowNoteBox();
}

// ---- the window

bool RoomListDlg::IsSearchEmpty() const
{
    return searchEdit_->text().isEmpty();
}

void RoomListDlg::FocusSearchEdit(bool clear)
{
    // With `clear` false, the old text is kept and selected, so typing replaces it.
    if (clear)
        searchEdit_->clear();
    searchEdit_->setFocus(Qt::OtherFocusReason);
    searchEdit_->selectAll();
}

void RoomListDlg::SetNotifyBadge(int count)
{
    // Editions without a note button ignore the badge count.
    if (!noteButton_)
        return;
    noteButton_->SetBadgeCount(count);
    noteButton_->update();
}

void RoomListDlg::OnProfileChanged(QVector<user_info>)
{
    // Changed profiles refresh the open rooms and restart the list's visible-row timer, so the
    // pictures of the shown rows are asked for again.
    RefreshOpenRooms();
    roomList_->StartVisibleTimer();
}

void RoomListDlg::OnScrollVisibleUser(QModelIndex firstIndex, QModelIndex lastIndex)
{
    ProfilePictureSource* pictures = ProfilePictureSource::Get();
    // Without a picture source, nothing is queued.
    if (!pictures)
        return;
    // The same queue as the quick-chat list: an invalid first index becomes -1 and ends the walk;
    // an invalid last index becomes -1 and means the last row.
    visibleRows_.append(qMakePair(firstIndex.isValid() ? firstIndex.row() : -1, lastIndex.isValid() ? lastIndex.row() : -1));
    // A report made while the loop runs is only queued, and that loop takes it up.
    if (visibleBusy_)
        return;
    visibleBusy_ = true;
    RoomListModel* model = GetModel();
    while (!visibleRows_.isEmpty()) {
        const QPair<int, int> rows = visibleRows_.takeFirst();
        // An out-of-range start ends the walk; ranges still queued wait for the next report or a
        // model reset.
        if (rows.first < 0 || rows.first >= model->rowCount())
            break;
        // Example: with 12 rows, (5, -1) walks rows 5 to 11. An end past the model is cut off by
        // the loop's rowCount test.
        const int last = rows.second < 0 ? model->rowCount() - 1 : rows.second;
        for (int row = rows.first; row <= last && row < model->rowCount(); ++row) {
            const RoomListEntry* entry = model->EntryAt(model->index(row, 0));
            // Only type-1 conversations with exactly one member get a picture. Other rows are
            // skipped and the walk goes on, whereas the quick-chat list stops at such a row.
            if (entry && entry->roomtype == 1 && entry->users.size() == 1)
                pictures->RequestProfileThumb(&api_, entry->team, entry->users.first(), ProfilePictureSource::kThumbSize,
                                              roomList_->viewport());
        }
    }
    visibleBusy_ = false;
}

void RoomListDlg::OnUnLock()
{
    // The list is copied and cleared first, so windows locked again while these are shown go into
    // a fresh list; QPointer skips windows already deleted.
    const QList<QPointer<ChattingDlg>> waiting = lockedWindows_;
    lockedWindows_.clear();
    for (const QPointer<ChattingDlg>& window : waiting) {
        if (window)
            window->showMinimized();
    }
}

bool RoomListDlg::eventFilter(QObject* watched, QEvent* event)
{
    // The search bar is painted here, white with a bottom line, and the event is consumed.
    if (watched == searchWidget_ && event->type() == QEvent::Paint) {
        QPainter painter(searchWidget_);
        const QRect rect = searchWidget_->rect();
        painter.fillRect(rect, KitStyle::White());
        painter.setPen(KitStyle::Line());
        painter.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
        return true;
    }
    // Key presses in the search field go to FilterSearchKey, whose result decides whether the
    // field still gets them.
    if (watched == searchEdit_ && event->type() == QEvent::KeyPress)
        return FilterSearchKey(static_cast<QKeyEvent*>(event));
    // When the result list's window is deactivated, the list hides.
    if (watched == searchList_ && event->type() == QEvent::WindowDeactivate) {
        searchList_->hide();
        return true;
    }
    if (watched == searchContentsBtn_ && event->type() == QEvent::Paint) {
        // The filter is removed while the paint is passed on, so the button draws its own skin
        // without this filter catching the event again; the icon is then drawn on top.
        searchContentsBtn_->removeEventFilter(this);
        QCoreApplication::sendEvent(searchContentsBtn_, event);
        searchContentsBtn_->installEventFilter(this);
        QPainter painter(searchContentsBtn_);
        const QRect rect = searchContentsBtn_->rect();
        // Example: a 30-pixel button has its center at 14, so a 16-pixel icon starts at 14 - 8 + 1
        // = 7.
        painter.drawPixmap(rect.center().x() - searchIconPixmap_.width() / 2 + 1,
                           rect.center().y() - searchIconPixmap_.height() / 2 + 1, searchIconPixmap_);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void RoomListDlg::keyPressEvent(QKeyEvent* event)
{
    // Escape acts only while results show: it empties them and puts the focus back on the selected
    // search text.
    if (event->key() == Qt::Key_Escape && searchList_->isVisible()) {
        searchList_->clear();
        searchList_->hide();
        searchEdit_->clear();
        searchEdit_->setFocus(Qt::OtherFocusReason);
        searchEdit_->selectAll();
    } else if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && roomList_->hasFocus() &&
               !searchList_->isVisible()) {
        const QModelIndexList selected = roomList_->GetSelectedIndexes();
        // Return on one selected room with the list focused takes the double-click path, so both
        // open a room the same way.
        if (selected.size() == 1)
            emit roomList_->doubleClicked(selected.first());
    }
    QWidget::keyPressEvent(event);
}

void RoomListDlg::resizeEvent(QResizeEvent* event)
{
    if (noteButton_) {
        const QRect area = rect();
        // The note button stays 25 scaled pixels from the right edge and 20 from the bottom.
        noteButton_->move(area.right() - noteButton_->width() - DpiUtil::Scale(25),
                          area.bottom() - noteButton_->height() - DpiUtil::Scale(20));
    }
    if (searchList_->isVisible())
        searchList_->hide();
    QWidget::resizeEvent(event);
    // layoutChanged makes the view lay its rows out again for the new size.
    emit GetModel()->layoutChanged();
}

void RoomListDlg::closeEvent(QCloseEvent* event)
{
    if (deleteProgress_)
        deleteProgress_->close();
    if (backupDialog_) {
        backupDialog_->close();
        backupDialog_ = nullptr;
    }
    // Windows asked of the service before the close do not open after it.
    pendingOpens_.clear();
    waitingChats_.clear();
    // The windows are copied out first, so a close that changes chatWindows_ does not disturb the
    // loop.
    const QList<ChattingDlg*> windows = chatWindows_.values();
    for (ChattingDlg* window : windows)
        window->close();
    QWidget::closeEvent(event);
}

void RoomListDlg::showEvent(QShowEvent* event)
{
    // The first show after loadOnShow_ is set refreshes the view and loads the rooms once.
    if (loadOnShow_) {
        RefreshView();
        // A load on its way (a chat with people waits for it) fills the list as well.
        if (roomLoads_ == 0)
            ReloadRooms();
        loadOnShow_ = false;
    }
    QWidget::showEvent(event);
}

void RoomListDlg::hideEvent(QHideEvent* event)
{
    // Hiding the page hides the result list too.
    searchList_->hide();
    QWidget::hideEvent(event);
}
