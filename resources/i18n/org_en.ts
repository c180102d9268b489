<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>TeamPool</name>
    <message>
        <source>unknown_user</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>unknown_department</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>unknown_team</source>
        <translation>unknown</translation>
    </message>
</context>
<context>
    <name>DepartmentTree</name>
    <message>
        <source>Favorites</source>
        <translation>Favorites</translation>
    </message>
</context>
</TS>
