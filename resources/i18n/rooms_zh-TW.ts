<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh-TW" sourcelanguage="en">
<context>
    <name>RoomListDlg</name>
    <message>
        <source>no chatting member</source>
        <translation>沒有聊天成員</translation>
    </message>
    <message>
        <source>Too many users in room.</source>
        <translation>成員過多。</translation>
    </message>
    <message>
        <source>You can not invite more than %0 people.</source>
        <translation>最多只能邀請%0人。</translation>
    </message>
    <message>
        <source>You do not have permission.</source>
        <translation>沒有權限。</translation>
    </message>
    <message>
        <source>Someone can not be invited. Are you sure you want to proceed except this user?</source>
        <translation>包含無法邀請的使用者。是否排除該使用者後繼續?</translation>
    </message>
    <message>
        <source>This user can not be invited.</source>
        <translation>無法邀請該使用者。</translation>
    </message>
    <message>
        <source>Unknown error has occurred.</source>
        <translation>發生未知錯誤。</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>錯誤</translation>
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
        <translation>搜尋內容</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>便條</translation>
    </message>
</context>
<context>
    <name>RoomListView</name>
    <message>
        <source>There is no chatting room.</source>
        <translation>沒有聊天室。</translation>
    </message>
    <message>
        <source>Select a contact from the organization Begin your conversation by right-clicking.</source>
        <translation>請從組織中選擇聯絡人,按右鍵開始對話。</translation>
    </message>
</context>
</TS>
