/*
 * Runs the quick-chat popup as a lazily created single instance held in a global pointer, with the
 * host reached through a second global. Typed or composed text runs Search, which asks the host's
 * colleague tree and conversation list for matches and refills the result list. A double click,
 * Return or a picture click opens a chat or a profile, and Dismiss then hides and empties the
 * popup. A user close only hides it; ReleaseInstance sets releasing_ so that its close goes
 * through before the delete. The popup switches between a short idle size and a taller results
 * size.
 */
#include "chat/QuickChatWidget.h"

#include "api/Holvikapi.h"
#include "app/CommonUtilStyle.h"
#include "app/CommonUtilWindow.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "chat/QuickChatHost.h"
#include "chat/QuickChatListItem.h"
#include "chat/QuickChatListWidget.h"
#include "chat/RoomListDlg.h"
#include "chat/SearchEditFilter.h"
#include "org/DepartmentDlg.h"
#include "org/DepartmentItemInfo.h"
#include "org/OrgSession.h"
#include "widgets/KitStyle.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QVBoxLayout>

namespace {

// Holds the popup: GetInstance creates it on first use, and ReleaseInstance or the destructor set
// the pointer back to null.
QuickChatWidget* g_quickChat = nullptr;
QuickChatHost* g_host = nullptr;

// Unscaled sizes; SetIdleOrResultsSize passes them through DpiUtil::Scale.
const int kWidth = 400;
const int kIdleHeight = 90;
const int kResultsHeight = 400;

}  // namespace

QuickChatHost::~QuickChatHost() = default;

QuickChatWidget* QuickChatWidget::GetInstance()
{
    if (!g_quickChat)
        g_quickChat = new QuickChatWidget;
    return g_quickChat;
}

QuickChatWidget* QuickChatWidget::FindInstance()
{
    return g_quickChat;
}

void QuickChatWidget::ReleaseInstance()
{
    if (!g_quickChat)
        return;
    // The global is cleared before the close so FindInstance gives null from here on, and
    // releasing_ makes closeEvent accept the close instead of only hiding.
    QuickChatWidget* popup = g_quickChat;
    g_quickChat = nullptr;
    popup->releasing_ = true;
    popup->close();
    delete popup;
}

void QuickChatWidget::SetHost(QuickChatHost* host)
{
    g_host = host;
}

QuickChatHost* QuickChatWidget::GetHost()
{
    return g_host;
}

QuickChatWidget::QuickChatWidget()
    : QWidget(nullptr),
      api_(new Holvikapi(nullptr))
{
    setObjectName(QStringLiteral("QuickChatWidget"));
    verticalLayout = new QVBoxLayout(this);
    verticalLayout->setSpacing(10);
    verticalLayout->setContentsMargins(10, 10, 10, 10);
    infoLabel_ = new QLabel(this);
    infoLabel_->setObjectName(QStringLiteral("infoLabel_"));
    infoLabel_->setFixedHeight(20);
    infoLabel_->setText(tr("Enter"));
    inputEdit_ = new QLineEdit(this);
    inputEdit_->setObjectName(QStringLiteral("inputEdit_"));
    inputEdit_->setFixedHeight(30);
    inputEdit_->setFrame(false);
    searchListWidget_ = new QuickChatListWidget(this);
    searchListWidget_->setObjectName(QStringLiteral("searchListWidget_"));
    searchListWidget_->setFixedHeight(300);
    verticalLayout->addWidget(infoLabel_);
    verticalLayout->addWidget(inputEdit_);
    verticalLayout->addWidget(searchListWidget_);
    verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // These bounds are replaced by the SetIdleOrResultsSize calls below.
    setMinimumSize(400, 130);
    setMaximumSize(400, 400);

    DepartmentDlg::GetSearchPlaceholderText(searchHint_);
    CommonUtil::SetWidgetFont(inputEdit_, 9, false, true);
    CommonUtil::SetLineEditStyle(inputEdit_, KitStyle::InputFillRgb(), 10, 5, 30, 5);

    // The filter reports text that is still being composed through sig_Composing, so composing
    // searches as well as textChanged does.
    inputFilter_ = new SearchEditFilter(inputEdit_, searchHint_);
    connect(inputFilter_, &SearchEditFilter::sig_Composing, this, &QuickChatWidget::Search);
    // The popup filters the input's key presses so it can hand Up and Down to the results.
    inputEdit_->installEventFilter(this);
    connect(inputEdit_, &QLineEdit::textChanged, this, &QuickChatWidget::OnTextChanged);
    connect(searchListWidget_, &QuickChatListWidget::sig_scrollStop, this, &QuickChatWidget::OnListScrollStop);
    connect(searchListWidget_, &QListWidget::itemDoubleClicked, this, &QuickChatWidget::OnListItemDoubleClicked);
    connect(searchListWidget_, &QuickChatListWidget::sig_ProfileClicked, this,
            &QuickChatWidget::OnListItemProfileClicked);
    QCoreApplication* app = QCoreApplication::instance();
    // The string-based connection is made only when the application class declares
    // sig_languageChanged, so no failed connect is attempted.
    if (app && app->metaObject()->indexOfSignal("sig_languageChanged()") >= 0)
        connect(app, SIGNAL(sig_languageChanged()), this, SLOT(OnLanguageChanged()));
    // Picture clicks in this list open the profile through OnListItemProfileClicked.
    searchListWidget_->SetProfileClickEnabled(true);

    searchListWidget_->hide();
    SetIdleOrResultsSize(false);
    SetTitle();
    // Tool plus stay-on-top keeps the popup above other windows.
    setWindowFlags(windowFlags() | Qt::Tool | Qt::WindowStaysOnTopHint);
    DpiUtil::ScaleWidgetTree(this);
    // The size is set again after ScaleWidgetTree, so the popup ends at the idle size
    // SetIdleOrResultsSize computes, whatever the tree scaling did to it.
    SetIdleOrResultsSize(false);
}

QuickChatWidget::~QuickChatWidget()
{
    // The global is cleared only while it still points here; ReleaseInstance has already cleared
    // it before its own delete.
    if (g_quickChat == this)
        g_quickChat = nullptr;
}

void QuickChatWidget::SetTitle()
{
    setWindowTitle(QStringLiteral("%1 - %2").arg(EditionConfig::GetProductName(), tr("QuickChatWidget")));
}

void QuickChatWidget::SetIdleOrResultsSize(bool results)
{
    // Equal minimum and maximum fix the size: 400 by 90 unscaled when idle, 400 by 400 with
    // results.
    const QSize size(DpiUtil::Scale(kWidth), DpiUtil::Scale(results ? kResultsHeight : kIdleHeight));
    setMinimumSize(size);
    setMaximumSize(size);
    resize(size);
}

void QuickChatWidget::ShowQuickChat()
{
    // Nothing shows without a host, before sign-in, or while the application is locked.
    if (!g_host || !g_host->IsSignedIn() || g_host->IsAppLocked())
        return;
    infoLabel_->setText(tr("please enter a search term."));
    inputEdit_->clear();
    inputEdit_->setFocus(Qt::OtherFocusReason);
    ResetList();
    CommonUtil::BringWindowToFront(this, true);
}

void QuickChatWidget::ResetList()
{
    searchListWidget_->scrollToTop();
    searchListWidget_->clear();
    searchListWidget_->hide();
    SetIdleOrResultsSize(false);
}

void QuickChatWidget::Dismiss()
{
    hide();
    inputEdit_->clear();
    ResetList();
}

void QuickChatWidget::Search(const QString& text)
{
    // An empty text, as after clear(), drops the results and goes back to the idle size.
    if (text.isEmpty()) {
        ResetList();
        return;
    }
    // Without a host, or when the host has no page of either kind, that source is skipped.
    DepartmentDlg* colleagues = g_host ? g_host->GetDepartmentDlg() : nullptr;
    RoomListDlg* rooms = g_host ? g_host->GetRoomListDlg() : nullptr;
    QList<DepartmentItemInfo*> users;
    QList<DepartmentItemInfo*> departments;
    if (colleagues)
        DepartmentDlg::SearchTree(colleagues->GetTree(), text, users, departments, true);
    QVector<room_info> found;
    if (rooms)
        rooms->SearchRooms(text, found);
    // With no colleague hits and no conversation hits, the list stays empty and the popup stays
    // idle.
    if (users.isEmpty() && found.isEmpty()) {
        ResetList();
        return;
    }
    searchListWidget_->clear();
    const quint64 me = OrgSession::GetInstance()->GetMyUserIndex();
    // The signed-in user is left out of the colleague rows.
    for (const DepartmentItemInfo* user : users) {
        if (user->id != me)
            searchListWidget_->AddUserItem(user->teamId, user->id, user->organizationId, *user);
    }
    for (const room_info& room : found) {
        // Conversations of type 1 are not listed here.
        if (room.roomtype != 1)
            searchListWidget_->AddRoomItem(room);
    }
    searchListWidget_->show();
    // The first row is selected, so Return opens it at once.
    if (searchListWidget_->count() > 0)
        searchListWidget_->setCurrentRow(0);
    SetIdleOrResultsSize(true);
    // The list's sig_scrollStop reaches OnListScrollStop, which asks for the pictures of the shown
    // rows.
    searchListWidget_->StartScrollStopTimer();
}

void QuickChatWidget::OpenChat(QuickChatListItem* item)
{
    if (!item)
        return;
    DepartmentDlg* colleagues = g_host ? g_host->GetDepartmentDlg() : nullptr;
    RoomListDlg* rooms = g_host ? g_host->GetRoomListDlg() : nullptr;
    // Kind 1 opens a chat with the colleague and kind 3 starts the conversation with its members.
    // Other kinds, or a missing page, open nothing, but the analytics event and Dismiss still
    // happen.
    if (item->kind == 1 && colleagues)
        colleagues->OnChattingSinlgeUser(item->user.team, item->user.index);
    else if (item->kind == 3 && rooms)
        rooms->StartChat(item->room.team, item->room.room, item->room.users, ChatOpenInfo());
    OrgSession::GetInstance()->SendAnalyticsEvent(QStringLiteral("05_Search"), QStringLiteral("0501_Search"),
                                                  QStringLiteral("050105_Quick_Search"));
    Dismiss();
}

void QuickChatWidget::OnTextChanged(QString text)
{
    Search(text);
}

void QuickChatWidget::OnListItemDoubleClicked(QListWidgetItem* item)
{
    auto* row = dynamic_cast<QuickChatListItem*>(item);
    // openingChat_ stops a double click that arrives while a chat is opening from opening a second
    // one.
    if (!row || openingChat_)
        return;
    openingChat_ = true;
    OpenChat(row);
    openingChat_ = false;
}

void QuickChatWidget::OnListItemProfileClicked(qulonglong team, qulonglong user, qulonglong organization)
{
    if (openingProfile_)
        return;
    openingProfile_ = true;
    // The popup hides before the profile shows so the stay-on-top window does not cover it;
    // Dismiss then clears the input and the list.
    hide();
    OrgSession::GetInstance()->ShowUserProfile(nullptr, team, user, organization);
    Dismiss();
    openingProfile_ = false;
}

void QuickChatWidget::OnListScrollStop(QModelIndex firstIndex, QModelIndex lastIndex)
{
    searchListWidget_->RequestVisiblePictures(firstIndex, lastIndex, api_.get());
}

void QuickChatWidget::OnLanguageChanged()
{
    infoLabel_->setText(tr("please enter a search term."));
    searchHint_.clear();
    DepartmentDlg::GetSearchPlaceholderText(searchHint_);
    inputFilter_->SetHint(searchHint_);
    SetTitle();
}

bool QuickChatWidget::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses on the input are handled; everything else goes to the base filter.
    if (watched != inputEdit_ || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    // Up and Down hand the focus and the key to the results while they show.
    const int key = static_cast<QKeyEvent*>(event)->key();
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && searchListWidget_->isVisible()) {
        event->ignore();
        inputEdit_->clearFocus();
        searchListWidget_->setFocus(Qt::OtherFocusReason);
        // The key is posted rather than sent, so the list gets it after the focus change;
        // returning false still lets the input see the original press.
        QCoreApplication::postEvent(searchListWidget_, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    }
    return false;
}

void QuickChatWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape hides and empties the popup.
        Dismiss();
    } else if (event->key() == Qt::Key_F && (event->modifiers() & Qt::ControlModifier)) {
        inputEdit_->setFocus(Qt::OtherFocusReason);
        inputEdit_->selectAll();
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        const QList<QListWidgetItem*> selected = searchListWidget_->selectedItems();
        // dynamic_cast gives null for a foreign item, and OpenChat ignores null.
        if (selected.size() == 1)
            OpenChat(dynamic_cast<QuickChatListItem*>(selected.first()));
    }
    QWidget::keyPressEvent(event);
}

void QuickChatWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The whole popup is filled white.
    painter.fillRect(rect(), KitStyle::White());
}

void QuickChatWidget::closeEvent(QCloseEvent* event)
{
    if (releasing_) {
        QWidget::closeEvent(event);
        return;
    }
    // A close from the user or the window system only hides and empties the popup, which stays for
    // the next ShowQuickChat.
    event->ignore();
    Dismiss();
}
