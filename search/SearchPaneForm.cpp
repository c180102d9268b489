/*
 * Builds in code the widget tree that both search panes share, and returns pointers to the parts a
 * pane fills or paints later. Build makes two columns. On the left is the team combo box above the
 * caller's hit list, which is reparented into that column. On the right is a fixed-height header,
 * where a spacer pushes the link button to the right end, above a detail area whose zero-margin
 * column layout the pane fills. Both columns go into a horizontal splitter that fills the pane.
 * InputBar stands apart: it makes the 50-high bar and hands its row layout back through the out
 * parameter.
 */
#include "search/SearchPaneForm.h"

#include "app/CommonUtilStyle.h"
#include "app/DpiUtil.h"
#include "org/TeamComboBox.h"
#include "search/SearchRetList.h"
#include "search/SearchStyle.h"
#include "widgets/QSkinButton.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QVBoxLayout>

namespace SearchPaneForm {

namespace {

// Installs on the widget a vertical layout with no spacing or margins, so the column's children
// touch its edges.
QVBoxLayout* Column(QWidget* widget, const char* name)
{
    auto* layout = new QVBoxLayout(widget);
    layout->setObjectName(QLatin1String(name));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

}  // namespace

// Equal minimum and maximum heights pin the bar at 50, while 16777215, Qt's largest widget size,
// leaves the width free. The row layout comes back through row, which must not be null, because
// the caller adds its own widgets to it.
QWidget* InputBar(QWidget* window, const char* layoutName, int margin, int verticalMargin, QBoxLayout** row)
{
    auto* bar = new QWidget(window);
    bar->setObjectName(QStringLiteral("inputWidget_"));
    bar->setMinimumSize(0, 50);
    bar->setMaximumSize(16777215, 50);
    bar->setStyleSheet(
        QStringLiteral("QWidget#inputWidget_{ background-color: %1; }").arg(KitStyle::Sheet(SearchStyle::PanelColor())));
    auto* layout = new QHBoxLayout(bar);
    layout->setObjectName(QLatin1String(layoutName));
    layout->setSpacing(10);
    layout->setContentsMargins(margin, verticalMargin, margin, verticalMargin);
    *row = layout;
    return bar;
}

search_pane_form Build(QWidget* pane, const char* paneName, SearchRetList* list, const char* headerName,
                       const char* areaName)
{
    search_pane_form form;
    // A pane that already has a name keeps it; only an unnamed pane is given paneName.
    if (pane->objectName().isEmpty())
        pane->setObjectName(QLatin1String(paneName));
    pane->resize(780, 536);
    auto* paneLayout = new QHBoxLayout(pane);
    paneLayout->setObjectName(QStringLiteral("horizontalLayout"));
    paneLayout->setSpacing(0);
    paneLayout->setContentsMargins(0, 0, 0, 0);

    form.searchRetWidget_ = new QWidget(pane);
    form.searchRetWidget_->setObjectName(QStringLiteral("searchRetWidget_"));
    form.searchRetWidget_->setMinimumSize(250, 0);
    QVBoxLayout* left = Column(form.searchRetWidget_, "verticalLayout");
    form.comboWidget_ = new QWidget(form.searchRetWidget_);
    form.comboWidget_->setObjectName(QStringLiteral("comboWidget_"));
    auto* comboLayout = new QVBoxLayout(form.comboWidget_);
    comboLayout->setObjectName(QStringLiteral("verticalLayout_4"));
    comboLayout->setSpacing(6);
    comboLayout->setContentsMargins(10, 10, 10, 10);
    form.teamCombo_ = new TeamComboBox(form.comboWidget_);
    form.teamCombo_->setObjectName(QStringLiteral("teamCombo_"));
    form.teamCombo_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    form.teamCombo_->setFixedHeight(30);
    comboLayout->addWidget(form.teamCombo_);
    left->addWidget(form.comboWidget_);
    // The caller makes the list; here it is only reparented into the left column and styled, with
    // no horizontal scroll bar and scrolling by pixel rather than by row.
    list->setParent(form.searchRetWidget_);
    list->setObjectName(QStringLiteral("retList_"));
    list->setFrameShape(QFrame::NoFrame);
    list->setFrameShadow(QFrame::Plain);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    left->addWidget(list);

    form.searchDetailWidget_ = new QWidget(pane);
    form.searchDetailWidget_->setObjectName(QStringLiteral("searchDetailWidget_"));
    // The two minimum widths add up to 250 + 530 = 780, the starting width set above, so the
    // splitter handle is the only extra width the pane needs.
    form.searchDetailWidget_->setMinimumSize(530, 0);
    form.searchDetailWidget_->setAutoFillBackground(false);
    form.searchDetailWidget_->setStyleSheet(
        QStringLiteral("QWidget#searchDetailWidget_{ background-color: %1; }").arg(KitStyle::Sheet(SearchStyle::PanelColor())));
    QVBoxLayout* right = Column(form.searchDetailWidget_, "verticalLayout_2");
    form.header_ = new QWidget(form.searchDetailWidget_);
    form.header_->setObjectName(QLatin1String(headerName));
    form.header_->setFixedHeight(43);
    auto* headerLayout = new QHBoxLayout(form.header_);
    headerLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
    headerLayout->setSpacing(0);
    // The layout's own right margin is kept, the left is zeroed and top and bottom are set to 5,
    // so the 43-high header leaves 33 for the 30-high link button.
    const QMargins defaults = headerLayout->contentsMargins();
    headerLayout->setContentsMargins(0, 5, defaults.right(), 5);
    // The expanding spacer takes all the free width, which pushes the link button to the right
    // end.
    headerLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    form.linkButton_ = new QSkinButton(form.header_);
    form.linkButton_->setObjectName(QStringLiteral("linkButton_"));
    form.linkButton_->setFixedSize(105, 30);
    headerLayout->addWidget(form.linkButton_);
    right->addWidget(form.header_);
    form.detailArea_ = new QWidget(form.searchDetailWidget_);
    form.detailArea_->setObjectName(QLatin1String(areaName));
    // The detail layout is kept in the form so that a pane can later add and remove its detail
    // view in it.
    form.detailLayout_ = Column(form.detailArea_, "verticalLayout_3");
    right->addWidget(form.detailArea_);

    // The two columns in a splitter, neither of which collapses.
    form.splitter_ = new QSplitter(Qt::Horizontal, pane);
    form.splitter_->addWidget(form.searchRetWidget_);
    form.splitter_->addWidget(form.searchDetailWidget_);
    form.splitter_->setCollapsible(0, false);
    form.splitter_->setCollapsible(1, false);
    // The handle width goes through DpiUtil::Scale like the other sizes taken from SearchStyle.
    form.splitter_->setHandleWidth(DpiUtil::Scale(SearchStyle::kSplitterHandle));
    CommonUtil::SetSplitterStyle(form.splitter_);
    paneLayout->addWidget(form.splitter_);
    return form;
}

}  // namespace SearchPaneForm
