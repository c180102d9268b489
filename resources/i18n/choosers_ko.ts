<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko" sourcelanguage="en">
<context>
    <name>JoinOtherDlg</name>
    <message>
        <source>Select</source>
        <translation>선택</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>(%0users)</source>
        <translation>(%0명)</translation>
    </message>
</context>
<context>
    <name>DepartmentSelectDlg</name>
    <message>
        <source>Add department</source>
        <translation>부서 추가</translation>
    </message>
    <message>
        <source>%0 piece</source>
        <translation>%0개</translation>
    </message>
    <message>
        <source>Department search</source>
        <translation>부서 검색</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>선택</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>알림</translation>
    </message>
    <message>
        <source>No item selected. please try again.</source>
        <translation>선택된 항목이 없습니다. 다시 시도해 주세요.</translation>
    </message>
    <message>
        <source>Child departments are consolidated into parent departments.</source>
        <translation>하위 부서는 상위 부서로 통합됩니다.</translation>
    </message>
</context>
</TS>
