<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="en">
<context>
    <name>HeadWidget</name>
    <message>
        <source>%0 before Sec</source>
        <translation>%0秒前</translation>
    </message>
    <message>
        <source>%0 before Min</source>
        <translation>%0分鐘前</translation>
    </message>
    <message>
        <source>%0 before Hour</source>
        <translation>%0小時前</translation>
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
        <translation>上午 %0:</translation>
    </message>
    <message>
        <source>PM %0:</source>
        <translation>下午 %0:</translation>
    </message>
    <message>
        <source>mon</source>
        <translation>週一</translation>
    </message>
    <message>
        <source>tus</source>
        <translation>週二</translation>
    </message>
    <message>
        <source>wed</source>
        <translation>週三</translation>
    </message>
    <message>
        <source>thu</source>
        <translation>週四</translation>
    </message>
    <message>
        <source>fri</source>
        <translation>週五</translation>
    </message>
    <message>
        <source>sat</source>
        <translation>週六</translation>
    </message>
    <message>
        <source>sun</source>
        <translation>週日</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>image</source>
        <translation>圖片</translation>
    </message>
    <message>
        <source>video</source>
        <translation>影片</translation>
    </message>
    <message>
        <source>file</source>
        <translation>檔案</translation>
    </message>
</context>
</TS>
