<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>MsgListModel</name>
    <message>
        <source>File</source>
        <translation>File</translation>
    </message>
    <message>
        <source>This message has been deleted.</source>
        <translation>This message has been deleted.</translation>
    </message>
    <message>
        <source>sir</source>
        <translation>Mr / Ms</translation>
    </message>
    <message>
        <source>%0 has invited %1 and %2 others.</source>
        <translation>%0 has invited %1 and %2 others.</translation>
    </message>
    <message>
        <source>%0 invite %1.</source>
        <translation>%0 invited %1.</translation>
    </message>
    <message>
        <source>%0 quit.</source>
        <translation>%0 left.</translation>
    </message>
</context>
<context>
    <name>MsgListItemDelegate</name>
    <message>
        <source>AllView</source>
        <translation>View all</translation>
    </message>
    <message>
        <source>The file has been deleted.</source>
        <translation>The file has been deleted.</translation>
    </message>
    <message>
        <source>Files that have expired periods</source>
        <translation>Files that have expired periods</translation>
    </message>
    <message>
        <source>Save to pc</source>
        <translation>Save to PC</translation>
    </message>
    <message>
        <source>Save to cloud</source>
        <translation>Save to cloud</translation>
    </message>
    <message>
        <source>Property</source>
        <translation>Property</translation>
    </message>
    <message>
        <source>Copy URL</source>
        <translation>Copy URL</translation>
    </message>
</context>
<context>
    <name>MsgListView</name>
    <message>
        <source>Notice</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>The original file is deleted or unavailable.</source>
        <translation>The original file is deleted or unavailable.</translation>
    </message>
    <message>
        <source>All Select</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>CopyText</source>
        <translation>Copy text</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Delete from all rooms</source>
        <translation>Delete from all rooms</translation>
    </message>
    <message>
        <source>Delete only in my room</source>
        <translation>Delete only in my room</translation>
    </message>
    <message>
        <source>Save to pc</source>
        <translation>Save to PC</translation>
    </message>
    <message>
        <source>Save to cloud</source>
        <translation>Save to cloud</translation>
    </message>
    <message>
        <source>Delete message</source>
        <translation>Delete message</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the selected message? Deleted messages apply to all chat rooms.</source>
        <translation>Are you sure you want to delete the selected message? Deleted messages apply to all chat rooms.</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the selected messages? Messages you delete will only be in your chat room, not in the members room.</source>
        <translation>Are you sure you want to delete the selected messages? Messages you delete will only be in your chat room, not in the members room.</translation>
    </message>
    <message>
        <source>You do not have permission.</source>
        <translation>You do not have permission.</translation>
    </message>
    <message>
        <source>Failed to delete message.</source>
        <translation>Failed to delete message.</translation>
    </message>
    <message>
        <source>error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>unknown error.</source>
        <translation>Unknown error occurred.</translation>
    </message>
    <message>
        <source>my cloud</source>
        <translation>My Cloud</translation>
    </message>
    <message>
        <source>You can not save due to insufficient %0 space.</source>
        <translation>You cannot save due to insufficient %0 space.</translation>
    </message>
    <message>
        <source>The original file has expired and cannot be loaded.</source>
        <translation>The original file has expired and cannot be loaded.</translation>
    </message>
    <message>
        <source>It failed to save it to %0.</source>
        <translation>Failed to save to %0.</translation>
    </message>
    <message>
        <source>It was saved to %0.</source>
        <translation>It was saved to %0.</translation>
    </message>
    <message>
        <source>Invalid link.</source>
        <translation>Invalid link.</translation>
    </message>
    <message>
        <source>Copied to clipboard.</source>
        <translation>Copied to clipboard.</translation>
    </message>
</context>
<context>
    <name>LongMsgView</name>
    <message>
        <source>All View</source>
        <translation>View all</translation>
    </message>
    <message>
        <source>You do not have permission.</source>
        <translation>You do not have permission.</translation>
    </message>
    <message>
        <source>the post was deleted.</source>
        <translation>The post has been deleted.</translation>
    </message>
</context>
</TS>
