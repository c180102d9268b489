<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>KOVUpdater</name>
    <message>
        <source>Checking the versions...</source>
        <translation>バージョンを確認しています...</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>Don&apos;t download version info file.</source>
        <translation>バージョン情報ファイルをダウンロードできませんでした。</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>お知らせ</translation>
    </message>
    <message>
        <source>It must be updated..
If you do not update, you should normally use.
Do you want to update?</source>
        <translation>アップデートが必要です。
アップデートしないと正常に使用できません。
アップデートしますか?</translation>
    </message>
    <message>
        <source>Needs to be updated.
Do you want to update?</source>
        <translation>アップデートが必要です。
アップデートしますか?</translation>
    </message>
    <message>
        <source>Downloading setup file.</source>
        <translation>セットアップファイルをダウンロードしています。</translation>
    </message>
    <message>
        <source>Verify setup file.</source>
        <translation>セットアップファイルを検証しています。</translation>
    </message>
    <message>
        <source>Application will be terminated because no update has been completed.</source>
        <translation>アップデートが完了しなかったため、アプリケーションを終了します。</translation>
    </message>
    <message>
        <source>Update file download failed.</source>
        <translation>アップデートファイルのダウンロードに失敗しました。</translation>
    </message>
    <message>
        <source>Update file download failed.
Download it from our website.</source>
        <translation>アップデートファイルのダウンロードに失敗しました。
ウェブサイトからダウンロードしてください。</translation>
    </message>
</context>
<context>
    <name>AgreementDlg</name>
    <message>
        <source>Sorba user guide title</source>
        <translation>SorbaTalk Plus 利用ガイド</translation>
    </message>
    <message>
        <source>Sorba user guide message.</source>
        <translation>1. 営業秘密および社内の重要情報は、業務に関係のない人と共有したり、伝えたりすることはできません。
2. フィードや会話で配布されたファイルは、担当者の許可なく社外で閲覧またはダウンロードすることはできません。
3. キャプチャ画像は、許可なく保管、送信、配布することはできません。
4. フィードグループはタイトルに業務目的を明記する必要があり、私的な目的(集まり、趣味など)に使用することはできません。

私は上記の内容を理解し、「SorbaTalk Plus」を利用する際に遵守します。</translation>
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
<context>
    <name>VersionDlg</name>
    <message>
        <source>Program Info</source>
        <translation>プログラム情報</translation>
    </message>
    <message>
        <source>Open Source Licenses</source>
        <translation>オープンソースライセンス</translation>
    </message>
    <message>
        <source>opensource license</source>
        <translation>オープンソースライセンス</translation>
    </message>
</context>
<context>
    <name>LicenseDlg</name>
    <message>
        <source>Open Source License</source>
        <translation>オープンソースライセンス</translation>
    </message>
</context>
</TS>
