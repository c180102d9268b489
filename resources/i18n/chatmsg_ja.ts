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
