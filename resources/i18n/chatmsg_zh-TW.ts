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
