<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>MCPageGeneral</name>
    <message>
        <source>Double click tray icon</source>
        <translation>Double-click tray icon</translation>
    </message>
    <message>
        <source>AllWindow</source>
        <translation>All windows</translation>
    </message>
    <message>
        <source>MainWindow</source>
        <translation>Main window</translation>
    </message>
    <message>
        <source>ChangeView</source>
        <translation>Colleagues &amp; Conversations</translation>
    </message>
    <message>
        <source>On(Press Left Alt twice)</source>
        <translation>On (press left Alt twice)</translation>
    </message>
    <message>
        <source>Application auto lock if inactive for</source>
        <translation>Lock the program if inactive for</translation>
    </message>
    <message>
        <source>Not used</source>
        <translation>Don't use</translation>
    </message>
    <message>
        <source>Exit and restart %0 and the text size will be applied.</source>
        <translation>Text size will be applied if you exit and restart %0.</translation>
    </message>
    <message>
        <source>korean</source>
        <translation>한국어</translation>
    </message>
    <message>
        <source>english</source>
        <translation>English</translation>
    </message>
    <message>
        <source>japanese</source>
        <translation>日本語</translation>
    </message>
    <message>
        <source>simplified chinese</source>
        <translation>中文简体</translation>
    </message>
    <message>
        <source>traditional chinese</source>
        <translation>中文繁體</translation>
    </message>
</context>
<context>
    <name>MCPageChat</name>
    <message>
        <source>Show status Message</source>
        <translation>Show status message</translation>
    </message>
    <message>
        <source>Show member favorites tree</source>
        <translation>Show favorites</translation>
    </message>
    <message>
        <source>Open chatting after searching for member</source>
        <translation>Search for colleague and open chat right away</translation>
    </message>
    <message>
        <source>Show main history</source>
        <translation>Show main business</translation>
    </message>
    <message>
        <source>Show business history</source>
        <translation>Show business role</translation>
    </message>
</context>
<context>
    <name>MCPageNotice</name>
    <message>
        <source>Notification Window</source>
        <translation>Notification window</translation>
    </message>
    <message>
        <source>Groupfeed notification</source>
        <translation>Group notification</translation>
    </message>
    <message>
        <source>unknown error.</source>
        <translation>Unknown error occurred.</translation>
    </message>
</context>
<context>
    <name>MCPageFile</name>
    <message>
        <source>MCPageFile</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Download Window</source>
        <translation>Download window</translation>
    </message>
    <message>
        <source>close window after file download</source>
        <translation>Close window after file download</translation>
    </message>
    <message>
        <source>Folder auto open after file download</source>
        <translation>Open folder automatically after the download</translation>
    </message>
    <message>
        <source>Auto Accept</source>
        <translation>Accept automatically</translation>
    </message>
    <message>
        <source>Receiving automatically when receiving files</source>
        <translation>Receive large files automatically</translation>
    </message>
    <message>
        <source>Image Transfer</source>
        <translation>Send image</translation>
    </message>
    <message>
        <source>Preview Image Transfer</source>
        <translation>Preview image when sending</translation>
    </message>
    <message>
        <source>Cache</source>
        <translation>Manage storage</translation>
    </message>
    <message>
        <source>clear cache</source>
        <translation>Clear cache</translation>
    </message>
    <message>
        <source>VORN Open Path</source>
        <translation>VORN folder path</translation>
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
        <source>VornDefaultPath</source>
        <translation>VORN\공용업무함</translation>
    </message>
</context>
<context>
    <name>MCPageGroup</name>
    <message>
        <source>unknown error.</source>
        <translation>Unknown error occurred.</translation>
    </message>
</context>
</TS>
