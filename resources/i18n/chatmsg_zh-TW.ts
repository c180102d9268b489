<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="en">
<context>
    <name>MsgListModel</name>
    <message>
        <source>File</source>
        <translation>檔案</translation>
    </message>
    <message>
        <source>This message has been deleted.</source>
        <translation>此訊息已被刪除。</translation>
    </message>
    <message>
        <source>sir</source>
        <translation>先生/女士</translation>
    </message>
    <message>
        <source>%0 has invited %1 and %2 others.</source>
        <translation>%0邀請了%1及其他%2人。</translation>
    </message>
    <message>
        <source>%0 invite %1.</source>
        <translation>%0邀請了%1。</translation>
    </message>
    <message>
        <source>%0 quit.</source>
        <translation>%0已退出。</translation>
    </message>
</context>
<context>
    <name>MsgListItemDelegate</name>
    <message>
        <source>AllView</source>
        <translation>查看全部</translation>
    </message>
    <message>
        <source>The file has been deleted.</source>
        <translation>檔案已被刪除。</translation>
    </message>
    <message>
        <source>Files that have expired periods</source>
        <translation>檔案已超過保存期限。</translation>
    </message>
    <message>
        <source>Save to pc</source>
        <translation>儲存到電腦</translation>
    </message>
    <message>
        <source>Save to cloud</source>
        <translation>儲存到雲端</translation>
    </message>
    <message>
        <source>Property</source>
        <translation>內容</translation>
    </message>
    <message>
        <source>Copy URL</source>
        <translation>複製URL</translation>
    </message>
</context>
<context>
    <name>MsgListView</name>
    <message>
        <source>Notice</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>The original file is deleted or unavailable.</source>
        <translation>原始檔案已被刪除或無法使用。</translation>
    </message>
    <message>
        <source>All Select</source>
        <translation>全選</translation>
    </message>
    <message>
        <source>CopyText</source>
        <translation>複製</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>刪除</translation>
    </message>
    <message>
        <source>Delete from all rooms</source>
        <translation>從所有聊天室刪除</translation>
    </message>
    <message>
        <source>Delete only in my room</source>
        <translation>僅在我的聊天室刪除</translation>
    </message>
    <message>
        <source>Save to pc</source>
        <translation>儲存到電腦</translation>
    </message>
    <message>
        <source>Save to cloud</source>
        <translation>儲存到雲端</translation>
    </message>
    <message>
        <source>Delete message</source>
        <translation>刪除訊息</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the selected message? Deleted messages apply to all chat rooms.</source>
        <translation>確定要刪除所選訊息嗎？刪除的訊息將套用於所有聊天室。</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the selected messages? Messages you delete will only be in your chat room, not in the members room.</source>
        <translation>確定要刪除所選訊息嗎？刪除的訊息僅從您的聊天室中刪除，成員的聊天室中仍會保留。</translation>
    </message>
    <message>
        <source>You do not have permission.</source>
        <translation>您沒有權限。</translation>
    </message>
    <message>
        <source>Failed to delete message.</source>
        <translation>刪除訊息失敗。</translation>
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
        <source>my cloud</source>
        <translation>我的雲端</translation>
    </message>
    <message>
        <source>You can not save due to insufficient %0 space.</source>
        <translation>%0空間不足，無法儲存。</translation>
    </message>
    <message>
        <source>The original file has expired and cannot be loaded.</source>
        <translation>原始檔案已過期，無法載入。</translation>
    </message>
    <message>
        <source>It failed to save it to %0.</source>
        <translation>儲存到%0失敗。</translation>
    </message>
    <message>
        <source>It was saved to %0.</source>
        <translation>已儲存到%0。</translation>
    </message>
    <message>
        <source>Invalid link.</source>
        <translation>無效的連結。</translation>
    </message>
    <message>
        <source>Copied to clipboard.</source>
        <translation>已複製到剪貼簿。</translation>
    </message>
</context>
<context>
    <name>LongMsgView</name>
    <message>
        <source>All View</source>
        <translation>檢視全部</translation>
    </message>
    <message>
        <source>You do not have permission.</source>
        <translation>您沒有權限。</translation>
    </message>
    <message>
        <source>the post was deleted.</source>
        <translation>該貼文已被刪除。</translation>
    </message>
</context>
</TS>
