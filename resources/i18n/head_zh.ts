<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh" sourcelanguage="en">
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
        <translation>会话</translation>
    </message>
    <message>
        <source>colleagues</source>
        <translation>同事</translation>
    </message>
    <message>
        <source>logout</source>
        <translation>注销</translation>
    </message>
    <message>
        <source>switch to lock mode</source>
        <translation>切换到锁定模式</translation>
    </message>
    <message>
        <source>quit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>customer support</source>
        <translation>客户支持</translation>
    </message>
    <message>
        <source>make team</source>
        <translation>创建团队</translation>
    </message>
    <message>
        <source>homepage</source>
        <translation>主页</translation>
    </message>
    <message>
        <source>about</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>notices</source>
        <translation>公告</translation>
    </message>
    <message>
        <source>search</source>
        <translation>搜索</translation>
    </message>
    <message>
        <source>config</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>notify</source>
        <translation>通知</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>便笺</translation>
    </message>
    <message>
        <source>notifications</source>
        <translation>通知</translation>
    </message>
    <message>
        <source>search (F3)</source>
        <translation>搜索 (F3)</translation>
    </message>
    <message>
        <source>storage Files</source>
        <translation>共享文件</translation>
    </message>
    <message>
        <source>cloud</source>
        <translation>云</translation>
    </message>
    <message>
        <source>menu</source>
        <translation>菜单</translation>
    </message>
    <message>
        <source>Open VORN folder</source>
        <translation>打开 VORN 文件夹</translation>
    </message>
    <message>
        <source>link</source>
        <translation>链接</translation>
    </message>
    <message>
        <source>tool</source>
        <translation>工具</translation>
    </message>
    <message>
        <source>info</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>You do not have permission.</source>
        <translation>您没有权限。</translation>
    </message>
    <message>
        <source>Make Team</source>
        <translation>创建团队</translation>
    </message>
    <message>
        <source>Invite Team</source>
        <translation>邀请加入团队</translation>
    </message>
    <message>
        <source>Select Image Files</source>
        <translation>选择图片文件</translation>
    </message>
    <message>
        <source>Image Files (*.png *.jpg *.bmp *.gif *.tif)</source>
        <translation>图片文件 (*.png *.jpg *.bmp *.gif *.tif)</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>The file size is zero. Please try again.</source>
        <translation>文件大小为零。请重试。</translation>
    </message>
    <message>
        <source>Please select below the 100MB file.</source>
        <translation>请选择小于 100MB 的文件。</translation>
    </message>
    <message>
        <source>Invalid Path.</source>
        <translation>路径无效。</translation>
    </message>
    <message>
        <source>Select Directory</source>
        <translation>选择文件夹</translation>
    </message>
    <message>
        <source>The folder does not have write permissions.</source>
        <translation>该文件夹没有写入权限。</translation>
    </message>
    <message>
        <source>Would you like to use the path to your current storage when you download?
(It can be changed in the preferences)</source>
        <translation>下载时是否使用当前的保存路径?
(可在设置中更改)</translation>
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
        <source>There is no Favorite List.</source>
        <translation>没有收藏列表。</translation>
    </message>
</context>
<context>
    <name>WebView</name>
    <message>
        <source>loading...</source>
        <translation>正在加载...</translation>
    </message>
</context>
</TS>
