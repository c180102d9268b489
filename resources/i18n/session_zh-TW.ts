<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh-TW" sourcelanguage="en">
<context>
    <name>MainWindow</name>
    <message>
        <source>notice</source>
        <translation>通知</translation>
    </message>
    <message>
        <source>Invite your colleagues to join
in %1</source>
        <translation>邀請同事加入
%1</translation>
    </message>
    <message>
        <source>Invite</source>
        <translation>邀請</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>If you do not create the team,
then you can not use %1.
Do you want terminate this application?</source>
        <translation>如果不建立團隊，
就無法使用%1。
要結束本程式嗎？</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Terminate</source>
        <translation>結束</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>通知</translation>
    </message>
    <message>
        <source>Select group is no have to a permission.</source>
        <translation>您沒有在所選群組發文的權限。</translation>
    </message>
    <message>
        <source>It is switched to the desktop notification state.</source>
        <translation>已切換為桌面通知狀態。</translation>
    </message>
    <message>
        <source>It is switched to the mobile notification state.</source>
        <translation>已切換為手機通知狀態。</translation>
    </message>
</context>
<context>
    <name>TrayManager</name>
    <message>
        <source>Main Window</source>
        <translation>主視窗</translation>
    </message>
    <message>
        <source>Colleagues Window</source>
        <translation>同事視窗</translation>
    </message>
    <message>
        <source>Conversations Window</source>
        <translation>對話視窗</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>程式資訊</translation>
    </message>
    <message>
        <source>Switch to lock mode</source>
        <translation>切換到鎖定模式</translation>
    </message>
    <message>
        <source>Log out</source>
        <translation>登出</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>結束</translation>
    </message>
</context>
<context>
    <name>AddNewFeedDlg</name>
    <message>
        <source>New post</source>
        <translation>新貼文</translation>
    </message>
</context>
</TS>
