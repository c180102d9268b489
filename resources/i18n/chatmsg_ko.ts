<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko" sourcelanguage="en">
<context>
    <name>MsgListModel</name>
    <message>
        <source>File</source>
        <translation>파일</translation>
    </message>
    <message>
        <source>This message has been deleted.</source>
        <translation>삭제된 메시지입니다.</translation>
    </message>
    <message>
        <source>sir</source>
        <translation>님</translation>
    </message>
    <message>
        <source>%0 has invited %1 and %2 others.</source>
        <translation>%0이(가) %1 외 %2명을 초대했습니다.</translation>
    </message>
    <message>
        <source>%0 invite %1.</source>
        <translation>%0이(가) %1을(를) 초대했습니다.</translation>
    </message>
    <message>
        <source>%0 quit.</source>
        <translation>%0이(가) 나갔습니다.</translation>
    </message>
</context>
<context>
    <name>MsgListItemDelegate</name>
    <message>
        <source>AllView</source>
        <translation>전체보기</translation>
    </message>
    <message>
        <source>The file has been deleted.</source>
        <translation>삭제된 파일입니다.</translation>
    </message>
    <message>
        <source>Files that have expired periods</source>
        <translation>보관 기간이 만료된 파일입니다.</translation>
    </message>
    <message>
        <source>Save to pc</source>
        <translation>PC에 저장</translation>
    </message>
    <message>
        <source>Save to cloud</source>
        <translation>클라우드에 저장</translation>
    </message>
    <message>
        <source>Property</source>
        <translation>속성</translation>
    </message>
    <message>
        <source>Copy URL</source>
        <translation>URL 복사</translation>
    </message>
</context>
<context>
    <name>MsgListView</name>
    <message>
        <source>Notice</source>
        <translation>알림</translation>
    </message>
    <message>
        <source>The original file is deleted or unavailable.</source>
        <translation>원본 파일이 삭제되었거나 사용할 수 없습니다.</translation>
    </message>
    <message>
        <source>All Select</source>
        <translation>전체 선택</translation>
    </message>
    <message>
        <source>CopyText</source>
        <translation>복사</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>삭제</translation>
    </message>
    <message>
        <source>Delete from all rooms</source>
        <translation>모든 대화방에서 삭제</translation>
    </message>
    <message>
        <source>Delete only in my room</source>
        <translation>내 대화방에서만 삭제</translation>
    </message>
    <message>
        <source>Save to pc</source>
        <translation>PC에 저장</translation>
    </message>
    <message>
        <source>Save to cloud</source>
        <translation>클라우드에 저장</translation>
    </message>
    <message>
        <source>Delete message</source>
        <translation>메시지 삭제</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the selected message? Deleted messages apply to all chat rooms.</source>
        <translation>선택한 메시지를 삭제하시겠습니까? 삭제한 메시지는 모든 대화방에 적용됩니다.</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the selected messages? Messages you delete will only be in your chat room, not in the members room.</source>
        <translation>선택한 메시지를 삭제하시겠습니까? 삭제한 메시지는 내 대화방에서만 삭제되며 다른 참여자의 대화방에는 남습니다.</translation>
    </message>
    <message>
        <source>You do not have permission.</source>
        <translation>권한이 없습니다.</translation>
    </message>
    <message>
        <source>Failed to delete message.</source>
        <translation>메시지를 삭제하지 못했습니다.</translation>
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
        <source>my cloud</source>
        <translation>내 클라우드</translation>
    </message>
    <message>
        <source>You can not save due to insufficient %0 space.</source>
        <translation>%0 공간이 부족하여 저장할 수 없습니다.</translation>
    </message>
    <message>
        <source>The original file has expired and cannot be loaded.</source>
        <translation>원본 파일이 만료되어 불러올 수 없습니다.</translation>
    </message>
    <message>
        <source>It failed to save it to %0.</source>
        <translation>%0에 저장하지 못했습니다.</translation>
    </message>
    <message>
        <source>It was saved to %0.</source>
        <translation>%0에 저장되었습니다.</translation>
    </message>
    <message>
        <source>Invalid link.</source>
        <translation>잘못된 링크입니다.</translation>
    </message>
    <message>
        <source>Copied to clipboard.</source>
        <translation>클립보드에 복사되었습니다.</translation>
    </message>
</context>
<context>
    <name>LongMsgView</name>
    <message>
        <source>All View</source>
        <translation>전체보기</translation>
    </message>
    <message>
        <source>You do not have permission.</source>
        <translation>권한이 없습니다.</translation>
    </message>
    <message>
        <source>the post was deleted.</source>
        <translation>삭제된 게시물입니다.</translation>
    </message>
</context>
</TS>
