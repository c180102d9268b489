<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh-TW" sourcelanguage="en">
<context>
    <name>QuickChatWidget</name>
    <message>
        <source>QuickChatWidget</source>
        <translation>快速聊天</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>輸入</translation>
    </message>
    <message>
        <source>please enter a search term.</source>
        <translation>請輸入搜尋詞。</translation>
    </message>
</context>
<context>
    <name>QuickChatListItemDelegate</name>
    <message>
        <source>Hotline</source>
        <translation>熱線</translation>
    </message>
</context>
<context>
    <name>RoomListDlg</name>
    <message>
        <source>Room Name search</source>
        <translation>搜尋聊天室</translation>
    </message>
    <message>
        <source>NotificationOff</source>
        <translation>關閉通知</translation>
    </message>
    <message>
        <source>RoomBackupDlg</source>
        <translation>備份聊天室</translation>
    </message>
    <message>
        <source>ExitChattingRoom</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>HideChattingRoom</source>
        <translation>隱藏</translation>
    </message>
    <message>
        <source>RemoveChattingRoom</source>
        <translation>退出聊天室</translation>
    </message>
    <message>
        <source>Are you sure you want to back up the selected chat rooms?</source>
        <translation>確定要備份所選聊天室嗎？</translation>
    </message>
    <message>
        <source>change to the exit room and conversations are not deleted.
Do you exit the chatting room?</source>
        <translation>將變為已退出的聊天室，對話不會被刪除。
確定要退出聊天室嗎？</translation>
    </message>
    <message>
        <source>Are you sure you want to remove the selected chat room from the list?</source>
        <translation>確定要退出所選聊天室嗎？</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>確認</translation>
    </message>
    <message>
        <source>An error occurred while communicating with the server.</source>
        <translation>與伺服器通訊時發生錯誤。</translation>
    </message>
    <message>
        <source>[FileSend]</source>
        <translation>[傳送檔案]</translation>
    </message>
    <message>
        <source>complete</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>I checked the %0.</source>
        <translation>已查看'%0'。</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>RoomMenuWidget</name>
    <message>
        <source>File View</source>
        <translation>檢視檔案</translation>
    </message>
    <message>
        <source>Change Room Name</source>
        <translation>修改名稱</translation>
    </message>
    <message>
        <source>UserAdd</source>
        <translation>邀請</translation>
    </message>
    <message>
        <source>RoomBackupDlg</source>
        <translation>備份聊天室</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>隱藏</translation>
    </message>
    <message>
        <source>RemoveChattingRoom</source>
        <translation>退出聊天室</translation>
    </message>
    <message>
        <source>Are you sure you want to back up the selected chat rooms?</source>
        <translation>確定要備份所選聊天室嗎？</translation>
    </message>
    <message>
        <source>change to the exit room and conversations are not deleted.
Do you exit the chatting room?</source>
        <translation>將變為已退出的聊天室，對話不會被刪除。
確定要退出聊天室嗎？</translation>
    </message>
    <message>
        <source>Are you sure you want to remove the selected chat room from the list?</source>
        <translation>確定要退出所選聊天室嗎？</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>確認</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>no</source>
        <translation>否</translation>
    </message>
</context>
</TS>
