<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>DetailReplyInput</name>
    <message>
        <source>FileAttached</source>
        <translation>Files</translation>
    </message>
</context>
</TS>
