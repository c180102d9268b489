<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh-TW" sourcelanguage="en">
<context>
    <name>LoginDlg</name>
    <message>
        <source>SSO Login</source>
        <translation>SSO 登入</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>登入</translation>
    </message>
    <message>
        <source>Another account</source>
        <translation>其他帳戶</translation>
    </message>
    <message>
        <source>Automatically Login</source>
        <translation>自動登入</translation>
    </message>
    <message>
        <source>Reissue password</source>
        <translation>重新設定密碼</translation>
    </message>
    <message>
        <source>Home page</source>
        <translation>首頁</translation>
    </message>
    <message>
        <source>Holvik Login</source>
        <translation>Holvik 登入</translation>
    </message>
    <message>
        <source>Auto Login Instructions</source>
        <translation>自動登入說明</translation>
    </message>
    <message>
        <source>For your privacy, please use only your personal PC, not a public PC.</source>
        <translation>為保護您的隱私，請僅在個人電腦上使用，不要在公用電腦上使用。</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>解鎖</translation>
    </message>
    <message>
        <source>The application is locked</source>
        <translation>應用程式已鎖定</translation>
    </message>
    <message>
        <source>&lt;Caps Lock&gt; is ON</source>
        <translation>&lt;Caps Lock&gt; 已開啟</translation>
    </message>
    <message>
        <source>login email</source>
        <translation>登入電子郵件</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密碼</translation>
    </message>
    <message>
        <source>Employee ID</source>
        <translation>員工編號</translation>
    </message>
    <message>
        <source>Groupware Password</source>
        <translation>協同辦公密碼</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>帳號</translation>
    </message>
    <message>
        <source>Notices</source>
        <translation>公告</translation>
    </message>
    <message>
        <source>Customer Support</source>
        <translation>客戶支援</translation>
    </message>
    <message>
        <source>Homepage</source>
        <translation>首頁</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>版本</translation>
    </message>
    <message>
        <source>Log out</source>
        <translation>登出</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>結束</translation>
    </message>
    <message>
        <source>please enter your employee id.</source>
        <translation>請輸入員工編號。</translation>
    </message>
    <message>
        <source>please enter your id.</source>
        <translation>請輸入帳號。</translation>
    </message>
    <message>
        <source>please enter your email address.</source>
        <translation>請輸入電子郵件地址。</translation>
    </message>
    <message>
        <source>This email format is incorrect.</source>
        <translation>電子郵件格式不正確。</translation>
    </message>
    <message>
        <source>please enter your password.</source>
        <translation>請輸入密碼。</translation>
    </message>
    <message>
        <source>Can not connect to server.</source>
        <translation>無法連線到伺服器。</translation>
    </message>
    <message>
        <source>Connection failure</source>
        <translation>連線失敗</translation>
    </message>
    <message>
        <source>Holvik PC version can only be accessed within the company.</source>
        <translation>Holvik 電腦版只能在公司內部存取。</translation>
    </message>
    <message>
        <source>the employee id or password is incorrect.</source>
        <translation>員工編號或密碼不正確。</translation>
    </message>
    <message>
        <source>the ID or password is incorrect.</source>
        <translation>帳號或密碼不正確。</translation>
    </message>
    <message>
        <source>the email or password is incorrect.</source>
        <translation>電子郵件或密碼不正確。</translation>
    </message>
    <message>
        <source>Invalid Client.</source>
        <translation>無效的用戶端。</translation>
    </message>
    <message>
        <source>Dormant account notice</source>
        <translation>休眠帳戶通知</translation>
    </message>
    <message>
        <source>Your account turned into dormant status to comply privacy policy. Would you like to activate you account?</source>
        <translation>依據隱私權政策，您的帳戶已轉為休眠狀態。是否要啟用您的帳戶？</translation>
    </message>
    <message>
        <source>This account does not have permission to use %1.
Please contact your administrator.</source>
        <translation>此帳戶沒有使用 %1 的權限。
請聯絡管理員。</translation>
    </message>
    <message>
        <source>Password reissue is required. Click 'OK' to go to the reissue page.</source>
        <translation>需要重新設定密碼。點選「確定」前往重設頁面。</translation>
    </message>
    <message>
        <source>Session is expired. Retry login.</source>
        <translation>工作階段已過期，請重新登入。</translation>
    </message>
    <message>
        <source>You can not connect to the server with an unknown error.</source>
        <translation>由於未知錯誤，無法連線到伺服器。</translation>
    </message>
    <message>
        <source>The integrated login agent is not installed. Please try again after installation.</source>
        <translation>未安裝整合登入代理程式。請安裝後再試一次。</translation>
    </message>
    <message>
        <source>There is no integrated login. Please log in and try again.</source>
        <translation>沒有整合登入。請登入後再試一次。</translation>
    </message>
    <message>
        <source>The integrated login and Holvik account are different and cannot be unlocked. Please log out of Holvik and log in again.</source>
        <translation>整合登入與 Holvik 帳號不同，無法解除鎖定。請登出 Holvik 後重新登入。</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>You are disconnected.
Check internet connection.</source>
        <translation>連線已中斷。
請檢查網路連線。</translation>
    </message>
    <message>
        <source>Session is expired. Retry login.</source>
        <translation>工作階段已過期，請重新登入。</translation>
    </message>
    <message>
        <source>You have been signed out of another PC and forcibly logged out.</source>
        <translation>您已在其他電腦上登入，已被強制登出。</translation>
    </message>
    <message>
        <source>Session is dropped. logout.</source>
        <translation>工作階段已中斷，正在登出。</translation>
    </message>
</context>
<context>
    <name>HeadWidget</name>
    <message>
        <source>Signed in as %1</source>
        <translation>已以 %1 登入</translation>
    </message>
</context>
<context>
    <name>TwoFactorAuthWidget</name>
    <message>
        <source>2-step verification</source>
        <translation>兩步驟驗證</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>確認</translation>
    </message>
    <message>
        <source>Please enter the verification code.</source>
        <translation>請輸入驗證碼。</translation>
    </message>
    <message>
        <source>A verification code has been sent to %1.</source>
        <translation>驗證碼已傳送至 %1。</translation>
    </message>
    <message>
        <source>Expiration time</source>
        <translation>有效時間</translation>
    </message>
    <message>
        <source>Resend</source>
        <translation>重新傳送</translation>
    </message>
    <message>
        <source>The verification code has expired.
Press the [%1] button to receive the verification code again.</source>
        <translation>驗證碼已過期。
請按[%1]按鈕重新取得驗證碼。</translation>
    </message>
    <message>
        <source>An error occurred while communicating with the server.</source>
        <translation>與伺服器通訊時發生錯誤。</translation>
    </message>
    <message>
        <source>The verification code is incorrect.</source>
        <translation>驗證碼不正確。</translation>
    </message>
    <message>
        <source>An error occurred.</source>
        <translation>發生錯誤。</translation>
    </message>
    <message>
        <source>Verification code sent.</source>
        <translation>驗證碼已傳送。</translation>
    </message>
    <message>
        <source>Verification code</source>
        <translation>驗證碼</translation>
    </message>
</context>
</TS>
