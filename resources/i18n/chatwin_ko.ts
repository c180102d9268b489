<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko" sourcelanguage="en">
<context>
    <name>ChattingDlg</name>
    <message>
        <source>Send</source>
        <translation>전송</translation>
    </message>
    <message>
        <source>File attach button</source>
        <translation>파일 첨부</translation>
    </message>
    <message>
        <source>Attach From Cloud</source>
        <translation>클라우드에서 첨부</translation>
    </message>
    <message>
        <source>Screen Capture button</source>
        <translation>화면 캡처</translation>
    </message>
    <message>
        <source>Open VORN folder</source>
        <translation>VORN 폴더 열기</translation>
    </message>
    <message>
        <source>SearchRoomMessage</source>
        <translation>대화 내용 검색</translation>
    </message>
    <message>
        <source>ExitChattingRoom</source>
        <translation>대화방 나가기</translation>
    </message>
    <message>
        <source>JoinChattingRoom</source>
        <translation>대화 상대 초대</translation>
    </message>
    <message>
        <source>NotificationOff</source>
        <translation>알림 끄기</translation>
    </message>
    <message>
        <source>ReSendFailMsg</source>
        <translation>다시 보내기</translation>
    </message>
    <message>
        <source>RemoveFailMsg</source>
        <translation>삭제</translation>
    </message>
    <message>
        <source>can not send msg for user count.</source>
        <translation>대화 상대가 없어 메시지를 보낼 수 없습니다.</translation>
    </message>
    <message>
        <source>Cannot send because contents is too much.</source>
        <translation>내용이 너무 많아 보낼 수 없습니다.</translation>
    </message>
    <message>
        <source>Do you want to send log files?</source>
        <translation>로그 파일을 보내시겠습니까?</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>알림</translation>
    </message>
    <message>
        <source>There is a file being transferred. Are you sure you want to cancel the transfer?</source>
        <translation>전송 중인 파일이 있습니다. 전송을 취소하시겠습니까?</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>예</translation>
    </message>
    <message>
        <source>no</source>
        <translation>아니오</translation>
    </message>
    <message>
        <source>error</source>
        <translation>오류</translation>
    </message>
    <message>
        <source>unknown error.</source>
        <translation>알 수 없는 오류입니다.</translation>
    </message>
    <message>
        <source>Room name change</source>
        <translation>대화방 이름 변경</translation>
    </message>
    <message>
        <source>Please enter a chat room name.</source>
        <translation>대화방 이름을 입력하세요.</translation>
    </message>
    <message>
        <source>Invalid input.</source>
        <translation>입력이 올바르지 않습니다.</translation>
    </message>
    <message>
        <source>Select JoinPeoples</source>
        <translation>초대할 사람 선택</translation>
    </message>
    <message>
        <source>There is no selected user. Please try again.</source>
        <translation>선택된 사용자가 없습니다. 다시 시도하세요.</translation>
    </message>
    <message>
        <source>Notify</source>
        <translation>알림</translation>
    </message>
    <message>
        <source>You can not invite more than %0 people.</source>
        <translation>%0명보다 많이 초대할 수 없습니다.</translation>
    </message>
    <message>
        <source>Too many users in room.</source>
        <translation>대화방 인원이 너무 많습니다.</translation>
    </message>
    <message>
        <source>You do not have permission.</source>
        <translation>권한이 없습니다.</translation>
    </message>
    <message>
        <source>This user can not be invited.</source>
        <translation>이 사용자는 초대할 수 없습니다.</translation>
    </message>
    <message>
        <source>Someone can not be invited. Are you sure you want to proceed except this user?</source>
        <translation>초대할 수 없는 사용자가 있습니다. 이 사용자를 제외하고 진행하시겠습니까?</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>오류</translation>
    </message>
    <message>
        <source>Unknown error has occurred.</source>
        <translation>알 수 없는 오류가 발생했습니다.</translation>
    </message>
    <message>
        <source>You've read this far.</source>
        <translation>여기까지 읽었습니다.</translation>
    </message>
    <message>
        <source>chat room block.</source>
        <translation>차단된 대화방입니다.</translation>
    </message>
    <message>
        <source>Total %0Count</source>
        <translation>총 %0명</translation>
    </message>
    <message>
        <source>chat room out.</source>
        <translation>나간 대화방입니다.</translation>
    </message>
    <message>
        <source>VornDefaultPath</source>
        <translation>VORN\공용업무함</translation>
    </message>
</context>
</TS>
