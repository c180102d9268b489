<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>MsgBox</name>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copy to clipboard</translation>
    </message>
</context>
<context>
    <name>ImageAttachList</name>
    <message>
        <source>notice</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>The same file already exists.</source>
        <translation>The same file already exists.</translation>
    </message>
    <message>
        <source> (Deleted file)</source>
        <translation> (Deleted file)</translation>
    </message>
    <message>
        <source>Select Files</source>
        <translation>Select files</translation>
    </message>
    <message>
        <source>Files(*)</source>
        <translation>Files (*)</translation>
    </message>
    <message>
        <source>There are no attachments.
Press the button below and attach a file.</source>
        <translation>There are no attachments.
Press the button below and attach a file.</translation>
    </message>
</context>
<context>
    <name>SimpleTextEditDlg</name>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
</TS>
