<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>FGConfigDlg</name>
    <message>
        <source>GroupFeedSettings</source>
        <translation>Group feed preferences</translation>
    </message>
    <message>
        <source>Persons</source>
        <translation>members</translation>
    </message>
    <message>
        <source>Notifications Settings</source>
        <translation>Notifications</translation>
    </message>
    <message>
        <source>Update cover photo &amp; group name</source>
        <translation>Name &amp; cover</translation>
    </message>
    <message>
        <source>Appoint Admins</source>
        <translation>Admins</translation>
    </message>
    <message>
        <source>Remove from Group</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Auto invite</source>
        <translation>Auto invite</translation>
    </message>
    <message>
        <source>Leave</source>
        <translation>Leave</translation>
    </message>
    <message>
        <source>Permissions</source>
        <translation>Permissions</translation>
    </message>
</context>
<context>
    <name>FGConfigQuitPage</name>
    <message>
        <source>FeedGroup quit way..?</source>
        <translation>When you leave a group...?</translation>
    </message>
    <message>
        <source>To leave the group, this group of articles, files, comments, etc, then You can not view or delete.</source>
        <translation>You will no longer have access to the posts,
files and comments of this group.</translation>
    </message>
    <message>
        <source>Are you sure you want to leave the group?</source>
        <translation>Are you sure you want to leave?</translation>
    </message>
    <message>
        <source>Last members leave because the group will be deleted.
Are you sure you want to leave?</source>
        <translation>If the last member leaves the group, the group will be removed.
Are you sure you want to leave this group?</translation>
    </message>
    <message>
        <source>After specifying the new administrator can quit.</source>
        <translation>Before you leave, appoint another person as an admin.</translation>
    </message>
    <message>
        <source>Are you sure you want to give up and leave with administrator privileges?</source>
        <translation>If you leave, you lose your Admin permission. Are you sure you want to leave this group?</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>no</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>FGConfigBanishPage</name>
    <message>
        <source>Banish</source>
        <translation>Remove from group</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>Name, Department search</source>
        <translation>Search by name and team</translation>
    </message>
    <message>
        <source>%0People</source>
        <translation>%0 members</translation>
    </message>
    <message>
        <source>Do you banish selected members? When you invite can join again.</source>
        <translation>Are you sure you want to remove this member?</translation>
    </message>
    <message>
        <source>You can not export more than %0 at a time.</source>
        <translation>You cannot export more than %0 at a time.</translation>
    </message>
    <message>
        <source>Config setting success.</source>
        <translation>Applied.</translation>
    </message>
    <message>
        <source>Notify</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>You do not have permission.</source>
        <translation>You do not have permission.</translation>
    </message>
    <message>
        <source>Cannot send because contents is too much.</source>
        <translation>The contents are too long to send.</translation>
    </message>
    <message>
        <source>unknown error.</source>
        <translation>Unknown error occurred.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>View members not included in automatic invitation settings</source>
        <translation>View members not included in automatic invitation settings</translation>
    </message>
</context>
<context>
    <name>FGConfigSelectManagerPage</name>
    <message>
        <source>Appoint Admins</source>
        <translation>Admins</translation>
    </message>
    <message>
        <source>Appoint</source>
        <translation>Designate</translation>
    </message>
    <message>
        <source>Name, Department search</source>
        <translation>Search by name and team</translation>
    </message>
    <message>
        <source>Administrator</source>
        <translation>Added by</translation>
    </message>
    <message>
        <source>%0People</source>
        <translation>%0 members</translation>
    </message>
    <message>
        <source>Administrator settings</source>
        <translation>Set admin</translation>
    </message>
    <message>
        <source>There is no designated administrator. Please try again.</source>
        <translation>There is no specified administrator.
Please try again.</translation>
    </message>
    <message>
        <source>do you release yourself in from administrator group?</source>
        <translation>Are you sure you want to remove yourself as an admin?</translation>
    </message>
    <message>
        <source>Administrator settings failed. Please try again.</source>
        <translation>Failed to set Admin.
Please retry.</translation>
    </message>
    <message>
        <source>Administrator settings was success.</source>
        <translation>Admin has been set successfully.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>FGConfigChangeNamePage</name>
    <message>
        <source>There is no change. Please try again.</source>
        <translation>There is no change.</translation>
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
        <source>GroupName change</source>
        <translation>Edit name</translation>
    </message>
    <message>
        <source>The group name is already registered. Please re-enter.</source>
        <translation>Same name already exists.
Please retry.</translation>
    </message>
    <message>
        <source>groupFeed name can be entered only text.</source>
        <translation>Only texts are allowed in name of group feed.</translation>
    </message>
    <message>
        <source>unkown error. try again.</source>
        <translation>Unknown error has occurred. Please try again.</translation>
    </message>
</context>
</TS>
