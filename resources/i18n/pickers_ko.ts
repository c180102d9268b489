<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko" sourcelanguage="en">
<context>
    <name>DatePickWidget</name>
    <message>
        <source>DatePickWidget</source>
        <translation>날짜 선택</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>전송</translation>
    </message>
    <message>
        <source>◀</source>
        <translation>◀</translation>
    </message>
    <message>
        <source>▶</source>
        <translation>▶</translation>
    </message>
</context>
<context>
    <name>DateTimePickWidget</name>
    <message>
        <source>Reservations will be sent at the set time.</source>
        <translation>설정한 시간에 예약 발송됩니다.</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>년</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>월</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>일</translation>
    </message>
    <message>
        <source>Hour</source>
        <translation>시</translation>
    </message>
    <message>
        <source>Minute</source>
        <translation>분</translation>
    </message>
    <message>
        <source>apply</source>
        <translation>적용</translation>
    </message>
    <message>
        <source>close</source>
        <translation>닫기</translation>
    </message>
    <message>
        <source>Send Note</source>
        <translation>쪽지 보내기</translation>
    </message>
    <message>
        <source>Please enter the date and time correctly.</source>
        <translation>날짜와 시간을 올바르게 입력해 주세요.</translation>
    </message>
    <message>
        <source>Please set the reservation time to a time later than the current time.</source>
        <translation>예약 시간을 현재 시간 이후로 설정해 주세요.</translation>
    </message>
    <message>
        <source>Please set the reservation time within 6 months.</source>
        <translation>예약 시간은 6개월 이내로 설정해 주세요.</translation>
    </message>
</context>
<context>
    <name>DockWidget</name>
    <message>
        <source>ChangeViewCaption</source>
        <translation>동료 &amp; 대화</translation>
    </message>
</context>
<context>
    <name>ScrollButtonWidget</name>
    <message>
        <source>◀</source>
        <translation>◀</translation>
    </message>
    <message>
        <source>▶</source>
        <translation>▶</translation>
    </message>
</context>
</TS>
