<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>BackupBaseDlg</name>
    <message>
        <source>OpenFolder</source>
        <translation>Open folder</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Backup completed.</source>
        <translation>Backup completed.</translation>
    </message>
    <message>
        <source>Backup is in progress.</source>
        <translation>Backup is in progress.</translation>
    </message>
    <message>
        <source>Could not create file. Please check the download path.</source>
        <translation>Could not create file. Please check the download path.</translation>
    </message>
</context>
<context>
    <name>BackupFeedDlg</name>
    <message>
        <source>Backup Post</source>
        <translation>Back up post</translation>
    </message>
    <message>
        <source>Post number</source>
        <translation>Post number</translation>
    </message>
    <message>
        <source>Post author</source>
        <translation>Post author</translation>
    </message>
    <message>
        <source>Post date</source>
        <translation>Post date</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>attach</source>
        <translation>Attach</translation>
    </message>
    <message>
        <source>reply</source>
        <translation>Comment</translation>
    </message>
    <message>
        <source>This comment has been deleted.</source>
        <translation>This comment has been deleted.</translation>
    </message>
    <message>
        <source> (Deleted file)</source>
        <translation> (Deleted file)</translation>
    </message>
    <message>
        <source>You do not have permission.</source>
        <translation>You do not have permission.</translation>
    </message>
    <message>
        <source>the post was deleted.</source>
        <translation>The post has been deleted.</translation>
    </message>
    <message>
        <source>An error occurred while communicating with the server.</source>
        <translation>An error occurred while communicating with the server.</translation>
    </message>
    <message>
        <source>Feed</source>
        <translation>Feed</translation>
    </message>
</context>
<context>
    <name>BackupNoteDlg</name>
    <message>
        <source>Title</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Sender</source>
        <translation>Sender</translation>
    </message>
    <message>
        <source>Recipients</source>
        <translation>Recipients</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>attach</source>
        <translation>Attach</translation>
    </message>
    <message>
        <source>%0 others</source>
        <translation>%0 other people</translation>
    </message>
    <message>
        <source>Reservation</source>
        <translation>Reservation</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>Complete</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Failure</source>
        <translation>Failure</translation>
    </message>
    <message>
        <source> (Deleted file)</source>
        <translation> (Deleted file)</translation>
    </message>
    <message>
        <source>You do not have permission.</source>
        <translation>You do not have permission.</translation>
    </message>
    <message>
        <source>the post was deleted.</source>
        <translation>The post has been deleted.</translation>
    </message>
    <message>
        <source>An error occurred while communicating with the server.</source>
        <translation>An error occurred while communicating with the server.</translation>
    </message>
</context>
<context>
    <name>BackupRoomDlg</name>
    <message>
        <source>RoomBackupDlg</source>
        <translation>Back up chat rooms</translation>
    </message>
    <message>
        <source>Conversation</source>
        <translation>Conversations</translation>
    </message>
    <message>
        <source>Room Number</source>
        <translation>Room number</translation>
    </message>
    <message>
        <source>Conversation participant</source>
        <translation>Chat members</translation>
    </message>
    <message>
        <source>No conversation history.</source>
        <translation>No conversation history.</translation>
    </message>
    <message>
        <source>An error occurred while communicating with the server.</source>
        <translation>An error occurred while communicating with the server.</translation>
    </message>
    <message>
        <source>Could not create file. Please check the download path.</source>
        <translation>Could not create file. Please check the download path.</translation>
    </message>
</context>
</TS>
