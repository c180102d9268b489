#pragma once

// The viewer of one chat room's pictures and videos: it opens at the clicked one, fetches up to
// five neighbours each way (older first, then newer) and shows the clicked file once both have
// answered; at either end of what it knows it fetches 20 more that way. One file-list request at
// a time (its wait cursor doubles as the busy flag); the base class downloads the pictures with a
// library object of its own.
//
//     auto* viewer = new ChatImageViewer(nullptr);
//     viewer->setAttribute(Qt::WA_DeleteOnClose);
//     viewer->OpenImage(team, roomName, clickedFile);  // the file's room and message anchor the pages
//     viewer->show();

#include "image/ChatImageList.h"
#include "image/ServerImageViewer.h"

#include "app/WaitCursor.h"

#include <memory>

class Holvikapi;
struct get_room_files_Ret;

class ChatImageViewer : public ServerImageViewer
{
    Q_OBJECT

public:
    explicit ChatImageViewer(QWidget* parent = nullptr);
    ~ChatImageViewer() override;

    void OpenImage(quint64 team, const QString& roomName, const file_info& file);

    // The room's files known so far (with end markers) and the shown one's position.
    const QList<file_info>& images_() const { return list_.Images(); }
    int index_() const { return list_.Index(); }
    QString roomName_() const { return roomName_text_; }
    bool IsListBusy() const { return waitCursor_.IsStarted(); }
    // How often a refresh found the viewer busy and was put off (what tests read).
    int RefreshesPutOff() const { return refreshesPutOff_; }

    static constexpr int kNeighbourCount = 5;
    static constexpr int kPageCount = 20;
    static constexpr int kRefreshRetryMs = 1000;

public slots:
    // A picture or video was posted in the room: the list is built again around the shown file.
    void OnUpdateImageList();

protected:
    void UpdateView() override;
    void ShowPrevious() override;
    void ShowNext() override;
    void UpdateNavigation() override;

private:
    enum class Purpose { Neighbours, Page };
    bool RequestFiles(const file_info& anchor, int count, bool reverse, Purpose purpose);
    void RequestNeighbours(bool reverse);
    void OnNeighboursLoaded(const get_room_files_Ret& ret);
    void OnPageLoaded(const get_room_files_Ret& ret);
    void ShowCurrent();
    bool MayMove() const;

    ChatImageList list_;
    QString roomName_text_;
    // A move from the first (last) known file waits for the page before it (after it).
    int pendingMove_ = 0;
    WaitCursor waitCursor_{true};
    int refreshesPutOff_ = 0;
    std::unique_ptr<Holvikapi> api_;
};
