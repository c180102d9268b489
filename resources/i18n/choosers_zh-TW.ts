<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="en">
<context>
    <name>JoinOtherDlg</name>
    <message>
        <source>Select</source>
        <translation>選擇</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>(%0users)</source>
        <translation>(%0人)</translation>
    </message>
</context>
<context>
    <name>DepartmentSelectDlg</name>
    <message>
        <source>Add department</source>
        <translation>新增部門</translation>
    </message>
    <message>
        <source>%0 piece</source>
        <translation>%0個</translation>
    </message>
    <message>
        <source>Department search</source>
        <translation>部門搜尋</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>選擇</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>通知</translation>
    </message>
    <message>
        <source>No item selected. please try again.</source>
        <translation>沒有選擇任何項目。請重試。</translation>
    </message>
    <message>
        <source>Child departments are consolidated into parent departments.</source>
        <translation>下級部門將合併到上級部門。</translation>
    </message>
</context>
</TS>
