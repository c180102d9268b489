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
        <translation>Copy post number</translation>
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
        <translation>You do not have permission.</translation>
    </message>
    <message>
        <source>the post was deleted.</source>
        <translation>The post has been deleted.</translation>
    </message>
    <message>
        <source>unknown error.</source>
        <translation>Unknown error occurred.</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>There is comments in progress. Do you want to continue?</source>
        <translation>There are comments in progress. Do you want to continue?</translation>
    </message>
    <message>
        <source>Are you sure you want to permanently delete posts?</source>
        <translation>Are you sure you want to permanently delete this post?</translation>
    </message>
    <message>
        <source>DeleteFeed</source>
        <translation>Delete post</translation>
    </message>
    <message>
        <source>Are you sure you want to modify the post?</source>
        <translation>Are you sure you want to edit the post?</translation>
    </message>
    <message>
        <source>Select group is no have to a permission.</source>
        <translation>You don't have permission to write in this group.
Select another group.</translation>
    </message>
    <message>
        <source>You already have a working window. Are you sure you want to cancel and go?</source>
        <translation>There is active window. Close window to continue.</translation>
    </message>
    <message>
        <source>Release Watch State</source>
        <translation>Stop watching</translation>
    </message>
    <message>
        <source>If you turn off the watch state will delete all notifications in this article. Are you sure you want to release?</source>
        <translation>Stop watching? This will also delete any related watch notifications. Are you sure you want to stop watching the post?</translation>
    </message>
    <message>
        <source>Yes, Don't show again</source>
        <translation>Yes, don't show this again</translation>
    </message>
    <message>
        <source>Feed post number was copied.</source>
        <translation>The post number has been copied.</translation>
    </message>
    <message>
        <source>An error occurred while communicating with the server.</source>
        <translation>An error occurred while communicating with the server.</translation>
    </message>
    <message>
        <source>my cloud</source>
        <translation>My Cloud</translation>
    </message>
    <message>
        <source>You can not save due to insufficient %0 space.</source>
        <translation>You cannot save due to insufficient %0 space.</translation>
    </message>
    <message>
        <source>Like peoples (%0)</source>
        <translation>People who like this (%0)</translation>
    </message>
    <message>
        <source>Readed peoples (%0)</source>
        <translation>People who read (%0)</translation>
    </message>
    <message>
        <source>unread peoples (%0)</source>
        <translation>People who have not read (%0)</translation>
    </message>
</context>
<context>
    <name>ReplyModificationDlg</name>
    <message>
        <source>notice</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>Modification Reply</source>
        <translation>Edit comment</translation>
    </message>
    <message>
        <source>this group has no permission.</source>
        <translation>You don't have permission.</translation>
    </message>
    <message>
        <source>Cannot send because contents is too much.</source>
        <translation>The contents are too long to send.</translation>
    </message>
    <message>
        <source>Write fail. Please try again.</source>
        <translation>Posting failed. Please try again.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Do you want to cancel your comment?</source>
        <translation>Do you want to cancel your comment?</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>Please enter a comment.</source>
        <translation>Please enter a comment.</translation>
    </message>
    <message>
        <source>Unknown error has occurred.</source>
        <translation>Unknown error has occurred.</translation>
    </message>
</context>
<context>
    <name>FeedPeopleDetailView</name>
    <message>
        <source>Unread</source>
        <translation>Not read</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Read</translation>
    </message>
</context>
<context>
    <name>AtTagListItemDelegate</name>
    <message>
        <source>If you select a group Feeds
You can use the tagging feature.</source>
        <translation>Select a group to use tags.</translation>
    </message>
    <message>
        <source>colleague</source>
        <translation>Colleague</translation>
    </message>
    <message>
        <source>not colleague</source>
        <translation>Not colleague</translation>
    </message>
    <message>
        <source>member</source>
        <translation>Member</translation>
    </message>
    <message>
        <source>not member</source>
        <translation>Not member</translation>
    </message>
    <message>
        <source>If you select a team
You can use the tagging feature.</source>
        <translation>Select a team to use tags.</translation>
    </message>
</context>
</TS>
