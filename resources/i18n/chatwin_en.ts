<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>ChattingDlg</name>
    <message>
        <source>Send</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>File attach button</source>
        <translation>Attach a file</translation>
    </message>
    <message>
        <source>Attach From Cloud</source>
        <translation>Attach from cloud</translation>
    </message>
    <message>
        <source>Screen Capture button</source>
        <translation>Capture the screen</translation>
    </message>
    <message>
        <source>Open VORN folder</source>
        <translation>Open VORN folder</translation>
    </message>
    <message>
        <source>SearchRoomMessage</source>
        <translation>Search messages</translation>
    </message>
    <message>
        <source>ExitChattingRoom</source>
        <translation>Leave the chat room</translation>
    </message>
    <message>
        <source>JoinChattingRoom</source>
        <translation>Invite</translation>
    </message>
    <message>
        <source>NotificationOff</source>
        <translation>Notifications off</translation>
    </message>
    <message>
        <source>ReSendFailMsg</source>
        <translation>Send again</translation>
    </message>
    <message>
        <source>RemoveFailMsg</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>can not send msg for user count.</source>
        <translation>Nobody else is in this room: the message cannot be sent.</translation>
    </message>
    <message>
        <source>Cannot send because contents is too much.</source>
        <translation>The contents are too long to send.</translation>
    </message>
    <message>
        <source>Do you want to send log files?</source>
        <translation>Do you want to send log files?</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>There is a file being transferred. Are you sure you want to cancel the transfer?</source>
        <translation>There is a file being transferred. Are you sure you want to cancel the transfer?</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>no</source>
        <translation>No</translation>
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
        <source>Room name change</source>
        <translation>Edit name</translation>
    </message>
    <message>
        <source>Please enter a chat room name.</source>
        <translation>Please enter a chat room name.</translation>
    </message>
    <message>
        <source>Invalid input.</source>
        <translation>Invalid input.</translation>
    </message>
    <message>
        <source>Select JoinPeoples</source>
        <translation>Invite people</translation>
    </message>
    <message>
        <source>There is no selected user. Please try again.</source>
        <translation>There is no selected user. Please try again.</translation>
    </message>
    <message>
        <source>Notify</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>You can not invite more than %0 people.</source>
        <translation>You cannot invite more than %0 people.</translation>
    </message>
    <message>
        <source>Too many users in room.</source>
        <translation>Too many users in room.</translation>
    </message>
    <message>
        <source>You do not have permission.</source>
        <translation>You do not have permission.</translation>
    </message>
    <message>
        <source>This user can not be invited.</source>
        <translation>This user cannot be invited.</translation>
    </message>
    <message>
        <source>Someone can not be invited. Are you sure you want to proceed except this user?</source>
        <translation>Some people cannot be invited. Do you want to go on without them?</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Unknown error has occurred.</source>
        <translation>Unknown error has occurred.</translation>
    </message>
    <message>
        <source>You've read this far.</source>
        <translation>You've read this far.</translation>
    </message>
    <message>
        <source>chat room block.</source>
        <translation>Blocked</translation>
    </message>
    <message>
        <source>Total %0Count</source>
        <translation>%0 members</translation>
    </message>
    <message>
        <source>chat room out.</source>
        <translation>You left this room</translation>
    </message>
    <message>
        <source>VornDefaultPath</source>
        <translation>VORN\공용업무함</translation>
    </message>
    <message>
        <source>Failed to open vorn folder.
In Preferences Please check the path.</source>
        <translation>Failed to open VORN folder.
Please check the path in preferences.</translation>
    </message>
</context>
</TS>
