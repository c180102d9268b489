<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>ChattingDlg</name>
    <message>
        <source>Send</source>
        <translation>送信</translation>
    </message>
    <message>
        <source>File attach button</source>
        <translation>ファイル添付</translation>
    </message>
    <message>
        <source>Attach From Cloud</source>
        <translation>クラウドから添付</translation>
    </message>
    <message>
        <source>Screen Capture button</source>
        <translation>画面キャプチャ</translation>
    </message>
    <message>
        <source>Open VORN folder</source>
        <translation>VORNフォルダを開く</translation>
    </message>
    <message>
        <source>SearchRoomMessage</source>
        <translation>メッセージ検索</translation>
    </message>
    <message>
        <source>ExitChattingRoom</source>
        <translation>チャットルームを退出</translation>
    </message>
    <message>
        <source>JoinChattingRoom</source>
        <translation>招待</translation>
    </message>
    <message>
        <source>NotificationOff</source>
        <translation>通知オフ</translation>
    </message>
    <message>
        <source>ReSendFailMsg</source>
        <translation>再送信</translation>
    </message>
    <message>
        <source>RemoveFailMsg</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>can not send msg for user count.</source>
        <translation>このルームには他のメンバーがいないため送信できません。</translation>
    </message>
    <message>
        <source>Cannot send because contents is too much.</source>
        <translation>内容が長すぎるため送信できません。</translation>
    </message>
    <message>
        <source>Do you want to send log files?</source>
        <translation>ログファイルを送信しますか？</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>お知らせ</translation>
    </message>
    <message>
        <source>There is a file being transferred. Are you sure you want to cancel the transfer?</source>
        <translation>転送中のファイルがあります。転送をキャンセルしますか？</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>はい</translation>
    </message>
    <message>
        <source>no</source>
        <translation>いいえ</translation>
    </message>
    <message>
        <source>error</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>unknown error.</source>
        <translation>不明なエラーです。</translation>
    </message>
    <message>
        <source>Room name change</source>
        <translation>ルーム名の変更</translation>
    </message>
    <message>
        <source>Please enter a chat room name.</source>
        <translation>ルーム名を入力してください。</translation>
    </message>
    <message>
        <source>Invalid input.</source>
        <translation>入力が正しくありません。</translation>
    </message>
    <message>
        <source>Select JoinPeoples</source>
        <translation>招待する人を選択</translation>
    </message>
    <message>
        <source>There is no selected user. Please try again.</source>
        <translation>選択されたユーザーがいません。もう一度お試しください。</translation>
    </message>
    <message>
        <source>Notify</source>
        <translation>通知</translation>
    </message>
    <message>
        <source>You can not invite more than %0 people.</source>
        <translation>%0人を超えて招待することはできません。</translation>
    </message>
    <message>
        <source>Too many users in room.</source>
        <translation>メンバーが多すぎます。</translation>
    </message>
    <message>
        <source>You do not have permission.</source>
        <translation>権限がありません。</translation>
    </message>
    <message>
        <source>This user can not be invited.</source>
        <translation>このユーザーは招待できません。</translation>
    </message>
    <message>
        <source>Someone can not be invited. Are you sure you want to proceed except this user?</source>
        <translation>招待できないユーザーが含まれています。このユーザーを除いて続行しますか?</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>Unknown error has occurred.</source>
        <translation>不明なエラーが発生しました。</translation>
    </message>
    <message>
        <source>You've read this far.</source>
        <translation>ここまで読みました。</translation>
    </message>
    <message>
        <source>chat room block.</source>
        <translation>ブロックされたチャットルームです。</translation>
    </message>
    <message>
        <source>Total %0Count</source>
        <translation>合計%0人</translation>
    </message>
    <message>
        <source>chat room out.</source>
        <translation>退出したチャットルームです。</translation>
    </message>
    <message>
        <source>VornDefaultPath</source>
        <translation>VORN\공용업무함</translation>
    </message>
</context>
</TS>
