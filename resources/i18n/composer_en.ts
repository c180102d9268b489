<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>AddNewFeedDlg</name>
    <message>
        <source>FileAttached</source>
        <translation>Files</translation>
    </message>
    <message>
        <source>my cloud</source>
        <translation>My Cloud</translation>
    </message>
</context>
</TS>
