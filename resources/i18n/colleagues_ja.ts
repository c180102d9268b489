<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>DepartmentTree</name>
    <message>
        <source>error</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>User Bookmarks can add up to %0 items.</source>
        <translation>お気に入りは最大%0件まで追加できます。</translation>
    </message>
    <message>
        <source>Group can not be created because the maximum length is exceeded.</source>
        <translation>最大の長さを超えているため、グループを作成できません。</translation>
    </message>
    <message>
        <source>Memo</source>
        <translation>メモ</translation>
    </message>
    <message>
        <source>JobTitle</source>
        <translation>職級</translation>
    </message>
    <message>
        <source>Appointment</source>
        <translation>職責</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>役職</translation>
    </message>
    <message>
        <source>DirectPhone: %0</source>
        <translation>直通電話: %0</translation>
    </message>
    <message>
        <source>CellPhone: %0</source>
        <translation>携帯電話: %0</translation>
    </message>
    <message>
        <source>Email: %0</source>
        <translation>メール: %0</translation>
    </message>
    <message>
        <source> (%0 people)</source>
        <translation> (%0人)</translation>
    </message>
</context>
<context>
    <name>DepartmentFavoritesNameDlg</name>
    <message>
        <source>DepartmentFavoritesNameDlg</source>
        <translation>グループ名</translation>
    </message>
    <message>
        <source>Please enter favorites group name.</source>
        <translation>お気に入りグループ名を入力してください。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>error</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>You can not create an empty name group.</source>
        <translation>空の名前のグループは作成できません。</translation>
    </message>
    <message>
        <source>Contains invalid characters.
Unacceptable characters : \ / " &lt; &gt; |</source>
        <translation>使用できない文字が含まれています。
使用できない文字 : \ / " &lt; &gt; |</translation>
    </message>
    <message>
        <source>Group can not be created because the maximum length is exceeded.</source>
        <translation>最大の長さを超えているため、グループを作成できません。</translation>
    </message>
    <message>
        <source>There is already the same group name.</source>
        <translation>同じ名前のグループが既にあります。</translation>
    </message>
</context>
<context>
    <name>UserBookmarkFolderDlg</name>
    <message>
        <source>Add group</source>
        <translation>グループを追加</translation>
    </message>
    <message>
        <source>Rename group</source>
        <translation>グループ名を変更</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Add as favorites</source>
        <translation>お気に入りに追加</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>追加</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
</context>
<context>
    <name>DepartmentDlg</name>
    <message>
        <source>UserProfile</source>
        <translation>プロフィール</translation>
    </message>
    <message>
        <source>Chatting</source>
        <translation>チャット</translation>
    </message>
    <message>
        <source>Send a note</source>
        <translation>ノートを送る</translation>
    </message>
    <message>
        <source>Send a mail</source>
        <translation>メールを送る</translation>
    </message>
    <message>
        <source>PersonalFeedPage</source>
        <translation>個人フィード</translation>
    </message>
    <message>
        <source>TeamPage</source>
        <translation>チームページ</translation>
    </message>
    <message>
        <source>Add favorites</source>
        <translation>お気に入りに追加</translation>
    </message>
    <message>
        <source>Add group</source>
        <translation>グループを追加</translation>
    </message>
    <message>
        <source>Rename group</source>
        <translation>グループ名を変更</translation>
    </message>
    <message>
        <source>Favorites memo</source>
        <translation>お気に入りメモ</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Hotline</source>
        <translation>直通電話</translation>
    </message>
    <message>
        <source>Mobile phone</source>
        <translation>携帯電話</translation>
    </message>
    <message>
        <source>Fellow search</source>
        <translation>同僚検索</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名前</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>役職</translation>
    </message>
    <message>
        <source>Appointment</source>
        <translation>職責</translation>
    </message>
    <message>
        <source>JobTitle</source>
        <translation>職級</translation>
    </message>
    <message>
        <source>Department</source>
        <translation>部署</translation>
    </message>
    <message>
        <source>Phone</source>
        <translation>電話</translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation>メール</translation>
    </message>
    <message>
        <source>Main business</source>
        <translation>主な業務</translation>
    </message>
    <message>
        <source>Business history</source>
        <translation>業務履歴</translation>
    </message>
    <message>
        <source>Please enter a favorites memo.</source>
        <translation>お気に入りメモを入力してください。</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>お知らせ</translation>
    </message>
    <message>
        <source>Are you sure you want to delete it from your favorites?

When you delete a group, all of it's children are also deleted.</source>
        <translation>お気に入りから削除しますか?

グループを削除すると、その中の項目もすべて削除されます。</translation>
    </message>
    <message>
        <source> (%0 people)</source>
        <translation> (%0人)</translation>
    </message>
    <message>
        <source>Call Phone</source>
        <translation>電話をかける</translation>
    </message>
    <message>
        <source>Notify</source>
        <translation>お知らせ</translation>
    </message>
    <message>
        <source>Contains non-invite users.</source>
        <translation>招待できないユーザーが含まれています。</translation>
    </message>
    <message>
        <source>There is no user to invite.</source>
        <translation>招待するユーザーがいません。</translation>
    </message>
    <message>
        <source>Are you sure you want to send the file to %0?</source>
        <translation>%0にファイルを送りますか?</translation>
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
        <source>Too many colleagues selected. Add your email address directly from the compose window.</source>
        <translation>選択した同僚が多すぎます。作成画面でアドレスを直接追加してください。</translation>
    </message>
</context>
<context>
    <name>SimpleTextEditDlg</name>
    <message>
        <source>Apply</source>
        <translation>適用</translation>
    </message>
</context>
</TS>
