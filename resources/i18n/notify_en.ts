<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>FeedInformListItemDelegate</name>
    <message>
        <source>%0 wrote a new post in %1.</source>
        <translation>%0 posted in group feed %1.</translation>
    </message>
    <message>
        <source>%0 wrote a new post in %1 with %2 others.</source>
        <translation>%0 and %2 other people posted in group feed %1.</translation>
    </message>
    <message>
        <source>%0 was reply in your posting.</source>
        <translation>%0 commented on your post.</translation>
    </message>
    <message>
        <source>%0 was reply in your posting with %1 others.</source>
        <translation>%0 and %1 other people commented on your post.</translation>
    </message>
    <message>
        <source>%0 was reply in %1's posting.</source>
        <translation>%0 commented on %1's post.</translation>
    </message>
    <message>
        <source>%0 was reply in %1's posting with %2 others.</source>
        <translation>%0 and %2 other people commented on %1's post.</translation>
    </message>
    <message>
        <source>%0 replied to your comment with %1 others.</source>
        <translation>%0 and %1 more replied to your comment.</translation>
    </message>
    <message>
        <source>%0 replied to %1's comment with %2 others.</source>
        <translation>%0 and %2 more replied to %1's comment.</translation>
    </message>
    <message>
        <source>%0 replied to comment.</source>
        <translation>%0 replied to a comment.</translation>
    </message>
    <message>
        <source>%0 replied to comment with %1 others.</source>
        <translation>%0 and %1 more replied to a comment.</translation>
    </message>
    <message>
        <source>%0 like your posting.</source>
        <translation>%0 likes your post.</translation>
    </message>
    <message>
        <source>%0 like your posting with %1 others.</source>
        <translation>%0 and %1 other people like your post.</translation>
    </message>
    <message>
        <source>%0 like your comment.</source>
        <translation>%0 likes your comment.</translation>
    </message>
    <message>
        <source>%0 like your comment with %1 others.</source>
        <translation>%0 and %1 more like your comment.</translation>
    </message>
    <message>
        <source>%0 was tagging you in a reply.</source>
        <translation>%0 tagged you in a comment.</translation>
    </message>
    <message>
        <source>%0 was tagging you in a reply with %1 others.</source>
        <translation>%0 and %1 other people tagged you in a comment.</translation>
    </message>
    <message>
        <source>%0 was tagging you in a reply in %1's comment.</source>
        <translation>%0 tagged you in %1's comment.</translation>
    </message>
    <message>
        <source>%0 was tagging you in a reply in %1's comment with %2 others.</source>
        <translation>%0 and %2 other people tagged you in %1's comment.</translation>
    </message>
    <message>
        <source>%0 invite you in %1.</source>
        <translation>%0 invited you to group feed %1.</translation>
    </message>
    <message>
        <source>%0 set the manager in %1.</source>
        <translation>%0 made you an admin of group feed %1.</translation>
    </message>
    <message>
        <source>%0 change notice board's name %1 to %2.</source>
        <translation>%0 changed group name from %1 to %2.</translation>
    </message>
    <message>
        <source>you start watching your post.</source>
        <translation>You start watching your post.</translation>
    </message>
    <message>
        <source>you start watching %0's post.</source>
        <translation>You start watching %0's post.</translation>
    </message>
    <message>
        <source>%0 others</source>
        <translation>%0 other people</translation>
    </message>
</context>
<context>
    <name>FeedInformList</name>
    <message>
        <source>ChangeUnread</source>
        <translation>Mark unread</translation>
    </message>
    <message>
        <source>DeleteRead</source>
        <translation>Delete notifications read</translation>
    </message>
    <message>
        <source>DeleteAll</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>No new watch notifications.</source>
        <translation>No watch notifications yet.
When you receive, the news will appear here.</translation>
    </message>
    <message>
        <source>No new normal notifications.</source>
        <translation>All caught up!
When you receive, the news will appear here.</translation>
    </message>
</context>
<context>
    <name>NotifyWidget</name>
    <message>
        <source>NotifyCaption</source>
        <translation>Notifications</translation>
    </message>
    <message>
        <source>General Notify</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Watch feed</source>
        <translation>Watch feed</translation>
    </message>
    <message>
        <source>Delete Notification Item</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Do you want to delete all item in watch list?</source>
        <translation>Delete all watch notifications?</translation>
    </message>
    <message>
        <source>Do you want to delete all item in feed list?</source>
        <translation>Delete all general notifications?</translation>
    </message>
    <message>
        <source>Do you want to delete the read item in watch list?</source>
        <translation>Delete watch notifications you read?</translation>
    </message>
    <message>
        <source>Do you want to delete the read item in feed list?</source>
        <translation>Delete general notifications you read?</translation>
    </message>
</context>
</TS>
