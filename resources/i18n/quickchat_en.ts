<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>QuickChatWidget</name>
    <message>
        <source>QuickChatWidget</source>
        <translation>Quick chat</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>Enter</translation>
    </message>
    <message>
        <source>please enter a search term.</source>
        <translation>Please enter a search term.</translation>
    </message>
</context>
<context>
    <name>QuickChatListItemDelegate</name>
    <message>
        <source>Hotline</source>
        <translation>Hotline</translation>
    </message>
</context>
<context>
    <name>RoomListDlg</name>
    <message>
        <source>Room Name search</source>
        <translation>Search chat room</translation>
    </message>
    <message>
        <source>NotificationOff</source>
        <translation>Notifications off</translation>
    </message>
    <message>
        <source>RoomBackupDlg</source>
        <translation>Back up chat rooms</translation>
    </message>
    <message>
        <source>ExitChattingRoom</source>
        <translation>Leave</translation>
    </message>
    <message>
        <source>HideChattingRoom</source>
        <translation>Hide</translation>
    </message>
    <message>
        <source>RemoveChattingRoom</source>
        <translation>Leave chat room</translation>
    </message>
    <message>
        <source>Are you sure you want to back up the selected chat rooms?</source>
        <translation>Are you sure you want to back up the selected chat rooms?</translation>
    </message>
    <message>
        <source>change to the exit room and conversations are not deleted.
Do you exit the chatting room?</source>
        <translation>Change to the exit room and conversations are not deleted.
Are you sure you want to leave this chat room?</translation>
    </message>
    <message>
        <source>Are you sure you want to remove the selected chat room from the list?</source>
        <translation>Are you sure you want to leave the selected chat room?</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>An error occurred while communicating with the server.</source>
        <translation>An error occurred while communicating with the server.</translation>
    </message>
    <message>
        <source>[FileSend]</source>
        <translation>[Send file]</translation>
    </message>
    <message>
        <source>complete</source>
        <translation>Complete</translation>
    </message>
    <message>
        <source>I checked the %0.</source>
        <translation>Checked '%0'.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Are you sure you want to send the file to %0?</source>
        <translation>Are you sure you want to send the file to %0?</translation>
    </message>
</context>
<context>
    <name>RoomMenuWidget</name>
    <message>
        <source>File View</source>
        <translation>Files</translation>
    </message>
    <message>
        <source>Change Room Name</source>
        <translation>Edit name</translation>
    </message>
    <message>
        <source>UserAdd</source>
        <translation>Invite</translation>
    </message>
    <message>
        <source>RoomBackupDlg</source>
        <translation>Back up chat rooms</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Leave</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Hide</translation>
    </message>
    <message>
        <source>RemoveChattingRoom</source>
        <translation>Leave chat room</translation>
    </message>
    <message>
        <source>Are you sure you want to back up the selected chat rooms?</source>
        <translation>Are you sure you want to back up the selected chat rooms?</translation>
    </message>
    <message>
        <source>change to the exit room and conversations are not deleted.
Do you exit the chatting room?</source>
        <translation>Change to the exit room and conversations are not deleted.
Are you sure you want to leave this chat room?</translation>
    </message>
    <message>
        <source>Are you sure you want to remove the selected chat room from the list?</source>
        <translation>Are you sure you want to leave the selected chat room?</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirm</translation>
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
        <source>New conversations with these members</source>
        <translation>New conversation with these members</translation>
    </message>
</context>
</TS>
