<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>ChangeViewWidget</name>
    <message>
        <source>ChangeViewCaption</source>
        <translation>Colleagues &amp; Conversations</translation>
    </message>
    <message>
        <source>Colleagues&amp;Conversations</source>
        <translation>Colleagues &amp; Conversations</translation>
    </message>
    <message>
        <source>Partner</source>
        <translation>Colleagues</translation>
    </message>
    <message>
        <source>Partner tooltip(viewbutton1)</source>
        <translation>User profiles available</translation>
    </message>
    <message>
        <source>Conversation</source>
        <translation>Conversations</translation>
    </message>
    <message>
        <source>Conversation tooltip(viewbutton2)</source>
        <translation>Conversation list and new conversation available</translation>
    </message>
</context>
<context>
    <name>HeadWidget</name>
    <message>
        <source>VornDefaultPath</source>
        <translation>VORN\공용업무함</translation>
    </message>
    <message>
        <source>conversations</source>
        <translation>会話</translation>
    </message>
    <message>
        <source>colleagues</source>
        <translation>同僚</translation>
    </message>
    <message>
        <source>logout</source>
        <translation>ログアウト</translation>
    </message>
    <message>
        <source>switch to lock mode</source>
        <translation>ロックモードに切り替え</translation>
    </message>
    <message>
        <source>quit</source>
        <translation>終了</translation>
    </message>
    <message>
        <source>customer support</source>
        <translation>カスタマーサポート</translation>
    </message>
    <message>
        <source>make team</source>
        <translation>チーム作成</translation>
    </message>
    <message>
        <source>homepage</source>
        <translation>ホームページ</translation>
    </message>
    <message>
        <source>about</source>
        <translation>バージョン情報</translation>
    </message>
    <message>
        <source>notices</source>
        <translation>お知らせ</translation>
    </message>
    <message>
        <source>search</source>
        <translation>検索</translation>
    </message>
    <message>
        <source>config</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>notify</source>
        <translation>通知</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>メモ</translation>
    </message>
    <message>
        <source>notifications</source>
        <translation>通知</translation>
    </message>
    <message>
        <source>search (F3)</source>
        <translation>検索 (F3)</translation>
    </message>
    <message>
        <source>storage Files</source>
        <translation>共有ファイル</translation>
    </message>
    <message>
        <source>cloud</source>
        <translation>クラウド</translation>
    </message>
    <message>
        <source>menu</source>
        <translation>メニュー</translation>
    </message>
    <message>
        <source>Open VORN folder</source>
        <translation>VORNフォルダーを開く</translation>
    </message>
    <message>
        <source>link</source>
        <translation>リンク</translation>
    </message>
    <message>
        <source>tool</source>
        <translation>ツール</translation>
    </message>
    <message>
        <source>info</source>
        <translation>情報</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>お知らせ</translation>
    </message>
    <message>
        <source>You do not have permission.</source>
        <translation>権限がありません。</translation>
    </message>
    <message>
        <source>Make Team</source>
        <translation>チーム作成</translation>
    </message>
    <message>
        <source>Invite Team</source>
        <translation>チームに招待</translation>
    </message>
    <message>
        <source>Select Image Files</source>
        <translation>画像ファイルを選択</translation>
    </message>
    <message>
        <source>Image Files (*.png *.jpg *.bmp *.gif *.tif)</source>
        <translation>画像ファイル (*.png *.jpg *.bmp *.gif *.tif)</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>The file size is zero. Please try again.</source>
        <translation>ファイルサイズが0です。もう一度お試しください。</translation>
    </message>
    <message>
        <source>Please select below the 100MB file.</source>
        <translation>100MB以下のファイルを選択してください。</translation>
    </message>
    <message>
        <source>Invalid Path.</source>
        <translation>無効なパスです。</translation>
    </message>
    <message>
        <source>Select Directory</source>
        <translation>フォルダーを選択</translation>
    </message>
    <message>
        <source>The folder does not have write permissions.</source>
        <translation>フォルダーに書き込み権限がありません。</translation>
    </message>
    <message>
        <source>Would you like to use the path to your current storage when you download?
(It can be changed in the preferences)</source>
        <translation>ダウンロード時に現在の保存先を使用しますか?
(設定で変更できます)</translation>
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
        <source>There is no Favorite List.</source>
        <translation>お気に入りリストがありません。</translation>
    </message>
</context>
<context>
    <name>WebView</name>
    <message>
        <source>loading...</source>
        <translation>読み込み中...</translation>
    </message>
</context>
</TS>
