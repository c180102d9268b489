<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>FeedDetailView</name>
    <message>
        <source>Delete Post</source>
        <translation>Delete post</translation>
    </message>
    <message>
        <source>Modification Post</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Copy Feed number to clipboard</source>
        <translation>Copy feed number</translation>
    </message>
    <message>
        <source>More comments</source>
        <translation>Show more comments</translation>
    </message>
    <message>
        <source>like</source>
        <translation>Like</translation>
    </message>
    <message>
        <source>reply</source>
        <translation>Comment</translation>
    </message>
    <message>
        <source>You do not have permission.</source>
        <translation>Permission denied.</translation>
    </message>
    <message>
        <source>the post was deleted.</source>
        <translation>Deleted post.</translation>
    </message>
    <message>
        <source>unknown error.</source>
        <translation>Unknown error occurred.</translation>
    </message>
</context>
</TS>
