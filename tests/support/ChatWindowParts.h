#pragma once

// The parts of a chat window that tests and benchmarks reach, found among the window's children:
// its message list (the form's "msgListView_") and the list's model, the library object its
// requests go through ("api_"), its upload queue and its page loader (which says when a load is in).

#include "api/Holvikapi.h"
#include "chat/ChatPageLoader.h"
#include "chat/ChatUploadQueue.h"
#include "chat/ChattingDlg.h"
#include "chat/MsgListView.h"
#include "rooms/MsgListModel.h"

inline MsgListView* ChatListOf(const ChattingDlg* chat)
{
    return chat->findChild<MsgListView*>(QStringLiteral("msgListView_"));
}

inline MsgListView* ChatListOf(const ChattingDlg& chat)
{
    return ChatListOf(&chat);
}

inline MsgListModel* ChatModelOf(const ChattingDlg* chat)
{
    return ChatListOf(chat)->GetModel();
}

inline MsgListModel* ChatModelOf(const ChattingDlg& chat)
{
    return ChatModelOf(&chat);
}

inline Holvikapi* ChatApiOf(const ChattingDlg* chat)
{
    return chat->findChild<Holvikapi*>(QStringLiteral("api_"), Qt::FindDirectChildrenOnly);
}

inline Holvikapi* ChatApiOf(const ChattingDlg& chat)
{
    return ChatApiOf(&chat);
}

inline ChatUploadQueue* ChatUploadsOf(const ChattingDlg* chat)
{
    return chat->findChild<ChatUploadQueue*>(QString(), Qt::FindDirectChildrenOnly);
}

inline ChatPageLoader* ChatLoaderOf(const ChattingDlg* chat)
{
    return chat->findChild<ChatPageLoader*>(QString(), Qt::FindDirectChildrenOnly);
}
