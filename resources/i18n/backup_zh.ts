<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh" sourcelanguage="en">
<context>
    <name>BackupBaseDlg</name>
    <message>
        <source>OpenFolder</source>
        <translation>打开文件夹</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Backup completed.</source>
        <translation>备份已完成。</translation>
    </message>
    <message>
        <source>Backup is in progress.</source>
        <translation>正在备份。</translation>
    </message>
    <message>
        <source>Could not create file. Please check the download path.</source>
        <translation>无法创建文件。请检查下载路径。</translation>
    </message>
</context>
<context>
    <name>BackupFeedDlg</name>
    <message>
        <source>Backup Post</source>
        <translation>备份帖子</translation>
    </message>
    <message>
        <source>Post number</source>
        <translation>帖子编号</translation>
    </message>
    <message>
        <source>Post author</source>
        <translation>作者</translation>
    </message>
    <message>
        <source>Post date</source>
        <translation>发布日期</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>内容</translation>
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
        <translation>评论</translation>
    </message>
    <message>
        <source>This comment has been deleted.</source>
        <translation>该评论已被删除。</translation>
    </message>
    <message>
        <source> (Deleted file)</source>
        <translation> (已删除的文件)</translation>
    </message>
    <message>
        <source>You do not have permission.</source>
        <translation>没有权限。</translation>
    </message>
    <message>
        <source>the post was deleted.</source>
        <translation>该帖子已被删除。</translation>
    </message>
    <message>
        <source>An error occurred while communicating with the server.</source>
        <translation>与服务器通信时发生错误。</translation>
    </message>
</context>
<context>
    <name>BackupNoteDlg</name>
    <message>
        <source>Title</source>
        <translation>标题</translation>
    </message>
    <message>
        <source>Sender</source>
        <translation>发件人</translation>
    </message>
    <message>
        <source>Recipients</source>
        <translation>收件人</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>日期</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>内容</translation>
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
        <translation>预约</translation>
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
        <translation>失败</translation>
    </message>
    <message>
        <source> (Deleted file)</source>
        <translation> (已删除的文件)</translation>
    </message>
    <message>
        <source>You do not have permission.</source>
        <translation>没有权限。</translation>
    </message>
    <message>
        <source>the post was deleted.</source>
        <translation>该帖子已被删除。</translation>
    </message>
    <message>
        <source>An error occurred while communicating with the server.</source>
        <translation>与服务器通信时发生错误。</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>便笺</translation>
    </message>
</context>
<context>
    <name>BackupRoomDlg</name>
    <message>
        <source>RoomBackupDlg</source>
        <translation>备份聊天室</translation>
    </message>
    <message>
        <source>Conversation</source>
        <translation>对话</translation>
    </message>
    <message>
        <source>Room Number</source>
        <translation>聊天室编号</translation>
    </message>
    <message>
        <source>Conversation participant</source>
        <translation>对话参与者</translation>
    </message>
    <message>
        <source>No conversation history.</source>
        <translation>没有对话记录。</translation>
    </message>
    <message>
        <source>An error occurred while communicating with the server.</source>
        <translation>与服务器通信时发生错误。</translation>
    </message>
    <message>
        <source>Could not create file. Please check the download path.</source>
        <translation>无法创建文件。请检查下载路径。</translation>
    </message>
</context>
</TS>
