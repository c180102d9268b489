<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh" sourcelanguage="en">
<context>
    <name>QuickChatWidget</name>
    <message>
        <source>QuickChatWidget</source>
        <translation>快速聊天</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>输入</translation>
    </message>
    <message>
        <source>please enter a search term.</source>
        <translation>请输入搜索词。</translation>
    </message>
</context>
<context>
    <name>QuickChatListItemDelegate</name>
    <message>
        <source>Hotline</source>
        <translation>热线</translation>
    </message>
</context>
<context>
    <name>RoomListDlg</name>
    <message>
        <source>Room Name search</source>
        <translation>搜索聊天室</translation>
    </message>
</context>
</TS>
