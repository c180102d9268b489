<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>AttachFileView</name>
    <message>
        <source>Noti</source>
        <translation>Notifications</translation>
    </message>
    <message>
        <source>One character searches are not supported.</source>
        <translation>Search again by entering at least two characters.</translation>
    </message>
    <message>
        <source>error</source>
        <translation>Error</translation>
    </message>
</context>
</TS>
