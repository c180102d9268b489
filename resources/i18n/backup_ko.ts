<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko" sourcelanguage="en">
<context>
    <name>BackupBaseDlg</name>
    <message>
        <source>OpenFolder</source>
        <translation>폴더 열기</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>닫기</translation>
    </message>
    <message>
        <source>Backup completed.</source>
        <translation>백업이 완료되었습니다.</translation>
    </message>
    <message>
        <source>Backup is in progress.</source>
        <translation>백업 중입니다.</translation>
    </message>
    <message>
        <source>Could not create file. Please check the download path.</source>
        <translation>파일을 만들 수 없습니다. 다운로드 경로를 확인해 주세요.</translation>
    </message>
</context>
<context>
    <name>BackupFeedDlg</name>
    <message>
        <source>Backup Post</source>
        <translation>게시글 백업</translation>
    </message>
    <message>
        <source>Post number</source>
        <translation>게시글 번호</translation>
    </message>
    <message>
        <source>Post author</source>
        <translation>작성자</translation>
    </message>
    <message>
        <source>Post date</source>
        <translation>작성일</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>내용</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>이름</translation>
    </message>
    <message>
        <source>attach</source>
        <translation>첨부</translation>
    </message>
    <message>
        <source>reply</source>
        <translation>댓글</translation>
    </message>
    <message>
        <source>This comment has been deleted.</source>
        <translation>삭제된 댓글입니다.</translation>
    </message>
    <message>
        <source> (Deleted file)</source>
        <translation> (삭제된 파일)</translation>
    </message>
    <message>
        <source>You do not have permission.</source>
        <translation>권한이 없습니다.</translation>
    </message>
    <message>
        <source>the post was deleted.</source>
        <translation>삭제된 게시글입니다.</translation>
    </message>
    <message>
        <source>An error occurred while communicating with the server.</source>
        <translation>서버와 통신 중 오류가 발생했습니다.</translation>
    </message>
</context>
<context>
    <name>BackupNoteDlg</name>
    <message>
        <source>Title</source>
        <translation>제목</translation>
    </message>
    <message>
        <source>Sender</source>
        <translation>보낸 사람</translation>
    </message>
    <message>
        <source>Recipients</source>
        <translation>받는 사람</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>날짜</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>내용</translation>
    </message>
    <message>
        <source>attach</source>
        <translation>첨부</translation>
    </message>
    <message>
        <source>%0 others</source>
        <translation>외 %0명</translation>
    </message>
    <message>
        <source>Reservation</source>
        <translation>예약</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>완료</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>Failure</source>
        <translation>실패</translation>
    </message>
    <message>
        <source> (Deleted file)</source>
        <translation> (삭제된 파일)</translation>
    </message>
    <message>
        <source>You do not have permission.</source>
        <translation>권한이 없습니다.</translation>
    </message>
    <message>
        <source>the post was deleted.</source>
        <translation>삭제된 게시글입니다.</translation>
    </message>
    <message>
        <source>An error occurred while communicating with the server.</source>
        <translation>서버와 통신 중 오류가 발생했습니다.</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>쪽지</translation>
    </message>
</context>
<context>
    <name>BackupRoomDlg</name>
    <message>
        <source>RoomBackupDlg</source>
        <translation>대화방 백업</translation>
    </message>
    <message>
        <source>Conversation</source>
        <translation>대화</translation>
    </message>
    <message>
        <source>Room Number</source>
        <translation>대화방 번호</translation>
    </message>
    <message>
        <source>Conversation participant</source>
        <translation>대화 참여자</translation>
    </message>
    <message>
        <source>No conversation history.</source>
        <translation>대화 내역이 없습니다.</translation>
    </message>
    <message>
        <source>An error occurred while communicating with the server.</source>
        <translation>서버와 통신 중 오류가 발생했습니다.</translation>
    </message>
    <message>
        <source>Could not create file. Please check the download path.</source>
        <translation>파일을 만들 수 없습니다. 다운로드 경로를 확인해 주세요.</translation>
    </message>
</context>
</TS>
