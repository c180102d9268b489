<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>FeedInformList</name>
    <message>
        <source>ChangeUnread</source>
        <translation>未読にする</translation>
    </message>
    <message>
        <source>DeleteRead</source>
        <translation>既読の通知を削除</translation>
    </message>
    <message>
        <source>DeleteAll</source>
        <translation>すべて削除</translation>
    </message>
</context>
<context>
    <name>NotifyWidget</name>
    <message>
        <source>NotifyCaption</source>
        <translation>通知</translation>
    </message>
    <message>
        <source>General Notify</source>
        <translation>一般</translation>
    </message>
    <message>
        <source>Watch feed</source>
        <translation>ウォッチ</translation>
    </message>
</context>
</TS>
