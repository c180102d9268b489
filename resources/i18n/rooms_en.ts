<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>RoomListDlg</name>
    <message>
        <source>no chatting member</source>
        <translation>No colleagues to chat with</translation>
    </message>
    <message>
        <source>Too many users in room.</source>
        <translation>Too many members.</translation>
    </message>
    <message>
        <source>You can not invite more than %0 people.</source>
        <translation>You cannot invite more than %0 people.</translation>
    </message>
    <message>
        <source>You do not have permission.</source>
        <translation>You do not have permission.</translation>
    </message>
    <message>
        <source>Someone can not be invited. Are you sure you want to proceed except this user?</source>
        <translation>Some people cannot be invited. Do you want to go on without them?</translation>
    </message>
    <message>
        <source>This user can not be invited.</source>
        <translation>This user cannot be invited.</translation>
    </message>
    <message>
        <source>Unknown error has occurred.</source>
        <translation>Unknown error has occurred.</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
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
        <source>Search Contents</source>
        <translation>Search contents</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Note</translation>
    </message>
</context>
<context>
    <name>RoomListView</name>
    <message>
        <source>There is no chatting room.</source>
        <translation>There are no chat rooms.</translation>
    </message>
    <message>
        <source>Select a contact from the organization Begin your conversation by right-clicking.</source>
        <translation>Select a contact from the organization Begin your conversation by right-clicking.</translation>
    </message>
</context>
</TS>
