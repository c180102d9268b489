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
    <message>
        <source>All Select</source>
        <translation>全选</translation>
    </message>
    <message>
        <source>CopyText</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Delete from all rooms</source>
        <translation>从所有聊天室删除</translation>
    </message>
    <message>
        <source>Delete only in my room</source>
        <translation>仅在我的聊天室删除</translation>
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
        <source>Delete message</source>
        <translation>删除消息</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the selected message? Deleted messages apply to all chat rooms.</source>
        <translation>确定要删除所选消息吗？删除的消息将应用于所有聊天室。</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the selected messages? Messages you delete will only be in your chat room, not in the members room.</source>
        <translation>确定要删除所选消息吗？删除的消息仅从您的聊天室中删除，成员的聊天室中仍会保留。</translation>
    </message>
    <message>
        <source>You do not have permission.</source>
        <translation>您没有权限。</translation>
    </message>
    <message>
        <source>Failed to delete message.</source>
        <translation>删除消息失败。</translation>
    </message>
    <message>
        <source>error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>unknown error.</source>
        <translation>未知错误。</translation>
    </message>
    <message>
        <source>my cloud</source>
        <translation>我的云盘</translation>
    </message>
    <message>
        <source>You can not save due to insufficient %0 space.</source>
        <translation>%0空间不足，无法保存。</translation>
    </message>
    <message>
        <source>The original file has expired and cannot be loaded.</source>
        <translation>原始文件已过期，无法加载。</translation>
    </message>
    <message>
        <source>It failed to save it to %0.</source>
        <translation>保存到%0失败。</translation>
    </message>
    <message>
        <source>It was saved to %0.</source>
        <translation>已保存到%0。</translation>
    </message>
    <message>
        <source>Invalid link.</source>
        <translation>无效的链接。</translation>
    </message>
    <message>
        <source>Copied to clipboard.</source>
        <translation>已复制到剪贴板。</translation>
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
