/*
 * Turns a line edit into a colleague search over the department tree. Typed text, including
 * input-method preedit, runs a search whose department and person hits fill a floating list under
 * the line. A double-clicked or Return-chosen hit is emitted as sig_HitChosen. An event filter on
 * the line paints the search icon, hint and clear button when paintsLine_ is set, and sends Up and
 * Down to the list or the tree. Scroll-stop reports queue row ranges for profile thumbnails, and
 * busy flags turn re-entrant calls into no-ops.
 */
#include "org/ColleagueSearchLine.h"

#include "app/BusyGuard.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilText.h"
#include "app/DpiUtil.h"
#include "org/ColleagueHitList.h"
#include "org/DepartmentDlg.h"
#include "org/DepartmentItemInfo.h"
#include "org/DepartmentTree.h"
#include "org/OrgSession.h"
#include "org/ProfilePictureSource.h"
#include "widgets/KitStyle.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QInputMethodEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QLineEdit>

ColleagueSearchLine::ColleagueSearchLine(QLineEdit* edit, DepartmentTree* tree, QWidget* owner, Holvikapi* api)
    : QObject(owner),
      edit_(edit),
      tree_(tree),
      api_(api),
      clearPixmap_(CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/btn_close_circle.png"))),
      searchPixmap_(CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/icon_search.png")))
{
    // The filter is installed before the list is created, so the keys and painting work even when
    // the session gives no list.
    edit_->installEventFilter(this);
    hitList_ = OrgSession::GetInstance()->CreateHitList(owner);
    if (!hitList_)
        return;
    hitList_->setObjectName(QStringLiteral("searchList_"));
    hitList_->hide();
    hitList_->installEventFilter(this);
    connect(hitList_, &ScrollListWidget::sig_scrollStop, this, &ColleagueSearchLine::OnScrollStop);
    connect(hitList_, &ColleagueHitList::sig_ReturnPressed, this, &ColleagueSearchLine::OnItemSelected);
    connect(hitList_, &QListWidget::itemDoubleClicked, this, &ColleagueSearchLine::OnItemSelected);
}

ColleagueSearchLine::~ColleagueSearchLine() = default;

ColleagueHitList* ColleagueSearchLine::HitList() const
{
    return hitList_;
}

bool ColleagueSearchLine::HitsVisible() const
{
    return hitList_ && hitList_->isVisible();
}

// Dropping the queued ranges keeps picture requests from reaching rows that are gone. The tree's
// busy mark is released when this line set it.
void ColleagueSearchLine::HideHits()
{
    pictureRanges_.clear();
    if (hitList_) {
        hitList_->clear();
        hitList_->hide();
    }
    if (marksTreeBusy_)
        tree_->SetBusy(false);
}

// Kind 3 is a person, looked up with its organization. Kind 2 is a department. Anything else has
// no row.
QTreeWidgetItem* ColleagueSearchLine::RowOfHit(const TreeItemState& hit) const
{
    if (hit.kind == 3)
        return tree_->FindUserItem(hit.teamId, hit.id, hit.organizationId);
    if (hit.kind == 2)
        return tree_->FindDepartmentItem(hit.teamId, hit.id);
    return nullptr;
}

void ColleagueSearchLine::FocusTree()
{
    edit_->clearFocus();
    tree_->setFocus(Qt::OtherFocusReason);
}

// A call made while a search is filling the list returns at once.
void ColleagueSearchLine::Search(const QString& text)
{
    if (searchBusy_)
        return;
    BusyGuard guard(&searchBusy_);
    searchBusy_ = true;
    QList<DepartmentItemInfo*> users;
    QList<DepartmentItemInfo*> departments;
    if (!text.isEmpty())
        DepartmentDlg::SearchTree(tree_, text, users, departments, false);
    // Empty text skips the tree search, so it only hides. So does a missing list.
    if (!hitList_ || (users.isEmpty() && departments.isEmpty())) {
        HideHits();
        return;
    }
    if (marksTreeBusy_)
        tree_->SetBusy(true);
    hitList_->clear();
    pictureRanges_.clear();
    for (const DepartmentItemInfo* hit : qAsConst(departments))
        hitList_->AddDepartmentItem(hit->teamId, hit->id, *hit);
    // With departmentsOnly_, person hits are found but not listed.
    for (const DepartmentItemInfo* hit : qAsConst(users)) {
        if (!departmentsOnly_)
            hitList_->AddUserItem(hit->teamId, hit->id, hit->organizationId, *hit);
    }
    if (hitList_->count() == 0) {
        HideHits();
        return;
    }
    hitList_->show();
    hitList_->raise();
    hitList_->setCurrentRow(0);
    // The line's bottom edge, in the coordinates of the list's parent.
    const QPoint corner = edit_->mapTo(hitList_->parentWidget(), QPoint(0, edit_->height() - 1));
    // Each row counts as 80 scaled pixels plus 4. Three hits at scale 1 give 240 + 4 = 244, while
    // six give 480, which is capped at 400.
    const int rows = hitList_->count() * DpiUtil::Scale(80);
    const int height = rows < DpiUtil::Scale(400) ? DpiUtil::Scale(4) + rows : DpiUtil::Scale(400);
    hitList_->setGeometry(corner.x(), corner.y(), edit_->width(), height);
    // The scroll-stop timer is only started when person rows, whose pictures it requests, can be
    // present.
    if (!departmentsOnly_)
        hitList_->StartScrollStopTimer();
}

void ColleagueSearchLine::OnTextChanged(const QString& text)
{
    if (text.isEmpty())
        HideHits();
    else
        Search(text);
}

// Empty text does nothing. With the list shown, exactly one selected row is emitted as the list's
// sig_ReturnPressed, which reaches OnItemSelected, and zero or several do nothing. With the list
// hidden, the search runs again.
void ColleagueSearchLine::ReturnPressed()
{
    if (returnBusy_)
        return;
    BusyGuard guard(&returnBusy_);
    returnBusy_ = true;
    const QString text = edit_->text();
    if (text.isEmpty())
        return;
    if (HitsVisible()) {
        const QList<QListWidgetItem*> selected = hitList_->selectedItems();
        if (selected.size() == 1)
            emit hitList_->sig_ReturnPressed(selected.first());
        return;
    }
    Search(text);
}

void ColleagueSearchLine::OnItemSelected(QListWidgetItem* item)
{
    if (selectBusy_)
        return;
    BusyGuard guard(&selectBusy_);
    selectBusy_ = true;
    TreeItemState hit;
    // Rows for which GetHit fails, such as rows that are not colleague hits, emit nothing.
    if (hitList_ && hitList_->GetHit(item, hit))
        emit sig_HitChosen(hit);
}

void ColleagueSearchLine::OnScrollStop(QModelIndex first, QModelIndex last)
{
    if (!hitList_)
        return;
    // An invalid index becomes -1. The range is queued before the busy check, so reports arriving
    // while pictures are requested are taken by the running loop.
    pictureRanges_.append(qMakePair(first.isValid() ? first.row() : -1, last.isValid() ? last.row() : -1));
    if (scrollStopBusy_)
        return;
    BusyGuard guard(&scrollStopBusy_);
    scrollStopBusy_ = true;
    RequestPictures();
}

// With 5 rows, range (2, -1) covers rows 2 to 4, while (7, 9) ends the work. Only person hits
// (kind 3) ask for a thumbnail.
void ColleagueSearchLine::RequestPictures()
{
    ProfilePictureSource* pictures = ProfilePictureSource::Get();
    while (!pictureRanges_.isEmpty()) {
        const QPair<int, int> range = pictureRanges_.takeFirst();
        // Rows are checked against the list as it is now. A hidden row or one that is no hit ends
        // the work; the ranges behind it wait for the next report or go with the next fill.
        const int count = hitList_->count();
        if (range.first < 0 || range.first >= count)
            return;
        const int last = range.second < 0 || range.second >= count ? count - 1 : range.second;
        for (int row = range.first; row <= last && row < hitList_->count(); ++row) {
            QListWidgetItem* item = hitList_->item(row);
            TreeItemState hit;
            if (item->isHidden() || !hitList_->GetHit(item, hit))
                return;
            if (hit.kind == 3 && pictures)
                pictures->RequestProfileThumb(api_, hit.teamId, hit.id, ProfilePictureSource::kThumbSize,
                                              hitList_->viewport());
        }
    }
}

bool ColleagueSearchLine::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edit_)
        return FilterEdit(event);
    if (hitList_ && watched == hitList_) {
        // Hiding the list frees the tree it marked busy. Losing window activation hides the list
        // and swallows the event.
        if (event->type() == QEvent::Hide && marksTreeBusy_) {
            tree_->SetBusy(false);
        } else if (event->type() == QEvent::WindowDeactivate) {
            hitList_->hide();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool ColleagueSearchLine::FilterEdit(QEvent* event)
{
    // The text is read only for the events that need it: the line's own destructor still sends
    // events here after its text storage is gone.
    const auto hasText = [this] { return !edit_->text().trimmed().isEmpty(); };
    // Without paintsLine_, only key presses and input-method events are handled.
    if (!paintsLine_ && event->type() != QEvent::KeyPress && event->type() != QEvent::InputMethod)
        return false;
    switch (event->type()) {
    case QEvent::Paint:
        // The line paints itself, then the icons and the hint go over it.
        static_cast<QObject*>(edit_)->event(event);
        PaintEdit();
        return true;
    case QEvent::MouseButtonPress:
        // Like a button, the clear icon acts only when both the press and the release fall inside
        // clearRect_.
        if (hasText())
            clearPressed_ = clearRect_.contains(static_cast<QMouseEvent*>(event)->pos());
        break;
    case QEvent::MouseButtonRelease:
        if (hasText() && clearPressed_) {
            if (clearRect_.contains(static_cast<QMouseEvent*>(event)->pos()))
                edit_->clear();
            edit_->setCursor(Qt::IBeamCursor);
            clearPressed_ = false;
        }
        break;
    case QEvent::MouseMove:
        edit_->setCursor(hasText() && clearRect_.contains(static_cast<QMouseEvent*>(event)->pos())
                             ? Qt::PointingHandCursor
                             : Qt::IBeamCursor);
        break;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            if (paintsLine_)
                edit_->clear();
        } else if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            // The press is ignored by the line, focus moves to the list or the tree, and a fresh
            // Up or Down is posted there so the selection moves one row.
            key->ignore();
            QWidget* receiver = tree_;
            if (HitsVisible()) {
                edit_->clearFocus();
                hitList_->setFocus(Qt::OtherFocusReason);
                receiver = hitList_;
            } else {
                FocusTree();
            }
            QCoreApplication::postEvent(receiver, new QKeyEvent(QEvent::KeyPress, key->key(), Qt::NoModifier));
        }
        break;
    }
    case QEvent::InputMethod: {
        auto* input = static_cast<QInputMethodEvent*>(event);
        preeditText_ = input->preeditString();
        // The search runs on the committed text plus the preedit, and only when the event carries
        // attributes.
        if ((!edit_->text().isEmpty() || !preeditText_.isEmpty()) && !input->attributes().isEmpty())
            Search(edit_->text() + preeditText_);
        break;
    }
    default:
        break;
    }
    // Returning false lets the line handle the event too.
    return false;
}

void ColleagueSearchLine::PaintEdit()
{
    const QString text = edit_->text();
    const QRect rect = edit_->rect();
    QPainter painter(edit_);
    // Whitespace-only text, or an empty line with preedit, draws nothing. An empty line draws the
    // icon 15 px in, followed by the hint, which is elided to the space left after a 5 px gap.
    if (text.trimmed().isEmpty()) {
        if (!text.isEmpty() || !preeditText_.isEmpty())
            return;
        const int iconTop = (rect.top() + rect.bottom()) / 2 - (searchPixmap_.height() - 1) / 2;
        painter.drawPixmap(rect.left() + 15, iconTop, searchPixmap_);
        const QRect hintRect(QPoint(rect.left() + 15 + searchPixmap_.width() + 5, rect.top()), rect.bottomRight());
        // Measured in the line's own font (9 points) where it is painted.
        const QString hint = CommonUtil::ElideTextWithFont(painter.font(), DepartmentDlg::GetSearchPlaceholderText(hint_),
                                                           Qt::ElideRight, hintRect.width(), edit_);
        painter.setPen(KitStyle::Grey192());
        painter.drawText(hintRect, Qt::AlignLeft | Qt::AlignVCenter, hint);
        return;
    }
    // For a 30 px high, 200 px wide line and a 16 px icon, the top is 14 − 7 = 7 and the icon
    // spans x 174 to 189, 10 px from the right edge. clearRect_ is only updated here, so the mouse
    // tests use the last painted place.
    const int iconTop = (rect.top() + rect.bottom()) / 2 - (clearPixmap_.height() - 1) / 2;
    clearRect_ = QRect(rect.right() - 10 - clearPixmap_.width() + 1, iconTop, clearPixmap_.width(),
                       clearPixmap_.height());
    painter.drawPixmap(clearRect_.topLeft(), clearPixmap_);
}
