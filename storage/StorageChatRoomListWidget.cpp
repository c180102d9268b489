/*
 * Builds the storage source list from the session provider's rooms for one team and answers
 * lookups by room id. SetTeam keeps every room the provider returned in rooms_, but adds rows only
 * for those that pass its filter. FindLocation therefore searches rooms_, not the rows.
 * UpdateThumbnail asks the picture pool to fetch the other member's picture for visible one-to-one
 * rooms that the pool does not hold yet.
 */
#include "storage/StorageChatRoomListWidget.h"

#include "app/UserConfig.h"
#include "image/PixPool.h"
#include "org/OrgSession.h"
#include "storage/StorageChatRoomListItemDelegate.h"
#include "storage/StorageChatRoomListWidgetItem.h"
#include "storage/StorageStyle.h"

StorageChatRoomListWidget::StorageChatRoomListWidget(QWidget* parent)
    : StorageSourceListBase(parent)
{
    setItemDelegate(new StorageChatRoomListItemDelegate(this));
}

StorageChatRoomListWidget::~StorageChatRoomListWidget()
{
    api_.Clear();
}

void StorageChatRoomListWidget::SetTeam(quint64 team)
{
    const OrgSessionProvider* provider = OrgSession::GetInstance()->GetProvider();
    rooms_ = provider ? provider->GetTeamRooms(team) : QVector<room_info>();
    // Clearing first drops the previous team's rows and any selection.
    clear();
    UserConfig* config = UserConfig::GetInstance();
    const bool showLeft = config && config->ShowExitRoom();
    for (const room_info& room : rooms_) {
        // Each row is built from a copy of the stored room, so rows and rooms_ stay independent.
        if (room.team != 0 && room.room != 0 && room.team == team && (showLeft || room.state != 0))
            addItem(new StorageChatRoomListWidgetItem(room));
    }
}

void StorageChatRoomListWidget::SelectRoom(quint64 room)
{
    Reselect([room](QListWidgetItem* row) {
        const room_info info = static_cast<StorageChatRoomListWidgetItem*>(row)->GetRoomKey();
        // A room key with a zero team or room never matches, even when the requested id is 0.
        return info.team != 0 && info.room != 0 && info.room == room;
    });
}

QString StorageChatRoomListWidget::GetSelectedName() const
{
    const QList<QListWidgetItem*> selected = selectedItems();
    if (selected.isEmpty())
        return QString();
    const OrgSessionProvider* provider = OrgSession::GetInstance()->GetProvider();
    const room_info room = static_cast<StorageChatRoomListWidgetItem*>(selected.first())->GetRoomKey();
    return provider ? provider->GetRoomDisplayName(room) : room.name;
}

bool StorageChatRoomListWidget::FindLocation(quint64 room, QString* name, QPixmap* picture) const
{
    const auto* delegate = qobject_cast<const StorageChatRoomListItemDelegate*>(itemDelegate());
    // Because rooms_ also holds rooms filtered out of the rows, such a room is still found here;
    // name and picture must be non-null.
    for (const room_info& listed : rooms_) {
        // Without a delegate of this type no room is reported, and the result is false.
        if (listed.room != room || !delegate)
            continue;
        const OrgSessionProvider* provider = OrgSession::GetInstance()->GetProvider();
        *name = provider ? provider->GetRoomDisplayName(listed) : listed.name;
        *picture = delegate->RoomPicture(listed);
        return true;
    }
    return false;
}

void StorageChatRoomListWidget::UpdateThumbnail(QModelIndex firstIndex, QModelIndex lastIndex)
{
    if (updating_ || !firstIndex.isValid() || !lastIndex.isValid())
        return;
    // The flag makes a call that arrives while the loop runs return at once.
    updating_ = true;
    // The range is inclusive of both rows; an invalid last index, as when rows end above the
    // viewport, skips the whole update.
    for (int row = firstIndex.row(); row <= lastIndex.row(); ++row) {
        const auto* entry = static_cast<StorageChatRoomListWidgetItem*>(item(row));
        if (!entry)
            continue;
        const room_info room = entry->GetRoomKey();
        if (room.room == 0 || room.roomtype != 1 || room.users.size() != 1)
            continue;
        const QString url = PixPool::GetProfileThumbUrl(room.team, room.users.first(), StorageStyle::kRoomPictureSize);
        // A fetch is requested only when the pool lacks that thumbnail; the viewport is passed
        // along with the request.
        if (!url.isEmpty() && !PixPool::HasThumb(url))
            PixPool::GetInstance()->RequestProfileThumb(&api_, room.team, room.users.first(),
                                                        StorageStyle::kRoomPictureSize, viewport());
    }
    updating_ = false;
}
