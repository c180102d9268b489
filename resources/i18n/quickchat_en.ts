<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>QuickChatWidget</name>
    <message>
        <source>QuickChatWidget</source>
        <translation>Quick chat</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>Enter</translation>
    </message>
    <message>
        <source>please enter a search term.</source>
        <translation>please enter a search term.</translation>
    </message>
</context>
<context>
    <name>QuickChatListItemDelegate</name>
    <message>
        <source>Hotline</source>
        <translation>Hotline</translation>
    </message>
</context>
<context>
    <name>RoomListDlg</name>
    <message>
        <source>Room Name search</source>
        <translation>Search chat room</translation>
    </message>
</context>
</TS>
