/*
 * Serves as the base of the mention and post-tag popups. SetUpList must run first: it fits the
 * list into the popup with no margins, and the resizing and the event filter use it. FitToRows
 * sizes the popup from the row count through TagPopupPlacement, and PlaceAtCaret positions it. A
 * double-click, Return or Enter goes through IsCandidate, which decides between reporting the row
 * and hiding.
 */
#include "feed/compose/FeedTagPicker.h"

#include "feed/compose/TagPopupPlacement.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QVBoxLayout>

FeedTagPicker::FeedTagPicker(QWidget* parent) : TagPicker(parent)
{
    resize(260, 268);
}

void FeedTagPicker::SetUpList(QListWidget* list)
{
    list_ = list;
    auto* verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    list->setObjectName(QStringLiteral("tagList_"));
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalLayout->addWidget(list);
    // As focus proxy, the list takes the focus whenever the picker is focused.
    setFocusProxy(list);
    connect(list, &QListWidget::itemDoubleClicked, this, &FeedTagPicker::OnItemDoubleClicked);
    list->installEventFilter(this);
}

void FeedTagPicker::FitToRows(int rowHeight)
{
    resize(width(), TagPopupPlacement::FittedHeight(list_->count(), rowHeight, height()));
}

void FeedTagPicker::PlaceAtCaret(const QRect& globalCaret)
{
    QWidget* parent = parentWidget();
    // The caret is mapped into the parent's coordinates, because Position works within the
    // parent's rectangle. Without a parent, the global caret is checked against an empty
    // rectangle.
    const QRect caret(parent ? parent->mapFromGlobal(globalCaret.topLeft()) : globalCaret.topLeft(), globalCaret.size());
    bool fits = false;
    const QPoint at = TagPopupPlacement::Position(parent ? parent->rect() : QRect(), caret, size(), &fits);
    // When the popup does not fit, it stays where it was.
    if (fits)
        move(at);
}

void FeedTagPicker::OnItemDoubleClicked(QListWidgetItem* item)
{
    if (!item)
        return;
    if (IsCandidate(item))
        emit sig_SelectTagItem(item);
    else
        hide();
}

bool FeedTagPicker::eventFilter(QObject* watched, QEvent* event)
{
    if (!list_ || watched != list_)
        return TagPicker::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) {
            emit sig_FocusOut();
            // Returning false lets the list handle Escape as well.
            return false;
        }
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && list_->currentItem()) {
            OnItemDoubleClicked(list_->currentItem());
            // Return or Enter is consumed after choosing, so the list does not act on it again.
            return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        // The list handles its focus loss first.
        static_cast<QObject*>(list_)->event(event);
        emit sig_FocusOut();
        return true;
    }
    return TagPicker::eventFilter(watched, event);
}
