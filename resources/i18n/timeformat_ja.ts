<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>HeadWidget</name>
    <message>
        <source>%0 before Sec</source>
        <translation>%0秒前</translation>
    </message>
    <message>
        <source>%0 before Min</source>
        <translation>%0分前</translation>
    </message>
    <message>
        <source>%0 before Hour</source>
        <translation>%0時間前</translation>
    </message>
    <message>
        <source>%0M %1D %2</source>
        <translation>%0月%1日 %2</translation>
    </message>
    <message>
        <source>%0Y %1M %2D %3</source>
        <translation>%0年%1月%2日 %3</translation>
    </message>
    <message>
        <source>%0Y %1M %2D</source>
        <translation>%0年%1月%2日</translation>
    </message>
    <message>
        <source>%0M %1D</source>
        <translation>%0月%1日</translation>
    </message>
    <message>
        <source>AM %0:</source>
        <translation>午前 %0:</translation>
    </message>
    <message>
        <source>PM %0:</source>
        <translation>午後 %0:</translation>
    </message>
    <message>
        <source>mon</source>
        <translation>月</translation>
    </message>
    <message>
        <source>tus</source>
        <translation>火</translation>
    </message>
    <message>
        <source>wed</source>
        <translation>水</translation>
    </message>
    <message>
        <source>thu</source>
        <translation>木</translation>
    </message>
    <message>
        <source>fri</source>
        <translation>金</translation>
    </message>
    <message>
        <source>sat</source>
        <translation>土</translation>
    </message>
    <message>
        <source>sun</source>
        <translation>日</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>image</source>
        <translation>画像</translation>
    </message>
    <message>
        <source>video</source>
        <translation>動画</translation>
    </message>
    <message>
        <source>file</source>
        <translation>ファイル</translation>
    </message>
</context>
</TS>
