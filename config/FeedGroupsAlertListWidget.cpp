/*
 * A list view over FeedGroupsAlertModel whose rows are painted by FeedGroupsAlertListItemDelegate,
 * with at most one real QComboBox on the viewport at a time. editor_, editorRow_ and editorChoice_
 * are shared by OpenChoice, the editor's activated handler and CloseEditor. The editor's geometry
 * is fixed when it opens, so CloseEditor runs before a new one opens, on a model reset, on
 * scrolling and wheel turns, and when its team is folded. A pick is only reported through
 * sig_choiceChosen; this list leaves the model's values as they are.
 */
#include "config/FeedGroupsAlertListWidget.h"

#include "config/AlertComboItemDelegate.h"
#include "config/FeedGroupsAlertListItemDelegate.h"
#include "config/FeedGroupsAlertModel.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyleOptionComboBox>

FeedGroupsAlertListWidget::FeedGroupsAlertListWidget(QWidget* parent)
    : QListView(parent),
      model_(new FeedGroupsAlertModel(this)),
      delegate_(new FeedGroupsAlertListItemDelegate(this))
{
    setObjectName(QStringLiteral("groupAlertList_"));
    setModel(model_);
    setItemDelegate(delegate_);
    setUniformItemSizes(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setMouseTracking(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    connect(model_, &QAbstractItemModel::modelReset, this, &FeedGroupsAlertListWidget::CloseEditor);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &FeedGroupsAlertListWidget::CloseEditor);
}

QComboBox* FeedGroupsAlertListWidget::Editor() const
{
    return editor_.data();
}

void FeedGroupsAlertListWidget::ToggleTeam(int row)
{
    // ExpandedRole is read before the toggle: a team that was expanded (true) is being folded, so
    // its rows are hidden.
    const bool fold = model_->data(model_->index(row), FeedGroupsAlertModel::ExpandedRole).toBool();
    const QVector<int> team = model_->ToggleTeam(row);
    // An editor on a row about to be hidden would otherwise float over other rows.
    if (team.contains(editorRow_))
        CloseEditor();
    for (int member : team)
        setRowHidden(member, fold);
}

bool FeedGroupsAlertListWidget::OpenChoice(int row, int choice, bool showPopup)
{
    const QModelIndex index = model_->index(row);
    if (!index.isValid() || index.data(FeedGroupsAlertModel::HeaderRole).toBool())
        return false;
    // A disabled face (anything but watch feed on a row that is not editable) opens nothing.
    if (choice != FeedGroupsAlertModel::kWatch && !index.data(FeedGroupsAlertModel::AlertEditableRole).toBool())
        return false;
    // The previous editor closes first, so the list never holds two.
    CloseEditor();
    auto* combo = new QComboBox(viewport());
    combo->setObjectName(QStringLiteral("alertCombo_"));
    combo->setItemDelegate(new AlertComboItemDelegate(combo));
    combo->addItem(FeedGroupsAlertListItemDelegate::ChoiceText(true), true);
    combo->addItem(FeedGroupsAlertListItemDelegate::ChoiceText(false), false);
    // Entry 0 is On with data true, entry 1 is Off with data false.
    combo->setCurrentIndex(index.data(FeedGroupsAlertModel::ChoiceRole(choice)).toBool() ? 0 : 1);
    combo->setGeometry(delegate_->ComboRect(visualRect(index), choice));
    combo->installEventFilter(this);
    editor_ = combo;
    editorRow_ = row;
    editorChoice_ = choice;
    // Row and choice are read from the members when activated fires, and the signal goes out only
    // when the pick differs from the model, e.g. picking On while the role is already true emits
    // nothing.
    connect(combo, qOverload<int>(&QComboBox::activated), this, [this, combo](int picked) {
        const bool on = combo->itemData(picked).toBool();
        const int chosenRow = editorRow_;
        const int chosenChoice = editorChoice_;
        if (model_->data(model_->index(chosenRow), FeedGroupsAlertModel::ChoiceRole(chosenChoice)).toBool() != on)
            emit sig_choiceChosen(chosenRow, chosenChoice, on);
    });
    combo->show();
    if (showPopup)
        combo->showPopup();
    return true;
}

void FeedGroupsAlertListWidget::CloseEditor()
{
    if (editor_) {
        // Deletion is deferred to the event loop, so the popup is hidden first to close it at
        // once.
        editor_->hidePopup();
        editor_->deleteLater();
    }
    editor_ = nullptr;
    editorRow_ = -1;
    editorChoice_ = -1;
}

void FeedGroupsAlertListWidget::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    if (index.isValid() && event->button() == Qt::LeftButton) {
        // A press anywhere on a header row folds or unfolds its team.
        if (index.data(FeedGroupsAlertModel::HeaderRole).toBool()) {
            ToggleTeam(index.row());
            return;
        }
        for (int choice = 0; choice < 3; ++choice) {
            if (delegate_->ComboRect(visualRect(index), choice).contains(event->pos())) {
                OpenChoice(index.row(), choice, true);
                return;
            }
        }
    }
    // Presses on other buttons, empty space or a row's area outside the faces go to QListView.
    QListView::mousePressEvent(event);
}

void FeedGroupsAlertListWidget::wheelEvent(QWheelEvent* event)
{
    CloseEditor();
    QListView::wheelEvent(event);
}

bool FeedGroupsAlertListWidget::eventFilter(QObject* watched, QEvent* event)
{
    // Events of any other watched object take the usual path.
    if (watched != editor_)
        return QListView::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Wheel:
        // Over a closed drop-down the wheel scrolls the list and never changes the choice.
        QCoreApplication::sendEvent(viewport(), event);
        return true;
    case QEvent::Paint: {
        // initFrom takes the hover state from the editor; enabled is passed as true because
        // OpenChoice opens only enabled drop-downs.
        QStyleOptionComboBox option;
        option.initFrom(editor_);
        QPainter painter(editor_);
        delegate_->PaintCombo(&painter, editor_->rect(), editor_->currentText(), true,
                              option.state & QStyle::State_MouseOver);
        return true;
    }
    default:
        // All other events reach the combo unchanged.
        return false;
    }
}
