<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="en">
<context>
    <name>MsgBox</name>
    <message>
        <source>Ok</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>套用</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>複製到剪貼簿</translation>
    </message>
</context>
<context>
    <name>ImageAttachList</name>
    <message>
        <source>notice</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>The same file already exists.</source>
        <translation>已存在相同的檔案。</translation>
    </message>
    <message>
        <source> (Deleted file)</source>
        <translation> (已刪除的檔案)</translation>
    </message>
    <message>
        <source>Select Files</source>
        <translation>選擇檔案</translation>
    </message>
    <message>
        <source>Files(*)</source>
        <translation>檔案(*)</translation>
    </message>
    <message>
        <source>There are no attachments.
Press the button below and attach a file.</source>
        <translation>沒有附件。
請按下方的按鈕附加檔案。</translation>
    </message>
</context>
<context>
    <name>SimpleTextEditDlg</name>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
</TS>
