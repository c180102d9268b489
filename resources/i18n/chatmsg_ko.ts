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
