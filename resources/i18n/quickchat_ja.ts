<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>QuickChatWidget</name>
    <message>
        <source>QuickChatWidget</source>
        <translation>クイックチャット</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>入力</translation>
    </message>
    <message>
        <source>please enter a search term.</source>
        <translation>検索語を入力してください。</translation>
    </message>
</context>
<context>
    <name>QuickChatListItemDelegate</name>
    <message>
        <source>Hotline</source>
        <translation>ホットライン</translation>
    </message>
</context>
<context>
    <name>RoomListDlg</name>
    <message>
        <source>Room Name search</source>
        <translation>チャットルーム検索</translation>
    </message>
</context>
</TS>
