<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh" sourcelanguage="en">
<context>
    <name>MsgListModel</name>
    <message>
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>This message has been deleted.</source>
        <translation>此消息已被删除。</translation>
    </message>
    <message>
        <source>sir</source>
        <translation>先生/女士</translation>
    </message>
    <message>
        <source>%0 has invited %1 and %2 others.</source>
        <translation>%0邀请了%1及其他%2人。</translation>
    </message>
    <message>
        <source>%0 invite %1.</source>
        <translation>%0邀请了%1。</translation>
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
        <translation>文件已被删除。</translation>
    </message>
    <message>
        <source>Files that have expired periods</source>
        <translation>文件已超过保存期限。</translation>
    </message>
    <message>
        <source>Save to pc</source>
        <translation>保存到电脑</translation>
    </message>
    <message>
        <source>Save to cloud</source>
        <translation>保存到云端</translation>
    </message>
    <message>
        <source>Property</source>
        <translation>属性</translation>
    </message>
    <message>
        <source>Copy URL</source>
        <translation>复制URL</translation>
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
        <translation>原文件已被删除或不可用。</translation>
    </message>
</context>
<context>
    <name>LongMsgView</name>
    <message>
        <source>All View</source>
        <translation>查看全部</translation>
    </message>
    <message>
        <source>You do not have permission.</source>
        <translation>您没有权限。</translation>
    </message>
    <message>
        <source>the post was deleted.</source>
        <translation>该帖子已被删除。</translation>
    </message>
</context>
</TS>
