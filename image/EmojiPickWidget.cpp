/*
 * Builds the emoji picker: one hidden icon list and one tab button for each category, of which
 * only the chosen list is shown. A category's list is filled the first time it is shown: its codes
 * are collected from the pool, a loader job scales the pictures, and each batch adds items in
 * source order until the job finishes. A clicked item emits its code point. Escape and losing
 * activation close the window, and Tab cycles through the categories.
 */
#include "image/EmojiPickWidget.h"

#include "app/CommonUtilStyle.h"
#include "app/CommonUtilWindow.h"
#include "app/DpiUtil.h"
#include "image/CellPictureLoader.h"
#include "image/EmojiIconListItem.h"
#include "image/ImageStyle.h"
#include "image/PickerFrame.h"
#include "image/PickerWindowHandler.h"
#include "image/PixPool.h"
#include "widgets/QSkinButton.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QShortcut>
#include <QtWidgets/QVBoxLayout>

namespace {

// One tab: the code of the emoji shown on its button and the untranslated title shown above the
// lists.
struct Category
{
    const char* buttonCode;
    const char* title;
};

// Category N of the picker is category N of the pool's emoji list.
const Category kCategories[EmojiPickWidget::kCategoryCount] = {
    {"1f600", QT_TRANSLATE_NOOP("EmojiPickWidget", "people")},
    {"1f332", QT_TRANSLATE_NOOP("EmojiPickWidget", "nature")},
    {"1f354", QT_TRANSLATE_NOOP("EmojiPickWidget", "food")},
    {"1f389", QT_TRANSLATE_NOOP("EmojiPickWidget", "celebration")},
    {"1f3c0", QT_TRANSLATE_NOOP("EmojiPickWidget", "activity")},
    {"1f3e2", QT_TRANSLATE_NOOP("EmojiPickWidget", "travel")},
    {"1f197", QT_TRANSLATE_NOOP("EmojiPickWidget", "Objects")},
};

// The icon side scaled for the screen's DPI; it is used for the list icons, the button images and
// the loader's cell.
QSize IconSize()
{
    return QSize(DpiUtil::Scale(PickerStyle::kEmojiIcon), DpiUtil::Scale(PickerStyle::kEmojiIcon));
}

}  // namespace

EmojiPickWidget::EmojiPickWidget(QWidget* parent)
    : EmojiPicker(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint),
      loader_(new CellPictureLoader(this)),
      fillJobs_(kCategoryCount, 0),
      fillCodes_(kCategoryCount)
{
    setObjectName(QStringLiteral("EmojiPickWidget"));
    new PickerWindowHandler(this);
    setWindowTitle(tr("EmojiPickWidget"));
    resize(PickerStyle::kEmojiWidth, PickerStyle::kEmojiMinHeight);
    setFixedWidth(PickerStyle::kEmojiWidth);
    setMinimumHeight(PickerStyle::kEmojiMinHeight);
    setMaximumHeight(PickerStyle::kEmojiMaxHeight);

    auto* mainLayout = new QVBoxLayout(this);
    mainLayout->setSpacing(0);
    mainLayout->setContentsMargins(PickerStyle::kMarginSide, PickerStyle::kMarginTop, PickerStyle::kMarginSide,
                                   PickerStyle::kMarginSide);
    listWidget_ = new QWidget(this);
    listWidget_->setObjectName(QStringLiteral("listWidget_"));
    auto* listLayout = new QVBoxLayout(listWidget_);
    listLayout->setSpacing(PickerStyle::kEmojiListSpacing);
    listLayout->setContentsMargins(0, 0, 0, 0);
    tabWidget_ = new QWidget(this);
    tabWidget_->setObjectName(QStringLiteral("tabWidget_"));
    tabWidget_->setFixedHeight(PickerStyle::kEmojiTabHeight);
    auto* tabLayout = new QHBoxLayout(tabWidget_);
    tabLayout->setSpacing(0);
    tabLayout->setContentsMargins(0, PickerStyle::kEmojiTabTopMargin, 0, 0);
    mainLayout->addWidget(listWidget_);
    mainLayout->addWidget(tabWidget_);
    buttonGroup = new QButtonGroup(this);

    // These pointer tables let a single loop build the lists and buttons and still set the named
    // members.
    QListWidget** lists[] = {&iconList1_, &iconList2_, &iconList3_, &iconList4_, &iconList5_, &iconList6_, &iconList7_};
    QSkinButton** buttons[] = {&emojiButton1_, &emojiButton2_, &emojiButton3_, &emojiButton4_,
                               &emojiButton5_, &emojiButton6_, &emojiButton7_};
    void (EmojiPickWidget::*chooses[])() = {&EmojiPickWidget::OnButton1, &EmojiPickWidget::OnButton2,
                                          &EmojiPickWidget::OnButton3, &EmojiPickWidget::OnButton4,
                                          &EmojiPickWidget::OnButton5, &EmojiPickWidget::OnButton6,
                                          &EmojiPickWidget::OnButton7};
    const int cell = DpiUtil::Scale(PickerStyle::kEmojiCell);
    for (int i = 0; i < kCategoryCount; ++i) {
        auto* list = new QListWidget(listWidget_);
        list->setObjectName(QStringLiteral("iconList%1_").arg(i + 1));
        list->setDragEnabled(false);
        list->setDropIndicatorShown(false);
        list->setViewMode(QListView::IconMode);
        list->setMovement(QListView::Static);
        list->setResizeMode(QListView::Adjust);
        list->setUniformItemSizes(true);
        list->setGridSize(QSize(cell, cell));
        list->setIconSize(IconSize());
        list->setFrameShape(QFrame::NoFrame);
        CommonUtil::SetScrollBarStyle(list);
        // Every list starts hidden; the first show picks the first category.
        list->hide();
        connect(list, &QListWidget::itemClicked, this, &EmojiPickWidget::OnListItemClicked);
        listLayout->addWidget(list);
        *lists[i] = list;
        lists_.append(list);

        auto* button = new QSkinButton(tabWidget_);
        button->setObjectName(QStringLiteral("emojiButton%1_").arg(i + 1));
        button->setMinimumHeight(PickerStyle::kEmojiTabHeight);
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        // The button code is hexadecimal text, e.g. "1f600" becomes 0x1F600.
        const uint code = QString::fromLatin1(kCategories[i].buttonCode).toUInt(nullptr, 16);
        const QPixmap picture =
            PixPool::GetInstance()->GetEmojiPixmap(code, QSize(PickerStyle::kEmojiIcon, PickerStyle::kEmojiIcon));
        if (!picture.isNull())
            button->SetSkinPixmap(picture, true);
        button->SetImageSize(IconSize().width(), IconSize().height());
        button->SetBackgroundColor(PickerStyle::EmojiTab());
        button->SetHoverBackgroundColor(PickerStyle::EmojiTabHover());
        connect(button, &QPushButton::clicked, this, chooses[i]);
        tabLayout->addWidget(button);
        buttonGroup->addButton(button);
        *buttons[i] = button;
        buttons_.append(button);
    }

    connect(loader_, &CellPictureLoader::sig_Pictures, this, &EmojiPickWidget::OnPictures);
    connect(loader_, &CellPictureLoader::sig_Finished, this, &EmojiPickWidget::OnFillFinished);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);
    connect(new QShortcut(QKeySequence(Qt::Key_Tab), this), &QShortcut::activated, this, &EmojiPickWidget::OnTabKey);
    // Paints of the tab bar are taken over by eventFilter.
    tabWidget_->installEventFilter(this);
    DpiUtil::ScaleWidgetTree(this);
}

EmojiPickWidget::~EmojiPickWidget() = default;

int EmojiPickWidget::CurrentCategory() const
{
    // The visible list marks the category, numbered from 1; 0 means no list is shown yet, as
    // before the first show.
    for (int i = 0; i < kCategoryCount; ++i) {
        if (!lists_.at(i)->isHidden())
            return i + 1;
    }
    return 0;
}

bool EmojiPickWidget::IsFilling() const
{
    return loader_->IsRunning();
}

void EmojiPickWidget::OnButton1() { ShowCategory(1); }
void EmojiPickWidget::OnButton2() { ShowCategory(2); }
void EmojiPickWidget::OnButton3() { ShowCategory(3); }
void EmojiPickWidget::OnButton4() { ShowCategory(4); }
void EmojiPickWidget::OnButton5() { ShowCategory(5); }
void EmojiPickWidget::OnButton6() { ShowCategory(6); }
void EmojiPickWidget::OnButton7() { ShowCategory(7); }

void EmojiPickWidget::OnTabKey()
{
    const int current = CurrentCategory();
    // Wraps around: with 7 categories, 7 % 7 + 1 gives 1, while 3 goes to 4. Before any category
    // is shown, nothing happens.
    if (current > 0)
        ShowCategory(current % kCategoryCount + 1);
}

void EmojiPickWidget::OnListItemClicked(QListWidgetItem* item)
{
    auto* emoji = dynamic_cast<EmojiIconListItem*>(item);
    if (!emoji)
        return;
    bool ok = false;
    // The code text is hexadecimal; text that does not parse emits nothing.
    const uint code = emoji->code_.toUInt(&ok, 16);
    if (ok)
        emit sig_InsertEmojiPixmap(code);
}

void EmojiPickWidget::ShowCategory(int category)
{
    QListWidget* shown = List(category);
    // A list is filled when it is empty and no job is running; a running job's batches are still
    // on their way. A category none of whose codes has a picture stays empty and is scanned again
    // on each show.
    if (shown->count() == 0 && fillJobs_.at(category - 1) == 0)
        FillList(category);
    for (QListWidget* list : qAsConst(lists_))
        list->setVisible(list == shown);
    // kCategories holds untranslated text marked for translation; tr looks it up in the same
    // EmojiPickWidget context.
    title_ = tr(kCategories[category - 1].title);
    for (QSkinButton* button : qAsConst(buttons_)) {
        const bool chosen = button == buttons_.at(category - 1);
        // The chosen tab keeps its chosen colour under hover too.
        button->SetBackgroundColor(chosen ? PickerStyle::EmojiTabChosen() : PickerStyle::EmojiTab());
        button->SetHoverBackgroundColor(chosen ? PickerStyle::EmojiTabChosen() : PickerStyle::EmojiTabHover());
        button->update();
    }
    update();
}

// The codes of the category in the order of the list file; a code that is not one hexadecimal
// number, or has no picture, is left out. The pictures are scaled to the cell off the GUI thread.
void EmojiPickWidget::FillList(int category)
{
    QStringList codes;
    QVector<CellPictureLoader::Source> sources;
    for (const QString& text : PixPool::emojiCategories_.values(category)) {
        bool ok = false;
        const uint code = text.toUInt(&ok, 16);
        if (!ok)
            continue;
        const QImage picture = PixPool::EmojiImages().value(code);
        if (picture.isNull())
            continue;
        codes.append(text);
        // A code's position in codes equals the source index that the loader reports back, which
        // OnPictures relies on.
        sources.append({QString(), picture});
    }
    // The codes are kept until the job finishes, because each batch names its pictures only by
    // index.
    fillCodes_[category - 1] = codes;
    if (!sources.isEmpty())
        fillJobs_[category - 1] = loader_->Start(sources, IconSize(), true);
}

void EmojiPickWidget::OnPictures(int job, const QVector<int>& indexes, const QVector<QImage>& images)
{
    // The job number identifies the category a batch belongs to; a batch from a job no longer
    // recorded is dropped.
    const int at = fillJobs_.indexOf(job);
    if (at < 0)
        return;
    QListWidget* list = lists_.at(at);
    const QStringList& codes = fillCodes_.at(at);
    for (int i = 0; i < indexes.size(); ++i)
        list->addItem(new EmojiIconListItem(CellPictureLoader::Icon(images.at(i)), codes.at(indexes.at(i))));
}

void EmojiPickWidget::OnFillFinished(int job)
{
    const int at = fillJobs_.indexOf(job);
    if (at < 0)
        return;
    // Clearing the job lets ShowCategory refill the list if it is still empty; the codes are no
    // longer needed.
    fillJobs_[at] = 0;
    fillCodes_[at].clear();
}

bool EmojiPickWidget::event(QEvent* event)
{
    // The picker acts as a popup: activating another window closes it.
    if (event->type() == QEvent::WindowDeactivate)
        close();
    return EmojiPicker::event(event);
}

bool EmojiPickWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == tabWidget_ && event->type() == QEvent::Paint) {
        PickerFrame::PaintTabBar(tabWidget_, PickerStyle::EmojiTabLine());
        // The frame draws the tab bar itself; returning true keeps the default paint from running.
        return true;
    }
    return EmojiPicker::eventFilter(watched, event);
}

void EmojiPickWidget::paintEvent(QPaintEvent*)
{
    // The frame paints the whole window with the current category's title.
    PickerFrame::Paint(this, title_);
}

void EmojiPickWidget::showEvent(QShowEvent* event)
{
    EmojiPicker::showEvent(event);
    // Only the first show places the window on screen, selects the first category and activates
    // the window.
    if (!firstShow_)
        return;
    firstShow_ = false;
    CommonUtil::MoveIntoScreen(this);
    OnButton1();
    activateWindow();
}
