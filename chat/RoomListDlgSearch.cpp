// The search of the conversations list: results under the search field, opening a result, its
// pictures, and the field's keys.

#include "chat/RoomListDlg.h"

#include "api/MessageRecords.h"
#include "app/DpiUtil.h"
#include "chat/QuickChatListItem.h"
#include "chat/QuickChatListWidget.h"
#include "chat/RoomListView.h"
#include "org/OrgSession.h"
#include "rooms/RoomListModel.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QLineEdit>

// Empty text or no match hides the list. Otherwise the list sits just under the search field,
// mapped into this dialog, at the field's width. Each row takes 80 scaled units, plus 4, up to a
// cap of 400. At scale 1, 3 results give 240 + 4 = 244 and 6 results give 400. The product is
// qint64 so a very long result count cannot overflow int.
void RoomListDlg::ShowSearchResults(const QString& text)
{
    if (text.isEmpty()) {
        searchList_->hide();
        return;
    }
    QVector<room_info> found;
    SearchRooms(text, found);
    searchList_->clear();
    if (found.isEmpty()) {
        searchList_->hide();
        return;
    }
    for (const room_info& room : qAsConst(found))
        searchList_->AddRoomItem(room);
    searchList_->show();
    searchList_->raise();
    searchList_->setCurrentRow(0);
    const QRect field = searchEdit_->geometry();
    const QPoint at = searchEdit_->parentWidget()->mapTo(this, QPoint(field.left(), field.bottom()));
    const qint64 rows = qint64(found.size()) * DpiUtil::Scale(80);
    const int height = rows < DpiUtil::Scale(400) ? int(rows) + DpiUtil::Scale(4) : DpiUtil::Scale(400);
    searchList_->setGeometry(at.x(), at.y(), field.width(), height);
    searchList_->StartScrollStopTimer();
}

void RoomListDlg::OnSearchEditReturnPressed()
{
    // The flag stops a Return from running again while the handlers of the emitted signal run.
    if (searchReturnBusy_ || searchEdit_->text().isEmpty())
        return;
    searchReturnBusy_ = true;
    if (searchList_->isVisible()) {
        const QList<QListWidgetItem*> selected = searchList_->selectedItems();
        // A visible list opens its single selected item. A hidden list is shown for the current
        // text instead.
        if (selected.size() == 1)
            emit searchList_->sig_ReturnPressed(selected.first());
    } else {
        ShowSearchResults(searchEdit_->text());
    }
    searchReturnBusy_ = false;
}

void RoomListDlg::OnSearchListItemSelected(QListWidgetItem* item)
{
    // Only items whose kind is 3 open a room. The list hides before the room opens, and a room no
    // longer in the list opens nothing. Opening goes through the double-click path, so it matches
    // a click in the list.
    const auto* row = dynamic_cast<QuickChatListItem*>(item);
    if (!row || row->kind != 3)
        return;
    const quint64 room = row->room.room;
    searchList_->hide();
    const QModelIndex index = GetModel()->FindRow(room);
    if (!index.isValid())
        return;
    OnRoomListDoubleClick(index);
    OrgSession::GetInstance()->SendAnalyticsEvent(QStringLiteral("05_Search"), QStringLiteral("0501_Search"),
                                                  QStringLiteral("050102_Conversations"));
}

void RoomListDlg::OnSearchListItemProfileClicked(qulonglong team, qulonglong user, qulonglong organization)
{
    OrgSession::GetInstance()->ShowUserProfile(this, team, user, organization);
}

void RoomListDlg::OnSearchListScrollStop(QModelIndex firstIndex, QModelIndex lastIndex)
{
    searchList_->RequestVisiblePictures(firstIndex, lastIndex, &api_);
}

// Escape clears the field. Up and Down move focus to the results when they are shown, or else to
// the room list, and post the same key there so it moves the selection. Every key returns false.
bool RoomListDlg::FilterSearchKey(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        searchEdit_->clear();
    } else if (key == Qt::Key_Up || key == Qt::Key_Down) {
        event->ignore();
        QWidget* target = searchList_->isVisible() ? static_cast<QWidget*>(searchList_) : roomList_;
        target->setFocus(Qt::OtherFocusReason);
        QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    }
    return false;
}
