<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh" sourcelanguage="en">
<context>
    <name>ChattingDlg</name>
    <message>
        <source>Send</source>
        <translation>发送</translation>
    </message>
    <message>
        <source>File attach button</source>
        <translation>附加文件</translation>
    </message>
    <message>
        <source>Attach From Cloud</source>
        <translation>从云端附加</translation>
    </message>
    <message>
        <source>Screen Capture button</source>
        <translation>屏幕截图</translation>
    </message>
    <message>
        <source>Open VORN folder</source>
        <translation>打开VORN文件夹</translation>
    </message>
    <message>
        <source>SearchRoomMessage</source>
        <translation>搜索消息</translation>
    </message>
    <message>
        <source>ExitChattingRoom</source>
        <translation>退出聊天室</translation>
    </message>
    <message>
        <source>JoinChattingRoom</source>
        <translation>邀请</translation>
    </message>
    <message>
        <source>NotificationOff</source>
        <translation>关闭通知</translation>
    </message>
    <message>
        <source>ReSendFailMsg</source>
        <translation>重新发送</translation>
    </message>
    <message>
        <source>RemoveFailMsg</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>can not send msg for user count.</source>
        <translation>聊天室中没有其他成员，无法发送消息。</translation>
    </message>
    <message>
        <source>Cannot send because contents is too much.</source>
        <translation>内容过多，无法发送。</translation>
    </message>
    <message>
        <source>Do you want to send log files?</source>
        <translation>是否发送日志文件？</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>There is a file being transferred. Are you sure you want to cancel the transfer?</source>
        <translation>有文件正在传输。确定要取消传输吗？</translation>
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
        <source>error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>unknown error.</source>
        <translation>未知错误。</translation>
    </message>
    <message>
        <source>Room name change</source>
        <translation>更改聊天室名称</translation>
    </message>
    <message>
        <source>Please enter a chat room name.</source>
        <translation>请输入聊天室名称。</translation>
    </message>
    <message>
        <source>Invalid input.</source>
        <translation>输入无效。</translation>
    </message>
    <message>
        <source>Select JoinPeoples</source>
        <translation>选择邀请人员</translation>
    </message>
    <message>
        <source>There is no selected user. Please try again.</source>
        <translation>未选择用户。请重试。</translation>
    </message>
    <message>
        <source>Notify</source>
        <translation>通知</translation>
    </message>
    <message>
        <source>You can not invite more than %0 people.</source>
        <translation>最多只能邀请%0人。</translation>
    </message>
    <message>
        <source>Too many users in room.</source>
        <translation>成员过多。</translation>
    </message>
    <message>
        <source>You do not have permission.</source>
        <translation>没有权限。</translation>
    </message>
    <message>
        <source>This user can not be invited.</source>
        <translation>无法邀请该用户。</translation>
    </message>
    <message>
        <source>Someone can not be invited. Are you sure you want to proceed except this user?</source>
        <translation>包含无法邀请的用户。是否排除该用户后继续?</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Unknown error has occurred.</source>
        <translation>发生未知错误。</translation>
    </message>
    <message>
        <source>You've read this far.</source>
        <translation>已读到这里。</translation>
    </message>
    <message>
        <source>chat room block.</source>
        <translation>聊天室已被屏蔽。</translation>
    </message>
    <message>
        <source>Total %0Count</source>
        <translation>共%0人</translation>
    </message>
    <message>
        <source>chat room out.</source>
        <translation>已退出聊天室。</translation>
    </message>
    <message>
        <source>VornDefaultPath</source>
        <translation>VORN\공용업무함</translation>
    </message>
</context>
</TS>
