<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko" sourcelanguage="en">
<context>
    <name>TeamPool</name>
    <message>
        <source>unknown_user</source>
        <translation>알 수 없음</translation>
    </message>
    <message>
        <source>unknown_department</source>
        <translation>알 수 없음</translation>
    </message>
    <message>
        <source>unknown_team</source>
        <translation>알 수 없음</translation>
    </message>
</context>
<context>
    <name>DepartmentTree</name>
    <message>
        <source>Favorites</source>
        <translation>즐겨찾기</translation>
    </message>
</context>
</TS>
