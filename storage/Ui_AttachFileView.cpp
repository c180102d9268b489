/*
 * Builds the "Manage attached files" window in code. A 50-pixel top bar with a bold title and a
 * search field sits over a horizontal splitter. The left pane stacks the team combo, a checkable
 * manage button, a stretch and a capacity box. The right pane stacks a button bar, the list
 * header, the file list and a bottom strip. Colours come from StorageStyle, mostly through
 * PanelSheet, whose %1 and %2 markers keep that order. setupUi creates everything and then fills
 * the texts through retranslateUi.
 */
#include "storage/Ui_AttachFileView.h"

#include "org/TeamComboBox.h"
#include "storage/AttachFileListHeaderView.h"
#include "storage/AttachFileListView.h"
#include "storage/StorageForm.h"
#include "storage/StorageStyle.h"
#include "widgets/QSkinButton.h"
#include "widgets/SearchEdit.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QSplitter>

namespace {

using StorageForm::FixHeight;
using StorageForm::Named;

// Set on each label inside the capacity box, so that the border-top rule given to that box's bare
// QWidget selector does not also draw a line over every label.
const char kNoBorder[] = "QLabel {\nborder: none;\n}";
// The normal and checked states get the same padding, hair lines and wash, so checking the button
// changes nothing visible; %1 is the line colour and %2 the background.
const char kManageSheet[] =
    "QPushButton{\n\ttext-align: left;\n\tpadding-left: 15px;\n\tborder: none;\n\tborder-top: 1px solid %1;\n"
    "\tborder-bottom: 1px solid %1;\n\tbackground-color: %2;\n}\n\nQPushButton:checked{\n\ttext-align: "
    "left;\n\tpadding-left: 15px;\n\tborder: none;\n\tborder-top: 1px solid %1;\n\tborder-bottom: 1px solid "
    "%1;\n\tbackground-color: %2;\n}\n\n";

// A sheet whose %1 is the panel colour and %2 the hair line's.
QString PanelSheet(const char* sheet)
{
    // Both colours are inserted by a single arg call, so the text inserted for one marker is not
    // scanned again for the other.
    return QString::fromLatin1(sheet).arg(KitStyle::Sheet(StorageStyle::PanelColor()), KitStyle::Sheet(StorageStyle::FrameLine()));
}

}  // namespace

void Ui_AttachFileView::setupUi(QWidget* window)
{
    // A name already set on the window is kept; only an unnamed window is called AttachFileView.
    if (window->objectName().isEmpty())
        window->setObjectName(QStringLiteral("AttachFileView"));
    window->resize(1059, 627);
    verticalLayout = Named(new QVBoxLayout(window), "verticalLayout");
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    topWidget_ = Named(new QWidget(window), "topWidget_");
    FixHeight(topWidget_, 50);
    topWidget_->setStyleSheet(QString());
    horizontalLayout_2 = Named(new QHBoxLayout(topWidget_), "horizontalLayout_2");
    horizontalLayout_2->setContentsMargins(15, 0, 15, 0);
    label = Named(new QLabel(topWidget_), "label");
    label->setMinimumWidth(230);
    // The title font is the label's own with weight 75, Qt 5's bold; the same font object is
    // reused later for the two capacity values.
    QFont bold = label->font();
    bold.setWeight(75);
    label->setFont(bold);
    horizontalLayout_2->addWidget(label);
    searchEdit_ = Named(new SearchEdit(topWidget_), "searchEdit_");
    FixHeight(searchEdit_, 30);
    searchEdit_->setFrame(false);
    horizontalLayout_2->addWidget(searchEdit_);
    verticalLayout->addWidget(topWidget_);

    splitter = Named(new QSplitter(window), "splitter");
    splitter->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    splitter->setOrientation(Qt::Horizontal);
    // Non-collapsible panes keep the left column at its 250-pixel minimum instead of letting a
    // drag hide it.
    splitter->setChildrenCollapsible(false);

    leftWidget_ = Named(new QWidget(splitter), "leftWidget_");
    leftWidget_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    leftWidget_->setMinimumWidth(250);
    // The selector names the object, so only the left pane itself matches and its child widgets do
    // not take this background.
    leftWidget_->setStyleSheet(PanelSheet("QWidget#leftWidget_ {\nbackground-color: %1;\n}"));
    verticalLayout_2 = Named(new QVBoxLayout(leftWidget_), "verticalLayout_2");
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);
    widget_2 = Named(new QWidget(leftWidget_), "widget_2");
    horizontalLayout = Named(new QHBoxLayout(widget_2), "horizontalLayout");
    horizontalLayout->setContentsMargins(10, 9, 10, 9);
    teamCombo_ = Named(new TeamComboBox(widget_2), "teamCombo_");
    teamCombo_->setMinimumHeight(30);
    horizontalLayout->addWidget(teamCombo_);
    verticalLayout_2->addWidget(widget_2);
    manageAttachFileButton_ = Named(new QPushButton(leftWidget_), "manageAttachFileButton_");
    FixHeight(manageAttachFileButton_, 40);
    manageAttachFileButton_->setCursor(Qt::PointingHandCursor);
    manageAttachFileButton_->setCheckable(true);
    manageAttachFileButton_->setStyleSheet(QString::fromLatin1(kManageSheet)
                                               .arg(KitStyle::Sheet(StorageStyle::FrameLine()),
                                                    KitStyle::Sheet(StorageStyle::SourceButton())));
    verticalLayout_2->addWidget(manageAttachFileButton_);
    // The expanding spacer pushes the capacity box to the bottom of the left pane; its 420-pixel
    // height is only a size hint.
    verticalSpacer = new QSpacerItem(20, 420, QSizePolicy::Minimum, QSizePolicy::Expanding);
    verticalLayout_2->addItem(verticalSpacer);
    capacityWidget_ = Named(new QWidget(leftWidget_), "capacityWidget_");
    FixHeight(capacityWidget_, 40);
    // A bare QWidget selector matches the box and every widget inside it, which is why the
    // captions and values carry kNoBorder.
    capacityWidget_->setStyleSheet(PanelSheet("QWidget {\nborder-top: 1px solid %2\n}"));
    horizontalLayout_5 = Named(new QHBoxLayout(capacityWidget_), "horizontalLayout_5");
    horizontalLayout_5->setSpacing(0);
    horizontalLayout_5->setContentsMargins(0, 0, 0, 0);
    // No fixed widths here: the labels' own widths reach the splitter, so the left pane is never
    // narrower than "Remaining capacity" beside "1234.00MB / 10240.00MB".
    widget_5 = Named(new QWidget(capacityWidget_), "widget_5");
    verticalLayout_4 = Named(new QVBoxLayout(widget_5), "verticalLayout_4");
    verticalLayout_4->setSpacing(2);
    verticalLayout_4->setContentsMargins(10, 0, 0, 0);
    label_2 = Named(new QLabel(widget_5), "label_2");
    label_2->setStyleSheet(QLatin1String(kNoBorder));
    verticalLayout_4->addWidget(label_2);
    label_3 = Named(new QLabel(widget_5), "label_3");
    label_3->setStyleSheet(QLatin1String(kNoBorder));
    verticalLayout_4->addWidget(label_3);
    horizontalLayout_5->addWidget(widget_5);
    // Pushes the value column to the right edge, leaving the captions on the left.
    horizontalSpacer = new QSpacerItem(8, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout_5->addItem(horizontalSpacer);
    widget_6 = Named(new QWidget(capacityWidget_), "widget_6");
    verticalLayout_5 = Named(new QVBoxLayout(widget_6), "verticalLayout_5");
    verticalLayout_5->setSpacing(0);
    verticalLayout_5->setContentsMargins(0, 0, 5, 0);
    usageCapacityLabel_ = Named(new QLabel(widget_6), "usageCapacityLabel_");
    restCapacityLabel_ = Named(new QLabel(widget_6), "restCapacityLabel_");
    // Values are bold, right-aligned and plain text, so a size string is never read as rich text.
    for (QLabel* capacity : {usageCapacityLabel_, restCapacityLabel_}) {
        capacity->setFont(bold);
        capacity->setStyleSheet(QLatin1String(kNoBorder));
        capacity->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        capacity->setTextFormat(Qt::PlainText);
        verticalLayout_5->addWidget(capacity);
    }
    horizontalLayout_5->addWidget(widget_6);
    verticalLayout_2->addWidget(capacityWidget_);
    splitter->addWidget(leftWidget_);

    rightWidget_ = Named(new QWidget(splitter), "rightWidget_");
    verticalLayout_3 = Named(new QVBoxLayout(rightWidget_), "verticalLayout_3");
    verticalLayout_3->setSpacing(0);
    verticalLayout_3->setContentsMargins(0, 0, 0, 0);
    navigationBarWidget_ = Named(new QWidget(rightWidget_), "navigationBarWidget_");
    FixHeight(navigationBarWidget_, 48);
    navigationBarWidget_->setStyleSheet(
        PanelSheet("QWidget#navigationBarWidget_ {\nbackground-color: %1;\nborder-bottom: 1px solid %2;\n}"));
    horizontalLayout_3 = Named(new QHBoxLayout(navigationBarWidget_), "horizontalLayout_3");
    horizontalLayout_3->setSpacing(0);
    horizontalLayout_3->setContentsMargins(0, 0, 0, 0);
    horizontalSpacer_2 = new QSpacerItem(383, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout_3->addItem(horizontalSpacer_2);
    widget = Named(new QWidget(navigationBarWidget_), "widget");
    // The three buttons below need 3 × 24 + 2 × 20 spacing + 2 × 20 margins = 152 pixels.
    widget->setMinimumWidth(120);
    horizontalLayout_4 = Named(new QHBoxLayout(widget), "horizontalLayout_4");
    horizontalLayout_4->setSpacing(20);
    horizontalLayout_4->setContentsMargins(20, 0, 20, 0);
    downloadButton_ = Named(new QSkinButton(widget), "downloadButton_");
    trashButton_ = Named(new QSkinButton(widget), "trashButton_");
    filterButton_ = Named(new QSkinButton(widget), "filterButton_");
    // The action buttons are fixed 24-pixel squares; they carry no text, since retranslateUi
    // empties it.
    for (QSkinButton* button : {downloadButton_, trashButton_, filterButton_}) {
        button->setFixedSize(24, 24);
        horizontalLayout_4->addWidget(button);
    }
    horizontalLayout_3->addWidget(widget);
    verticalLayout_3->addWidget(navigationBarWidget_);
    fileListHeader_ = Named(new AttachFileListHeaderView(rightWidget_), "fileListHeader_");
    FixHeight(fileListHeader_, 40);
    fileListHeader_->setStyleSheet(PanelSheet("QWidget {\nbackground-color: %1;\n}"));
    verticalLayout_3->addWidget(fileListHeader_);
    fileList_ = Named(new AttachFileListView(rightWidget_), "fileList_");
    fileList_->setFrameShape(QFrame::NoFrame);
    fileList_->setLineWidth(1);
    // Rows wider than the pane are clipped rather than scrolled sideways.
    fileList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalLayout_3->addWidget(fileList_);
    bottomWidget_ = Named(new QWidget(rightWidget_), "bottomWidget_");
    FixHeight(bottomWidget_, 40);
    bottomWidget_->setStyleSheet(PanelSheet("QWidget {\nbackground-color: %1;\nborder-top: 1px solid %2;\n}"));
    verticalLayout_3->addWidget(bottomWidget_);
    splitter->addWidget(rightWidget_);
    verticalLayout->addWidget(splitter);

    // retranslateUi needs every label and button built above, and connectSlotsByName runs last so
    // it finds all named children when it wires on_<object>_<signal> slots of the window.
    retranslateUi(window);
    QMetaObject::connectSlotsByName(window);
}

void Ui_AttachFileView::retranslateUi(QWidget* window)
{
    // Texts are looked up in the AttachFileView translation context, the same string as the
    // default object name.
    const auto tr = [](const char* text) { return QCoreApplication::translate("AttachFileView", text); };
    window->setWindowTitle(tr("Manage attached files"));
    label->setText(tr("Manage attached files"));
    manageAttachFileButton_->setText(tr("Manage attached files"));
    label_2->setText(tr("Used capacity"));
    label_3->setText(tr("Remaining capacity"));
    // Emptying the value labels on every retranslation means any capacity text shown before must
    // be set again afterwards.
    usageCapacityLabel_->setText(QString());
    restCapacityLabel_->setText(QString());
    downloadButton_->setText(QString());
    trashButton_->setText(QString());
    filterButton_->setText(QString());
}
