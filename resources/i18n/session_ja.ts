<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>MainWindow</name>
    <message>
        <source>notice</source>
        <translation>お知らせ</translation>
    </message>
    <message>
        <source>Invite your colleagues to join
in %1</source>
        <translation>%1に
同僚を招待しましょう。</translation>
    </message>
    <message>
        <source>Invite</source>
        <translation>招待</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>If you do not create the team,
then you can not use %1.
Do you want terminate this application?</source>
        <translation>チームを作成しないと
%1を利用できません。
アプリケーションを終了しますか？</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Terminate</source>
        <translation>終了</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>お知らせ</translation>
    </message>
    <message>
        <source>Select group is no have to a permission.</source>
        <translation>選択したグループに投稿する権限がありません。</translation>
    </message>
    <message>
        <source>It is switched to the desktop notification state.</source>
        <translation>デスクトップ通知の状態に切り替わりました。</translation>
    </message>
    <message>
        <source>It is switched to the mobile notification state.</source>
        <translation>モバイル通知の状態に切り替わりました。</translation>
    </message>
</context>
<context>
    <name>TrayManager</name>
    <message>
        <source>Main Window</source>
        <translation>メインウィンドウ</translation>
    </message>
    <message>
        <source>Colleagues Window</source>
        <translation>同僚ウィンドウ</translation>
    </message>
    <message>
        <source>Conversations Window</source>
        <translation>会話ウィンドウ</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>プログラム情報</translation>
    </message>
    <message>
        <source>Switch to lock mode</source>
        <translation>ロックモードに切り替え</translation>
    </message>
    <message>
        <source>Log out</source>
        <translation>ログアウト</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>終了</translation>
    </message>
</context>
<context>
    <name>AddNewFeedDlg</name>
    <message>
        <source>New post</source>
        <translation>新規投稿</translation>
    </message>
</context>
</TS>
