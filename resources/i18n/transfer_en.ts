<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>FileTreeWidget</name>
    <message>
        <source>File</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>%L1 Byte</source>
        <translation>%L1 Byte</translation>
    </message>
</context>
<context>
    <name>FileTransDlg</name>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>Completed</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>Accept</translation>
    </message>
    <message>
        <source>Auto Accept</source>
        <translation>Accept automatically</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>user : %0, size : %1 / %2, speed : %3, remain time : %4</source>
        <translation>Send to: %0, Size: %1 / %2 bytes, Rate: %3, Time remaining: %4</translation>
    </message>
    <message>
        <source>%0 hours %1 minutes %2 seconds</source>
        <translation>%0hr %1m %2s</translation>
    </message>
    <message>
        <source>%0 minutes %1 seconds</source>
        <translation>%0m %1s</translation>
    </message>
    <message>
        <source>%0 seconds</source>
        <translation>%0 seconds</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>file rename error.</source>
        <translation>Failed to rename.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Closed the connection with %0.</source>
        <translation>Closed the connection with %0.</translation>
    </message>
    <message>
        <source>Connected to %0.</source>
        <translation>Connected to %0.</translation>
    </message>
</context>
<context>
    <name>FileSendDlg</name>
    <message>
        <source>FileSendDlgCaption</source>
        <translation>Send file</translation>
    </message>
    <message>
        <source>prepare to send.</source>
        <translation>Ready to send file.</translation>
    </message>
    <message>
        <source>Waiting for %0's response.</source>
        <translation>Waiting for %0's response.</translation>
    </message>
    <message>
        <source>file open error.</source>
        <translation>The file could not be opened.</translation>
    </message>
    <message>
        <source>file size error.</source>
        <translation>File size error.</translation>
    </message>
    <message>
        <source>socekt write error.</source>
        <translation>Socket write error.</translation>
    </message>
    <message>
        <source>You can not read the file you want to transfer. Please check it and try again.</source>
        <translation>Unable to read the file being sent. Please try again.</translation>
    </message>
    <message>
        <source>cancel by receiver.</source>
        <translation>Receiver has canceled the transfer.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>FileRecvDlg</name>
    <message>
        <source>FileRecvDlgCaption</source>
        <translation>Receive files</translation>
    </message>
    <message>
        <source>%0 is trying to transfer files. Would you like to receive?</source>
        <translation>%0 is about to send a large file. Do you accept?</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>Accept</translation>
    </message>
    <message>
        <source>Auto Accept</source>
        <translation>Accept automatically</translation>
    </message>
    <message>
        <source>Select Directory</source>
        <translation>Select folder</translation>
    </message>
    <message>
        <source>Would you like to use the path to your current storage when you download?
(It can be changed in the preferences)</source>
        <translation>Use the current folder as the download path?
(You can change it in preferences.)</translation>
    </message>
    <message>
        <source>cancel by sender.</source>
        <translation>Sender has canceled the transfer.</translation>
    </message>
    <message>
        <source>file open error.</source>
        <translation>The file could not be opened.</translation>
    </message>
    <message>
        <source>file write error.</source>
        <translation>File write error.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>The transfer was stopped: the sender sent more than it offered.</source>
        <translation>The transfer was stopped: the sender sent more than it offered.</translation>
    </message>
    <message>
        <source>There is a large file transfer request.</source>
        <translation>There is a large file transfer request.</translation>
    </message>
    <message>
        <source>outside the folder</source>
        <translation>outside the folder</translation>
    </message>
</context>
</TS>
