<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>StorageFileView</name>
    <message>
        <source>StorageFileView</source>
        <translation>Shared files</translation>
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
        <source>Conversation</source>
        <translation>Conversations</translation>
    </message>
    <message>
        <source>Copy Feed number to clipboard</source>
        <translation>Copy post number</translation>
    </message>
    <message>
        <source>File search</source>
        <translation>Search files</translation>
    </message>
    <message>
        <source>Goto Chat</source>
        <translation>Go to chat</translation>
    </message>
    <message>
        <source>Goto Feed</source>
        <translation>Go to post</translation>
    </message>
</context>
<context>
    <name>StorageImageViewer</name>
    <message>
        <source>DetailViewerCaption</source>
        <translation>View details</translation>
    </message>
</context>
</TS>
