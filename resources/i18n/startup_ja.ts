<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>ERROR</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>Can't support tray icon.</source>
        <translation>トレイアイコンをサポートしていません。</translation>
    </message>
</context>
<context>
    <name>AgreementDlg</name>
    <message>
        <source>Do you agree to the terms of use?</source>
        <translation>利用規約に同意しますか?</translation>
    </message>
    <message>
        <source>Agree</source>
        <translation>同意する</translation>
    </message>
    <message>
        <source>Disagree</source>
        <translation>同意しない</translation>
    </message>
</context>
</TS>
