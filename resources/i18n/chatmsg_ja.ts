<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>MsgListModel</name>
    <message>
        <source>File</source>
        <translation>ファイル</translation>
    </message>
    <message>
        <source>This message has been deleted.</source>
        <translation>このメッセージは削除されました。</translation>
    </message>
    <message>
        <source>sir</source>
        <translation>さん</translation>
    </message>
    <message>
        <source>%0 has invited %1 and %2 others.</source>
        <translation>%0が%1他%2名を招待しました。</translation>
    </message>
    <message>
        <source>%0 invite %1.</source>
        <translation>%0が%1を招待しました。</translation>
    </message>
    <message>
        <source>%0 quit.</source>
        <translation>%0が退出しました。</translation>
    </message>
</context>
<context>
    <name>MsgListItemDelegate</name>
    <message>
        <source>AllView</source>
        <translation>全文表示</translation>
    </message>
    <message>
        <source>The file has been deleted.</source>
        <translation>削除されたファイルです。</translation>
    </message>
    <message>
        <source>Files that have expired periods</source>
        <translation>保存期間が終了したファイルです。</translation>
    </message>
    <message>
        <source>Save to pc</source>
        <translation>PCに保存</translation>
    </message>
    <message>
        <source>Save to cloud</source>
        <translation>クラウドに保存</translation>
    </message>
    <message>
        <source>Property</source>
        <translation>プロパティ</translation>
    </message>
    <message>
        <source>Copy URL</source>
        <translation>URLをコピー</translation>
    </message>
</context>
<context>
    <name>MsgListView</name>
    <message>
        <source>Notice</source>
        <translation>お知らせ</translation>
    </message>
    <message>
        <source>The original file is deleted or unavailable.</source>
        <translation>元のファイルは削除されたか、利用できません。</translation>
    </message>
    <message>
        <source>All Select</source>
        <translation>すべて選択</translation>
    </message>
    <message>
        <source>CopyText</source>
        <translation>コピー</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Delete from all rooms</source>
        <translation>すべてのトークルームから削除</translation>
    </message>
    <message>
        <source>Delete only in my room</source>
        <translation>自分のトークルームでのみ削除</translation>
    </message>
    <message>
        <source>Save to pc</source>
        <translation>PCに保存</translation>
    </message>
    <message>
        <source>Save to cloud</source>
        <translation>クラウドに保存</translation>
    </message>
    <message>
        <source>Delete message</source>
        <translation>メッセージの削除</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the selected message? Deleted messages apply to all chat rooms.</source>
        <translation>選択したメッセージを削除しますか？削除したメッセージはすべてのトークルームに適用されます。</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the selected messages? Messages you delete will only be in your chat room, not in the members room.</source>
        <translation>選択したメッセージを削除しますか？削除したメッセージは自分のトークルームからのみ削除され、メンバーのトークルームには残ります。</translation>
    </message>
    <message>
        <source>You do not have permission.</source>
        <translation>権限がありません。</translation>
    </message>
    <message>
        <source>Failed to delete message.</source>
        <translation>メッセージを削除できませんでした。</translation>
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
        <source>my cloud</source>
        <translation>マイクラウド</translation>
    </message>
    <message>
        <source>You can not save due to insufficient %0 space.</source>
        <translation>%0の容量が不足しているため保存できません。</translation>
    </message>
    <message>
        <source>The original file has expired and cannot be loaded.</source>
        <translation>元のファイルの有効期限が切れているため読み込めません。</translation>
    </message>
    <message>
        <source>It failed to save it to %0.</source>
        <translation>%0に保存できませんでした。</translation>
    </message>
    <message>
        <source>It was saved to %0.</source>
        <translation>%0に保存しました。</translation>
    </message>
    <message>
        <source>Invalid link.</source>
        <translation>無効なリンクです。</translation>
    </message>
    <message>
        <source>Copied to clipboard.</source>
        <translation>クリップボードにコピーしました。</translation>
    </message>
</context>
<context>
    <name>LongMsgView</name>
    <message>
        <source>All View</source>
        <translation>全体表示</translation>
    </message>
    <message>
        <source>You do not have permission.</source>
        <translation>権限がありません。</translation>
    </message>
    <message>
        <source>the post was deleted.</source>
        <translation>削除された投稿です。</translation>
    </message>
</context>
</TS>
