<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko" sourcelanguage="en">
<context>
    <name>FeedInformList</name>
    <message>
        <source>ChangeUnread</source>
        <translation>읽지 않음으로 표시</translation>
    </message>
    <message>
        <source>DeleteRead</source>
        <translation>읽은 알림 삭제</translation>
    </message>
    <message>
        <source>DeleteAll</source>
        <translation>모두 삭제</translation>
    </message>
</context>
<context>
    <name>NotifyWidget</name>
    <message>
        <source>NotifyCaption</source>
        <translation>알림</translation>
    </message>
    <message>
        <source>General Notify</source>
        <translation>일반</translation>
    </message>
    <message>
        <source>Watch feed</source>
        <translation>관심 글</translation>
    </message>
</context>
</TS>
