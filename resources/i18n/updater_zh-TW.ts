<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh-TW" sourcelanguage="en">
<context>
    <name>KOVUpdater</name>
    <message>
        <source>Checking the versions...</source>
        <translation>正在檢查版本...</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <source>Don&apos;t download version info file.</source>
        <translation>無法下載版本資訊檔案。</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>通知</translation>
    </message>
    <message>
        <source>It must be updated..
If you do not update, you should normally use.
Do you want to update?</source>
        <translation>必須更新。
如果不更新，將無法正常使用。
要更新嗎?</translation>
    </message>
    <message>
        <source>Needs to be updated.
Do you want to update?</source>
        <translation>需要更新。
要更新嗎?</translation>
    </message>
    <message>
        <source>Downloading setup file.</source>
        <translation>正在下載安裝檔案。</translation>
    </message>
    <message>
        <source>Verify setup file.</source>
        <translation>正在驗證安裝檔案。</translation>
    </message>
    <message>
        <source>Application will be terminated because no update has been completed.</source>
        <translation>由於更新未完成，應用程式將結束。</translation>
    </message>
    <message>
        <source>Update file download failed.</source>
        <translation>更新檔案下載失敗。</translation>
    </message>
    <message>
        <source>Update file download failed.
Download it from our website.</source>
        <translation>更新檔案下載失敗。
請從我們的網站下載。</translation>
    </message>
</context>
<context>
    <name>AgreementDlg</name>
    <message>
        <source>Sorba user guide title</source>
        <translation>SorbaTalk Plus 使用指南</translation>
    </message>
    <message>
        <source>Sorba user guide message.</source>
        <translation>1. 不得將營業秘密及公司重要資訊分享或傳遞給與業務無關的人員。
2. 未經負責員工許可，不得在公司外部檢視或下載在動態及對話中分發的檔案。
3. 未經許可，不得保存、傳送或散布擷取的圖片。
4. 動態群組須在標題中註明業務目的，不得用於私人目的（聚會、嗜好等）。

本人已知悉上述內容，並將在使用「SorbaTalk Plus」時遵守。</translation>
    </message>
    <message>
        <source>Agree</source>
        <translation>同意</translation>
    </message>
    <message>
        <source>Disagree</source>
        <translation>不同意</translation>
    </message>
</context>
<context>
    <name>VersionDlg</name>
    <message>
        <source>Program Info</source>
        <translation>程式資訊</translation>
    </message>
    <message>
        <source>Open Source Licenses</source>
        <translation>開放原始碼授權</translation>
    </message>
    <message>
        <source>opensource license</source>
        <translation>開放原始碼授權</translation>
    </message>
</context>
<context>
    <name>LicenseDlg</name>
    <message>
        <source>Open Source License</source>
        <translation>開放原始碼授權</translation>
    </message>
</context>
</TS>
