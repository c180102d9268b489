<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>HeadWidget</name>
    <message>
        <source>%0Y %1M %2D %3</source>
        <translation>%2 / %1 / %0 %3</translation>
    </message>
    <message>
        <source>mon</source>
        <translation>Mon</translation>
    </message>
    <message>
        <source>tus</source>
        <translation>Tue</translation>
    </message>
    <message>
        <source>wed</source>
        <translation>Wed</translation>
    </message>
    <message>
        <source>thu</source>
        <translation>Thu</translation>
    </message>
    <message>
        <source>fri</source>
        <translation>Fri</translation>
    </message>
    <message>
        <source>sat</source>
        <translation>Sat</translation>
    </message>
    <message>
        <source>sun</source>
        <translation>Sun</translation>
    </message>
    <message>
        <source>%0Y %1M %2D</source>
        <translation>%2 / %1 / %0</translation>
    </message>
    <message>
        <source>%0M %1D</source>
        <translation>%1 / %0</translation>
    </message>
    <message>
        <source>%0M %1D %2</source>
        <translation>%1 / %0 %2</translation>
    </message>
    <message>
        <source>%0 before Sec</source>
        <translation>%0 s ago</translation>
    </message>
    <message>
        <source>%0 before Min</source>
        <translation>%0 min ago</translation>
    </message>
    <message>
        <source>%0 before Hour</source>
        <translation>%0 h ago</translation>
    </message>
</context>
</TS>
