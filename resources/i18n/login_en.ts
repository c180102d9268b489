<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>LoginDlg</name>
    <message>
        <source>SSO Login</source>
        <translation>SSO login</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Login</translation>
    </message>
    <message>
        <source>Another account</source>
        <translation>Another account</translation>
    </message>
    <message>
        <source>Automatically Login</source>
        <translation>Log in automatically</translation>
    </message>
    <message>
        <source>Reissue password</source>
        <translation>Reissue password</translation>
    </message>
    <message>
        <source>Home page</source>
        <translation>Home page</translation>
    </message>
    <message>
        <source>Holvik Login</source>
        <translation>Holvik Login</translation>
    </message>
    <message>
        <source>Auto Login Instructions</source>
        <translation>Automatic login</translation>
    </message>
    <message>
        <source>For your privacy, please use only your personal PC, not a public PC.</source>
        <translation>For your privacy, please use only your personal PC, not a public PC.</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>Unlock</translation>
    </message>
    <message>
        <source>The application is locked</source>
        <translation>The application is locked</translation>
    </message>
    <message>
        <source>&lt;Caps Lock&gt; is ON</source>
        <translation>&lt;Caps Lock&gt; is ON</translation>
    </message>
    <message>
        <source>login email</source>
        <translation>Login email</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Employee ID</source>
        <translation>Employee ID</translation>
    </message>
    <message>
        <source>Groupware Password</source>
        <translation>Groupware password</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Notices</source>
        <translation>Notices</translation>
    </message>
    <message>
        <source>Customer Support</source>
        <translation>Customer support</translation>
    </message>
    <message>
        <source>Homepage</source>
        <translation>Homepage</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Log out</source>
        <translation>Log out</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>please enter your employee id.</source>
        <translation>Please enter your employee ID.</translation>
    </message>
    <message>
        <source>please enter your id.</source>
        <translation>Please enter your ID.</translation>
    </message>
    <message>
        <source>please enter your email address.</source>
        <translation>Please enter your email address.</translation>
    </message>
    <message>
        <source>This email format is incorrect.</source>
        <translation>This email format is incorrect.</translation>
    </message>
    <message>
        <source>please enter your password.</source>
        <translation>Please enter your password.</translation>
    </message>
    <message>
        <source>Can not connect to server.</source>
        <translation>Cannot connect to server.</translation>
    </message>
    <message>
        <source>Connection failure</source>
        <translation>Connection failure</translation>
    </message>
    <message>
        <source>Holvik PC version can only be accessed within the company.</source>
        <translation>Holvik PC version can only be accessed within the company.</translation>
    </message>
    <message>
        <source>the employee id or password is incorrect.</source>
        <translation>The employee ID or password is incorrect.</translation>
    </message>
    <message>
        <source>the ID or password is incorrect.</source>
        <translation>The ID or password is incorrect.</translation>
    </message>
    <message>
        <source>the email or password is incorrect.</source>
        <translation>The email or password is incorrect.</translation>
    </message>
    <message>
        <source>Invalid Client.</source>
        <translation>Invalid client.</translation>
    </message>
    <message>
        <source>Dormant account notice</source>
        <translation>Dormant account notice</translation>
    </message>
    <message>
        <source>Your account turned into dormant status to comply privacy policy. Would you like to activate you account?</source>
        <translation>Your account turned into dormant status to comply privacy policy. Would you like to activate you account?</translation>
    </message>
    <message>
        <source>This account does not have permission to use %1.
Please contact your administrator.</source>
        <translation>This account does not have permission to use %1.
Please contact your administrator.</translation>
    </message>
    <message>
        <source>Password reissue is required. Click 'OK' to go to the reissue page.</source>
        <translation>Password reissue is required. Click 'OK' to go to the reissue page.</translation>
    </message>
    <message>
        <source>Session is expired. Retry login.</source>
        <translation>The session has expired. Please log in again.</translation>
    </message>
    <message>
        <source>You can not connect to the server with an unknown error.</source>
        <translation>You cannot connect to the server because of an unknown error.</translation>
    </message>
    <message>
        <source>The integrated login agent is not installed. Please try again after installation.</source>
        <translation>The integrated login agent is not installed. Please try again after installation.</translation>
    </message>
    <message>
        <source>There is no integrated login. Please log in and try again.</source>
        <translation>There is no integrated login. Please log in and try again.</translation>
    </message>
    <message>
        <source>The integrated login and Holvik account are different and cannot be unlocked. Please log out of Holvik and log in again.</source>
        <translation>The integrated login and Holvik account are different and cannot be unlocked. Please log out of Holvik and log in again.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>You are disconnected.
Check internet connection.</source>
        <translation>You are disconnected.
Check internet connection.</translation>
    </message>
    <message>
        <source>Session is expired. Retry login.</source>
        <translation>The session has expired. Please log in again.</translation>
    </message>
    <message>
        <source>You have been signed out of another PC and forcibly logged out.</source>
        <translation>You have been signed out of another PC and forcibly logged out.</translation>
    </message>
    <message>
        <source>Session is dropped. logout.</source>
        <translation>The session was dropped. You have been logged out.</translation>
    </message>
</context>
<context>
    <name>TwoFactorAuthWidget</name>
    <message>
        <source>2-step verification</source>
        <translation>2-step verification</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>Please enter the verification code.</source>
        <translation>Please enter the verification code.</translation>
    </message>
    <message>
        <source>A verification code has been sent to %1.</source>
        <translation>A verification code has been sent to %1.</translation>
    </message>
    <message>
        <source>Expiration time</source>
        <translation>Expiration time</translation>
    </message>
    <message>
        <source>Resend</source>
        <translation>Resend</translation>
    </message>
    <message>
        <source>The verification code has expired.
Press the [%1] button to receive the verification code again.</source>
        <translation>The verification code has expired.
Press the [%1] button to receive the verification code again.</translation>
    </message>
    <message>
        <source>An error occurred while communicating with the server.</source>
        <translation>An error occurred while communicating with the server.</translation>
    </message>
    <message>
        <source>The verification code is incorrect.</source>
        <translation>The verification code is incorrect.</translation>
    </message>
    <message>
        <source>An error occurred.</source>
        <translation>An error occurred.</translation>
    </message>
    <message>
        <source>Verification code sent.</source>
        <translation>Verification code sent.</translation>
    </message>
    <message>
        <source>Verification code</source>
        <translation>Verification code</translation>
    </message>
</context>
</TS>
