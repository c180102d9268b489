<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh-TW" sourcelanguage="en">
<context>
    <name>FeedInformList</name>
    <message>
        <source>ChangeUnread</source>
        <translation>標為未讀</translation>
    </message>
    <message>
        <source>DeleteRead</source>
        <translation>刪除已讀通知</translation>
    </message>
    <message>
        <source>DeleteAll</source>
        <translation>全部清除</translation>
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
        <translation>關注</translation>
    </message>
</context>
</TS>
