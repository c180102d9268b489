<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh" sourcelanguage="en">
<context>
    <name>JoinOtherDlg</name>
    <message>
        <source>Select</source>
        <translation>选择</translation>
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
        <translation>添加部门</translation>
    </message>
    <message>
        <source>%0 piece</source>
        <translation>%0个</translation>
    </message>
    <message>
        <source>Department search</source>
        <translation>部门搜索</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>选择</translation>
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
        <translation>没有选择任何项目。请重试。</translation>
    </message>
    <message>
        <source>Child departments are consolidated into parent departments.</source>
        <translation>下级部门将合并到上级部门。</translation>
    </message>
</context>
</TS>
