<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>FeedListItemDelegate</name>
    <message>
        <source>MoreView</source>
        <translation>See more</translation>
    </message>
    <message>
        <source>Total files :</source>
        <translation>Total files:</translation>
    </message>
    <message>
        <source>Delete Post</source>
        <translation>Delete post</translation>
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
        <source>members</source>
        <translation> members</translation>
    </message>
</context>
<context>
    <name>FeedListView</name>
    <message>
        <source>Copy Feed number to clipboard</source>
        <translation>Copy post number</translation>
    </message>
    <message>
        <source>Watch This Feed</source>
        <translation>Watch this post</translation>
    </message>
    <message>
        <source>There is no articles.</source>
        <translation>There are no posts.</translation>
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
        <source>Create a feed group.</source>
        <translation>Create a group feed.</translation>
    </message>
    <message>
        <source>Write the first post.</source>
        <translation>Write the first post.</translation>
    </message>
</context>
<context>
    <name>GroupFeedWidget</name>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>You do not have permission.</source>
        <translation>You do not have permission.</translation>
    </message>
</context>
<context>
    <name>MainFeedWidget</name>
    <message>
        <source>NewsFeed</source>
        <translation>News Feed</translation>
    </message>
    <message>
        <source>MyPage</source>
        <translation>My post</translation>
    </message>
    <message>
        <source>GroupFeed</source>
        <translation>Group feed</translation>
    </message>
    <message>
        <source>WriteButtonTooltip</source>
        <translation>New</translation>
    </message>
    <message>
        <source>GroupFeed Name Search</source>
        <translation>Search group feeds by name</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>You do not have permission.</source>
        <translation>You do not have permission.</translation>
    </message>
    <message>
        <source>%0 wrote a new post in %1.</source>
        <translation>%0 posted in group feed %1.</translation>
    </message>
    <message>
        <source>%0 tagged you in post.</source>
        <translation>%0 tagged you in a post.</translation>
    </message>
    <message>
        <source>%0 was reply in your posting.</source>
        <translation>%0 commented on your post.</translation>
    </message>
    <message>
        <source>%0 was reply in %1's posting.</source>
        <translation>%0 commented on %1's post.</translation>
    </message>
    <message>
        <source>%0 replied to your comment.</source>
        <translation>%0 replied to your comment.</translation>
    </message>
    <message>
        <source>%0 replied to %1's comment.</source>
        <translation>%0 replied to %1's comment.</translation>
    </message>
    <message>
        <source>%0 replied to comment.</source>
        <translation>%0 replied to a comment.</translation>
    </message>
    <message>
        <source>%0 was tagging you in a reply.</source>
        <translation>%0 tagged you in a comment.</translation>
    </message>
    <message>
        <source>%0 was tagging you in a reply in %1's comment.</source>
        <translation>%0 tagged you in %1's comment.</translation>
    </message>
</context>
<context>
    <name>PersonalFeedWidget</name>
    <message>
        <source>MyPage</source>
        <translation>My post</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>You do not have permission.</source>
        <translation>You do not have permission.</translation>
    </message>
</context>
</TS>
