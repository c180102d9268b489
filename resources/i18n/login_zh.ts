<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh" sourcelanguage="en">
<context>
    <name>LoginDlg</name>
    <message>
        <source>SSO Login</source>
        <translation>SSO 登录</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>登录</translation>
    </message>
    <message>
        <source>Another account</source>
        <translation>其他账户</translation>
    </message>
    <message>
        <source>Automatically Login</source>
        <translation>自动登录</translation>
    </message>
    <message>
        <source>Reissue password</source>
        <translation>重新设置密码</translation>
    </message>
    <message>
        <source>Home page</source>
        <translation>主页</translation>
    </message>
    <message>
        <source>Holvik Login</source>
        <translation>Holvik 登录</translation>
    </message>
    <message>
        <source>Auto Login Instructions</source>
        <translation>自动登录说明</translation>
    </message>
    <message>
        <source>For your privacy, please use only your personal PC, not a public PC.</source>
        <translation>为保护您的隐私，请仅在个人电脑上使用，不要在公用电脑上使用。</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>解锁</translation>
    </message>
    <message>
        <source>The application is locked</source>
        <translation>应用程序已锁定</translation>
    </message>
    <message>
        <source>&lt;Caps Lock&gt; is ON</source>
        <translation>&lt;Caps Lock&gt; 已开启</translation>
    </message>
    <message>
        <source>login email</source>
        <translation>登录邮箱</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>Employee ID</source>
        <translation>员工编号</translation>
    </message>
    <message>
        <source>Groupware Password</source>
        <translation>协同办公密码</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>账号</translation>
    </message>
    <message>
        <source>Notices</source>
        <translation>公告</translation>
    </message>
    <message>
        <source>Customer Support</source>
        <translation>客户支持</translation>
    </message>
    <message>
        <source>Homepage</source>
        <translation>主页</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>版本</translation>
    </message>
    <message>
        <source>Log out</source>
        <translation>退出登录</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>please enter your employee id.</source>
        <translation>请输入员工编号。</translation>
    </message>
    <message>
        <source>please enter your id.</source>
        <translation>请输入账号。</translation>
    </message>
    <message>
        <source>please enter your email address.</source>
        <translation>请输入邮箱地址。</translation>
    </message>
    <message>
        <source>This email format is incorrect.</source>
        <translation>邮箱格式不正确。</translation>
    </message>
    <message>
        <source>please enter your password.</source>
        <translation>请输入密码。</translation>
    </message>
    <message>
        <source>Can not connect to server.</source>
        <translation>无法连接到服务器。</translation>
    </message>
    <message>
        <source>Connection failure</source>
        <translation>连接失败</translation>
    </message>
    <message>
        <source>Holvik PC version can only be accessed within the company.</source>
        <translation>Holvik 电脑版只能在公司内部访问。</translation>
    </message>
    <message>
        <source>the employee id or password is incorrect.</source>
        <translation>员工编号或密码不正确。</translation>
    </message>
    <message>
        <source>the ID or password is incorrect.</source>
        <translation>账号或密码不正确。</translation>
    </message>
    <message>
        <source>the email or password is incorrect.</source>
        <translation>邮箱或密码不正确。</translation>
    </message>
    <message>
        <source>Invalid Client.</source>
        <translation>无效的客户端。</translation>
    </message>
    <message>
        <source>Dormant account notice</source>
        <translation>休眠账户通知</translation>
    </message>
    <message>
        <source>Your account turned into dormant status to comply privacy policy. Would you like to activate you account?</source>
        <translation>根据隐私政策，您的账户已转为休眠状态。是否要激活您的账户？</translation>
    </message>
    <message>
        <source>This account does not have permission to use %1.
Please contact your administrator.</source>
        <translation>此账户没有使用 %1 的权限。
请联系管理员。</translation>
    </message>
    <message>
        <source>Password reissue is required. Click 'OK' to go to the reissue page.</source>
        <translation>需要重新设置密码。点击“确定”前往重设页面。</translation>
    </message>
    <message>
        <source>Session is expired. Retry login.</source>
        <translation>会话已过期，请重新登录。</translation>
    </message>
    <message>
        <source>You can not connect to the server with an unknown error.</source>
        <translation>由于未知错误，无法连接到服务器。</translation>
    </message>
    <message>
        <source>The integrated login agent is not installed. Please try again after installation.</source>
        <translation>未安装统一登录代理。请安装后重试。</translation>
    </message>
    <message>
        <source>There is no integrated login. Please log in and try again.</source>
        <translation>没有集成登录。请登录后重试。</translation>
    </message>
    <message>
        <source>The integrated login and Holvik account are different and cannot be unlocked. Please log out of Holvik and log in again.</source>
        <translation>集成登录与 Holvik 账户不同，无法解锁。请退出 Holvik 后重新登录。</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>You are disconnected.
Check internet connection.</source>
        <translation>连接已断开。
请检查网络连接。</translation>
    </message>
    <message>
        <source>Session is expired. Retry login.</source>
        <translation>会话已过期，请重新登录。</translation>
    </message>
    <message>
        <source>You have been signed out of another PC and forcibly logged out.</source>
        <translation>您已在其他电脑上登录，已被强制退出。</translation>
    </message>
    <message>
        <source>Session is dropped. logout.</source>
        <translation>会话已中断，正在退出登录。</translation>
    </message>
</context>
<context>
    <name>HeadWidget</name>
    <message>
        <source>Signed in as %1</source>
        <translation>已作为 %1 登录</translation>
    </message>
</context>
<context>
    <name>TwoFactorAuthWidget</name>
    <message>
        <source>2-step verification</source>
        <translation>两步验证</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>Please enter the verification code.</source>
        <translation>请输入验证码。</translation>
    </message>
    <message>
        <source>A verification code has been sent to %1.</source>
        <translation>验证码已发送至 %1。</translation>
    </message>
    <message>
        <source>Expiration time</source>
        <translation>有效时间</translation>
    </message>
    <message>
        <source>Resend</source>
        <translation>重新发送</translation>
    </message>
    <message>
        <source>The verification code has expired.
Press the [%1] button to receive the verification code again.</source>
        <translation>验证码已过期。
请点击[%1]按钮重新获取验证码。</translation>
    </message>
    <message>
        <source>An error occurred while communicating with the server.</source>
        <translation>与服务器通信时出错。</translation>
    </message>
    <message>
        <source>The verification code is incorrect.</source>
        <translation>验证码不正确。</translation>
    </message>
    <message>
        <source>An error occurred.</source>
        <translation>发生错误。</translation>
    </message>
    <message>
        <source>Verification code sent.</source>
        <translation>验证码已发送。</translation>
    </message>
    <message>
        <source>Verification code</source>
        <translation>验证码</translation>
    </message>
</context>
</TS>
