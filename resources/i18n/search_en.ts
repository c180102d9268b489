<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>MsgReadView</name>
    <message>
        <source>MoreView past</source>
        <translation>See more</translation>
    </message>
    <message>
        <source>MoreView recent</source>
        <translation>See more</translation>
    </message>
</context>
<context>
    <name>RoomSearchWidget</name>
    <message>
        <source>Global Search</source>
        <translation>Search everywhere</translation>
    </message>
    <message>
        <source>Msgs search</source>
        <translation>Search messages</translation>
    </message>
    <message>
        <source>VORN File Search</source>
        <translation>Search VORN files</translation>
    </message>
    <message>
        <source>%0peoples</source>
        <translation>%0</translation>
    </message>
    <message>
        <source>Noti</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>One character searches are not supported.</source>
        <translation>Search again by entering at least two characters.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>unknown error.</source>
        <translation>Unknown error occurred.</translation>
    </message>
    <message>
        <source>No results were found.</source>
        <translation>No results.</translation>
    </message>
    <message>
        <source>Search the word.</source>
        <translation>Enter a word to search for.</translation>
    </message>
</context>
</TS>
