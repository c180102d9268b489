<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko" sourcelanguage="en">
<context>
    <name>MainWindow</name>
    <message>
        <source>notice</source>
        <translation>알림</translation>
    </message>
    <message>
        <source>Invite your colleagues to join
in %1</source>
        <translation>%1에
동료를 초대하세요.</translation>
    </message>
    <message>
        <source>Invite</source>
        <translation>초대</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>닫기</translation>
    </message>
    <message>
        <source>If you do not create the team,
then you can not use %1.
Do you want terminate this application?</source>
        <translation>팀을 만들지 않으면
%1을(를) 사용할 수 없습니다.
프로그램을 종료하시겠습니까?</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>Terminate</source>
        <translation>종료</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>알림</translation>
    </message>
    <message>
        <source>Select group is no have to a permission.</source>
        <translation>선택한 그룹에 글을 쓸 권한이 없습니다.</translation>
    </message>
    <message>
        <source>It is switched to the desktop notification state.</source>
        <translation>PC 알림 상태로 전환되었습니다.</translation>
    </message>
    <message>
        <source>It is switched to the mobile notification state.</source>
        <translation>모바일 알림 상태로 전환되었습니다.</translation>
    </message>
</context>
<context>
    <name>TrayManager</name>
    <message>
        <source>Main Window</source>
        <translation>메인 창</translation>
    </message>
    <message>
        <source>Colleagues Window</source>
        <translation>동료 창</translation>
    </message>
    <message>
        <source>Conversations Window</source>
        <translation>대화 창</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>프로그램 정보</translation>
    </message>
    <message>
        <source>Switch to lock mode</source>
        <translation>잠금 모드로 전환</translation>
    </message>
    <message>
        <source>Log out</source>
        <translation>로그아웃</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>종료</translation>
    </message>
</context>
<context>
    <name>AddNewFeedDlg</name>
    <message>
        <source>New post</source>
        <translation>새 글</translation>
    </message>
</context>
</TS>
