<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>JoinOtherDlg</name>
    <message>
        <source>Select</source>
        <translation>選択</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>(%0users)</source>
        <translation>(%0人)</translation>
    </message>
</context>
<context>
    <name>DepartmentSelectDlg</name>
    <message>
        <source>Add department</source>
        <translation>部署追加</translation>
    </message>
    <message>
        <source>%0 piece</source>
        <translation>%0件</translation>
    </message>
    <message>
        <source>Department search</source>
        <translation>部署検索</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>選択</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>お知らせ</translation>
    </message>
    <message>
        <source>No item selected. please try again.</source>
        <translation>選択された項目がありません。もう一度お試しください。</translation>
    </message>
    <message>
        <source>Child departments are consolidated into parent departments.</source>
        <translation>下位部署は上位部署に統合されます。</translation>
    </message>
</context>
</TS>
