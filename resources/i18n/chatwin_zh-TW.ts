<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh-TW" sourcelanguage="en">
<context>
    <name>ChattingDlg</name>
    <message>
        <source>Send</source>
        <translation>傳送</translation>
    </message>
    <message>
        <source>File attach button</source>
        <translation>附加檔案</translation>
    </message>
    <message>
        <source>Attach From Cloud</source>
        <translation>從雲端附加</translation>
    </message>
    <message>
        <source>Screen Capture button</source>
        <translation>螢幕擷取</translation>
    </message>
    <message>
        <source>Open VORN folder</source>
        <translation>開啟VORN資料夾</translation>
    </message>
    <message>
        <source>SearchRoomMessage</source>
        <translation>搜尋訊息</translation>
    </message>
    <message>
        <source>ExitChattingRoom</source>
        <translation>退出聊天室</translation>
    </message>
    <message>
        <source>JoinChattingRoom</source>
        <translation>邀請</translation>
    </message>
    <message>
        <source>NotificationOff</source>
        <translation>關閉通知</translation>
    </message>
    <message>
        <source>ReSendFailMsg</source>
        <translation>重新傳送</translation>
    </message>
    <message>
        <source>RemoveFailMsg</source>
        <translation>刪除</translation>
    </message>
    <message>
        <source>can not send msg for user count.</source>
        <translation>聊天室中沒有其他成員，無法傳送訊息。</translation>
    </message>
    <message>
        <source>Cannot send because contents is too much.</source>
        <translation>內容過多，無法傳送。</translation>
    </message>
    <message>
        <source>Do you want to send log files?</source>
        <translation>是否傳送記錄檔？</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>There is a file being transferred. Are you sure you want to cancel the transfer?</source>
        <translation>有檔案正在傳輸。確定要取消傳輸嗎？</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>no</source>
        <translation>否</translation>
    </message>
    <message>
        <source>error</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <source>unknown error.</source>
        <translation>未知錯誤。</translation>
    </message>
    <message>
        <source>Room name change</source>
        <translation>變更聊天室名稱</translation>
    </message>
    <message>
        <source>Please enter a chat room name.</source>
        <translation>請輸入聊天室名稱。</translation>
    </message>
    <message>
        <source>Invalid input.</source>
        <translation>輸入無效。</translation>
    </message>
    <message>
        <source>Select JoinPeoples</source>
        <translation>選擇邀請人員</translation>
    </message>
    <message>
        <source>There is no selected user. Please try again.</source>
        <translation>未選擇使用者。請重試。</translation>
    </message>
    <message>
        <source>Notify</source>
        <translation>通知</translation>
    </message>
    <message>
        <source>You can not invite more than %0 people.</source>
        <translation>最多只能邀請%0人。</translation>
    </message>
    <message>
        <source>Too many users in room.</source>
        <translation>成員過多。</translation>
    </message>
    <message>
        <source>You do not have permission.</source>
        <translation>沒有權限。</translation>
    </message>
    <message>
        <source>This user can not be invited.</source>
        <translation>無法邀請該使用者。</translation>
    </message>
    <message>
        <source>Someone can not be invited. Are you sure you want to proceed except this user?</source>
        <translation>包含無法邀請的使用者。是否排除該使用者後繼續?</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <source>Unknown error has occurred.</source>
        <translation>發生未知錯誤。</translation>
    </message>
    <message>
        <source>You've read this far.</source>
        <translation>已讀到這裡。</translation>
    </message>
    <message>
        <source>chat room block.</source>
        <translation>聊天室已被封鎖。</translation>
    </message>
    <message>
        <source>Total %0Count</source>
        <translation>共%0人</translation>
    </message>
    <message>
        <source>chat room out.</source>
        <translation>已退出聊天室。</translation>
    </message>
    <message>
        <source>VornDefaultPath</source>
        <translation>VORN\공용업무함</translation>
    </message>
</context>
</TS>
