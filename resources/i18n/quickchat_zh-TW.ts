<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh-TW" sourcelanguage="en">
<context>
    <name>QuickChatWidget</name>
    <message>
        <source>QuickChatWidget</source>
        <translation>快速聊天</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>輸入</translation>
    </message>
    <message>
        <source>please enter a search term.</source>
        <translation>請輸入搜尋詞。</translation>
    </message>
</context>
<context>
    <name>QuickChatListItemDelegate</name>
    <message>
        <source>Hotline</source>
        <translation>熱線</translation>
    </message>
</context>
<context>
    <name>RoomListDlg</name>
    <message>
        <source>Room Name search</source>
        <translation>搜尋聊天室</translation>
    </message>
</context>
</TS>
