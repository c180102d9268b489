<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>KOVUpdater</name>
    <message>
        <source>Checking the versions...</source>
        <translation>Checking the versions...</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Don't download version info file.</source>
        <translation>The version information could not be downloaded.</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>It must be updated..
If you do not update, you should normally use.
Do you want to update?</source>
        <translation>It must be updated..
If you do not update, you should normally use.
Do you want to update?</translation>
    </message>
    <message>
        <source>Needs to be updated.
Do you want to update?</source>
        <translation>Needs to be updated.
Do you want to update?</translation>
    </message>
    <message>
        <source>Downloading setup file.</source>
        <translation>Downloading setup file.</translation>
    </message>
    <message>
        <source>Verify setup file.</source>
        <translation>Verifying the setup file.</translation>
    </message>
    <message>
        <source>Application will be terminated because no update has been completed.</source>
        <translation>Application will be terminated because no update has been completed.</translation>
    </message>
    <message>
        <source>Update file download failed.</source>
        <translation>Update file download failed.</translation>
    </message>
    <message>
        <source>Update file download failed.
Download it from our website.</source>
        <translation>Update file download failed.
Download it from our website.</translation>
    </message>
</context>
<context>
    <name>AgreementDlg</name>
    <message>
        <source>Sorba user guide title</source>
        <translation>SorbaTalk Plus user guide</translation>
    </message>
    <message>
        <source>Sorba user guide message.</source>
        <translation>1. Trade secrets and important company information may not be shared with, or passed to, anyone who is not concerned with the business.
2. Files shared in group feeds and conversations may not be viewed or downloaded from outside the company without the permission of the staff in charge.
3. Captured images may not be kept, sent or distributed without permission.
4. A group feed must state its business purpose in its title and may not be used for private purposes (gatherings, hobbies and the like).

I am aware of the above and will observe it when using "SorbaTalk Plus".</translation>
    </message>
    <message>
        <source>Agree</source>
        <translation>Agree</translation>
    </message>
    <message>
        <source>Disagree</source>
        <translation>Disagree</translation>
    </message>
</context>
<context>
    <name>VersionDlg</name>
    <message>
        <source>Program Info</source>
        <translation>Program info</translation>
    </message>
    <message>
        <source>Open Source Licenses</source>
        <translation>Open source licenses</translation>
    </message>
    <message>
        <source>opensource license</source>
        <translation>Open source licenses</translation>
    </message>
</context>
<context>
    <name>LicenseDlg</name>
    <message>
        <source>Open Source License</source>
        <translation>Open source licenses</translation>
    </message>
</context>
</TS>
