<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko" sourcelanguage="en">
<context>
    <name>ContentsEdit</name>
    <message>
        <source>Image paste</source>
        <translation>이미지 붙여넣기</translation>
    </message>
    <message>
        <source>Text paste</source>
        <translation>텍스트 붙여넣기</translation>
    </message>
    <message>
        <source>Clear Style</source>
        <translation>스타일 지우기</translation>
    </message>
    <message>
        <source>Attach From Cloud</source>
        <translation>클라우드에서 첨부</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>실행 취소(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>다시 실행(&amp;R)</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>잘라내기(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>복사(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>붙여넣기(&amp;P)</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>삭제</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>모두 선택</translation>
    </message>
</context>
</TS>
