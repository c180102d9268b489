<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko" sourcelanguage="en">
<context>
    <name>QuickChatWidget</name>
    <message>
        <source>QuickChatWidget</source>
        <translation>빠른 대화</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>입력</translation>
    </message>
    <message>
        <source>please enter a search term.</source>
        <translation>검색어를 입력하세요.</translation>
    </message>
</context>
<context>
    <name>QuickChatListItemDelegate</name>
    <message>
        <source>Hotline</source>
        <translation>핫라인</translation>
    </message>
</context>
<context>
    <name>RoomListDlg</name>
    <message>
        <source>Room Name search</source>
        <translation>대화방 이름 검색</translation>
    </message>
</context>
</TS>
