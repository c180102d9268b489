<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>MyProfileWidget</name>
    <message>
        <source>No status</source>
        <translation>No status</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Unknown error has occurred.</source>
        <translation>Unknown error has occurred.</translation>
    </message>
</context>
<context>
    <name>ProfileDlg</name>
    <message>
        <source>ProfileCaption</source>
        <translation>Profile</translation>
    </message>
    <message>
        <source>DirectPhone</source>
        <translation>Work phone</translation>
    </message>
    <message>
        <source>Birthdate</source>
        <translation>Birthday</translation>
    </message>
    <message>
        <source>Birthday/Holiday</source>
        <translation>Birthday/celebration day</translation>
    </message>
    <message>
        <source>Business history</source>
        <translation>Business role</translation>
    </message>
    <message>
        <source>CompanyPhone</source>
        <translation>Business phone</translation>
    </message>
    <message>
        <source>Work Type</source>
        <translation>Work type</translation>
    </message>
    <message>
        <source>%0year %1month %2day</source>
        <translation>%0-%1-%2</translation>
    </message>
    <message>
        <source>waiting</source>
        <translation>Who's waiting to join</translation>
    </message>
    <message>
        <source>block</source>
        <translation>Disabled user</translation>
    </message>
    <message>
        <source>exit</source>
        <translation>Deactivated user</translation>
    </message>
    <message>
        <source>deny</source>
        <translation>Joining denied user</translation>
    </message>
    <message>
        <source>You do not have permission.</source>
        <translation>You do not have permission.</translation>
    </message>
    <message>
        <source>unknown error.</source>
        <translation>Unknown error occurred.</translation>
    </message>
    <message>
        <source>Edit Profile</source>
        <translation>Edit profile</translation>
    </message>
    <message>
        <source>OneByOne Talk</source>
        <translation>Private chat</translation>
    </message>
    <message>
        <source>Chatting</source>
        <translation>Chat</translation>
    </message>
    <message>
        <source>PersonalPage</source>
        <translation>View posts</translation>
    </message>
</context>
<context>
    <name>ProfileTeamEditWidget</name>
    <message>
        <source>Initialize To Default Profile</source>
        <translation>Reset to default profile</translation>
    </message>
    <message>
        <source>Input state message.</source>
        <translation>Enter status message.</translation>
    </message>
    <message>
        <source>PrevButtonText</source>
        <translation>Edit profile</translation>
    </message>
    <message>
        <source>%0year %1month %2day</source>
        <translation>%0-%1-%2</translation>
    </message>
    <message>
        <source>You do not have permission.</source>
        <translation>You do not have permission.</translation>
    </message>
    <message>
        <source>unknown error.</source>
        <translation>Unknown error occurred.</translation>
    </message>
</context>
<context>
    <name>HeadWidget</name>
    <message>
        <source>CustomSettting</source>
        <translation>Extra settings</translation>
    </message>
    <message>
        <source>DefaultSettting</source>
        <translation>Default</translation>
    </message>
</context>
<context>
    <name>ProfileEditTeamListItemWidget</name>
    <message>
        <source>Please write a brief note of your absence.</source>
        <translation>Write a memo about your status.</translation>
    </message>
    <message>
        <source>No status</source>
        <translation>No status</translation>
    </message>
    <message>
        <source>Status memo</source>
        <translation>Status memo</translation>
    </message>
</context>
</TS>
