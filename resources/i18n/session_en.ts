<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>MainWindow</name>
    <message>
        <source>notice</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>Invite your colleagues to join
in %1</source>
        <translation>Invite your colleagues to join
in %1</translation>
    </message>
    <message>
        <source>Invite</source>
        <translation>Invite</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>If you do not create the team,
then you can not use %1.
Do you want terminate this application?</source>
        <translation>If you do not create a team,
you cannot use %1.
Do you want to quit the program?</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Terminate</source>
        <translation>Terminate</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>Select group is no have to a permission.</source>
        <translation>You don't have permission to write in this group.
Select another group.</translation>
    </message>
    <message>
        <source>It is switched to the desktop notification state.</source>
        <translation>It is switched to the desktop notification state.</translation>
    </message>
    <message>
        <source>It is switched to the mobile notification state.</source>
        <translation>It is switched to the mobile notification state.</translation>
    </message>
</context>
<context>
    <name>TrayManager</name>
    <message>
        <source>Main Window</source>
        <translation>Main window</translation>
    </message>
    <message>
        <source>Colleagues Window</source>
        <translation>Colleagues window</translation>
    </message>
    <message>
        <source>Conversations Window</source>
        <translation>Conversations window</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Program info</translation>
    </message>
    <message>
        <source>Switch to lock mode</source>
        <translation>Switch to lock</translation>
    </message>
    <message>
        <source>Log out</source>
        <translation>Log out</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Exit</translation>
    </message>
</context>
</TS>
