<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh" sourcelanguage="en">
<context>
    <name>RoomListDlg</name>
    <message>
        <source>no chatting member</source>
        <translation>没有聊天成员</translation>
    </message>
    <message>
        <source>Too many users in room.</source>
        <translation>成员过多。</translation>
    </message>
    <message>
        <source>You can not invite more than %0 people.</source>
        <translation>最多只能邀请%0人。</translation>
    </message>
    <message>
        <source>You do not have permission.</source>
        <translation>没有权限。</translation>
    </message>
    <message>
        <source>Someone can not be invited. Are you sure you want to proceed except this user?</source>
        <translation>包含无法邀请的用户。是否排除该用户后继续?</translation>
    </message>
    <message>
        <source>This user can not be invited.</source>
        <translation>无法邀请该用户。</translation>
    </message>
    <message>
        <source>Unknown error has occurred.</source>
        <translation>发生未知错误。</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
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
        <source>Search Contents</source>
        <translation>搜索内容</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>便条</translation>
    </message>
</context>
<context>
    <name>RoomListView</name>
    <message>
        <source>There is no chatting room.</source>
        <translation>没有聊天室。</translation>
    </message>
    <message>
        <source>Select a contact from the organization Begin your conversation by right-clicking.</source>
        <translation>请从组织中选择联系人,右键单击开始对话。</translation>
    </message>
</context>
</TS>
