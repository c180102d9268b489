/*
 * Builds the settings dialog: a fixed-height row of five tab buttons above a page area that holds
 * one page of each kind. A click in the button group picks a page through pageMap_, which pairs
 * each tab button with its page by index. The page shown is kept in currentPage_, and an event
 * filter on the page area keeps that page sized to the area. All pages are created with the
 * dialog, and all but the chosen one stay hidden.
 */
#include "config/MainConfigDlg.h"

#include "app/DpiUtil.h"
#include "config/ConfigStyle.h"
#include "config/MCPageChat.h"
#include "config/MCPageFile.h"
#include "config/MCPageGeneral.h"
#include "config/MCPageGroup.h"
#include "config/MCPageNotice.h"
#include "config/PageForm.h"
#include "feed/groupsettings/FGConfigTabButton.h"

#include <QtCore/QEvent>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QAction>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

namespace {

constexpr int kWidth = 560;
constexpr int kHeight = 450;
constexpr int kTabHeight = 50;
// Tab captions by index. Their order must match the order of the pages in the constructor, because
// index i pairs selButtons_[i] with pages[i].
const char* const kTabTexts[] = {QT_TRANSLATE_NOOP("MainConfigDlg", "General"),
                                 QT_TRANSLATE_NOOP("MainConfigDlg", "Notifications"),
                                 QT_TRANSLATE_NOOP("MainConfigDlg", "Groups"),
                                 QT_TRANSLATE_NOOP("MainConfigDlg", "Messages"),
                                 QT_TRANSLATE_NOOP("MainConfigDlg", "File")};

}  // namespace

MainConfigDlg::MainConfigDlg(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("MainConfigDlg"));
    resize(kWidth, kHeight);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(kWidth, kHeight);
    setStyleSheet(ConfigStyle::PageSheet("MainConfigDlg"));

    auto* column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    buttonWidget_ = new QWidget(this);
    buttonWidget_->setObjectName(QStringLiteral("buttonWidget_"));
    buttonWidget_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    buttonWidget_->setFixedHeight(kTabHeight);
    auto* tabs = new QHBoxLayout(buttonWidget_);
    tabs->setObjectName(QStringLiteral("horizontalLayout_3"));
    tabs->setSpacing(0);
    tabs->setContentsMargins(0, 0, 0, 0);
    // A QButtonGroup is exclusive by default, so exactly one tab stays checked.
    buttonGroup_ = new QButtonGroup(this);
    buttonGroup_->setObjectName(QStringLiteral("buttonGroup_"));
    for (int i = 0; i < 5; ++i) {
        selButtons_[i] = new FGConfigTabButton(buttonWidget_);
        selButtons_[i]->setObjectName(QStringLiteral("selButton%1_").arg(i));
        selButtons_[i]->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        tabs->addWidget(selButtons_[i]);
        buttonGroup_->addButton(selButtons_[i]);
    }
    pageWidget_ = new QWidget(this);
    pageWidget_->setObjectName(QStringLiteral("pageWidget_"));
    column->addWidget(buttonWidget_);
    column->addWidget(pageWidget_);
    SetTexts();
    // Activating the layout now gives pageWidget_ its real size before the pages are sized to it
    // below.
    layout()->activate();

    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    pageWidget_->installEventFilter(this);

    QWidget* pages[] = {new MCPageGeneral(pageWidget_), new MCPageNotice(pageWidget_), new MCPageGroup(pageWidget_),
                        new MCPageChat(pageWidget_), new MCPageFile(pageWidget_)};
    for (int i = 0; i < 5; ++i) {
        pageMap_.insert(selButtons_[i], pages[i]);
        pages[i]->move(0, 0);
        pages[i]->resize(pageWidget_->size());
        pages[i]->hide();
    }

    connect(buttonGroup_, qOverload<QAbstractButton*>(&QButtonGroup::buttonClicked), this,
            &MainConfigDlg::OnTabButtonClicked);
    selButtons_[0]->setChecked(true);
    // setChecked alone emits no click, so the signal is emitted by hand. This runs
    // OnTabButtonClicked for the first tab, and the General page shows when the dialog opens.
    emit buttonGroup_->buttonClicked(selButtons_[0]);

    auto* escape = new QAction(this);
    escape->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(escape, &QAction::triggered, this, &QWidget::close);
    addAction(escape);

    PageForm::ConnectLanguageChanged(this);
    // Scaling runs last so it also covers the pages, which are children of pageWidget_ by this
    // point.
    DpiUtil::ScaleWidgetTree(this);
}

void MainConfigDlg::SetTexts()
{
    setWindowTitle(tr("Settings"));
    for (int i = 0; i < 5; ++i)
        selButtons_[i]->setText(tr(kTabTexts[i]));
}

void MainConfigDlg::OnTabButtonClicked(QAbstractButton* button)
{
    // A button that is not in pageMap_ gives a null page, and the click is ignored. Otherwise the
    // page is sized to the area, shown and raised, and every other page is hidden.
    QWidget* page = pageMap_.value(button);
    if (!page)
        return;
    page->resize(pageWidget_->size());
    page->show();
    page->raise();
    currentPage_ = page;
    for (QWidget* other : qAsConst(pageMap_)) {
        if (other != page)
            other->hide();
    }
}

void MainConfigDlg::OnLanguageChanged()
{
    SetTexts();
}

bool MainConfigDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Only the current page follows a resize of the page area; a hidden page is resized when it is
    // next chosen. Returning false lets the event go on to pageWidget_.
    if (watched == pageWidget_ && event->type() == QEvent::Resize && currentPage_)
        currentPage_->resize(static_cast<QResizeEvent*>(event)->size());
    return false;
}
