<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh" sourcelanguage="en">
<context>
    <name>MainWindow</name>
    <message>
        <source>notice</source>
        <translation>通知</translation>
    </message>
    <message>
        <source>Invite your colleagues to join
in %1</source>
        <translation>邀请同事加入
%1</translation>
    </message>
    <message>
        <source>Invite</source>
        <translation>邀请</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>If you do not create the team,
then you can not use %1.
Do you want terminate this application?</source>
        <translation>如果不创建团队，
就无法使用%1。
要退出本程序吗？</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Terminate</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>通知</translation>
    </message>
    <message>
        <source>Select group is no have to a permission.</source>
        <translation>您没有在所选群组发帖的权限。</translation>
    </message>
    <message>
        <source>It is switched to the desktop notification state.</source>
        <translation>已切换为桌面通知状态。</translation>
    </message>
    <message>
        <source>It is switched to the mobile notification state.</source>
        <translation>已切换为手机通知状态。</translation>
    </message>
</context>
<context>
    <name>TrayManager</name>
    <message>
        <source>Main Window</source>
        <translation>主窗口</translation>
    </message>
    <message>
        <source>Colleagues Window</source>
        <translation>同事窗口</translation>
    </message>
    <message>
        <source>Conversations Window</source>
        <translation>会话窗口</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>程序信息</translation>
    </message>
    <message>
        <source>Switch to lock mode</source>
        <translation>切换到锁定模式</translation>
    </message>
    <message>
        <source>Log out</source>
        <translation>注销</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>退出</translation>
    </message>
</context>
<context>
    <name>AddNewFeedDlg</name>
    <message>
        <source>New post</source>
        <translation>新帖子</translation>
    </message>
</context>
</TS>
