<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="en">
<context>
    <name>DepartmentTree</name>
    <message>
        <source>error</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <source>User Bookmarks can add up to %0 items.</source>
        <translation>我的最愛最多可新增%0項。</translation>
    </message>
    <message>
        <source>Group can not be created because the maximum length is exceeded.</source>
        <translation>超過最大長度，無法建立群組。</translation>
    </message>
    <message>
        <source>Memo</source>
        <translation>備註</translation>
    </message>
    <message>
        <source>JobTitle</source>
        <translation>職級</translation>
    </message>
    <message>
        <source>Appointment</source>
        <translation>職務</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>職位</translation>
    </message>
    <message>
        <source>DirectPhone: %0</source>
        <translation>直撥電話: %0</translation>
    </message>
    <message>
        <source>CellPhone: %0</source>
        <translation>手機: %0</translation>
    </message>
    <message>
        <source>Email: %0</source>
        <translation>電子郵件: %0</translation>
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
        <translation>群組名稱</translation>
    </message>
    <message>
        <source>Please enter favorites group name.</source>
        <translation>請輸入我的最愛群組名稱。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>error</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <source>You can not create an empty name group.</source>
        <translation>不能建立名稱為空的群組。</translation>
    </message>
    <message>
        <source>Contains invalid characters.
Unacceptable characters : \ / " &lt; &gt; |</source>
        <translation>包含無效字元。
不可使用的字元 : \ / " &lt; &gt; |</translation>
    </message>
    <message>
        <source>Group can not be created because the maximum length is exceeded.</source>
        <translation>超過最大長度，無法建立群組。</translation>
    </message>
    <message>
        <source>There is already the same group name.</source>
        <translation>已存在同名群組。</translation>
    </message>
</context>
<context>
    <name>UserBookmarkFolderDlg</name>
    <message>
        <source>Add group</source>
        <translation>新增群組</translation>
    </message>
    <message>
        <source>Rename group</source>
        <translation>重新命名群組</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>刪除</translation>
    </message>
    <message>
        <source>Add as favorites</source>
        <translation>加入我的最愛</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>新增</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>DepartmentDlg</name>
    <message>
        <source>UserProfile</source>
        <translation>個人資料</translation>
    </message>
    <message>
        <source>Chatting</source>
        <translation>聊天</translation>
    </message>
    <message>
        <source>Send a note</source>
        <translation>傳送便箋</translation>
    </message>
    <message>
        <source>Send a mail</source>
        <translation>傳送郵件</translation>
    </message>
    <message>
        <source>PersonalFeedPage</source>
        <translation>個人動態</translation>
    </message>
    <message>
        <source>TeamPage</source>
        <translation>團隊頁面</translation>
    </message>
    <message>
        <source>Add favorites</source>
        <translation>新增我的最愛</translation>
    </message>
    <message>
        <source>Add group</source>
        <translation>新增群組</translation>
    </message>
    <message>
        <source>Rename group</source>
        <translation>重新命名群組</translation>
    </message>
    <message>
        <source>Favorites memo</source>
        <translation>我的最愛備註</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>刪除</translation>
    </message>
    <message>
        <source>Hotline</source>
        <translation>直撥電話</translation>
    </message>
    <message>
        <source>Mobile phone</source>
        <translation>手機</translation>
    </message>
    <message>
        <source>Fellow search</source>
        <translation>同事搜尋</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>姓名</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>職位</translation>
    </message>
    <message>
        <source>Appointment</source>
        <translation>職務</translation>
    </message>
    <message>
        <source>JobTitle</source>
        <translation>職級</translation>
    </message>
    <message>
        <source>Department</source>
        <translation>部門</translation>
    </message>
    <message>
        <source>Phone</source>
        <translation>電話</translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation>電子郵件</translation>
    </message>
    <message>
        <source>Main business</source>
        <translation>主要業務</translation>
    </message>
    <message>
        <source>Business history</source>
        <translation>業務經歷</translation>
    </message>
    <message>
        <source>Please enter a favorites memo.</source>
        <translation>請輸入我的最愛備註。</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Are you sure you want to delete it from your favorites?

When you delete a group, all of it's children are also deleted.</source>
        <translation>確定要從我的最愛中刪除嗎?

刪除群組時，其下的所有項目也會被刪除。</translation>
    </message>
    <message>
        <source> (%0 people)</source>
        <translation> (%0人)</translation>
    </message>
    <message>
        <source>Call Phone</source>
        <translation>撥打電話</translation>
    </message>
    <message>
        <source>Notify</source>
        <translation>通知</translation>
    </message>
    <message>
        <source>Contains non-invite users.</source>
        <translation>包含無法邀請的使用者。</translation>
    </message>
    <message>
        <source>There is no user to invite.</source>
        <translation>沒有可邀請的使用者。</translation>
    </message>
    <message>
        <source>Are you sure you want to send the file to %0?</source>
        <translation>確定要將檔案傳送給%0嗎?</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>no</source>
        <translation>否</translation>
    </message>
    <message>
        <source>Too many colleagues selected. Add your email address directly from the compose window.</source>
        <translation>選擇的同事過多。請在撰寫視窗中直接新增郵件地址。</translation>
    </message>
</context>
<context>
    <name>SimpleTextEditDlg</name>
    <message>
        <source>Apply</source>
        <translation>套用</translation>
    </message>
</context>
</TS>
