<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh-TW" sourcelanguage="en">
<context>
    <name>BackupBaseDlg</name>
    <message>
        <source>OpenFolder</source>
        <translation>開啟資料夾</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>Backup completed.</source>
        <translation>備份已完成。</translation>
    </message>
    <message>
        <source>Backup is in progress.</source>
        <translation>正在備份。</translation>
    </message>
    <message>
        <source>Could not create file. Please check the download path.</source>
        <translation>無法建立檔案。請檢查下載路徑。</translation>
    </message>
</context>
<context>
    <name>BackupFeedDlg</name>
    <message>
        <source>Backup Post</source>
        <translation>備份貼文</translation>
    </message>
    <message>
        <source>Post number</source>
        <translation>貼文編號</translation>
    </message>
    <message>
        <source>Post author</source>
        <translation>作者</translation>
    </message>
    <message>
        <source>Post date</source>
        <translation>發佈日期</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>內容</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>姓名</translation>
    </message>
    <message>
        <source>attach</source>
        <translation>附件</translation>
    </message>
    <message>
        <source>reply</source>
        <translation>留言</translation>
    </message>
    <message>
        <source>This comment has been deleted.</source>
        <translation>此留言已被刪除。</translation>
    </message>
    <message>
        <source> (Deleted file)</source>
        <translation> (已刪除的檔案)</translation>
    </message>
    <message>
        <source>You do not have permission.</source>
        <translation>沒有權限。</translation>
    </message>
    <message>
        <source>the post was deleted.</source>
        <translation>此貼文已被刪除。</translation>
    </message>
    <message>
        <source>An error occurred while communicating with the server.</source>
        <translation>與伺服器通訊時發生錯誤。</translation>
    </message>
</context>
<context>
    <name>BackupNoteDlg</name>
    <message>
        <source>Title</source>
        <translation>標題</translation>
    </message>
    <message>
        <source>Sender</source>
        <translation>寄件者</translation>
    </message>
    <message>
        <source>Recipients</source>
        <translation>收件者</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>日期</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>內容</translation>
    </message>
    <message>
        <source>attach</source>
        <translation>附件</translation>
    </message>
    <message>
        <source>%0 others</source>
        <translation>等%0人</translation>
    </message>
    <message>
        <source>Reservation</source>
        <translation>預約</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Failure</source>
        <translation>失敗</translation>
    </message>
    <message>
        <source> (Deleted file)</source>
        <translation> (已刪除的檔案)</translation>
    </message>
    <message>
        <source>You do not have permission.</source>
        <translation>沒有權限。</translation>
    </message>
    <message>
        <source>the post was deleted.</source>
        <translation>此貼文已被刪除。</translation>
    </message>
    <message>
        <source>An error occurred while communicating with the server.</source>
        <translation>與伺服器通訊時發生錯誤。</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>便箋</translation>
    </message>
</context>
<context>
    <name>BackupRoomDlg</name>
    <message>
        <source>RoomBackupDlg</source>
        <translation>備份聊天室</translation>
    </message>
    <message>
        <source>Conversation</source>
        <translation>對話</translation>
    </message>
    <message>
        <source>Room Number</source>
        <translation>聊天室編號</translation>
    </message>
    <message>
        <source>Conversation participant</source>
        <translation>對話參與者</translation>
    </message>
    <message>
        <source>No conversation history.</source>
        <translation>沒有對話記錄。</translation>
    </message>
    <message>
        <source>An error occurred while communicating with the server.</source>
        <translation>與伺服器通訊時發生錯誤。</translation>
    </message>
    <message>
        <source>Could not create file. Please check the download path.</source>
        <translation>無法建立檔案。請檢查下載路徑。</translation>
    </message>
</context>
</TS>
