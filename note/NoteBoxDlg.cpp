#include "note/NoteBoxDlg.h"

#include "api/FeedGroupRecords.h"
#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilStyle.h"
#include "app/CommonUtilWindow.h"
#include "app/DpiUtil.h"
#include "app/UserConfig.h"
#include "events/NotifyWidget.h"
#include "image/PixPool.h"
#include "note/NoteBoxStore.h"
#include "note/NoteHost.h"
#include "note/NoteListItem.h"
#include "note/NoteListModel.h"
#include "note/NoteListWidget.h"
#include "note/NoteSearchWidget.h"
#include "note/NoteStyle.h"
#include "widgets/QSkinButton.h"
#include "widgets/QSkinHeaderView.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QAction>
#include <QtWidgets/QActionGroup>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QVBoxLayout>

using namespace NoteStyle;

namespace {
// %1 is an optional bottom-line rule, %2 the line color, %3 the normal background and %4 the
// checked background. Both states carry the same borders, so checking changes only the background.
const char* const kBoxButtonSheet =
    "QPushButton{\n\ttext-align: left;\n\tpadding-left: 15px;\n\tborder: none;\n\tborder-top: 1px solid %2;\n%1"
    "\tbackground-color: %3;\n}\n\nQPushButton:checked{\n\ttext-align: left;\n\tpadding-left: 15px;\n\tborder: none;\n"
    "\tborder-top: 1px solid %2;\n%1\tbackground-color: %4;\n}\n";

// bottomLine adds a bottom border in the frame line color. In BuildForm only the Sent button, the
// last of the stack, gets it.
QString BoxButtonSheet(bool bottomLine)
{
    const QString line = KitStyle::Sheet(FrameLineColor());
    return QString::fromLatin1(kBoxButtonSheet)
        .arg(bottomLine ? QStringLiteral("\tborder-bottom: 1px solid %1;\n").arg(line) : QString(), line,
             KitStyle::Sheet(PanelColor()), KitStyle::Sheet(CheckedBoxButtonColor()));
}

// A one-pixel line on the named sides of a widget.
QString LineSheet(const char* rule)
{
    // The rule must contain %1, which receives the frame line color.
    return QString::fromLatin1(rule).arg(KitStyle::Sheet(FrameLineColor()));
}
}  // namespace

// store_ is created in the initializer list because BuildForm hands it to the note list.
// BuildActions needs the widgets BuildForm makes. The Inbox click runs OnClickedInboxButton, which
// loads the first page.
NoteBoxDlg::NoteBoxDlg(QWidget* parent)
    : QWidget(parent)
    , store_(new NoteBoxStore(this))
{
    BuildForm();
    BuildActions();
    DpiUtil::ScaleWidgetTree(this);
    ui_.inboxButton_->click();
    ui_.navigationBarWidget_->installEventFilter(this);
}

NoteBoxDlg::~NoteBoxDlg()
{
    // Pending requests go before the widgets.
    store_->Reset();
    store_->PictureApi()->Clear();
}

// Builds the widget tree: a title row with the search button, a left column with the send, Inbox
// and Sent buttons, and a right pane with the navigation bar, the note list and a hidden info
// panel.
void NoteBoxDlg::BuildForm()
{
    // A name already set is kept, but the stylesheet selector below matches only "NoteBoxDlg".
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("NoteBoxDlg"));
    resize(NoteBoxSize());
    setStyleSheet(QStringLiteral("QWidget#NoteBoxDlg { background-color : %1; }").arg(KitStyle::Sheet(PanelColor())));
    setWindowTitle(tr("Note"));
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);

    ui_.titleWidget_ = new QWidget(this);
    ui_.titleWidget_->setObjectName(QStringLiteral("titleWidget_"));
    ui_.titleWidget_->setStyleSheet(LineSheet("QWidget#titleWidget_ {\n\tborder-bottom: 1px solid %1;\n}"));
    auto* titleRow = new QHBoxLayout(ui_.titleWidget_);
    titleRow->setObjectName(QStringLiteral("horizontalLayout_1"));
    titleRow->setSpacing(6);
    titleRow->setContentsMargins(20, 0, 20, 1);
    ui_.label = new QLabel(tr("Note"), ui_.titleWidget_);
    ui_.label->setObjectName(QStringLiteral("label"));
    ui_.label->setFixedSize(180, 50);
    ui_.label->setStyleSheet(QStringLiteral("border: none;\ntext-align: left;\nfont: bold;"));
    titleRow->addWidget(ui_.label);
    titleRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    ui_.searchButton_ = new QSkinButton(ui_.titleWidget_);
    ui_.searchButton_->setObjectName(QStringLiteral("searchButton_"));
    ui_.searchButton_->setFixedSize(28, 28);
    titleRow->addWidget(ui_.searchButton_);
    outer->addWidget(ui_.titleWidget_);

    auto* body = new QHBoxLayout;
    body->setObjectName(QStringLiteral("horizontalLayout_3"));
    body->setSpacing(0);
    outer->addLayout(body);

    ui_.leftWidget_ = new QWidget(this);
    ui_.leftWidget_->setObjectName(QStringLiteral("leftWidget_"));
    ui_.leftWidget_->setStyleSheet(LineSheet("QWidget#leftWidget_ {\n\tborder-right: 1px solid %1;\n}"));
    auto* left = new QVBoxLayout(ui_.leftWidget_);
    left->setObjectName(QStringLiteral("verticalLayout_1"));
    left->setSpacing(0);
    left->setContentsMargins(0, 0, 1, 0);
    ui_.sendNoteButton_ = new QPushButton(tr("Note Send"), ui_.leftWidget_);
    ui_.sendNoteButton_->setObjectName(QStringLiteral("sendNoteButton_"));
    ui_.sendNoteButton_->setFixedSize(200, 60);
    ui_.sendNoteButton_->setCursor(Qt::PointingHandCursor);
    ui_.sendNoteButton_->setIcon(QIcon(QStringLiteral(":/Holvik/image/btn_notebox_new_memo.png")));
    ui_.sendNoteButton_->setIconSize(QSize(18, 18));
    ui_.sendNoteButton_->setStyleSheet(
        LineSheet("border: 1px solid %1;\nborder-radius: 3px;\nmargin: 10px;\nfont: bold;\n"));
    left->addWidget(ui_.sendNoteButton_);
    ui_.inboxButton_ = new QPushButton(tr("Inbox"), ui_.leftWidget_);
    ui_.inboxButton_->setObjectName(QStringLiteral("inboxButton_"));
    ui_.inboxButton_->setCheckable(true);
    ui_.inboxButton_->setFixedSize(200, 40);
    ui_.inboxButton_->setCursor(Qt::PointingHandCursor);
    ui_.inboxButton_->setStyleSheet(BoxButtonSheet(false));
    left->addWidget(ui_.inboxButton_);
    ui_.sentButton_ = new QSkinButton(ui_.leftWidget_);
    ui_.sentButton_->setObjectName(QStringLiteral("sentButton_"));
    ui_.sentButton_->setText(tr("Sent"));
    ui_.sentButton_->setCheckable(true);
    ui_.sentButton_->setFixedSize(200, 40);
    ui_.sentButton_->setCursor(Qt::PointingHandCursor);
    ui_.sentButton_->setStyleSheet(BoxButtonSheet(true));
    left->addWidget(ui_.sentButton_);
    left->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    // The exclusive group keeps at most one of Inbox and Sent checked.
    ui_.buttonGroup = new QButtonGroup(this);
    ui_.buttonGroup->setObjectName(QStringLiteral("buttonGroup"));
    ui_.buttonGroup->setExclusive(true);
    ui_.buttonGroup->addButton(ui_.inboxButton_);
    ui_.buttonGroup->addButton(ui_.sentButton_);
    body->addWidget(ui_.leftWidget_);

    auto* pane = new QWidget(this);
    pane->setObjectName(QStringLiteral("verticalLayout_3"));
    auto* right = new QVBoxLayout(pane);
    right->setObjectName(QStringLiteral("verticalLayout"));
    right->setSpacing(0);
    right->setContentsMargins(0, 0, 0, 0);
    ui_.navigationBarWidget_ = new QWidget(pane);
    ui_.navigationBarWidget_->setObjectName(QStringLiteral("navigationBarWidget_"));
    ui_.navigationBarWidget_->setStyleSheet(LineSheet("border-bottom: 1px solid %1"));
    auto* bar = new QHBoxLayout(ui_.navigationBarWidget_);
    bar->setObjectName(QStringLiteral("horizontalLayout_2"));
    bar->setSpacing(5);
    bar->setContentsMargins(7, 7, 7, 7);
    bar->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    ui_.filterButton_ = new QSkinButton(ui_.navigationBarWidget_);
    ui_.filterButton_->setObjectName(QStringLiteral("filterButton_"));
    ui_.filterButton_->setFixedSize(24, 24);
    bar->addWidget(ui_.filterButton_);
    right->addWidget(ui_.navigationBarWidget_);

    // The list shares store_ with the dialog.
    ui_.noteListWidget_ = new NoteListWidget(pane, store_);
    ui_.noteListWidget_->setObjectName(QStringLiteral("noteListWidget_"));
    ui_.noteListWidget_->setFrameShape(QFrame::NoFrame);
    ui_.noteListWidget_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui_.noteListWidget_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    right->addWidget(ui_.noteListWidget_);

    // The info panel takes the list's place when the store reports nothing to show; it starts
    // hidden.
    ui_.infoWidget_ = new QWidget(pane);
    ui_.infoWidget_->setObjectName(QStringLiteral("infoWidget_"));
    ui_.infoWidget_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* info = new QVBoxLayout(ui_.infoWidget_);
    info->setObjectName(QStringLiteral("verticalLayout_4"));
    info->setSpacing(6);
    info->setContentsMargins(11, 11, 11, 11);
    info->addItem(new QSpacerItem(20, 100, QSizePolicy::Minimum, QSizePolicy::Fixed));
    ui_.infoMsgLabel_ = new QLabel(ui_.infoWidget_);
    ui_.infoMsgLabel_->setObjectName(QStringLiteral("infoMsgLabel_"));
    ui_.infoMsgLabel_->setAlignment(Qt::AlignCenter);
    ui_.infoMsgLabel_->setTextFormat(Qt::PlainText);
    info->addWidget(ui_.infoMsgLabel_);
    auto* allRow = new QHBoxLayout;
    allRow->setObjectName(QStringLiteral("horizontalLayout"));
    allRow->setSpacing(0);
    allRow->setContentsMargins(-1, 20, -1, 150);
    allRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    ui_.showAllNotesButton_ = new QSkinButton(ui_.infoWidget_);
    ui_.showAllNotesButton_->setObjectName(QStringLiteral("showAllNotesButton_"));
    ui_.showAllNotesButton_->setMinimumSize(150, 40);
    allRow->addWidget(ui_.showAllNotesButton_);
    allRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    info->addLayout(allRow);
    info->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    right->addWidget(ui_.infoWidget_);
    ui_.infoWidget_->hide();
    body->addWidget(pane);

    setTabOrder(ui_.sendNoteButton_, ui_.inboxButton_);
    setTabOrder(ui_.inboxButton_, ui_.sentButton_);
    setTabOrder(ui_.sentButton_, ui_.searchButton_);
}

// Esc closes the box, and Ctrl+F and F3 both trigger search. It also builds the filter menus and
// connects the list and store signals.
void NoteBoxDlg::BuildActions()
{
    auto* escape = new QAction(this);
    escape->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(escape, &QAction::triggered, this, &QWidget::close);
    addAction(escape);
    auto* find = new QAction(this);
    find->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_F));
    connect(find, &QAction::triggered, ui_.searchButton_, &QAbstractButton::click);
    addAction(find);

    ui_.searchButton_->setShortcut(QKeySequence(Qt::Key_F3));
    ui_.searchButton_->setToolTip(tr("Search"));
    ui_.searchButton_->SetSkinPixmap(CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/btn_memo_search.png")),
                                     false);
    connect(ui_.searchButton_, &QPushButton::clicked, this, &NoteBoxDlg::OnClickedSearchButton);
    ui_.filterButton_->SetSkinPixmap(
        CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/btn_filter_view.png"), 0, 0, 99, 24), false);
    ui_.filterButton_->setToolTip(tr("Filter"));
    connect(ui_.filterButton_, &QPushButton::clicked, this, &NoteBoxDlg::OnFilterButtonClicked);

    // Each box has its own exclusive action group, with its "all" action checked at the start.
    auto* inboxGroup = new QActionGroup(this);
    auto* sentGroup = new QActionGroup(this);
    const auto makeAction = [this](QActionGroup* group, const QString& text, bool checked, void (NoteBoxDlg::*slot)()) {
        auto* action = new QAction(text, group);
        action->setCheckable(true);
        action->setChecked(checked);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    inboxAllAction_ = makeAction(inboxGroup, tr("View All Notes"), true, &NoteBoxDlg::onFilterAllInboxNotes);
    unreadAction_ = makeAction(inboxGroup, tr("View only unread notes"), false, &NoteBoxDlg::onFilterUnreadNotes);
    sentAllAction_ = makeAction(sentGroup, tr("View All Notes"), true, &NoteBoxDlg::onFilterAllSentNotes);
    reservedAction_ = makeAction(sentGroup, tr("View only booking notes"), false, &NoteBoxDlg::onFilterReservedNotes);
    inboxFilterMenu_ = new QMenu(this);
    inboxFilterMenu_->addAction(inboxAllAction_);
    inboxFilterMenu_->addAction(unreadAction_);
    CommonUtil::SetMenuStyle(inboxFilterMenu_);
    sentFilterMenu_ = new QMenu(this);
    sentFilterMenu_->addAction(sentAllAction_);
    sentFilterMenu_->addAction(reservedAction_);
    CommonUtil::SetMenuStyle(sentFilterMenu_);

    connect(ui_.sendNoteButton_, &QPushButton::clicked, this, &NoteBoxDlg::OnClickedSendNoteButton);
    connect(ui_.inboxButton_, &QPushButton::clicked, this, &NoteBoxDlg::OnClickedInboxButton);
    // The Inbox button is filtered so the badge can be painted over it.
    ui_.inboxButton_->installEventFilter(this);
    connect(ui_.sentButton_, &QPushButton::clicked, this, &NoteBoxDlg::OnClickedSentButton);

    // The header has a fixed scaled height of 40 and cannot be clicked.
    auto* header = new QSkinHeaderView(Qt::Horizontal, ui_.noteListWidget_);
    header->sectionHeight_ = DpiUtil::Scale(40);
    header->textPointSize_ = 10;
    header->textColor_ = ListHeaderTextColor();
    header->setSectionsClickable(false);
    ui_.noteListWidget_->SetupHeader(header);

    NoteListWidget* list = ui_.noteListWidget_;
    // When scrolling stops, thumbnails are requested for the visible rows.
    connect(list, &NoteListWidget::sig_scrollStop, this, &NoteBoxDlg::RequestVisibleProfileThumbs);
    // Reaching the top loads newer notes and reaching the end loads older ones. This happens only
    // while the list is visible rather than the info panel, and while the store hasn't hit that
    // end.
    connect(list, &NoteListWidget::sig_scrollTop, this, [this] {
        if (!store_->NewerEndReached() && ui_.noteListWidget_->isVisible())
            LoadNewerNotes();
    });
    connect(list, &NoteListWidget::sig_scrollEnd, this, [this] {
        if (!store_->OlderEndReached() && ui_.noteListWidget_->isVisible())
            LoadOlderNotes();
    });
    connect(list, &QAbstractItemView::doubleClicked, this, &NoteBoxDlg::OnListItemDoubleClicked);
    list->installEventFilter(this);
    connect(store_, &NoteBoxStore::sig_noticeChanged, this, &NoteBoxDlg::OnNoticeChanged);
    // A page request brings the list back from the info panel. The navigation bar is repainted so
    // its title follows the box type.
    connect(store_, &NoteBoxStore::sig_pageRequested, this, [this] {
        ui_.infoWidget_->hide();
        ui_.noteListWidget_->show();
        ui_.navigationBarWidget_->repaint();
    });

    ui_.showAllNotesButton_->setAutoDefault(false);
    ui_.showAllNotesButton_->SetFontPointSize(9);
    ui_.showAllNotesButton_->SetSkinPixmap(QPixmap(QStringLiteral(":/Holvik/image/btn_round_white.png")), false);
    ui_.showAllNotesButton_->SetStretchWidths(20, 1, 20);
    ui_.showAllNotesButton_->setStyleSheet(TextSheet(ButtonTextColor()));
    ui_.showAllNotesButton_->setText(tr("View All Notes"));
    connect(ui_.showAllNotesButton_, &QPushButton::clicked, this, &NoteBoxDlg::OnClickedShowAllNotesButton);
}

int NoteBoxDlg::BoxType() const
{
    return store_->BoxType();
}

int NoteBoxDlg::InboxFilter() const
{
    // Filter(0) is the inbox filter and Filter(1) the sent filter.
    return store_->Filter(0);
}

int NoteBoxDlg::SentFilter() const
{
    return store_->Filter(1);
}

void NoteBoxDlg::LoadOlderNotes()
{
    // Tells the list which box it shows before the store fetches, so rows are laid out for that
    // box.
    ui_.noteListWidget_->SetBoxType(store_->BoxType());
    store_->LoadOlderNotes();
}

void NoteBoxDlg::LoadNewerNotes(bool owed)
{
    ui_.noteListWidget_->SetBoxType(store_->BoxType());
    store_->LoadNewerNotes(owed);
}

void NoteBoxDlg::ResetList()
{
    store_->Reset();
}

void NoteBoxDlg::ShowBox(int boxType)
{
    // The box type is set and the store reset before loading, so old pages and requests are
    // dropped and the fetch starts fresh.
    store_->SetBoxType(boxType);
    ResetList();
    LoadOlderNotes();
}

void NoteBoxDlg::SetFilter(int boxType, int filter)
{
    // Filter changes reset and reload the same way. Values used here: inbox 0 for all and 1 for
    // unread; sent 0 for all and 2 for reserved.
    store_->SetFilter(boxType, filter);
    ResetList();
    LoadOlderNotes();
}

void NoteBoxDlg::OnNoticeChanged(int notice)
{
    // kNoNotice leaves the view as it is. Any other notice hides the list and shows its message.
    // The show-all button appears only when a filter caused the empty result, that is, for any
    // notice other than kNoNotes.
    if (notice == NoteBoxStore::kNoNotice)
        return;
    const bool filtered = notice != NoteBoxStore::kNoNotes;
    ui_.infoMsgLabel_->setText(notice == NoteBoxStore::kNoUnreadNotes       ? tr("There are no unread notes.")
                               : notice == NoteBoxStore::kNoReservationNotes ? tr("There is no reservation note.")
                                                                             : tr("There are no notes."));
    ui_.noteListWidget_->hide();
    ui_.infoWidget_->show();
    ui_.showAllNotesButton_->setVisible(filtered);
}

void NoteBoxDlg::OnEventNewNote(const get_events_Ret::Event_Note* e)
{
    // The list takes the event first; then newer notes are fetched with owed set.
    ui_.noteListWidget_->OnEventNewNote(e);
    LoadNewerNotes(true);
}

void NoteBoxDlg::OnEventReadNote(const get_events_Ret::Event_Note* e)
{
    ui_.noteListWidget_->OnEventReadNote(e);
}

void NoteBoxDlg::OnEventRemoveNote(const get_events_Ret::Event_Note* e)
{
    ui_.noteListWidget_->OnEventRemoveNote(e);
}

void NoteBoxDlg::OnEventRemoveNoteAll(const get_events_Ret::Event_Note* e)
{
    // A null event is ignored.
    if (e)
        store_->ApplyRemoveAll(int(e->note_type));
}

void NoteBoxDlg::OnClickedSearchButton()
{
    // The first click creates a parentless search window with the team list, unless the host or
    // the group list is unavailable. Later clicks bring the existing window back from hidden or
    // minimized, then raise and activate it.
    if (!searchWidget_) {
        NoteHost* host = NoteHost::Get();
        QVector<feedgroups_info> groups;
        if (!host || !host->GetFeedGroupList(groups))
            return;
        auto* search = new NoteSearchWidget(nullptr);
        search->SetTeamList(groups, 0);
        search->setAttribute(Qt::WA_DeleteOnClose);
        searchWidget_ = search;
        search->show();
        return;
    }
    if (searchWidget_->isHidden())
        searchWidget_->show();
    if (searchWidget_->isMinimized())
        searchWidget_->showNormal();
    searchWidget_->raise();
    searchWidget_->activateWindow();
}

void NoteBoxDlg::OnClickedSendNoteButton()
{
    // Opens a blank composer.
    if (NoteHost* host = NoteHost::Get())
        host->ShowNewNote(0, {}, 0, nullptr);
}

void NoteBoxDlg::OnClickedInboxButton()
{
    ShowBox(0);
}

void NoteBoxDlg::OnClickedSentButton()
{
    ShowBox(1);
}

void NoteBoxDlg::OnClickedShowAllNotesButton()
{
    (store_->BoxType() == 1 ? sentAllAction_ : inboxAllAction_)->setChecked(true);
    SetFilter(store_->BoxType(), 0);
}

void NoteBoxDlg::OnListItemDoubleClicked(const QModelIndex& index)
{
    // An invalid index or a missing host does nothing; otherwise the viewer opens for the row's
    // note.
    const NoteListItem* item = index.isValid() ? ui_.noteListWidget_->GetModel()->ItemAt(index.row()) : nullptr;
    NoteHost* host = NoteHost::Get();
    if (item && host)
        host->ShowNoteViewer(item->info_.note);
}

void NoteBoxDlg::OnFilterButtonClicked()
{
    const QRect r = ui_.filterButton_->rect();
    // The menu opens at the button's bottom edge, inset from its right edge by the scaled offset.
    // Which menu opens depends on the current box.
    const QPoint at = ui_.filterButton_->mapToGlobal(QPoint(r.right() - DpiUtil::Scale(kNoteFilterMenuOffset), r.bottom()));
    (store_->BoxType() == 1 ? sentFilterMenu_ : inboxFilterMenu_)->popup(at);
}

void NoteBoxDlg::onFilterAllInboxNotes()
{
    SetFilter(0, 0);
}

void NoteBoxDlg::onFilterUnreadNotes()
{
    SetFilter(0, 1);
}

void NoteBoxDlg::onFilterAllSentNotes()
{
    SetFilter(1, 0);
}

void NoteBoxDlg::onFilterReservedNotes()
{
    SetFilter(1, 2);
}

void NoteBoxDlg::RequestVisibleProfileThumbs(const QModelIndex& first, const QModelIndex& last)
{
    // Walks the rows from first to last. An invalid last means the end of the model, and an
    // invalid first means no rows at all. For a first row of 3, an invalid last and 10 rows, rows
    // 3 to 9 are visited.
    NoteListModel* model = ui_.noteListWidget_->GetModel();
    const int lastRow = last.isValid() ? last.row() : model->rowCount() - 1;
    for (int row = qMax(0, first.row()); first.isValid() && row <= lastRow; ++row) {
        const QModelIndex index = model->index(row, 0);
        const quint64 team = index.data(NoteListModel::TeamRole).toULongLong();
        // The Sent box asks for the picture its row shows: the single recipient's.
        const quint64 user = index.data(NoteListModel::PhotoUserRole).toULongLong();
        // Rows with team 0, user 0 or an all-ones user are skipped.
        if (team == 0 || user == 0 || user == ~quint64(0))
            continue;
        const int size = DpiUtil::Scale(kNoteProfileThumbSide);
        // A thumbnail is requested only when the pool has no pixmap for that URL.
        if (PixPool::GetThumbPixmap(PixPool::GetProfileThumbUrl(team, user, size), true).isNull())
            PixPool::GetInstance()->RequestProfileThumb(store_->PictureApi(), team, user, size,
                                                        ui_.noteListWidget_->viewport());
    }
}

bool NoteBoxDlg::eventFilter(QObject* watched, QEvent* event)
{
    // paintingBadge_ lets the nested paint sent by PaintInboxBadge pass straight through to the
    // button.
    if (watched == ui_.inboxButton_ && event->type() == QEvent::Paint && !paintingBadge_)
        return PaintInboxBadge(event);
    if (watched == ui_.noteListWidget_ && event->type() == QEvent::KeyPress)
        return HandleListKey(event);
    // Returns false after drawing, so the navigation bar's own paint still runs.
    if (watched == ui_.navigationBarWidget_ && event->type() == QEvent::Paint)
        PaintBoxTitle();
    return false;
}

// The same paint event is sent to the button while the flag is set, so the button draws itself
// first. Returning true stops a second paint. The badge centre is ((left + w - 1) / 2, (top + h -
// 1) / 2). For w = 200 and h = 40: left = 199 - 66 = 133 and top = -13, so the centre is (166,
// 13).
bool NoteBoxDlg::PaintInboxBadge(QEvent* event)
{
    // The button paints itself first; the badge goes over it.
    paintingBadge_ = true;
    QCoreApplication::sendEvent(ui_.inboxButton_, event);
    paintingBadge_ = false;
    NoteHost* host = NoteHost::Get();
    NotifyWidget* panel = host ? host->GetNotifyWidget() : nullptr;
    // With no notify panel, the button is painted without a badge.
    if (!panel)
        return true;
    const int w = ui_.inboxButton_->width();
    const int h = ui_.inboxButton_->height();
    const int left = (w - 1) - w / 3;
    const int top = -(h / 3);
    QPainter painter(ui_.inboxButton_);
    CommonUtil::DrawCountBadge(&painter, 7, QPoint((left + w - 1) / 2, (top + h - 1) / 2), panel->NoteNewsCount(), 9);
    return true;
}

void NoteBoxDlg::PaintBoxTitle()
{
    QPainter painter(ui_.navigationBarWidget_);
    // The title is inset 20 pixels on the left and 10 on the right, centred vertically. It reads
    // Sent for box 1 and Inbox otherwise.
    const QRect r = ui_.navigationBarWidget_->rect().adjusted(20, 0, -10, 0);
    CommonUtil::DrawText(&painter, r, Qt::AlignLeft | Qt::AlignVCenter,
                         store_->BoxType() == 1 ? tr("Sent") : tr("Inbox"), kNoteBoxTitlePoints, false, BoxTitleColor(),
                         true);
}

bool NoteBoxDlg::HandleListKey(QEvent* event)
{
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Only Return or Enter on a valid current row opens the note, as a double click would, and
    // consumes the key; any other key passes through.
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    const QModelIndex current = ui_.noteListWidget_->currentIndex();
    if (!current.isValid())
        return false;
    OnListItemDoubleClicked(current);
    return true;
}

void NoteBoxDlg::InitOnce()
{
    CommonUtil::SetScrollBarStyle(ui_.noteListWidget_);
    UserConfig* config = UserConfig::GetInstance();
    // Saved geometry is restored only when the config keeps the layout and a saved geometry
    // exists; MoveIntoScreen then moves the window into a screen.
    if (config && config->MaintainLayout()) {
        const QByteArray geometry = config->NoteBoxGeometry();
        if (!geometry.isEmpty()) {
            CommonUtil::RestoreGeometry(this, geometry);
            CommonUtil::MoveIntoScreen(this);
        }
    }
}

void NoteBoxDlg::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // initialized_ is set after InitOnce, so the setup runs on the first show only.
    if (initialized_)
        return;
    InitOnce();
    initialized_ = true;
}

void NoteBoxDlg::closeEvent(QCloseEvent* event)
{
    // Closing the box also closes the search window and forgets it. The geometry is saved when the
    // config keeps the layout.
    if (searchWidget_)
        searchWidget_->close();
    searchWidget_ = nullptr;
    UserConfig* config = UserConfig::GetInstance();
    if (config && config->MaintainLayout())
        config->SetNoteBoxGeometry(saveGeometry());
    QWidget::closeEvent(event);
}
