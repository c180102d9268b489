<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>BackupBaseDlg</name>
    <message>
        <source>OpenFolder</source>
        <translation>フォルダーを開く</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Backup completed.</source>
        <translation>バックアップが完了しました。</translation>
    </message>
    <message>
        <source>Backup is in progress.</source>
        <translation>バックアップ中です。</translation>
    </message>
    <message>
        <source>Could not create file. Please check the download path.</source>
        <translation>ファイルを作成できません。ダウンロード先を確認してください。</translation>
    </message>
</context>
<context>
    <name>BackupFeedDlg</name>
    <message>
        <source>Backup Post</source>
        <translation>投稿のバックアップ</translation>
    </message>
    <message>
        <source>Post number</source>
        <translation>投稿番号</translation>
    </message>
    <message>
        <source>Post author</source>
        <translation>投稿者</translation>
    </message>
    <message>
        <source>Post date</source>
        <translation>投稿日</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>内容</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名前</translation>
    </message>
    <message>
        <source>attach</source>
        <translation>添付</translation>
    </message>
    <message>
        <source>reply</source>
        <translation>コメント</translation>
    </message>
    <message>
        <source>This comment has been deleted.</source>
        <translation>削除されたコメントです。</translation>
    </message>
    <message>
        <source> (Deleted file)</source>
        <translation> (削除されたファイル)</translation>
    </message>
    <message>
        <source>You do not have permission.</source>
        <translation>権限がありません。</translation>
    </message>
    <message>
        <source>the post was deleted.</source>
        <translation>削除された投稿です。</translation>
    </message>
    <message>
        <source>An error occurred while communicating with the server.</source>
        <translation>サーバーとの通信中にエラーが発生しました。</translation>
    </message>
</context>
<context>
    <name>BackupNoteDlg</name>
    <message>
        <source>Title</source>
        <translation>タイトル</translation>
    </message>
    <message>
        <source>Sender</source>
        <translation>送信者</translation>
    </message>
    <message>
        <source>Recipients</source>
        <translation>受信者</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>日付</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>内容</translation>
    </message>
    <message>
        <source>attach</source>
        <translation>添付</translation>
    </message>
    <message>
        <source>%0 others</source>
        <translation>ほか%0人</translation>
    </message>
    <message>
        <source>Reservation</source>
        <translation>予約</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>完了</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Failure</source>
        <translation>失敗</translation>
    </message>
    <message>
        <source> (Deleted file)</source>
        <translation> (削除されたファイル)</translation>
    </message>
    <message>
        <source>You do not have permission.</source>
        <translation>権限がありません。</translation>
    </message>
    <message>
        <source>the post was deleted.</source>
        <translation>削除された投稿です。</translation>
    </message>
    <message>
        <source>An error occurred while communicating with the server.</source>
        <translation>サーバーとの通信中にエラーが発生しました。</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>メモ</translation>
    </message>
</context>
<context>
    <name>BackupRoomDlg</name>
    <message>
        <source>RoomBackupDlg</source>
        <translation>チャットルームのバックアップ</translation>
    </message>
    <message>
        <source>Conversation</source>
        <translation>会話</translation>
    </message>
    <message>
        <source>Room Number</source>
        <translation>ルーム番号</translation>
    </message>
    <message>
        <source>Conversation participant</source>
        <translation>会話の参加者</translation>
    </message>
    <message>
        <source>No conversation history.</source>
        <translation>会話の履歴がありません。</translation>
    </message>
    <message>
        <source>An error occurred while communicating with the server.</source>
        <translation>サーバーとの通信中にエラーが発生しました。</translation>
    </message>
    <message>
        <source>Could not create file. Please check the download path.</source>
        <translation>ファイルを作成できません。ダウンロード先を確認してください。</translation>
    </message>
</context>
</TS>
