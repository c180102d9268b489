<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>DepartmentTree</name>
    <message>
        <source>error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>User Bookmarks can add up to %0 items.</source>
        <translation>Favorites can hold up to %0 items.</translation>
    </message>
    <message>
        <source>Group can not be created because the maximum length is exceeded.</source>
        <translation>The group cannot be created: the maximum length is exceeded.</translation>
    </message>
    <message>
        <source>Memo</source>
        <translation>Memo</translation>
    </message>
    <message>
        <source>JobTitle</source>
        <translation>Job title</translation>
    </message>
    <message>
        <source>Appointment</source>
        <translation>Appointment</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>DirectPhone: %0</source>
        <translation>Work phone: %0</translation>
    </message>
    <message>
        <source>CellPhone: %0</source>
        <translation>Mobile phone: %0</translation>
    </message>
    <message>
        <source>Email: %0</source>
        <translation>Email: %0</translation>
    </message>
    <message>
        <source> (%0 people)</source>
        <translation> (%0 people)</translation>
    </message>
</context>
<context>
    <name>DepartmentFavoritesNameDlg</name>
    <message>
        <source>DepartmentFavoritesNameDlg</source>
        <translation>Group name</translation>
    </message>
    <message>
        <source>Please enter favorites group name.</source>
        <translation>Enter a group name.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>You can not create an empty name group.</source>
        <translation>You cannot create an empty group name.</translation>
    </message>
    <message>
        <source>Contains invalid characters.
Unacceptable characters : \ / " &lt; &gt; |</source>
        <translation>Contains invalid characters.
These characters are not allowed: \ / " &lt; &gt; |</translation>
    </message>
    <message>
        <source>Group can not be created because the maximum length is exceeded.</source>
        <translation>The group cannot be created: the maximum length is exceeded.</translation>
    </message>
    <message>
        <source>There is already the same group name.</source>
        <translation>Same group name already exists.</translation>
    </message>
</context>
<context>
    <name>UserBookmarkFolderDlg</name>
    <message>
        <source>Add group</source>
        <translation>Add group</translation>
    </message>
    <message>
        <source>Rename group</source>
        <translation>Rename group</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Add as favorites</source>
        <translation>Add to favorites</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>DepartmentDlg</name>
    <message>
        <source>UserProfile</source>
        <translation>View profile</translation>
    </message>
    <message>
        <source>Chatting</source>
        <translation>Chat</translation>
    </message>
    <message>
        <source>Send a note</source>
        <translation>Send a note</translation>
    </message>
    <message>
        <source>Send a mail</source>
        <translation>Send a mail</translation>
    </message>
    <message>
        <source>PersonalFeedPage</source>
        <translation>View posts</translation>
    </message>
    <message>
        <source>TeamPage</source>
        <translation>Team page</translation>
    </message>
    <message>
        <source>Add favorites</source>
        <translation>Add to favorites</translation>
    </message>
    <message>
        <source>Add group</source>
        <translation>Add group</translation>
    </message>
    <message>
        <source>Rename group</source>
        <translation>Rename group</translation>
    </message>
    <message>
        <source>Favorites memo</source>
        <translation>Favorites memo</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Hotline</source>
        <translation>Hotline</translation>
    </message>
    <message>
        <source>Mobile phone</source>
        <translation>Mobile phone</translation>
    </message>
    <message>
        <source>Fellow search</source>
        <translation>Search colleagues</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Appointment</source>
        <translation>Appointment</translation>
    </message>
    <message>
        <source>JobTitle</source>
        <translation>Job title</translation>
    </message>
    <message>
        <source>Department</source>
        <translation>Department</translation>
    </message>
    <message>
        <source>Phone</source>
        <translation>Phone</translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>Main business</source>
        <translation>Main business</translation>
    </message>
    <message>
        <source>Business history</source>
        <translation>Business history</translation>
    </message>
    <message>
        <source>Please enter a favorites memo.</source>
        <translation>Please enter a favorites memo.</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>Are you sure you want to delete it from your favorites?

When you delete a group, all of it's children are also deleted.</source>
        <translation>Are you sure you want to delete it from your favorites?

When you delete a group, all of it's children are also deleted.</translation>
    </message>
    <message>
        <source> (%0 people)</source>
        <translation> (%0 people)</translation>
    </message>
    <message>
        <source>Call Phone</source>
        <translation>Call phone</translation>
    </message>
    <message>
        <source>Notify</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>Contains non-invite users.</source>
        <translation>Contains non-invite users.</translation>
    </message>
    <message>
        <source>There is no user to invite.</source>
        <translation>There is no user to invite.</translation>
    </message>
    <message>
        <source>Are you sure you want to send the file to %0?</source>
        <translation>Are you sure you want to send the file to %0?</translation>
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
        <source>Too many colleagues selected. Add your email address directly from the compose window.</source>
        <translation>Too many colleagues selected. Add your email address directly from the compose window.</translation>
    </message>
</context>
<context>
    <name>SimpleTextEditDlg</name>
    <message>
        <source>Apply</source>
        <translation>Apply</translation>
    </message>
</context>
</TS>
