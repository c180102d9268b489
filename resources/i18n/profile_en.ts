<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>MyProfileWidget</name>
    <message>
        <source>No status</source>
        <translation>No status</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Unknown error has occurred.</source>
        <translation>Unknown error has occurred.</translation>
    </message>
</context>
</TS>
