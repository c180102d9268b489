<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko" sourcelanguage="en">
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
        <translation>대화</translation>
    </message>
    <message>
        <source>colleagues</source>
        <translation>동료</translation>
    </message>
    <message>
        <source>logout</source>
        <translation>로그아웃</translation>
    </message>
    <message>
        <source>switch to lock mode</source>
        <translation>잠금 모드로 전환</translation>
    </message>
    <message>
        <source>quit</source>
        <translation>종료</translation>
    </message>
    <message>
        <source>customer support</source>
        <translation>고객 지원</translation>
    </message>
    <message>
        <source>make team</source>
        <translation>팀 만들기</translation>
    </message>
    <message>
        <source>homepage</source>
        <translation>홈페이지</translation>
    </message>
    <message>
        <source>about</source>
        <translation>정보</translation>
    </message>
    <message>
        <source>notices</source>
        <translation>공지사항</translation>
    </message>
    <message>
        <source>search</source>
        <translation>검색</translation>
    </message>
    <message>
        <source>config</source>
        <translation>환경설정</translation>
    </message>
    <message>
        <source>notify</source>
        <translation>알림</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>쪽지</translation>
    </message>
    <message>
        <source>notifications</source>
        <translation>알림</translation>
    </message>
    <message>
        <source>search (F3)</source>
        <translation>검색 (F3)</translation>
    </message>
    <message>
        <source>storage Files</source>
        <translation>공유 파일</translation>
    </message>
    <message>
        <source>cloud</source>
        <translation>클라우드</translation>
    </message>
    <message>
        <source>menu</source>
        <translation>메뉴</translation>
    </message>
    <message>
        <source>Open VORN folder</source>
        <translation>VORN 폴더 열기</translation>
    </message>
    <message>
        <source>link</source>
        <translation>링크</translation>
    </message>
    <message>
        <source>tool</source>
        <translation>도구</translation>
    </message>
    <message>
        <source>info</source>
        <translation>정보</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>알림</translation>
    </message>
    <message>
        <source>You do not have permission.</source>
        <translation>권한이 없습니다.</translation>
    </message>
    <message>
        <source>Make Team</source>
        <translation>팀 만들기</translation>
    </message>
    <message>
        <source>Invite Team</source>
        <translation>팀 초대</translation>
    </message>
    <message>
        <source>Select Image Files</source>
        <translation>이미지 파일 선택</translation>
    </message>
    <message>
        <source>Image Files (*.png *.jpg *.bmp *.gif *.tif)</source>
        <translation>이미지 파일 (*.png *.jpg *.bmp *.gif *.tif)</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>오류</translation>
    </message>
    <message>
        <source>The file size is zero. Please try again.</source>
        <translation>파일 크기가 0입니다. 다시 시도해 주세요.</translation>
    </message>
    <message>
        <source>Please select below the 100MB file.</source>
        <translation>100MB 이하의 파일을 선택해 주세요.</translation>
    </message>
    <message>
        <source>Invalid Path.</source>
        <translation>잘못된 경로입니다.</translation>
    </message>
    <message>
        <source>Select Directory</source>
        <translation>폴더 선택</translation>
    </message>
    <message>
        <source>The folder does not have write permissions.</source>
        <translation>폴더에 쓰기 권한이 없습니다.</translation>
    </message>
    <message>
        <source>Would you like to use the path to your current storage when you download?
(It can be changed in the preferences)</source>
        <translation>다운로드할 때 현재 저장 경로를 사용하시겠습니까?
(환경설정에서 변경할 수 있습니다)</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>예</translation>
    </message>
    <message>
        <source>no</source>
        <translation>아니요</translation>
    </message>
    <message>
        <source>There is no Favorite List.</source>
        <translation>즐겨찾기 목록이 없습니다.</translation>
    </message>
</context>
<context>
    <name>WebView</name>
    <message>
        <source>loading...</source>
        <translation>로딩 중...</translation>
    </message>
</context>
</TS>
