<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh" sourcelanguage="en">
<context>
    <name>KOVUpdater</name>
    <message>
        <source>Checking the versions...</source>
        <translation>正在检查版本...</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Don&apos;t download version info file.</source>
        <translation>无法下载版本信息文件。</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>通知</translation>
    </message>
    <message>
        <source>It must be updated..
If you do not update, you should normally use.
Do you want to update?</source>
        <translation>必须更新。
如果不更新，将无法正常使用。
要更新吗?</translation>
    </message>
    <message>
        <source>Needs to be updated.
Do you want to update?</source>
        <translation>需要更新。
要更新吗?</translation>
    </message>
    <message>
        <source>Downloading setup file.</source>
        <translation>正在下载安装文件。</translation>
    </message>
    <message>
        <source>Verify setup file.</source>
        <translation>正在验证安装文件。</translation>
    </message>
    <message>
        <source>Application will be terminated because no update has been completed.</source>
        <translation>由于更新未完成，应用程序将退出。</translation>
    </message>
    <message>
        <source>Update file download failed.</source>
        <translation>更新文件下载失败。</translation>
    </message>
    <message>
        <source>Update file download failed.
Download it from our website.</source>
        <translation>更新文件下载失败。
请从我们的网站下载。</translation>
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
        <translation>1. 不得将商业秘密和公司重要信息分享或传递给与业务无关的人员。
2. 未经负责员工许可，不得在公司外部查看或下载在动态和对话中分发的文件。
3. 未经许可，不得保存、发送或分发截图。
4. 动态群组须在标题中注明业务目的，不得用于私人目的（聚会、爱好等）。

本人已知悉上述内容，并将在使用“SorbaTalk Plus”时遵守。</translation>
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
        <translation>程序信息</translation>
    </message>
    <message>
        <source>Open Source Licenses</source>
        <translation>开源许可证</translation>
    </message>
    <message>
        <source>opensource license</source>
        <translation>开源许可证</translation>
    </message>
</context>
<context>
    <name>LicenseDlg</name>
    <message>
        <source>Open Source License</source>
        <translation>开源许可证</translation>
    </message>
</context>
</TS>
