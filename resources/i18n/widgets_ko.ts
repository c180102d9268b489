<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko" sourcelanguage="en">
<context>
    <name>MsgBox</name>
    <message>
        <source>Ok</source>
        <translation>확인</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>예</translation>
    </message>
    <message>
        <source>No</source>
        <translation>아니요</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>닫기</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>적용</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>클립보드에 복사</translation>
    </message>
</context>
<context>
    <name>ImageAttachList</name>
    <message>
        <source>notice</source>
        <translation>알림</translation>
    </message>
    <message>
        <source>The same file already exists.</source>
        <translation>같은 파일이 이미 있습니다.</translation>
    </message>
    <message>
        <source> (Deleted file)</source>
        <translation> (삭제된 파일)</translation>
    </message>
    <message>
        <source>Select Files</source>
        <translation>파일 선택</translation>
    </message>
    <message>
        <source>Files(*)</source>
        <translation>파일(*)</translation>
    </message>
    <message>
        <source>There are no attachments.
Press the button below and attach a file.</source>
        <translation>첨부된 파일이 없습니다.
아래 버튼을 눌러 파일을 첨부하세요.</translation>
    </message>
</context>
<context>
    <name>SimpleTextEditDlg</name>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
</context>
</TS>
