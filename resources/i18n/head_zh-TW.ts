<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh-TW" sourcelanguage="en">
<context>
    <name>ChangeViewWidget</name>
    <message>
        <source>ChangeViewCaption</source>
        <translation>Colleagues &amp; Conversations</translation>
    </message>
    <message>
        <source>Colleagues&amp;Conversations</source>
        <translation>Colleagues &amp; Conversations</translation>
    </message>
    <message>
        <source>Partner</source>
        <translation>Colleagues</translation>
    </message>
    <message>
        <source>Partner tooltip(viewbutton1)</source>
        <translation>User profiles available</translation>
    </message>
    <message>
        <source>Conversation</source>
        <translation>Conversations</translation>
    </message>
    <message>
        <source>Conversation tooltip(viewbutton2)</source>
        <translation>Conversation list and new conversation available</translation>
    </message>
</context>
<context>
    <name>HeadWidget</name>
    <message>
        <source>VornDefaultPath</source>
        <translation>VORN\공용업무함</translation>
    </message>
    <message>
        <source>conversations</source>
        <translation>對話</translation>
    </message>
    <message>
        <source>colleagues</source>
        <translation>同事</translation>
    </message>
    <message>
        <source>logout</source>
        <translation>登出</translation>
    </message>
    <message>
        <source>switch to lock mode</source>
        <translation>切換到鎖定模式</translation>
    </message>
    <message>
        <source>quit</source>
        <translation>結束</translation>
    </message>
    <message>
        <source>customer support</source>
        <translation>客戶支援</translation>
    </message>
    <message>
        <source>make team</source>
        <translation>建立團隊</translation>
    </message>
    <message>
        <source>homepage</source>
        <translation>首頁</translation>
    </message>
    <message>
        <source>about</source>
        <translation>關於</translation>
    </message>
    <message>
        <source>notices</source>
        <translation>公告</translation>
    </message>
    <message>
        <source>search</source>
        <translation>搜尋</translation>
    </message>
    <message>
        <source>config</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>notify</source>
        <translation>通知</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>便箋</translation>
    </message>
    <message>
        <source>notifications</source>
        <translation>通知</translation>
    </message>
    <message>
        <source>search (F3)</source>
        <translation>搜尋 (F3)</translation>
    </message>
    <message>
        <source>storage Files</source>
        <translation>共享檔案</translation>
    </message>
    <message>
        <source>cloud</source>
        <translation>雲端</translation>
    </message>
    <message>
        <source>menu</source>
        <translation>選單</translation>
    </message>
    <message>
        <source>Open VORN folder</source>
        <translation>開啟 VORN 資料夾</translation>
    </message>
    <message>
        <source>link</source>
        <translation>連結</translation>
    </message>
    <message>
        <source>tool</source>
        <translation>工具</translation>
    </message>
    <message>
        <source>info</source>
        <translation>資訊</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>You do not have permission.</source>
        <translation>您沒有權限。</translation>
    </message>
    <message>
        <source>Make Team</source>
        <translation>建立團隊</translation>
    </message>
    <message>
        <source>Invite Team</source>
        <translation>邀請加入團隊</translation>
    </message>
    <message>
        <source>Select Image Files</source>
        <translation>選擇圖片檔案</translation>
    </message>
    <message>
        <source>Image Files (*.png *.jpg *.bmp *.gif *.tif)</source>
        <translation>圖片檔案 (*.png *.jpg *.bmp *.gif *.tif)</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <source>The file size is zero. Please try again.</source>
        <translation>檔案大小為零。請再試一次。</translation>
    </message>
    <message>
        <source>Please select below the 100MB file.</source>
        <translation>請選擇小於 100MB 的檔案。</translation>
    </message>
    <message>
        <source>Invalid Path.</source>
        <translation>路徑無效。</translation>
    </message>
    <message>
        <source>Select Directory</source>
        <translation>選擇資料夾</translation>
    </message>
    <message>
        <source>The folder does not have write permissions.</source>
        <translation>該資料夾沒有寫入權限。</translation>
    </message>
    <message>
        <source>Would you like to use the path to your current storage when you download?
(It can be changed in the preferences)</source>
        <translation>下載時是否使用目前的儲存路徑?
(可在設定中變更)</translation>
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
        <source>There is no Favorite List.</source>
        <translation>沒有我的最愛清單。</translation>
    </message>
</context>
<context>
    <name>WebView</name>
    <message>
        <source>loading...</source>
        <translation>正在載入...</translation>
    </message>
</context>
</TS>
