<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>EmojiPickWidget</name>
    <message>
        <source>EmojiPickWidget</source>
        <translation>Emoji</translation>
    </message>
    <message>
        <source>people</source>
        <translation>People</translation>
    </message>
    <message>
        <source>nature</source>
        <translation>Nature</translation>
    </message>
    <message>
        <source>food</source>
        <translation>Food</translation>
    </message>
    <message>
        <source>celebration</source>
        <translation>Celebration</translation>
    </message>
    <message>
        <source>activity</source>
        <translation>Activity</translation>
    </message>
    <message>
        <source>travel</source>
        <translation>Travel &amp; Places</translation>
    </message>
    <message>
        <source>Objects</source>
        <translation>Objects &amp; Symbols</translation>
    </message>
</context>
<context>
    <name>EmoticonPickWidget</name>
    <message>
        <source>EmoticonPickWidget</source>
        <translation>Emoticons</translation>
    </message>
    <message>
        <source>sorba_1</source>
        <translation>Faces</translation>
    </message>
    <message>
        <source>sorba_2</source>
        <translation>Signs</translation>
    </message>
    <message>
        <source>sorba_3</source>
        <translation>Emoticons 3</translation>
    </message>
    <message>
        <source>sorba_4</source>
        <translation>Emoticons 4</translation>
    </message>
    <message>
        <source>sorba_5</source>
        <translation>Emoticons 5</translation>
    </message>
    <message>
        <source>sorba_6</source>
        <translation>Emoticons 6</translation>
    </message>
</context>
</TS>
