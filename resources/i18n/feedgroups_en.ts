<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>FeedGroupOrderingDlg</name>
    <message>
        <source>FeedGroupOrderingCation</source>
        <translation>Change order of favorites</translation>
    </message>
    <message>
        <source>unkown error. try again.</source>
        <translation>Unknown error has occurred. Please try again.</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
</context>
<context>
    <name>FeedGroupNameDlg</name>
    <message>
        <source>Select Team.</source>
        <translation>Select a team.</translation>
    </message>
    <message>
        <source>If you change the list of invited members of the team will be reset. Would you like to change?</source>
        <translation>Modify team's settings?
This will also initialize the invited member list.
Continue?</translation>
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
        <source>Group Member Invite</source>
        <translation>Invite</translation>
    </message>
    <message>
        <source>There is no selected Team. Please try again.</source>
        <translation>There is no selected team. Please try again.</translation>
    </message>
    <message>
        <source>There is no selected user. Please try again.</source>
        <translation>There is no selected member. Please try again.</translation>
    </message>
    <message>
        <source>You do not have permission.</source>
        <translation>You do not have permission.</translation>
    </message>
    <message>
        <source>notice</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>Create succeed a feed group.</source>
        <translation>The group feed has been created.</translation>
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
        <source>FileUpload</source>
        <translation>Upload</translation>
    </message>
    <message>
        <source>You can not upload capacity is insufficient.</source>
        <translation>Your storage is full: you cannot upload files.</translation>
    </message>
    <message>
        <source>groupFeed name can be entered only text.</source>
        <translation>Only texts are allowed in name of group feed.</translation>
    </message>
    <message>
        <source>aleady exist groupname.
retry input groupname.</source>
        <translation>Same name already exists.
Please retry.</translation>
    </message>
    <message>
        <source>Too many users in group.</source>
        <translation>Too many group members.</translation>
    </message>
    <message>
        <source>Input GroupFeed Name.</source>
        <translation>Enter a group feed name.</translation>
    </message>
    <message>
        <source>Only group members can see the feed.</source>
        <translation>Only group members can view the group feed.</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>Completed</translation>
    </message>
    <message>
        <source>peoples</source>
        <translation>members</translation>
    </message>
</context>
<context>
    <name>FeedGroupUserDlg</name>
    <message>
        <source>Name search</source>
        <translation>Search by username</translation>
    </message>
    <message>
        <source>Group Member Invite</source>
        <translation>Invite</translation>
    </message>
    <message>
        <source>There is no selected user. Please try again.</source>
        <translation>There is no selected member. Please try again.</translation>
    </message>
    <message>
        <source>You do not have permission to invite members.</source>
        <translation>You do not have invite permissions.</translation>
    </message>
    <message>
        <source>You do not have permission.</source>
        <translation>You do not have permission.</translation>
    </message>
    <message>
        <source>Too many users in group.</source>
        <translation>Too many group members.</translation>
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
        <source>yes</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>no</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Invite</source>
        <translation>Invite</translation>
    </message>
    <message>
        <source>Members</source>
        <translation>Members</translation>
    </message>
    <message>
        <source>Members (%0)</source>
        <translation>Members (%0)</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>Unknown error has occurred.</source>
        <translation>Unknown error has occurred.</translation>
    </message>
    <message>
        <source>You can not invite more than %0 people.</source>
        <translation>You cannot invite more than %0 people.</translation>
    </message>
</context>
<context>
    <name>FeedGroupUserListItemDelegate</name>
    <message>
        <source>admin</source>
        <translation>Admin</translation>
    </message>
    <message>
        <source>myself</source>
        <translation>Me</translation>
    </message>
</context>
</TS>
