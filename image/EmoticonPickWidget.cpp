/*
 * Builds the chat window's emoticon popup: one checkable tab button per collection folder, each
 * tied through dynamic properties to its own hidden QListWidget and to its folder path. The tabs
 * are built once, on the first show. Choosing a tab shows its list and, when that list is empty
 * and no fill is running for it, starts a CellPictureLoader job. The job's pictures arrive in
 * OnPictures, and OnFillFinished drops its record from fills_. The tab strip and the buttons are
 * drawn through the event filter, and the frame's title is the checked tab's text.
 */
#include "image/EmoticonPickWidget.h"

#include "app/CommonUtilStyle.h"
#include "app/CommonUtilWindow.h"
#include "app/DpiUtil.h"
#include "app/ResourceFolders.h"
#include "image/CellPictureLoader.h"
#include "image/ImageStyle.h"
#include "image/PickerFrame.h"
#include "image/PickerWindowHandler.h"

#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QShortcut>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace {

// Collection folders whose tab text comes from the catalogue.
const char* const kTranslatedFolders[] = {
    QT_TRANSLATE_NOOP("EmoticonPickWidget", "sorba_1"), QT_TRANSLATE_NOOP("EmoticonPickWidget", "sorba_2"),
    QT_TRANSLATE_NOOP("EmoticonPickWidget", "sorba_3"), QT_TRANSLATE_NOOP("EmoticonPickWidget", "sorba_4"),
    QT_TRANSLATE_NOOP("EmoticonPickWidget", "sorba_5"), QT_TRANSLATE_NOOP("EmoticonPickWidget", "sorba_6"),
};

// A button's text shows "&" as a mnemonic mark unless it is doubled.
QString PlainButtonText(const QString& text)
{
    // Doubling makes "A&B" become "A&&B", so it shows as written instead of underlining B;
    // ButtonTextShown undoes this when the text is drawn by hand.
    return QString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Turns each "&&" back into "&", giving the text as the user sees it, for the custom button paint
// and the frame title.
QString ButtonTextShown(const QPushButton* button)
{
    return button->text().replace(QStringLiteral("&&"), QStringLiteral("&"));
}

}  // namespace

EmoticonPickWidget::EmoticonPickWidget(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint),
      loader_(new CellPictureLoader(this))
{
    setObjectName(QStringLiteral("EmoticonPickWidget"));
    new PickerWindowHandler(this);
    setWindowTitle(tr("EmoticonPickWidget"));
    setFixedSize(PickerStyle::EmoticonSize());
    auto* mainLayout = new QVBoxLayout(this);
    mainLayout->setSpacing(0);
    mainLayout->setContentsMargins(PickerStyle::kMarginSide, PickerStyle::kMarginTop, PickerStyle::kMarginSide,
                                   PickerStyle::kMarginSide);
    listWidget_ = new QWidget(this);
    listWidget_->setObjectName(QStringLiteral("listWidget_"));
    tabWidget_ = new QWidget(this);
    tabWidget_->setObjectName(QStringLiteral("tabWidget_"));
    tabWidget_->setFixedHeight(PickerStyle::kEmoticonTabHeight);
    mainLayout->addWidget(listWidget_);
    mainLayout->addWidget(tabWidget_);
    // Loader signals are matched to a fill by job number, so one loader serves the fills of every
    // tab.
    connect(loader_, &CellPictureLoader::sig_Pictures, this, &EmoticonPickWidget::OnPictures);
    connect(loader_, &CellPictureLoader::sig_Finished, this, &EmoticonPickWidget::OnFillFinished);
    // Esc goes through close(), which closeEvent turns into a hide.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);
    connect(new QShortcut(QKeySequence(Qt::Key_Tab), this), &QShortcut::activated, this, &EmoticonPickWidget::OnTabKey);
    // The tab strip's background is painted by eventFilter instead of the style.
    tabWidget_->installEventFilter(this);
    DpiUtil::ScaleWidgetTree(this);
}

EmoticonPickWidget::~EmoticonPickWidget() = default;

bool EmoticonPickWidget::IsFilling() const
{
    return loader_->IsRunning();
}

QString EmoticonPickWidget::TabName(const QString& folder)
{
    // Only names listed in kTranslatedFolders are run through tr(); any other folder name is shown
    // unchanged.
    for (const char* name : kTranslatedFolders) {
        if (folder == QLatin1String(name))
            return tr(name);
    }
    return folder;
}

QPushButton* EmoticonPickWidget::CheckedTab() const
{
    // The button group is exclusive, so at most one button is normally checked; the result is null
    // before the first tab is chosen.
    const auto checked = std::find_if(tabButtons_.cbegin(), tabButtons_.cend(),
                                      [](const QPushButton* button) { return button->isChecked(); });
    return checked == tabButtons_.cend() ? nullptr : *checked;
}

QListWidget* EmoticonPickWidget::ListOf(const QPushButton* button)
{
    // The "list" property holds the QListWidget as a QObject*; qobject_cast gives null for a
    // button without one.
    return qobject_cast<QListWidget*>(qvariant_cast<QObject*>(button->property("list")));
}

// The collections in name order (as the file system of the program's first home lists them).
void EmoticonPickWidget::LoadTabs(const QString& folder)
{
    // Builds the tabs once: a second call, or an empty or missing folder, changes nothing. Because
    // showEvent clears firstShow_ before calling here, a folder missing on the first show leaves
    // the picker without tabs for its whole life.
    if (!tabButtons_.empty() || folder.isEmpty() || !QDir(folder).exists())
        return;
    // All lists share one vertical layout; only the chosen one is shown, and the rest stay hidden.
    auto* listLayout = new QVBoxLayout(listWidget_);
    listLayout->setSpacing(0);
    listLayout->setContentsMargins(0, 0, 0, 0);
    auto* tabLayout = new QHBoxLayout(tabWidget_);
    const int margin = DpiUtil::Scale(PickerStyle::kEmoticonTabMargin);
    tabLayout->setSpacing(0);
    tabLayout->setContentsMargins(margin, margin, margin, margin);
    tabGroup_ = new QButtonGroup(tabWidget_);
    tabGroup_->setExclusive(true);
    const QFileInfoList tabs =
        QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& tab : tabs) {
        // The list is made before the button is pushed, so both take the same number: iconList1_
        // goes with tabButton1_.
        QListWidget* list = MakeList();
        listLayout->addWidget(list);
        auto* button = new QPushButton(PlainButtonText(TabName(tab.fileName())), tabWidget_);
        button->setObjectName(QStringLiteral("tabButton%1_").arg(tabButtons_.size() + 1));
        tabButtons_.push_back(button);
        button->setMinimumHeight(tabWidget_->maximumHeight());
        button->setCheckable(true);
        button->installEventFilter(this);
        // The button carries its list and folder as properties, which OnTabButtonClicked and
        // ListOf read back.
        button->setProperty("list", QVariant::fromValue<QObject*>(list));
        button->setProperty("path", tab.filePath());
        connect(button, &QPushButton::clicked, this, &EmoticonPickWidget::OnTabButtonClicked);
        tabLayout->addWidget(button);
        tabGroup_->addButton(button);
    }
}

QListWidget* EmoticonPickWidget::MakeList()
{
    auto* list = new QListWidget(listWidget_);
    list->setObjectName(QStringLiteral("iconList%1_").arg(tabButtons_.size() + 1));
    CommonUtil::SetScrollBarStyle(list);
    list->setMovement(QListView::Static);
    list->setViewMode(QListView::IconMode);
    list->setResizeMode(QListView::Adjust);
    list->setUniformItemSizes(true);
    const int cell = DpiUtil::Scale(PickerStyle::kEmoticonCell);
    list->setGridSize(QSize(cell, cell));
    list->setIconSize(QSize(cell, cell));
    list->setFrameShape(QFrame::NoFrame);
    list->setFrameShadow(QFrame::Plain);
    list->setStyleSheet(list->styleSheet() + QStringLiteral("QListView::item:selected { border: 0px; }\n") +
                        QStringLiteral("QListView::item:hover { background: transparent }\n"));
    list->hide();
    connect(list, &QListWidget::itemDoubleClicked, this, &EmoticonPickWidget::OnListItemDoubleClicked);
    return list;
}

void EmoticonPickWidget::OnTabButtonClicked()
{
    // sender() is a tab button both for real clicks and for the clicked signals emitted by
    // OnTabKey and by the first show.
    auto* chosen = qobject_cast<QPushButton*>(sender());
    if (!chosen)
        return;
    for (QPushButton* button : tabButtons_) {
        QListWidget* list = ListOf(button);
        const QString path = button->property("path").toString();
        if (path.isEmpty() || !list)
            continue;
        if (button != chosen) {
            list->hide();
            continue;
        }
        list->show();
        // A list with a running fill is not filled again, so repeated clicks during loading start
        // no duplicate jobs. A list still empty after its fill ended is read again on the next
        // click.
        const bool filling = std::any_of(fills_.cbegin(), fills_.cend(), [list](const Fill& fill) { return fill.list == list; });
        if (list->count() == 0 && !filling)
            FillList(list, path);
    }
    // Repaints the frame so that its title shows the new tab's text.
    update();
}

// Every file of the folder in name order; those that do not load as a picture are left out.
void EmoticonPickWidget::FillList(QListWidget* list, const QString& folder)
{
    Fill fill;
    fill.list = list;
    QVector<CellPictureLoader::Source> sources;
    // files keeps every file in the same order as sources, because OnPictures maps the loader's
    // indexes back into it.
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        fill.files.append(file.filePath());
        sources.append({file.filePath(), QImage()});
    }
    // An empty folder starts no job, so the list stays empty and its folder is read again the next
    // time the tab is chosen.
    if (sources.isEmpty())
        return;
    // Pictures are scaled to the same cell size that MakeList gives the grid and icons.
    const int cell = DpiUtil::Scale(PickerStyle::kEmoticonCell);
    fill.job = loader_->Start(sources, QSize(cell, cell), false);
    fills_.append(fill);
}

void EmoticonPickWidget::OnPictures(int job, const QVector<int>& indexes, const QVector<QImage>& images)
{
    // Pictures arrive in batches. indexes and images run in parallel, and each index points into
    // the fill's files, whose path becomes the item's UserRole data for the double click. An index
    // that is absent, such as 1 in {0, 2}, gives no item.
    for (const Fill& fill : qAsConst(fills_)) {
        if (fill.job != job)
            continue;
        for (int i = 0; i < indexes.size(); ++i) {
            auto* item = new QListWidgetItem(CellPictureLoader::Icon(images.at(i)), QString());
            item->setData(Qt::UserRole, fill.files.at(indexes.at(i)));
            fill.list->addItem(item);
        }
        // Only the first fill with this job gets the batch; a job not found in fills_ adds
        // nothing.
        return;
    }
}

void EmoticonPickWidget::OnFillFinished(int job)
{
    // Dropping the record lets OnTabButtonClicked refill the list later if it stayed empty.
    fills_.erase(std::remove_if(fills_.begin(), fills_.end(), [job](const Fill& fill) { return fill.job == job; }),
                 fills_.end());
}

void EmoticonPickWidget::OnListItemDoubleClicked(QListWidgetItem* item)
{
    // The hide below runs even when the item is null or has no path, so any double click closes
    // the picker.
    if (item) {
        const QVariant path = item->data(Qt::UserRole);
        if (path.isValid())
            emit sig_EmoticonPixmap(path.toString());
    }
    hide();
}

void EmoticonPickWidget::OnTabKey()
{
    if (tabButtons_.empty())
        return;
    const auto checked = std::find(tabButtons_.cbegin(), tabButtons_.cend(), CheckedTab());
    // The index wraps: with three tabs and the third checked, (2 + 1) % 3 gives 0. With none
    // checked, the first tab is chosen.
    const size_t next = checked == tabButtons_.cend() ? 0 : size_t(checked - tabButtons_.cbegin() + 1) % tabButtons_.size();
    QPushButton* button = tabButtons_.at(next);
    button->setChecked(true);
    // setChecked does not emit clicked, so it is emitted by hand to run OnTabButtonClicked with
    // this button as sender.
    emit button->clicked(true);
}

bool EmoticonPickWidget::event(QEvent* event)
{
    // Losing activation, for example by a click elsewhere, hides the picker.
    if (event->type() == QEvent::WindowDeactivate)
        hide();
    return QWidget::event(event);
}

bool EmoticonPickWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == tabWidget_ && event->type() == QEvent::Paint) {
        PickerFrame::PaintTabBar(tabWidget_, PickerStyle::EmoticonTabLine());
        // Returning true suppresses the tab strip's own paint.
        return true;
    }
    auto* button = qobject_cast<QPushButton*>(watched);
    // Filtered events of anything but the tab buttons get the default handling.
    if (!button || std::find(tabButtons_.cbegin(), tabButtons_.cend(), button) == tabButtons_.cend())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Enter:
        // The cursor is set on the whole picker, so it changes as the pointer enters and leaves a
        // tab.
        setCursor(Qt::PointingHandCursor);
        break;
    case QEvent::Leave:
        setCursor(Qt::ArrowCursor);
        break;
    case QEvent::Paint: {
        QPainter painter(button);
        painter.fillRect(button->rect(), button->isChecked() ? PickerStyle::EmoticonTabChosen() : PickerStyle::EmoticonTab());
        painter.setPen(PickerStyle::EmoticonTabText());
        painter.drawText(button->rect(), Qt::AlignCenter, ButtonTextShown(button));
        // Returning true keeps QPushButton's own paint from covering the fill and the text.
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void EmoticonPickWidget::paintEvent(QPaintEvent*)
{
    const QPushButton* checked = CheckedTab();
    // The frame is titled with the checked tab's text, and left untitled before any tab is chosen.
    PickerFrame::Paint(this, checked ? ButtonTextShown(checked) : QString());
}

void EmoticonPickWidget::closeEvent(QCloseEvent* event)
{
    // Ignoring the close keeps the picker alive with its filled lists; it is only hidden, so the
    // next show finds the same tab.
    event->ignore();
    hide();
}

void EmoticonPickWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Later shows only move the window back inside the screen.
    if (!firstShow_) {
        CommonUtil::MoveIntoScreen(this);
        return;
    }
    firstShow_ = false;
    LoadTabs(ResourceFolders::Locate(QStringLiteral("image/custom")));
    // The first tab is checked after a delay, and the window is moved into the screen in the same
    // callback; when no tabs were built, only the move happens.
    QTimer::singleShot(PickerStyle::kFirstTabDelayMs, this, [this] {
        if (!tabButtons_.empty()) {
            QPushButton* first = tabButtons_.front();
            first->setChecked(true);
            emit first->clicked(true);
        }
        CommonUtil::MoveIntoScreen(this);
    });
}
