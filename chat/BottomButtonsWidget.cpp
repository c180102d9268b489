/*
 * A fixed-height panel is built from a separator line, a centred prompt and a list of rows, one
 * for each button of a message. SetButtons replaces the rows unless the message index and button
 * count are unchanged. A click maps the row back to the stored button and hands a copy to the
 * owning chat window. A busy flag and a guarded pointer keep clicks from nesting and stop the
 * widget being touched after the handler deletes it.
 */
#include "chat/BottomButtonsWidget.h"

#include "app/CommonUtilStyle.h"
#include "app/DpiUtil.h"
#include "chat/BottomButtonListItemDelegate.h"
#include "chat/ChattingDlg.h"
#include "widgets/KitStyle.h"
#include "widgets/ScrollButtonListItemDelegate.h"

#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QVBoxLayout>


BottomButtonsWidget::BottomButtonsWidget(QWidget* parent)
    : QWidget(parent)
{
    // SetupUi creates btnList_, so it must run before the list is configured below.
    SetupUi();
    btnList_->setFrameShape(QFrame::NoFrame);
    btnList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    btnList_->setSelectionMode(QAbstractItemView::NoSelection);
    btnList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    btnList_->setSpacing(DpiUtil::Scale(5));
    // The delegate is a child of the list and is deleted with it.
    btnList_->setItemDelegate(new BottomButtonListItemDelegate(btnList_));
    connect(btnList_, &QListWidget::itemClicked, this, &BottomButtonsWidget::OnItemClicked);
    CommonUtil::SetScrollBarStyle(btnList_);
}

void BottomButtonsWidget::SetupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("BottomButtonsWidget"));
    resize(400, 200);
    // Equal minimum and maximum fix the panel at 200 pixels, unscaled.
    setMinimumHeight(200);
    setMaximumHeight(200);
    setStyleSheet(QStringLiteral("background-color: %1;").arg(KitStyle::Sheet(KitStyle::Grey248())));

    verticalLayout_ = new QVBoxLayout(this);
    verticalLayout_->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout_->setSpacing(0);
    verticalLayout_->setContentsMargins(0, 0, 0, 0);

    line_ = new QFrame(this);
    line_->setObjectName(QStringLiteral("line"));
    line_->setFrameShape(QFrame::HLine);
    line_->setFrameShadow(QFrame::Sunken);
    line_->setStyleSheet(KitStyle::LineSheet());
    verticalLayout_->addWidget(line_);

    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("label"));
    label_->setMinimumHeight(40);
    label_->setMaximumHeight(40);
    label_->setAlignment(Qt::AlignCenter);
    verticalLayout_->addWidget(label_);

    btnList_ = new QListWidget(this);
    btnList_->setObjectName(QStringLiteral("btnList_"));
    verticalLayout_->addWidget(btnList_);
    // Runs last because it writes to label_, which must already exist.
    RetranslateUi();
}

void BottomButtonsWidget::RetranslateUi()
{
    setWindowTitle(QString());
    label_->setText(tr("Push the button."));
}

void BottomButtonsWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        RetranslateUi();
    QWidget::changeEvent(event);
}

QString BottomButtonsWidget::RowText(const QString& caption)
{
    // A caption that is empty or holds only line breaks, such as "\n\n", splits into no parts and
    // gives an empty row.
    if (caption.split(QLatin1Char('\n'), Qt::SkipEmptyParts).isEmpty())
        return QString();
    return ScrollButtonListItemDelegate::ShortenText(caption);
}

void BottomButtonsWidget::SetButtons(const QVector<extra_button_info>& buttons, quint64 msgIndex)
{
    // Only the index and the count are compared. At start msgIndex_ is 0 and buttons_ empty, so an
    // empty set for message 0 changes nothing.
    if (msgIndex == msgIndex_ && buttons.size() == buttons_.size())
        return;
    msgIndex_ = msgIndex;
    buttons_ = buttons;
    btnList_->clear();
    btnList_->scrollToTop();
    for (const extra_button_info& button : buttons_)
        btnList_->addItem(RowText(button.button_text));
}

void BottomButtonsWidget::OnItemClicked(QListWidgetItem* item)
{
    // While a handler runs its nested event loop, further clicks return here.
    if (busy_ || !item)
        return;
    const int row = btnList_->row(item);
    if (row < 0 || row >= buttons_.size() || !owner_)
        return;
    busy_ = true;
    // The handler may open a box: this panel may be gone when it returns.
    const QPointer<BottomButtonsWidget> self(this);
    // The button is copied, so the argument does not refer into buttons_, which the handler may
    // replace through SetButtons.
    owner_->OnBottomButtonClicked(extra_button_info(buttons_.at(row)));
    // If the panel was deleted during the handler, self is null and busy_ must not be written.
    if (self)
        busy_ = false;
}
