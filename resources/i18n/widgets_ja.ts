<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>MsgBox</name>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>はい</translation>
    </message>
    <message>
        <source>No</source>
        <translation>いいえ</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>適用</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>クリップボードにコピー</translation>
    </message>
</context>
<context>
    <name>ImageAttachList</name>
    <message>
        <source>notice</source>
        <translation>お知らせ</translation>
    </message>
    <message>
        <source>The same file already exists.</source>
        <translation>同じファイルがすでに存在します。</translation>
    </message>
    <message>
        <source> (Deleted file)</source>
        <translation> (削除されたファイル)</translation>
    </message>
    <message>
        <source>Select Files</source>
        <translation>ファイルを選択</translation>
    </message>
    <message>
        <source>Files(*)</source>
        <translation>ファイル(*)</translation>
    </message>
    <message>
        <source>There are no attachments.
Press the button below and attach a file.</source>
        <translation>添付ファイルがありません。
下のボタンを押してファイルを添付してください。</translation>
    </message>
</context>
<context>
    <name>SimpleTextEditDlg</name>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
</context>
</TS>
