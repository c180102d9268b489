<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>ERROR</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <source>Can't support tray icon.</source>
        <translation>不支援系統匣圖示。</translation>
    </message>
</context>
<context>
    <name>AgreementDlg</name>
    <message>
        <source>Do you agree to the terms of use?</source>
        <translation>您同意使用條款嗎?</translation>
    </message>
    <message>
        <source>Agree</source>
        <translation>同意</translation>
    </message>
    <message>
        <source>Disagree</source>
        <translation>不同意</translation>
    </message>
</context>
</TS>
