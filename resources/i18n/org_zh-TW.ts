<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="en">
<context>
    <name>TeamPool</name>
    <message>
        <source>unknown_user</source>
        <translation>未知</translation>
    </message>
    <message>
        <source>unknown_department</source>
        <translation>未知</translation>
    </message>
    <message>
        <source>unknown_team</source>
        <translation>未知</translation>
    </message>
</context>
<context>
    <name>DepartmentTree</name>
    <message>
        <source>Favorites</source>
        <translation>我的最愛</translation>
    </message>
</context>
</TS>
