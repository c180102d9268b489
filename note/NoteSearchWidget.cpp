/*
 * Builds the search window: the Inbox and Sent buttons and the search edit on top, then a splitter
 * with the team combo and hit list on the left and the note viewer on the right. Search reads and
 * checks the word, clears the old hits and asks for the first page. RequestSearch asks for the 20
 * notes after the list's last one, and OnSearchResult appends them, selects the first hit of a
 * first page and marks the end when a page comes short. Selecting a row shows its note in the
 * viewer, and when scrolling stops, the rows in view ask for profile thumbnails through a separate
 * request object.
 */
#include "note/NoteSearchWidget.h"

#include "api/ApiCallTo.h"
#include "api/FeedGroupRecords.h"
#include "app/CommonUtilStyle.h"
#include "app/DpiUtil.h"
#include "image/PixPool.h"
#include "note/NoteListModel.h"
#include "note/NoteSearchListWidget.h"
#include "note/NoteStyle.h"
#include "note/NoteWidget.h"
#include "org/TeamComboBox.h"
#include "widgets/MsgBox.h"
#include "widgets/SearchEdit.h"

#include <QtWidgets/QAction>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QVBoxLayout>

namespace {
// %1 is the side that gets no border, where the two buttons meet. %2 is the border colour, %3 the
// panel, %4 the text and %5 the checked background. The checked state restates the full border and
// turns the text to the panel colour.
const char* const kBoxButtonSheet =
    "QPushButton{\n\tborder: 1px solid %2;\n\t%1: none;\n\tbackground-color: %3;\n\tcolor: %4;\n}\n\n"
    "QPushButton:checked{\n\tborder: 1px solid %2;\n\tbackground-color: %5;\n\tcolor: %3;\n}";

QFrame* Line(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("color: %1").arg(KitStyle::Sheet(NoteStyle::FrameLineColor())));
    return line;
}

QPushButton* BoxButton(const QString& text, const char* name, const char* openSide, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(110, 30);
    QFont font = button->font();
    // On Qt 5's weight scale, 75 is Bold.
    font.setWeight(75);
    button->setFont(font);
    button->setCursor(Qt::PointingHandCursor);
    button->setCheckable(true);
    using namespace NoteStyle;
    button->setStyleSheet(QString::fromLatin1(kBoxButtonSheet)
                              .arg(QLatin1String(openSide), KitStyle::Sheet(FrameLineColor()), KitStyle::Sheet(PanelColor()),
                                   KitStyle::Sheet(ButtonTextColor()), KitStyle::Sheet(SearchAccentColor())));
    return button;
}

// Also true for an empty string, but Search only calls it with a word of two or more characters.
bool OnlyDots(const QString& text)
{
    for (const QChar c : text) {
        if (c != QLatin1Char('.'))
            return false;
    }
    return true;
}
}  // namespace

NoteSearchWidget::NoteSearchWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("NoteSearchWidget"));
    resize(NoteStyle::NoteSearchSize());
    setWindowTitle(tr("Note search"));
    setStyleSheet(NoteStyle::PanelSheet("QWidget", "NoteSearchWidget"));
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* tools = new QWidget(this);
    tools->setObjectName(QStringLiteral("toolWidget_"));
    tools->setFixedHeight(50);
    auto* toolRow = new QHBoxLayout(tools);
    toolRow->setSpacing(10);
    toolRow->setContentsMargins(10, -1, 10, -1);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    ui_.inboxButton_ = BoxButton(tr("Inbox"), "inboxButton_", "border-right", tools);
    ui_.sentButton_ = BoxButton(tr("Sent"), "sentButton_", "border-left", tools);
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    group->addButton(ui_.inboxButton_);
    group->addButton(ui_.sentButton_);
    buttons->addWidget(ui_.inboxButton_);
    buttons->addWidget(ui_.sentButton_);
    toolRow->addLayout(buttons);
    ui_.searchEdit_ = new SearchEdit(tools);
    ui_.searchEdit_->setObjectName(QStringLiteral("searchEdit_"));
    ui_.searchEdit_->setFixedHeight(30);
    ui_.searchEdit_->setFrame(false);
    ui_.searchEdit_->guideText_ = tr("Note search");
    toolRow->addWidget(ui_.searchEdit_);
    outer->addWidget(tools);
    outer->addWidget(Line(this));

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("splitter"));
    splitter->setChildrenCollapsible(false);
    auto* left = new QWidget(splitter);
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setSpacing(0);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    auto* comboWidget = new QWidget(left);
    auto* comboRow = new QHBoxLayout(comboWidget);
    comboRow->setContentsMargins(11, 11, 11, 11);
    ui_.teamComboBox_ = new TeamComboBox(comboWidget);
    ui_.teamComboBox_->setObjectName(QStringLiteral("teamComboBox_"));
    ui_.teamComboBox_->setFixedHeight(30);
    ui_.teamComboBox_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLength);
    comboRow->addWidget(ui_.teamComboBox_);
    leftColumn->addWidget(comboWidget);
    leftColumn->addWidget(Line(left));
    ui_.noteListWidget_ = new NoteSearchListWidget(left);
    ui_.noteListWidget_->setObjectName(QStringLiteral("noteListWidget_"));
    ui_.noteListWidget_->setMinimumWidth(NoteStyle::kSearchListMinWidth);
    ui_.noteListWidget_->setFrameShape(QFrame::NoFrame);
    ui_.noteListWidget_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui_.noteListWidget_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    leftColumn->addWidget(ui_.noteListWidget_);
    ui_.noteWidget_ = new NoteWidget(splitter);
    ui_.noteWidget_->setObjectName(QStringLiteral("noteWidget_"));
    ui_.noteWidget_->setMinimumSize(NoteStyle::SearchViewerMinSize());
    outer->addWidget(splitter);

    connect(ui_.searchEdit_, &QLineEdit::returnPressed, this, &NoteSearchWidget::Search);
    connect(ui_.searchEdit_, &SearchEdit::sig_deleteClicked, this, &NoteSearchWidget::Search);
    // This click comes before the clicked connections below, so checking Inbox at start runs no
    // search.
    ui_.inboxButton_->click();
    connect(ui_.inboxButton_, &QPushButton::clicked, this, &NoteSearchWidget::Search);
    connect(ui_.sentButton_, &QPushButton::clicked, this, &NoteSearchWidget::Search);
    connect(ui_.noteListWidget_, &NoteSearchListWidget::sig_scrollStop, this, &NoteSearchWidget::OnListScrollStop);
    // Reaching the bottom asks for the next page with the current word. RequestSearch ignores this
    // while a page is still pending or after the last page has come.
    connect(ui_.noteListWidget_, &NoteSearchListWidget::sig_scrollEnd, this, [this] { RequestSearch(keyword_); });
    connect(ui_.noteListWidget_, &NoteSearchListWidget::itemSelectionChanged, this, [this] {
        ui_.noteWidget_->SetSearchKeyword(keyword_);
        ui_.noteWidget_->ShowNote(ui_.noteListWidget_->SelectedNoteId());
    });
    // A note deleted in the viewer loses its row; a null event or a note id of 0 is ignored.
    connect(ui_.noteWidget_, &NoteWidget::sig_NoteDeleted, this, [this](const get_events_Ret::Event_Note* e) {
        if (e && e->note != 0)
            ui_.noteListWidget_->RemoveNote(e->note);
    });
    ui_.noteWidget_->SetViewMode(1);
    ui_.noteWidget_->SetMessage(tr("Search the word."));
    auto* escape = new QAction(this);
    escape->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(escape, &QAction::triggered, this, &QWidget::close);
    addAction(escape);
    auto* find = new QAction(this);
    find->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_F));
    connect(find, &QAction::triggered, this, [this] {
        ui_.searchEdit_->setFocus(Qt::OtherFocusReason);
        ui_.searchEdit_->selectAll();
    });
    addAction(find);
    const int width = NoteStyle::NoteSearchSize().width();
    // The list gets 35 % and the viewer 65 % of the unscaled width of 800, which gives 280 and
    // 520.
    splitter->setSizes({width * 35 / 100, width * 65 / 100});
    // Called after every fixed size above has been set, so that those sizes are scaled too.
    DpiUtil::ScaleWidgetTree(this);
    ui_.searchEdit_->setFocus(Qt::OtherFocusReason);
}

NoteSearchWidget::~NoteSearchWidget()
{
    api_.Clear();
    pictureApi_.Clear();
}

bool NoteSearchWidget::SetTeamList(const QVector<feedgroups_info>& groups, quint64 team)
{
    // Only team rows are added; entries with team 0 or a non-zero feed group are skipped. If
    // `team` is not found, current stays 0 and the first team is chosen.
    int current = 0;
    for (const feedgroups_info& info : groups) {
        if (info.team == 0 || info.feedgroup != 0)
            continue;
        if (info.team == team)
            current = ui_.teamComboBox_->count();
        ui_.teamComboBox_->addItem(info.groupname, QVariant::fromValue(info));
    }
    // With no team added, -1 leaves no row current.
    ui_.teamComboBox_->setCurrentIndex(ui_.teamComboBox_->count() > 0 ? current : -1);
    // Connected only after the current index is set, so filling the combo starts no search.
    connect(ui_.teamComboBox_, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &NoteSearchWidget::Search);
    return ui_.teamComboBox_->count() > 0;
}

void NoteSearchWidget::ClearResult()
{
    ui_.noteListWidget_->Clear();
    ui_.noteWidget_->SetMessage(tr("Search the word."));
    ui_.noteWidget_->update();
}

void NoteSearchWidget::Search()
{
    keyword_ = ui_.searchEdit_->text().trimmed();
    if (keyword_.isEmpty()) {
        ClearResult();
        return;
    }
    // A word of exactly one character is refused with a message, after the old hits are cleared.
    if (keyword_.size() == 1) {
        ClearResult();
        MsgBox::Information(this, tr("Noti"), tr("One character searches are not supported."));
        return;
    }
    // A new search resets the end flag and clears api_ before the list is emptied, so a page still
    // pending for the old word is dropped.
    searchEnd_ = false;
    api_.Clear();
    ClearResult();
    if (OnlyDots(keyword_)) {
        // Such a word would name another path of the service: nothing is asked.
        ui_.noteWidget_->SetMessage(tr("No results were found."));
        return;
    }
    RequestSearch(keyword_);
}

void NoteSearchWidget::RequestSearch(const QString& keyword)
{
    // One page at a time: an empty word, a search that has ended or a pending request stops here.
    if (keyword.isEmpty() || searchEnd_ || api_.GetRequestCount() > 0)
        return;
    get_note_search_Arg arg;
    arg.team = ui_.teamComboBox_->currentData().value<feedgroups_info>().team;
    arg.limit = 20;
    // The list's last note id is the base; OnSearchResult treats a base of 0 as the first page.
    arg.base = ui_.noteListWidget_->LastNoteId();
    arg.query = keyword;
    // The Inbox is box 0 and the Sent box is box 1, the numbers GetRowUsers reads.
    arg.box = ui_.inboxButton_->isChecked() ? 0 : 1;
    ApiCallTo(&api_, &Holvikapi::get_note_search, arg, this, &NoteSearchWidget::OnSearchResult);
}

void NoteSearchWidget::OnSearchResult(const get_note_search_Ret& ret)
{
    // A non-zero http_result shows an error but leaves searchEnd_ as it was, so the next scroll
    // end asks for the same page again.
    if (ret.http_result != 0) {
        ui_.noteWidget_->SetMessage(tr("unknown error."));
        return;
    }
    // An empty first page shows the message. An empty later page falls through, appends nothing
    // and ends the search below.
    if (ui_.noteListWidget_->count() == 0 && ret.notes.isEmpty()) {
        ui_.noteWidget_->SetMessage(tr("No results were found."));
        return;
    }
    // The box is taken from the request sent with this answer, not from the buttons.
    ui_.noteListWidget_->AppendNotes(ret.arg.box, keyword_, ret.notes);
    // Only after a first page with hits: the message is cleared and row 0 is selected, which shows
    // that note through itemSelectionChanged.
    if (ret.arg.base == 0 && ui_.noteListWidget_->count() > 0) {
        ui_.noteWidget_->SetMessage(QString());
        ui_.noteListWidget_->setCurrentIndex(ui_.noteListWidget_->GetModel()->index(0, 0));
    }
    // A short page is the last one. With a limit of 20, a page of 13 sets searchEnd_; a page of 20
    // leaves it unset, and the next scroll end may then get 0.
    if (ret.notes.size() < ret.arg.limit)
        searchEnd_ = true;
}

void NoteSearchWidget::OnListScrollStop(QModelIndex firstIndex, QModelIndex lastIndex)
{
    // The rows in view, this window's own: no range is shared with other windows.
    if (!firstIndex.isValid())
        return;
    NoteListModel* model = ui_.noteListWidget_->GetModel();
    // An invalid last index, when the viewport reaches past the last row, runs the loop to the
    // model's final row.
    const int last = lastIndex.isValid() ? lastIndex.row() : model->rowCount() - 1;
    // The rowCount check also stops at rows removed since the signal was sent.
    for (int row = firstIndex.row(); row <= last && row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        const quint64 user = index.data(NoteListModel::PhotoUserRole).toULongLong();
        // A row with photo user 0 needs no picture. Requests go through pictureApi_, so they never
        // hold up a page on api_.
        if (user != 0)
            PixPool::GetInstance()->RequestProfileThumb(&pictureApi_, index.data(NoteListModel::TeamRole).toULongLong(), user,
                                                        NoteStyle::kNoteProfileThumbSide, ui_.noteListWidget_->viewport());
    }
}
