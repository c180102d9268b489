<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko" sourcelanguage="en">
<context>
    <name>LoginDlg</name>
    <message>
        <source>SSO Login</source>
        <translation>SSO 로그인</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>로그인</translation>
    </message>
    <message>
        <source>Another account</source>
        <translation>다른 계정</translation>
    </message>
    <message>
        <source>Automatically Login</source>
        <translation>자동 로그인</translation>
    </message>
    <message>
        <source>Reissue password</source>
        <translation>비밀번호 재발급</translation>
    </message>
    <message>
        <source>Home page</source>
        <translation>홈페이지</translation>
    </message>
    <message>
        <source>Holvik Login</source>
        <translation>Holvik 로그인</translation>
    </message>
    <message>
        <source>Auto Login Instructions</source>
        <translation>자동 로그인 안내</translation>
    </message>
    <message>
        <source>For your privacy, please use only your personal PC, not a public PC.</source>
        <translation>개인정보 보호를 위해 공용 PC가 아닌 개인 PC에서만 사용하세요.</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>잠금 해제</translation>
    </message>
    <message>
        <source>The application is locked</source>
        <translation>애플리케이션이 잠겨 있습니다</translation>
    </message>
    <message>
        <source>&lt;Caps Lock&gt; is ON</source>
        <translation>&lt;Caps Lock&gt;이 켜져 있습니다</translation>
    </message>
    <message>
        <source>login email</source>
        <translation>로그인 이메일</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>비밀번호</translation>
    </message>
    <message>
        <source>Employee ID</source>
        <translation>사번</translation>
    </message>
    <message>
        <source>Groupware Password</source>
        <translation>그룹웨어 비밀번호</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>아이디</translation>
    </message>
    <message>
        <source>Notices</source>
        <translation>공지사항</translation>
    </message>
    <message>
        <source>Customer Support</source>
        <translation>고객 지원</translation>
    </message>
    <message>
        <source>Homepage</source>
        <translation>홈페이지</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>버전</translation>
    </message>
    <message>
        <source>Log out</source>
        <translation>로그아웃</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>종료</translation>
    </message>
    <message>
        <source>please enter your employee id.</source>
        <translation>사번을 입력해 주세요.</translation>
    </message>
    <message>
        <source>please enter your id.</source>
        <translation>아이디를 입력해 주세요.</translation>
    </message>
    <message>
        <source>please enter your email address.</source>
        <translation>이메일 주소를 입력해 주세요.</translation>
    </message>
    <message>
        <source>This email format is incorrect.</source>
        <translation>이메일 형식이 올바르지 않습니다.</translation>
    </message>
    <message>
        <source>please enter your password.</source>
        <translation>비밀번호를 입력해 주세요.</translation>
    </message>
    <message>
        <source>Can not connect to server.</source>
        <translation>서버에 연결할 수 없습니다.</translation>
    </message>
    <message>
        <source>Connection failure</source>
        <translation>연결 실패</translation>
    </message>
    <message>
        <source>Holvik PC version can only be accessed within the company.</source>
        <translation>Holvik PC 버전은 사내에서만 접속할 수 있습니다.</translation>
    </message>
    <message>
        <source>the employee id or password is incorrect.</source>
        <translation>사번 또는 비밀번호가 올바르지 않습니다.</translation>
    </message>
    <message>
        <source>the ID or password is incorrect.</source>
        <translation>아이디 또는 비밀번호가 올바르지 않습니다.</translation>
    </message>
    <message>
        <source>the email or password is incorrect.</source>
        <translation>이메일 또는 비밀번호가 올바르지 않습니다.</translation>
    </message>
    <message>
        <source>Invalid Client.</source>
        <translation>유효하지 않은 클라이언트입니다.</translation>
    </message>
    <message>
        <source>Dormant account notice</source>
        <translation>휴면 계정 안내</translation>
    </message>
    <message>
        <source>Your account turned into dormant status to comply privacy policy. Would you like to activate you account?</source>
        <translation>개인정보 보호 정책에 따라 계정이 휴면 상태로 전환되었습니다. 계정을 활성화하시겠습니까?</translation>
    </message>
    <message>
        <source>This account does not have permission to use %1.
Please contact your administrator.</source>
        <translation>이 계정은 %1을(를) 사용할 권한이 없습니다.
관리자에게 문의하세요.</translation>
    </message>
    <message>
        <source>Password reissue is required. Click 'OK' to go to the reissue page.</source>
        <translation>비밀번호 재발급이 필요합니다. '확인'을 누르면 재발급 페이지로 이동합니다.</translation>
    </message>
    <message>
        <source>Session is expired. Retry login.</source>
        <translation>세션이 만료되었습니다. 다시 로그인해 주세요.</translation>
    </message>
    <message>
        <source>You can not connect to the server with an unknown error.</source>
        <translation>알 수 없는 오류로 서버에 연결할 수 없습니다.</translation>
    </message>
    <message>
        <source>The integrated login agent is not installed. Please try again after installation.</source>
        <translation>통합 로그인 에이전트가 설치되어 있지 않습니다. 설치 후 다시 시도해 주세요.</translation>
    </message>
    <message>
        <source>There is no integrated login. Please log in and try again.</source>
        <translation>통합 로그인 정보가 없습니다. 로그인한 후 다시 시도해 주세요.</translation>
    </message>
    <message>
        <source>The integrated login and Holvik account are different and cannot be unlocked. Please log out of Holvik and log in again.</source>
        <translation>통합 로그인과 Holvik 계정이 달라 잠금을 해제할 수 없습니다. Holvik에서 로그아웃한 후 다시 로그인해 주세요.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>You are disconnected.
Check internet connection.</source>
        <translation>연결이 끊어졌습니다.
인터넷 연결을 확인해 주세요.</translation>
    </message>
    <message>
        <source>Session is expired. Retry login.</source>
        <translation>세션이 만료되었습니다. 다시 로그인해 주세요.</translation>
    </message>
    <message>
        <source>You have been signed out of another PC and forcibly logged out.</source>
        <translation>다른 PC에서 로그인하여 강제로 로그아웃되었습니다.</translation>
    </message>
    <message>
        <source>Session is dropped. logout.</source>
        <translation>세션이 종료되어 로그아웃합니다.</translation>
    </message>
</context>
<context>
    <name>HeadWidget</name>
    <message>
        <source>Signed in as %1</source>
        <translation>%1(으)로 로그인됨</translation>
    </message>
</context>
<context>
    <name>TwoFactorAuthWidget</name>
    <message>
        <source>2-step verification</source>
        <translation>2단계 인증</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>확인</translation>
    </message>
    <message>
        <source>Please enter the verification code.</source>
        <translation>인증번호를 입력해 주세요.</translation>
    </message>
    <message>
        <source>A verification code has been sent to %1.</source>
        <translation>%1(으)로 인증번호를 보냈습니다.</translation>
    </message>
    <message>
        <source>Expiration time</source>
        <translation>유효 시간</translation>
    </message>
    <message>
        <source>Resend</source>
        <translation>재전송</translation>
    </message>
    <message>
        <source>The verification code has expired.
Press the [%1] button to receive the verification code again.</source>
        <translation>인증번호가 만료되었습니다.
[%1] 버튼을 눌러 인증번호를 다시 받으세요.</translation>
    </message>
    <message>
        <source>An error occurred while communicating with the server.</source>
        <translation>서버와 통신하는 중 오류가 발생했습니다.</translation>
    </message>
    <message>
        <source>The verification code is incorrect.</source>
        <translation>인증번호가 올바르지 않습니다.</translation>
    </message>
    <message>
        <source>An error occurred.</source>
        <translation>오류가 발생했습니다.</translation>
    </message>
    <message>
        <source>Verification code sent.</source>
        <translation>인증번호를 보냈습니다.</translation>
    </message>
    <message>
        <source>Verification code</source>
        <translation>인증번호</translation>
    </message>
</context>
</TS>
