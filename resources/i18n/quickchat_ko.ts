<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko" sourcelanguage="en">
<context>
    <name>QuickChatWidget</name>
    <message>
        <source>QuickChatWidget</source>
        <translation>빠른 대화</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>입력</translation>
    </message>
    <message>
        <source>please enter a search term.</source>
        <translation>검색어를 입력하세요.</translation>
    </message>
</context>
<context>
    <name>QuickChatListItemDelegate</name>
    <message>
        <source>Hotline</source>
        <translation>핫라인</translation>
    </message>
</context>
<context>
    <name>RoomListDlg</name>
    <message>
        <source>Room Name search</source>
        <translation>대화방 이름 검색</translation>
    </message>
    <message>
        <source>NotificationOff</source>
        <translation>알림 끄기</translation>
    </message>
    <message>
        <source>RoomBackupDlg</source>
        <translation>대화방 백업</translation>
    </message>
    <message>
        <source>ExitChattingRoom</source>
        <translation>나가기</translation>
    </message>
    <message>
        <source>HideChattingRoom</source>
        <translation>숨기기</translation>
    </message>
    <message>
        <source>RemoveChattingRoom</source>
        <translation>대화방 나가기</translation>
    </message>
    <message>
        <source>Are you sure you want to back up the selected chat rooms?</source>
        <translation>선택한 대화방을 백업하시겠습니까?</translation>
    </message>
    <message>
        <source>change to the exit room and conversations are not deleted.
Do you exit the chatting room?</source>
        <translation>나간 대화방으로 바뀌며 대화 내용은 삭제되지 않습니다.
대화방을 나가시겠습니까?</translation>
    </message>
    <message>
        <source>Are you sure you want to remove the selected chat room from the list?</source>
        <translation>선택한 대화방을 나가시겠습니까?</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>확인</translation>
    </message>
    <message>
        <source>An error occurred while communicating with the server.</source>
        <translation>서버와 통신 중 오류가 발생했습니다.</translation>
    </message>
    <message>
        <source>[FileSend]</source>
        <translation>[파일 전송]</translation>
    </message>
    <message>
        <source>complete</source>
        <translation>완료</translation>
    </message>
    <message>
        <source>I checked the %0.</source>
        <translation>'%0'을(를) 확인했습니다.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
</context>
<context>
    <name>RoomMenuWidget</name>
    <message>
        <source>File View</source>
        <translation>파일 보기</translation>
    </message>
    <message>
        <source>Change Room Name</source>
        <translation>이름 변경</translation>
    </message>
    <message>
        <source>UserAdd</source>
        <translation>초대</translation>
    </message>
    <message>
        <source>RoomBackupDlg</source>
        <translation>대화방 백업</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>나가기</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>숨기기</translation>
    </message>
    <message>
        <source>RemoveChattingRoom</source>
        <translation>대화방 나가기</translation>
    </message>
    <message>
        <source>Are you sure you want to back up the selected chat rooms?</source>
        <translation>선택한 대화방을 백업하시겠습니까?</translation>
    </message>
    <message>
        <source>change to the exit room and conversations are not deleted.
Do you exit the chatting room?</source>
        <translation>나간 대화방으로 바뀌며 대화 내용은 삭제되지 않습니다.
대화방을 나가시겠습니까?</translation>
    </message>
    <message>
        <source>Are you sure you want to remove the selected chat room from the list?</source>
        <translation>선택한 대화방을 나가시겠습니까?</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>확인</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>예</translation>
    </message>
    <message>
        <source>no</source>
        <translation>아니요</translation>
    </message>
</context>
</TS>
