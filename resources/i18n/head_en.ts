<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>ChangeViewWidget</name>
    <message>
        <source>ChangeViewCaption</source>
        <translation>Colleagues &amp; Conversations</translation>
    </message>
    <message>
        <source>Colleagues&amp;Conversations</source>
        <translation>Colleagues &amp; Conversations</translation>
    </message>
    <message>
        <source>Partner</source>
        <translation>Colleagues</translation>
    </message>
    <message>
        <source>Partner tooltip(viewbutton1)</source>
        <translation>User profiles available</translation>
    </message>
    <message>
        <source>Conversation</source>
        <translation>Conversations</translation>
    </message>
    <message>
        <source>Conversation tooltip(viewbutton2)</source>
        <translation>Conversation list and new conversation available</translation>
    </message>
</context>
<context>
    <name>HeadWidget</name>
    <message>
        <source>VornDefaultPath</source>
        <translation>VORN\공용업무함</translation>
    </message>
    <message>
        <source>conversations</source>
        <translation>Conversations</translation>
    </message>
    <message>
        <source>colleagues</source>
        <translation>Colleagues</translation>
    </message>
    <message>
        <source>logout</source>
        <translation>Log out</translation>
    </message>
    <message>
        <source>switch to lock mode</source>
        <translation>Switch to lock</translation>
    </message>
    <message>
        <source>quit</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>customer support</source>
        <translation>Customer support</translation>
    </message>
    <message>
        <source>make team</source>
        <translation>Make team</translation>
    </message>
    <message>
        <source>homepage</source>
        <translation>Homepage</translation>
    </message>
    <message>
        <source>about</source>
        <translation>About</translation>
    </message>
    <message>
        <source>notices</source>
        <translation>Notices</translation>
    </message>
    <message>
        <source>search</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>config</source>
        <translation>Preferences</translation>
    </message>
    <message>
        <source>notify</source>
        <translation>Notifications</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>notifications</source>
        <translation>Notifications</translation>
    </message>
    <message>
        <source>search (F3)</source>
        <translation>Search (F3)</translation>
    </message>
    <message>
        <source>storage Files</source>
        <translation>Shared files</translation>
    </message>
    <message>
        <source>cloud</source>
        <translation>Cloud</translation>
    </message>
    <message>
        <source>menu</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Open VORN folder</source>
        <translation>Open VORN folder</translation>
    </message>
    <message>
        <source>link</source>
        <translation>Shortcuts</translation>
    </message>
    <message>
        <source>tool</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>You do not have permission.</source>
        <translation>You do not have permission.</translation>
    </message>
    <message>
        <source>Make Team</source>
        <translation>Make team</translation>
    </message>
    <message>
        <source>Invite Team</source>
        <translation>Invite to team</translation>
    </message>
    <message>
        <source>Select Image Files</source>
        <translation>Select image files</translation>
    </message>
    <message>
        <source>Image Files (*.png *.jpg *.bmp *.gif *.tif)</source>
        <translation>Image files (*.png *.jpg *.bmp *.gif *.tif)</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>The file size is zero. Please try again.</source>
        <translation>The file size is zero. Please try again.</translation>
    </message>
    <message>
        <source>Please select below the 100MB file.</source>
        <translation>Please select a file smaller than 100 MB.</translation>
    </message>
    <message>
        <source>Invalid Path.</source>
        <translation>Invalid path.</translation>
    </message>
    <message>
        <source>Select Directory</source>
        <translation>Select folder</translation>
    </message>
    <message>
        <source>The folder does not have write permissions.</source>
        <translation>You do not have permission to write in this folder.</translation>
    </message>
    <message>
        <source>Would you like to use the path to your current storage when you download?
(It can be changed in the preferences)</source>
        <translation>Use the current folder as the download path?
(You can change it in preferences.)</translation>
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
        <source>There is no Favorite List.</source>
        <translation>There is no favorites list.</translation>
    </message>
</context>
<context>
    <name>WebView</name>
    <message>
        <source>loading...</source>
        <translation>Loading...</translation>
    </message>
</context>
</TS>
