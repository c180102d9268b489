#pragma once

// The chat rooms of one team as the shared-files window's source list, taken from the
// conversations list (through the top bar's session provider): rooms of other teams, rooms or
// teams 0, and rooms the user left (unless "ShowExitRoom") are left out. 500 ms after scrolling
// the visible one-to-one rooms ask for the other member's picture.

#include "api/Holvikapi.h"
#include "api/MessageRecords.h"
#include "storage/StorageSourceListBase.h"

#include <QtCore/QVector>

class StorageChatRoomListWidget : public StorageSourceListBase
{
    Q_OBJECT

public:
    explicit StorageChatRoomListWidget(QWidget* parent = nullptr);
    ~StorageChatRoomListWidget() override;

    // Rebuilds the list with the rooms of that team, none selected.
    void SetTeam(quint64 team);
    void SelectRoom(quint64 room);
    // The display name of the first selected room; empty without selection.
    QString GetSelectedName() const;
    // The display name and picture of a listed room; false when the list does not hold it.
    bool FindLocation(quint64 room, QString* name, QPixmap* picture) const;
    Holvikapi* Api() { return &api_; }

public slots:
    void UpdateThumbnail(QModelIndex firstIndex, QModelIndex lastIndex) override;

private:
    QVector<room_info> rooms_;
    Holvikapi api_{nullptr};
    bool updating_ = false;
};
