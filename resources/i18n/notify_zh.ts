<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh" sourcelanguage="en">
<context>
    <name>FeedInformList</name>
    <message>
        <source>ChangeUnread</source>
        <translation>标为未读</translation>
    </message>
    <message>
        <source>DeleteRead</source>
        <translation>删除已读通知</translation>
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
        <translation>常规</translation>
    </message>
    <message>
        <source>Watch feed</source>
        <translation>关注</translation>
    </message>
</context>
</TS>
