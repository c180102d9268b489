<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>ERROR</source>
        <translation>오류</translation>
    </message>
    <message>
        <source>Can't support tray icon.</source>
        <translation>트레이 아이콘을 지원하지 않습니다.</translation>
    </message>
</context>
</TS>
