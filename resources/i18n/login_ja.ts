<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>LoginDlg</name>
    <message>
        <source>SSO Login</source>
        <translation>SSOログイン</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>ログイン</translation>
    </message>
    <message>
        <source>Another account</source>
        <translation>別のアカウント</translation>
    </message>
    <message>
        <source>Automatically Login</source>
        <translation>自動ログイン</translation>
    </message>
    <message>
        <source>Reissue password</source>
        <translation>パスワード再発行</translation>
    </message>
    <message>
        <source>Home page</source>
        <translation>ホームページ</translation>
    </message>
    <message>
        <source>Holvik Login</source>
        <translation>Holvik ログイン</translation>
    </message>
    <message>
        <source>Auto Login Instructions</source>
        <translation>自動ログインのご案内</translation>
    </message>
    <message>
        <source>For your privacy, please use only your personal PC, not a public PC.</source>
        <translation>プライバシー保護のため、共用PCではなく個人のPCでのみご利用ください。</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>ロック解除</translation>
    </message>
    <message>
        <source>The application is locked</source>
        <translation>アプリケーションはロックされています</translation>
    </message>
    <message>
        <source>&lt;Caps Lock&gt; is ON</source>
        <translation>&lt;Caps Lock&gt;がオンです</translation>
    </message>
    <message>
        <source>login email</source>
        <translation>ログインメール</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>パスワード</translation>
    </message>
    <message>
        <source>Employee ID</source>
        <translation>社員番号</translation>
    </message>
    <message>
        <source>Groupware Password</source>
        <translation>グループウェアのパスワード</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Notices</source>
        <translation>お知らせ</translation>
    </message>
    <message>
        <source>Customer Support</source>
        <translation>カスタマーサポート</translation>
    </message>
    <message>
        <source>Homepage</source>
        <translation>ホームページ</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>バージョン</translation>
    </message>
    <message>
        <source>Log out</source>
        <translation>ログアウト</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>終了</translation>
    </message>
    <message>
        <source>please enter your employee id.</source>
        <translation>社員番号を入力してください。</translation>
    </message>
    <message>
        <source>please enter your id.</source>
        <translation>IDを入力してください。</translation>
    </message>
    <message>
        <source>please enter your email address.</source>
        <translation>メールアドレスを入力してください。</translation>
    </message>
    <message>
        <source>This email format is incorrect.</source>
        <translation>メールアドレスの形式が正しくありません。</translation>
    </message>
    <message>
        <source>please enter your password.</source>
        <translation>パスワードを入力してください。</translation>
    </message>
    <message>
        <source>Can not connect to server.</source>
        <translation>サーバーに接続できません。</translation>
    </message>
    <message>
        <source>Connection failure</source>
        <translation>接続失敗</translation>
    </message>
    <message>
        <source>Holvik PC version can only be accessed within the company.</source>
        <translation>Holvik PC版は社内からのみ接続できます。</translation>
    </message>
    <message>
        <source>the employee id or password is incorrect.</source>
        <translation>社員番号またはパスワードが正しくありません。</translation>
    </message>
    <message>
        <source>the ID or password is incorrect.</source>
        <translation>IDまたはパスワードが正しくありません。</translation>
    </message>
    <message>
        <source>the email or password is incorrect.</source>
        <translation>メールアドレスまたはパスワードが正しくありません。</translation>
    </message>
    <message>
        <source>Invalid Client.</source>
        <translation>無効なクライアントです。</translation>
    </message>
    <message>
        <source>Dormant account notice</source>
        <translation>休眠アカウントのお知らせ</translation>
    </message>
    <message>
        <source>Your account turned into dormant status to comply privacy policy. Would you like to activate you account?</source>
        <translation>プライバシーポリシーに従い、アカウントが休眠状態になりました。アカウントを有効にしますか？</translation>
    </message>
    <message>
        <source>This account does not have permission to use %1.
Please contact your administrator.</source>
        <translation>このアカウントには%1の使用権限がありません。
管理者にお問い合わせください。</translation>
    </message>
    <message>
        <source>Password reissue is required. Click 'OK' to go to the reissue page.</source>
        <translation>パスワードの再発行が必要です。「OK」を押すと再発行ページに移動します。</translation>
    </message>
    <message>
        <source>Session is expired. Retry login.</source>
        <translation>セッションの有効期限が切れました。もう一度ログインしてください。</translation>
    </message>
    <message>
        <source>You can not connect to the server with an unknown error.</source>
        <translation>不明なエラーのためサーバーに接続できません。</translation>
    </message>
    <message>
        <source>The integrated login agent is not installed. Please try again after installation.</source>
        <translation>統合ログインエージェントがインストールされていません。インストール後にもう一度お試しください。</translation>
    </message>
    <message>
        <source>There is no integrated login. Please log in and try again.</source>
        <translation>統合ログインがありません。ログインしてから再度お試しください。</translation>
    </message>
    <message>
        <source>The integrated login and Holvik account are different and cannot be unlocked. Please log out of Holvik and log in again.</source>
        <translation>統合ログインとHolvikのアカウントが異なるため、ロックを解除できません。Holvikからログアウトして再度ログインしてください。</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>You are disconnected.
Check internet connection.</source>
        <translation>接続が切断されました。
インターネット接続を確認してください。</translation>
    </message>
    <message>
        <source>Session is expired. Retry login.</source>
        <translation>セッションの有効期限が切れました。もう一度ログインしてください。</translation>
    </message>
    <message>
        <source>You have been signed out of another PC and forcibly logged out.</source>
        <translation>別のPCでログインしたため、強制的にログアウトされました。</translation>
    </message>
    <message>
        <source>Session is dropped. logout.</source>
        <translation>セッションが切断されたため、ログアウトします。</translation>
    </message>
</context>
<context>
    <name>HeadWidget</name>
    <message>
        <source>Signed in as %1</source>
        <translation>%1 としてログイン中</translation>
    </message>
</context>
<context>
    <name>TwoFactorAuthWidget</name>
    <message>
        <source>2-step verification</source>
        <translation>2段階認証</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>確認</translation>
    </message>
    <message>
        <source>Please enter the verification code.</source>
        <translation>認証コードを入力してください。</translation>
    </message>
    <message>
        <source>A verification code has been sent to %1.</source>
        <translation>%1 に認証コードを送信しました。</translation>
    </message>
    <message>
        <source>Expiration time</source>
        <translation>有効期限</translation>
    </message>
    <message>
        <source>Resend</source>
        <translation>再送信</translation>
    </message>
    <message>
        <source>The verification code has expired.
Press the [%1] button to receive the verification code again.</source>
        <translation>認証コードの有効期限が切れました。
[%1]ボタンを押して認証コードを再度受け取ってください。</translation>
    </message>
    <message>
        <source>An error occurred while communicating with the server.</source>
        <translation>サーバーとの通信中にエラーが発生しました。</translation>
    </message>
    <message>
        <source>The verification code is incorrect.</source>
        <translation>認証コードが正しくありません。</translation>
    </message>
    <message>
        <source>An error occurred.</source>
        <translation>エラーが発生しました。</translation>
    </message>
    <message>
        <source>Verification code sent.</source>
        <translation>認証コードを送信しました。</translation>
    </message>
    <message>
        <source>Verification code</source>
        <translation>認証コード</translation>
    </message>
</context>
</TS>
