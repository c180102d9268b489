<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh" sourcelanguage="en">
<context>
    <name>DepartmentTree</name>
    <message>
        <source>error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>User Bookmarks can add up to %0 items.</source>
        <translation>收藏最多可添加%0项。</translation>
    </message>
    <message>
        <source>Group can not be created because the maximum length is exceeded.</source>
        <translation>超过最大长度，无法创建分组。</translation>
    </message>
    <message>
        <source>Memo</source>
        <translation>备注</translation>
    </message>
    <message>
        <source>JobTitle</source>
        <translation>职级</translation>
    </message>
    <message>
        <source>Appointment</source>
        <translation>职务</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>职位</translation>
    </message>
    <message>
        <source>DirectPhone: %0</source>
        <translation>直线电话: %0</translation>
    </message>
    <message>
        <source>CellPhone: %0</source>
        <translation>手机: %0</translation>
    </message>
    <message>
        <source>Email: %0</source>
        <translation>电子邮件: %0</translation>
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
        <translation>分组名称</translation>
    </message>
    <message>
        <source>Please enter favorites group name.</source>
        <translation>请输入收藏分组名称。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>You can not create an empty name group.</source>
        <translation>不能创建名称为空的分组。</translation>
    </message>
    <message>
        <source>Contains invalid characters.
Unacceptable characters : \ / " &lt; &gt; |</source>
        <translation>包含无效字符。
不可使用的字符 : \ / " &lt; &gt; |</translation>
    </message>
    <message>
        <source>Group can not be created because the maximum length is exceeded.</source>
        <translation>超过最大长度，无法创建分组。</translation>
    </message>
    <message>
        <source>There is already the same group name.</source>
        <translation>已存在同名分组。</translation>
    </message>
</context>
<context>
    <name>UserBookmarkFolderDlg</name>
    <message>
        <source>Add group</source>
        <translation>添加分组</translation>
    </message>
    <message>
        <source>Rename group</source>
        <translation>重命名分组</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Add as favorites</source>
        <translation>添加到收藏</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>添加</translation>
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
        <translation>个人资料</translation>
    </message>
    <message>
        <source>Chatting</source>
        <translation>聊天</translation>
    </message>
    <message>
        <source>Send a note</source>
        <translation>发送便笺</translation>
    </message>
    <message>
        <source>Send a mail</source>
        <translation>发送邮件</translation>
    </message>
    <message>
        <source>PersonalFeedPage</source>
        <translation>个人动态</translation>
    </message>
    <message>
        <source>TeamPage</source>
        <translation>团队页面</translation>
    </message>
    <message>
        <source>Add favorites</source>
        <translation>添加收藏</translation>
    </message>
    <message>
        <source>Add group</source>
        <translation>添加分组</translation>
    </message>
    <message>
        <source>Rename group</source>
        <translation>重命名分组</translation>
    </message>
    <message>
        <source>Favorites memo</source>
        <translation>收藏备注</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Hotline</source>
        <translation>直线电话</translation>
    </message>
    <message>
        <source>Mobile phone</source>
        <translation>手机</translation>
    </message>
    <message>
        <source>Fellow search</source>
        <translation>同事搜索</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>姓名</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>职位</translation>
    </message>
    <message>
        <source>Appointment</source>
        <translation>职务</translation>
    </message>
    <message>
        <source>JobTitle</source>
        <translation>职级</translation>
    </message>
    <message>
        <source>Department</source>
        <translation>部门</translation>
    </message>
    <message>
        <source>Phone</source>
        <translation>电话</translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation>电子邮件</translation>
    </message>
    <message>
        <source>Main business</source>
        <translation>主要业务</translation>
    </message>
    <message>
        <source>Business history</source>
        <translation>业务经历</translation>
    </message>
    <message>
        <source>Please enter a favorites memo.</source>
        <translation>请输入收藏备注。</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Are you sure you want to delete it from your favorites?

When you delete a group, all of it's children are also deleted.</source>
        <translation>确定要从收藏中删除吗?

删除分组时，其下的所有项目也会被删除。</translation>
    </message>
    <message>
        <source> (%0 people)</source>
        <translation> (%0人)</translation>
    </message>
    <message>
        <source>Call Phone</source>
        <translation>拨打电话</translation>
    </message>
    <message>
        <source>Notify</source>
        <translation>通知</translation>
    </message>
    <message>
        <source>Contains non-invite users.</source>
        <translation>包含无法邀请的用户。</translation>
    </message>
    <message>
        <source>There is no user to invite.</source>
        <translation>没有可邀请的用户。</translation>
    </message>
    <message>
        <source>Are you sure you want to send the file to %0?</source>
        <translation>确定要将文件发送给%0吗?</translation>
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
        <translation>选择的同事过多。请在撰写窗口中直接添加邮件地址。</translation>
    </message>
</context>
<context>
    <name>SimpleTextEditDlg</name>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
</context>
</TS>
