<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="en">
<context>
    <name>MyProfileWidget</name>
    <message>
        <source>No status</source>
        <translation>無狀態</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <source>Unknown error has occurred.</source>
        <translation>發生未知錯誤。</translation>
    </message>
</context>
</TS>
