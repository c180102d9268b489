<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko" sourcelanguage="en">
<context>
    <name>RoomListDlg</name>
    <message>
        <source>no chatting member</source>
        <translation>대화 상대가 없습니다</translation>
    </message>
    <message>
        <source>Too many users in room.</source>
        <translation>대화방 인원이 너무 많습니다.</translation>
    </message>
    <message>
        <source>You can not invite more than %0 people.</source>
        <translation>%0명보다 많이 초대할 수 없습니다.</translation>
    </message>
    <message>
        <source>You do not have permission.</source>
        <translation>권한이 없습니다.</translation>
    </message>
    <message>
        <source>Someone can not be invited. Are you sure you want to proceed except this user?</source>
        <translation>초대할 수 없는 사용자가 있습니다. 이 사용자를 제외하고 진행하시겠습니까?</translation>
    </message>
    <message>
        <source>This user can not be invited.</source>
        <translation>이 사용자는 초대할 수 없습니다.</translation>
    </message>
    <message>
        <source>Unknown error has occurred.</source>
        <translation>알 수 없는 오류가 발생했습니다.</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>알림</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>오류</translation>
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
        <source>Search Contents</source>
        <translation>내용 검색</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>쪽지</translation>
    </message>
</context>
<context>
    <name>RoomListView</name>
    <message>
        <source>There is no chatting room.</source>
        <translation>대화방이 없습니다.</translation>
    </message>
    <message>
        <source>Select a contact from the organization Begin your conversation by right-clicking.</source>
        <translation>조직도에서 상대를 선택하고 마우스 오른쪽 버튼을 눌러 대화를 시작하세요.</translation>
    </message>
</context>
</TS>
