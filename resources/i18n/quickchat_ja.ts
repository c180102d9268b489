<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>QuickChatWidget</name>
    <message>
        <source>QuickChatWidget</source>
        <translation>クイックチャット</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>入力</translation>
    </message>
    <message>
        <source>please enter a search term.</source>
        <translation>検索語を入力してください。</translation>
    </message>
</context>
<context>
    <name>QuickChatListItemDelegate</name>
    <message>
        <source>Hotline</source>
        <translation>ホットライン</translation>
    </message>
</context>
<context>
    <name>RoomListDlg</name>
    <message>
        <source>Room Name search</source>
        <translation>チャットルーム検索</translation>
    </message>
    <message>
        <source>NotificationOff</source>
        <translation>通知オフ</translation>
    </message>
    <message>
        <source>RoomBackupDlg</source>
        <translation>チャットルームのバックアップ</translation>
    </message>
    <message>
        <source>ExitChattingRoom</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>HideChattingRoom</source>
        <translation>非表示</translation>
    </message>
    <message>
        <source>RemoveChattingRoom</source>
        <translation>チャットルームを退出</translation>
    </message>
    <message>
        <source>Are you sure you want to back up the selected chat rooms?</source>
        <translation>選択したチャットルームをバックアップしますか？</translation>
    </message>
    <message>
        <source>change to the exit room and conversations are not deleted.
Do you exit the chatting room?</source>
        <translation>退出したルームになり、会話は削除されません。
チャットルームを退出しますか？</translation>
    </message>
    <message>
        <source>Are you sure you want to remove the selected chat room from the list?</source>
        <translation>選択したチャットルームを退出しますか？</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>確認</translation>
    </message>
    <message>
        <source>An error occurred while communicating with the server.</source>
        <translation>サーバーとの通信中にエラーが発生しました。</translation>
    </message>
    <message>
        <source>[FileSend]</source>
        <translation>[ファイル送信]</translation>
    </message>
    <message>
        <source>complete</source>
        <translation>完了</translation>
    </message>
    <message>
        <source>I checked the %0.</source>
        <translation>'%0'を確認しました。</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
</context>
<context>
    <name>RoomMenuWidget</name>
    <message>
        <source>File View</source>
        <translation>ファイル表示</translation>
    </message>
    <message>
        <source>Change Room Name</source>
        <translation>名前の変更</translation>
    </message>
    <message>
        <source>UserAdd</source>
        <translation>招待</translation>
    </message>
    <message>
        <source>RoomBackupDlg</source>
        <translation>チャットルームのバックアップ</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>非表示</translation>
    </message>
    <message>
        <source>RemoveChattingRoom</source>
        <translation>チャットルームを退出</translation>
    </message>
    <message>
        <source>Are you sure you want to back up the selected chat rooms?</source>
        <translation>選択したチャットルームをバックアップしますか？</translation>
    </message>
    <message>
        <source>change to the exit room and conversations are not deleted.
Do you exit the chatting room?</source>
        <translation>退出したルームになり、会話は削除されません。
チャットルームを退出しますか？</translation>
    </message>
    <message>
        <source>Are you sure you want to remove the selected chat room from the list?</source>
        <translation>選択したチャットルームを退出しますか？</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>確認</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>はい</translation>
    </message>
    <message>
        <source>no</source>
        <translation>いいえ</translation>
    </message>
</context>
</TS>
