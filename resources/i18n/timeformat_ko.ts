<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko" sourcelanguage="en">
<context>
    <name>HeadWidget</name>
    <message>
        <source>%0 before Sec</source>
        <translation>%0초 전</translation>
    </message>
    <message>
        <source>%0 before Min</source>
        <translation>%0분 전</translation>
    </message>
    <message>
        <source>%0 before Hour</source>
        <translation>%0시간 전</translation>
    </message>
    <message>
        <source>%0M %1D %2</source>
        <translation>%0월 %1일 %2</translation>
    </message>
    <message>
        <source>%0Y %1M %2D %3</source>
        <translation>%0년 %1월 %2일 %3</translation>
    </message>
    <message>
        <source>%0Y %1M %2D</source>
        <translation>%0년 %1월 %2일</translation>
    </message>
    <message>
        <source>%0M %1D</source>
        <translation>%0월 %1일</translation>
    </message>
    <message>
        <source>AM %0:</source>
        <translation>오전 %0:</translation>
    </message>
    <message>
        <source>PM %0:</source>
        <translation>오후 %0:</translation>
    </message>
    <message>
        <source>mon</source>
        <translation>월</translation>
    </message>
    <message>
        <source>tus</source>
        <translation>화</translation>
    </message>
    <message>
        <source>wed</source>
        <translation>수</translation>
    </message>
    <message>
        <source>thu</source>
        <translation>목</translation>
    </message>
    <message>
        <source>fri</source>
        <translation>금</translation>
    </message>
    <message>
        <source>sat</source>
        <translation>토</translation>
    </message>
    <message>
        <source>sun</source>
        <translation>일</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>image</source>
        <translation>이미지</translation>
    </message>
    <message>
        <source>video</source>
        <translation>동영상</translation>
    </message>
    <message>
        <source>file</source>
        <translation>파일</translation>
    </message>
</context>
</TS>
