<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>JoinOtherDlg</name>
    <message>
        <source>Select</source>
        <translation>Select</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>(%0users)</source>
        <translation>(%0 users)</translation>
    </message>
</context>
<context>
    <name>DepartmentSelectDlg</name>
    <message>
        <source>Add department</source>
        <translation>Add department</translation>
    </message>
    <message>
        <source>%0 piece</source>
        <translation>%0</translation>
    </message>
    <message>
        <source>Department search</source>
        <translation>Search departments</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Select</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>No item selected. please try again.</source>
        <translation>No item selected. Please try again.</translation>
    </message>
    <message>
        <source>Child departments are consolidated into parent departments.</source>
        <translation>Child departments are consolidated into parent departments.</translation>
    </message>
</context>
</TS>
