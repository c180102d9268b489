<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>TeamPool</name>
    <message>
        <source>unknown_user</source>
        <translation>不明</translation>
    </message>
    <message>
        <source>unknown_department</source>
        <translation>不明</translation>
    </message>
    <message>
        <source>unknown_team</source>
        <translation>不明</translation>
    </message>
</context>
<context>
    <name>DepartmentTree</name>
    <message>
        <source>Favorites</source>
        <translation>お気に入り</translation>
    </message>
</context>
</TS>
