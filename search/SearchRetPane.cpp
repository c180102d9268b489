/*
 * Runs the steps both search panes share, leaving the subclass to send pages and show hits. Search
 * checks the text and the team, queues text while a page is pending, and otherwise starts a new
 * generation before calling StartSearch. The subclass's answer handler calls DropAnswer, which
 * runs queued text or rejects answers from older generations. A change of current row restarts a
 * single-shot Qt timer, and ShowDetail runs only when it fires. The event filter paints the
 * header, link button, detail area and combo strip.
 */
#include "search/SearchRetPane.h"

#include "app/DpiUtil.h"
#include "app/FontHelper.h"
#include "org/TeamComboBox.h"
#include "search/SearchPanePaint.h"
#include "search/SearchRetList.h"
#include "search/SearchStyle.h"
#include "search/SearchWidget.h"
#include "widgets/MsgBox.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QTimer>
#include <QtCore/QTimerEvent>
#include <QtWidgets/QSplitter>

using DpiUtil::Scale;
using namespace SearchStyle;

namespace {

// One delay shared by every pane, so tests can shorten it for all of them.
int g_noResultsDelayMs = kNoResultsDelayMs;

}  // namespace

void SearchRetPane::SetNoResultsDelayForTest(int ms)
{
    // Zero or a negative value restores the default delay.
    g_noResultsDelayMs = ms > 0 ? ms : kNoResultsDelayMs;
}

SearchRetPane::SearchRetPane(SearchRetList* list, const char* paneName, const char* headerName, const char* areaName,
                             SearchThumbRequests::HitOfRow hitOfRow, QWidget* parent)
    : QWidget(parent)
    , list_(list)
    , thumbs_(list, std::move(hitOfRow))
    , clearTimer_(new QTimer(this))
{
    clearTimer_->setObjectName(QStringLiteral("noResultsTimer"));
    clearTimer_->setSingleShot(true);
    // Not once a newer search has begun: its rows may be there by then.
    connect(clearTimer_, &QTimer::timeout, this, [this] {
        // ClearLater stamps clearGeneration_, so a search begun since then cancels this clear.
        if (generation_ == clearGeneration_)
            OnClear();
    });
    form_ = SearchPaneForm::Build(this, paneName, list_, headerName, areaName);
    form_.header_->setAttribute(Qt::WA_MouseTracking);
    form_.header_->installEventFilter(this);
    form_.header_->hide();
    form_.linkButton_->installEventFilter(this);
    connect(form_.linkButton_, &QAbstractButton::clicked, this, &SearchRetPane::OnLinkButtonClicked);
    form_.detailArea_->installEventFilter(this);
    // Changes of the current row drive the selection delay (see OnCurrentItemChanged).
    connect(list_, &QListWidget::currentItemChanged, this, &SearchRetPane::OnCurrentItemChanged);
    connect(list_, &SearchRetList::sig_scrollStop, this, &SearchRetPane::OnListScrollStop);
    connect(list_, &SearchRetList::sig_scrollEnd, this, &SearchRetPane::OnListScrollEnd);
    form_.comboWidget_->installEventFilter(this);
    connect(form_.teamCombo_, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &SearchRetPane::OnTeamComboChanged);
    // These fonts are kept for the subclasses' header painting.
    boldFont_ = FontHelper(this).SetPointSize(10, true).SetBold(true).Font();
    smallFont_ = FontHelper(this).SetPointSize(8, true).SetBold(false).Font();
}

SearchRetPane::~SearchRetPane()
{
    api_.Clear();
}

QString SearchRetPane::GetSearchText() const
{
    // Without a SearchWidget parent the text is empty, and Search then clears the pane.
    const auto* window = qobject_cast<const SearchWidget*>(parentWidget());
    return window ? window->GetSearchText() : QString();
}

feedgroups_info SearchRetPane::CurrentEntry() const
{
    const int index = form_.teamCombo_->currentIndex();
    // Each entry's feedgroups_info is stored in the combo's item data. An empty combo gives index
    // -1 and so a default entry whose team Search treats as none.
    return index < 0 ? feedgroups_info() : form_.teamCombo_->itemData(index, Qt::UserRole).value<feedgroups_info>();
}

void SearchRetPane::showEvent(QShowEvent* event)
{
    if (firstShow_) {
        firstShow_ = false;
        // The splitter is sized only on the first show, when width() is real; later shows keep the
        // sizes the user chose.
        form_.splitter_->setSizes({Scale(kListColumn), width() - Scale(kListColumn)});
    }
    QWidget::showEvent(event);
}

// ---- the filter

void SearchRetPane::SetTeamFilter(const QVector<feedgroups_info>& groups, quint64 team)
{
    // An empty list of groups keeps the current filter unchanged.
    if (groups.isEmpty())
        return;
    form_.teamCombo_->clear();
    for (const feedgroups_info& entry : groups) {
        // Entries with team 0, and entries the pane does not offer, never reach the combo.
        if (entry.team == 0 || !OffersEntry(entry))
            continue;
        form_.teamCombo_->addItem(QIcon(), entry.groupname, QVariant::fromValue(entry));
        if (entry.team == team && entry.feedgroup == 0)
            form_.teamCombo_->setCurrentIndex(form_.teamCombo_->count() - 1);
    }
    if (team == 0 && form_.teamCombo_->count() > 0)
        form_.teamCombo_->setCurrentIndex(0);
}

void SearchRetPane::OnTeamComboChanged(int index)
{
    // clear() reports index -1, which starts no search; adding or choosing an entry does start
    // one.
    if (index >= 0)
        Search(GetSearchText());
}

// ---- searching

void SearchRetPane::Search(const QString& text)
{
    // BeginSearch makes any answer still on its way stale, and the queued text is dropped.
    if (text.isEmpty()) {
        BeginSearch();
        hasQueued_ = false;
        noResults_ = false;
        OnClear();
        return;
    }
    // size() counts UTF-16 units, so one character outside the BMP (two units) is not refused
    // here.
    if (text.size() == 1) {
        MsgBox::Information(this, tr("Noti"), tr("One character searches are not supported."), QMessageBox::Ok,
                            QMessageBox::NoButton);
        return;
    }
    if (CurrentEntry().team == 0)
        return;
    // Only the latest text is kept: if "abc" and then "abcd" are typed while "ab" is pending, only
    // "abcd" runs.
    if (api_.GetRequestCount() > 0) {
        // Runs when the page on its way has come.
        hasQueued_ = true;
        queuedText_ = text;
        return;
    }
    // The generation is bumped before StartSearch, so the subclass's MarkSent stamps the new one.
    BeginSearch();
    list_->allLoaded_ = false;
    StartSearch(text);
    form_.detailArea_->update();
}

bool SearchRetPane::DropAnswer()
{
    if (hasQueued_) {
        hasQueued_ = false;
        const QString text = queuedText_;
        // The queued search runs after the current callback has returned, not inside it.
        QTimer::singleShot(0, this, [this, text] { Search(text); });
        return true;
    }
    // The answer is stale when a search has begun since it was sent, including a clear by empty
    // text.
    return sentGeneration_ != generation_;
}

void SearchRetPane::ShowErrorLater()
{
    QTimer::singleShot(0, this, [this] {
        MsgBox::Information(this, tr("Error"), tr("unknown error."), QMessageBox::Ok, QMessageBox::NoButton);
    });
}

void SearchRetPane::ClearLater()
{
    noResults_ = true;
    // The clear is tied to this generation; a search begun within the delay cancels it.
    clearGeneration_ = generation_;
    clearTimer_->start(g_noResultsDelayMs);
}

void SearchRetPane::OnListScrollEnd()
{
    // Another page is asked for only when paging is open, a keyword and rows exist, a team is
    // chosen and no request is pending.
    if (list_->allLoaded_ || list_->keyword_.isEmpty() || list_->count() == 0 || CurrentEntry().team == 0 ||
        api_.GetRequestCount() > 0)
        return;
    RequestNextPage();
}

void SearchRetPane::OnListScrollStop(QModelIndex firstIndex, QModelIndex lastIndex)
{
    thumbs_.Add(firstIndex, lastIndex);
}

// Used both when the text is cleared and at the start of each message search.
void SearchRetPane::OnClear()
{
    form_.header_->hide();
    list_->clear();
    thumbs_.Clear();
    CloseDetail();
    update();
    form_.detailArea_->update();
}

// ---- the selected hit

void SearchRetPane::OnCurrentItemChanged(QListWidgetItem* current, QListWidgetItem* previous)
{
    if (current == previous)
        return;
    if (timerId_ != 0)
        killTimer(timerId_);
    // Each change restarts the timer. Arrowing through three rows faster than the delay opens only
    // the row finally kept.
    timerId_ = startTimer(kSelectionDelayMs, Qt::CoarseTimer);
}

void SearchRetPane::timerEvent(QTimerEvent* event)
{
    // Other timers' events go on to the base untouched.
    if (timerId_ != 0 && event->timerId() == timerId_) {
        killTimer(timerId_);
        timerId_ = 0;
        // The list may have been cleared meanwhile; then nothing is shown.
        if (QListWidgetItem* current = list_->currentItem())
            ShowDetail(current);
    }
    QWidget::timerEvent(event);
}

void SearchRetPane::OnLinkButtonClicked()
{
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    // The first selected item is opened, not currentItem().
    if (!selected.isEmpty())
        OpenHitElsewhere(selected.first());
}

// ---- painting

bool SearchRetPane::eventFilter(QObject* watched, QEvent* event)
{
    // Only paint events are handled; every other event passes through.
    if (event->type() != QEvent::Paint)
        return false;
    if (watched == form_.header_) {
        // Without a detail the header paints normally.
        if (!HasDetail())
            return false;
        PaintHeader();
        return true;
    }
    if (watched == form_.linkButton_) {
        SearchPanePaint::PaintLinkButton(form_.linkButton_, LinkText());
        return true;
    }
    if (watched == form_.detailArea_) {
        SearchPanePaint::PaintDetailArea(form_.detailArea_, IsLoading(), DetailText());
        // Returning false lets the area still receive its own paint event after this.
        return false;
    }
    if (watched == form_.comboWidget_)
        SearchPanePaint::PaintStrip(form_.comboWidget_);
    return false;
}
