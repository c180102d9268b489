<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>RoomListDlg</name>
    <message>
        <source>no chatting member</source>
        <translation>会話相手がいません</translation>
    </message>
    <message>
        <source>Too many users in room.</source>
        <translation>メンバーが多すぎます。</translation>
    </message>
    <message>
        <source>You can not invite more than %0 people.</source>
        <translation>%0人を超えて招待することはできません。</translation>
    </message>
    <message>
        <source>You do not have permission.</source>
        <translation>権限がありません。</translation>
    </message>
    <message>
        <source>Someone can not be invited. Are you sure you want to proceed except this user?</source>
        <translation>招待できないユーザーが含まれています。このユーザーを除いて続行しますか?</translation>
    </message>
    <message>
        <source>This user can not be invited.</source>
        <translation>このユーザーは招待できません。</translation>
    </message>
    <message>
        <source>Unknown error has occurred.</source>
        <translation>不明なエラーが発生しました。</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>お知らせ</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>エラー</translation>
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
        <source>Search Contents</source>
        <translation>内容検索</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>メモ</translation>
    </message>
</context>
<context>
    <name>RoomListView</name>
    <message>
        <source>There is no chatting room.</source>
        <translation>チャットルームがありません。</translation>
    </message>
    <message>
        <source>Select a contact from the organization Begin your conversation by right-clicking.</source>
        <translation>組織図から相手を選び、右クリックで会話を始めてください。</translation>
    </message>
</context>
</TS>
