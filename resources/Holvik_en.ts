<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>AttachFileView</name>
    <message>
        <source>Noti</source>
        <translation>Notifications</translation>
    </message>
    <message>
        <source>One character searches are not supported.</source>
        <translation>Search again by entering at least two characters.</translation>
    </message>
    <message>
        <source>error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>File search</source>
        <translation>Search files</translation>
    </message>
    <message>
        <source>Sort by Name</source>
        <translation>Sort by name</translation>
    </message>
    <message>
        <source>Sort by Date</source>
        <translation>Sort by date</translation>
    </message>
    <message>
        <source>Sort by File Size</source>
        <translation>Sort by file size</translation>
    </message>
    <message>
        <source>Ascending Order</source>
        <translation>Ascending order</translation>
    </message>
    <message>
        <source>Descending Order</source>
        <translation>Descending order</translation>
    </message>
    <message>
        <source>unknown error.</source>
        <translation>unknown error.</translation>
    </message>
</context>
<context>
    <name>AddNewFeedDlg</name>
    <message>
        <source>Modify Feed</source>
        <translation>Edit post</translation>
    </message>
    <message>
        <source>Add Feed</source>
        <translation>New post</translation>
    </message>
    <message>
        <source>After you select a group to post convey to your colleagues!</source>
        <translation>Select a group, then write a post for your colleagues.</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>no</source>
        <translation>no</translation>
    </message>
    <message>
        <source>Clear Style</source>
        <translation>Clear style</translation>
    </message>
    <message>
        <source>It was set the forcing push settings.</source>
        <translation>Compulsory notification is on.</translation>
    </message>
    <message>
        <source>It was release the forcing push settings.</source>
        <translation>Compulsory notification is off.</translation>
    </message>
    <message>
        <source>Forcing Push</source>
        <translation>Compulsory notification</translation>
    </message>
    <message>
        <source>Post cancel</source>
        <translation>Cancel post</translation>
    </message>
    <message>
        <source>Do you cancel a post?</source>
        <translation>Cancel this post?</translation>
    </message>
    <message>
        <source>Failed to open vorn folder.
In Preferences Please check the path.</source>
        <translation>Failed to open VORN folder.
Please check the path in preferences.</translation>
    </message>
    <message>
        <source>image transfer</source>
        <translation>image transfer</translation>
    </message>
    <message>
        <source>My capacity is exceeded could not upload files.</source>
        <translation>Your storage is full: the files could not be uploaded.</translation>
    </message>
    <message>
        <source>Select group is no have to a permission.</source>
        <translation>You don't have permission to write in this group.
Select another group.</translation>
    </message>
    <message>
        <source>error</source>
        <translation>error</translation>
    </message>
    <message>
        <source>unknown error.</source>
        <translation>unknown error.</translation>
    </message>
    <message>
        <source>notice</source>
        <translation>notice</translation>
    </message>
    <message>
        <source>%0 capacity is exceeded could not upload the file.</source>
        <translation>%0 storage is full: the file could not be uploaded.</translation>
    </message>
    <message>
        <source>would you open the %0?</source>
        <translation>Open %0?</translation>
    </message>
    <message>
        <source>FileUpload</source>
        <translation>Upload</translation>
    </message>
    <message>
        <source>File upload is fail. Please try again.</source>
        <translation>File upload failed. Please try again.</translation>
    </message>
    <message>
        <source>You can not upload capacity is insufficient.</source>
        <translation>You can not upload capacity is insufficient.</translation>
    </message>
    <message>
        <source>Modify fail. Please try again.</source>
        <translation>Editing failed. Please try again.</translation>
    </message>
    <message>
        <source>Post fail. Please try again.</source>
        <translation>Posting failed. Please try again.</translation>
    </message>
    <message>
        <source>Screen Capture button</source>
        <translation>Screen capture button</translation>
    </message>
</context>
<context>
    <name>AttachFileModel</name>
    <message>
        <source>name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>size</source>
        <translation>Size</translation>
    </message>
</context>
<context>
    <name>BackupNoteDlg</name>
    <message>
        <source>Backup Note</source>
        <translation>Back up note</translation>
    </message>
</context>
<context>
    <name>ChattingDlg</name>
    <message>
        <source>image transfer</source>
        <translation>image transfer</translation>
    </message>
    <message>
        <source>FileUpload</source>
        <translation>Upload</translation>
    </message>
    <message>
        <source>You can not upload capacity is insufficient.</source>
        <translation>You can not upload capacity is insufficient.</translation>
    </message>
    <message>
        <source>can't not get other user info.</source>
        <translation>Cannot get the other user's details.</translation>
    </message>
    <message>
        <source>can't not get other ip info.</source>
        <translation>Cannot get the other side's address.</translation>
    </message>
    <message>
        <source> is not logon in pc.</source>
        <translation> is not logon in pc.</translation>
    </message>
    <message>
        <source>Select Files</source>
        <translation>Select files</translation>
    </message>
    <message>
        <source>Files(*.*)</source>
        <translation>Files (*.*)</translation>
    </message>
    <message>
        <source>ClipboardImage</source>
        <translation>ClipboardImage</translation>
    </message>
    <message>
        <source>Beyond the limited number of files to transfer.</source>
        <translation>Too many files to transfer at once.</translation>
    </message>
    <message>
        <source>try to p2p transmission.</source>
        <translation>Trying a direct transfer.</translation>
    </message>
    <message>
        <source>storage capacity is exceeded could not upload the file.</source>
        <translation>Storage is full: the file could not be uploaded.</translation>
    </message>
    <message>
        <source>%0 capacity is exceeded could not upload the file.</source>
        <translation>%0 storage is full: the file could not be uploaded.</translation>
    </message>
    <message>
        <source>my cloud</source>
        <translation>my cloud</translation>
    </message>
</context>
<context>
    <name>CustomFeedWidget</name>
    <message>
        <source>Release Watch State</source>
        <translation>Stop watching</translation>
    </message>
    <message>
        <source>DeleteFeed</source>
        <translation>Delete post</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>cancel</translation>
    </message>
    <message>
        <source>unknown error.</source>
        <translation>unknown error.</translation>
    </message>
    <message>
        <source>Feed post number was copied.</source>
        <translation>Feed number has been copied.</translation>
    </message>
</context>
<context>
    <name>DetailReplyInput</name>
    <message>
        <source>Screen Capture button</source>
        <translation>Screen capture button</translation>
    </message>
    <message>
        <source>Select Files</source>
        <translation>Select files</translation>
    </message>
    <message>
        <source>Files(*)</source>
        <translation>Files (*)</translation>
    </message>
    <message>
        <source>Failed to open vorn folder.
In Preferences Please check the path.</source>
        <translation>Failed to open VORN folder.
Please check the path in preferences.</translation>
    </message>
    <message>
        <source>image transfer</source>
        <translation>image transfer</translation>
    </message>
    <message>
        <source>error</source>
        <translation>error</translation>
    </message>
    <message>
        <source>unknown error.</source>
        <translation>unknown error.</translation>
    </message>
    <message>
        <source>FileUpload</source>
        <translation>Upload</translation>
    </message>
    <message>
        <source>File upload is fail. Please try again.</source>
        <translation>File upload failed. Please try again.</translation>
    </message>
    <message>
        <source>You can not upload capacity is insufficient.</source>
        <translation>You can not upload capacity is insufficient.</translation>
    </message>
    <message>
        <source>notice</source>
        <translation>notice</translation>
    </message>
    <message>
        <source>Write fail. Please try again.</source>
        <translation>Posting failed. Please try again.</translation>
    </message>
    <message>
        <source>this group has no permission.</source>
        <translation>You don't have permission.</translation>
    </message>
</context>
<context>
    <name>DetailReplyList</name>
    <message>
        <source>There is comments in progress. Do you want to continue?</source>
        <translation>There are comments in progress. Do you want to continue?</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>cancel</translation>
    </message>
</context>
<context>
    <name>FGConfigAlarmPage</name>
    <message>
        <source>Notifications Settings</source>
        <translation>Notification settings</translation>
    </message>
    <message>
        <source>ON</source>
        <translation>On</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>Watch Posts</source>
        <translation>Watch posts</translation>
    </message>
    <message>
        <source>error</source>
        <translation>error</translation>
    </message>
    <message>
        <source>unknown error.</source>
        <translation>unknown error.</translation>
    </message>
</context>
<context>
    <name>FGConfigAutoJoinPage</name>
    <message>
        <source>JobTitle/Appointment</source>
        <translation>Job title/Appointment</translation>
    </message>
    <message>
        <source>JobTitle/Position</source>
        <translation>Job title/Position</translation>
    </message>
    <message>
        <source>Add all your colleagues to the groupfeed.</source>
        <translation>Add all your colleagues to the group feed.</translation>
    </message>
    <message>
        <source>Add colleagues from a specific department to groupfeed.</source>
        <translation>Add the colleagues of a department to the group feed.</translation>
    </message>
    <message>
        <source>Add colleagues from specific jobtitle/appointment to groupfeed.</source>
        <translation>Add the colleagues of a job title or appointment to the group feed.</translation>
    </message>
    <message>
        <source>Add colleagues from specific jobtitle/positions to groupfeed.</source>
        <translation>Add the colleagues of a job title or position to the group feed.</translation>
    </message>
    <message>
        <source>error</source>
        <translation>error</translation>
    </message>
    <message>
        <source>unknown error.</source>
        <translation>unknown error.</translation>
    </message>
    <message>
        <source>%0 piece</source>
        <translation>%0</translation>
    </message>
    <message>
        <source>JobTitle</source>
        <translation>Job title</translation>
    </message>
</context>
<context>
    <name>FGConfigChangeNamePage</name>
    <message>
        <source>Please enter a groupfeed name.</source>
        <translation>Please enter a group feed name.</translation>
    </message>
</context>
<context>
    <name>FGConfigChangePermissionPage</name>
    <message>
        <source>Invite Permission</source>
        <translation>Invite permission</translation>
    </message>
    <message>
        <source>Write Feed Permission</source>
        <translation>Write post permission</translation>
    </message>
    <message>
        <source>Write Reply Permission</source>
        <translation>Write comment permission</translation>
    </message>
    <message>
        <source>Delete Feed Permission</source>
        <translation>Delete post permission</translation>
    </message>
    <message>
        <source>Delete Reply Permission</source>
        <translation>Delete comment permission</translation>
    </message>
    <message>
        <source>Write Permission</source>
        <translation>Write permission</translation>
    </message>
    <message>
        <source>Delete Permission</source>
        <translation>Delete permission</translation>
    </message>
    <message>
        <source>Notifications Settings</source>
        <translation>Notification settings</translation>
    </message>
    <message>
        <source>Watch feed Settings</source>
        <translation>Watch feed settings</translation>
    </message>
    <message>
        <source>Admin All</source>
        <translation>All admins</translation>
    </message>
    <message>
        <source>Member All</source>
        <translation>All members</translation>
    </message>
    <message>
        <source>ON</source>
        <translation>On</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>error</source>
        <translation>error</translation>
    </message>
    <message>
        <source>unknown error.</source>
        <translation>unknown error.</translation>
    </message>
</context>
<context>
    <name>FGConfigQuitPage</name>
    <message>
        <source>Leave Group</source>
        <translation>Leave group</translation>
    </message>
    <message>
        <source>Leave Group.</source>
        <translation>Leave group.</translation>
    </message>
</context>
<context>
    <name>FeedDetailView</name>
    <message>
        <source>Backup</source>
        <translation>Back up</translation>
    </message>
    <message>
        <source>Watch This Feed</source>
        <translation>Watch this post</translation>
    </message>
</context>
<context>
    <name>FeedFileListItemDelegate</name>
    <message>
        <source>Select All</source>
        <translation>Select all</translation>
    </message>
</context>
<context>
    <name>FeedGroupNameDlg</name>
    <message>
        <source>Please enter a groupfeed name.</source>
        <translation>Please enter a group feed name.</translation>
    </message>
</context>
<context>
    <name>FeedInformListItemDelegate</name>
    <message>
        <source>You are automatically invited to groupfeed %0.</source>
        <translation>You were automatically invited to group feed %0.</translation>
    </message>
</context>
<context>
    <name>FeedListGuideItemWidget</name>
    <message>
        <source>Reply 0</source>
        <translation>Comment 0</translation>
    </message>
    <message>
        <source>Now you can create an feed.</source>
        <translation>Now you can write a post.</translation>
    </message>
    <message>
        <source>Create the first feed</source>
        <translation>Write the first post</translation>
    </message>
</context>
<context>
    <name>FileDownloadDlg</name>
    <message>
        <source>Save Attachment</source>
        <translation>Save attachment</translation>
    </message>
</context>
<context>
    <name>HeadWidget</name>
    <message>
        <source>Failed to open vorn folder.
In Preferences Please check the path.</source>
        <translation>Failed to open VORN folder.
Please check the path in preferences.</translation>
    </message>
</context>
<context>
    <name>ImageViewer</name>
    <message>
        <source>original</source>
        <translation>Original</translation>
    </message>
    <message>
        <source>Show Always</source>
        <translation>Show always</translation>
    </message>
</context>
<context>
    <name>MCPageChat</name>
    <message>
        <source>On(Press CapsLock twice)</source>
        <translation>On (press Caps Lock twice)</translation>
    </message>
    <message>
        <source>Show jobtitle</source>
        <translation>Show job title</translation>
    </message>
</context>
<context>
    <name>MCPageFile</name>
    <message>
        <source>Download Path</source>
        <translation>Download path</translation>
    </message>
</context>
<context>
    <name>MCPageGeneral</name>
    <message>
        <source>AutoPlay</source>
        <translation>AutoPlay</translation>
    </message>
    <message>
        <source>Automatically Log In at service start up</source>
        <translation>Automatically Log In at service start up</translation>
    </message>
    <message>
        <source>AutoPlay at Windows start up</source>
        <translation>AutoPlay at Windows start up</translation>
    </message>
    <message>
        <source>Window Layout</source>
        <translation>Window layout</translation>
    </message>
    <message>
        <source>Groupfeed list</source>
        <translation>Group feed list</translation>
    </message>
    <message>
        <source>On(Press Pause twice)</source>
        <translation>On (press Pause twice)</translation>
    </message>
    <message>
        <source>Auto Lock</source>
        <translation>Auto lock</translation>
    </message>
    <message>
        <source>Auto Login Instructions</source>
        <translation>Auto Login Instructions</translation>
    </message>
</context>
<context>
    <name>MCPageGroup</name>
    <message>
        <source>Group feed Notifications</source>
        <translation>Group feed notifications</translation>
    </message>
</context>
<context>
    <name>MCPageNotice</name>
    <message>
        <source>1min</source>
        <translation>1 min</translation>
    </message>
    <message>
        <source>3min</source>
        <translation>3 min</translation>
    </message>
    <message>
        <source>5min</source>
        <translation>5 min</translation>
    </message>
    <message>
        <source>10min</source>
        <translation>10 min</translation>
    </message>
    <message>
        <source>Send a mobile notifications if inactive for</source>
        <translation>Send mobile notifications if inactive for</translation>
    </message>
    <message>
        <source>basic</source>
        <translation>Basic</translation>
    </message>
</context>
<context>
    <name>MyCloudDlg</name>
    <message>
        <source>attach from cloud</source>
        <translation>Attach from cloud</translation>
    </message>
    <message>
        <source>name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>size</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>attach</source>
        <translation>Attach</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>cancel</translation>
    </message>
    <message>
        <source>my cloud</source>
        <translation>my cloud</translation>
    </message>
    <message>
        <source>error</source>
        <translation>error</translation>
    </message>
    <message>
        <source>unknown error.</source>
        <translation>unknown error.</translation>
    </message>
    <message>
        <source>open</source>
        <translation>Open</translation>
    </message>
</context>
<context>
    <name>MyCloudTreeWidget</name>
    <message>
        <source>there are no files in the current path.</source>
        <translation>There are no files in this folder.</translation>
    </message>
</context>
<context>
    <name>NewNoteWidget</name>
    <message>
        <source>Note Send</source>
        <translation>Send note</translation>
    </message>
    <message>
        <source>Select Team.</source>
        <translation>Select a team.</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>no</source>
        <translation>no</translation>
    </message>
    <message>
        <source>There is no selected Team. Please try again.</source>
        <translation>There is no selected team. Please try again.</translation>
    </message>
    <message>
        <source>%0users</source>
        <translation>%0users</translation>
    </message>
    <message>
        <source>Failed to open vorn folder.
In Preferences Please check the path.</source>
        <translation>Failed to open VORN folder.
Please check the path in preferences.</translation>
    </message>
    <message>
        <source>image transfer</source>
        <translation>image transfer</translation>
    </message>
    <message>
        <source>Send Note</source>
        <translation>Send note</translation>
    </message>
    <message>
        <source>FileAttached</source>
        <translation>Files</translation>
    </message>
    <message>
        <source>FileUpload</source>
        <translation>Upload</translation>
    </message>
    <message>
        <source>File upload is fail. Please try again.</source>
        <translation>File upload failed. Please try again.</translation>
    </message>
    <message>
        <source>You can not upload capacity is insufficient.</source>
        <translation>You can not upload capacity is insufficient.</translation>
    </message>
    <message>
        <source>Post fail. Please try again.</source>
        <translation>Posting failed. Please try again.</translation>
    </message>
    <message>
        <source>Screen Capture button</source>
        <translation>Screen capture button</translation>
    </message>
    <message>
        <source>Reserve Date</source>
        <translation>Reservation date</translation>
    </message>
    <message>
        <source>Reserve Send</source>
        <translation>Send at set time</translation>
    </message>
</context>
<context>
    <name>NoteBoxDlg</name>
    <message>
        <source>Note Send</source>
        <translation>Send note</translation>
    </message>
    <message>
        <source>View All Notes</source>
        <translation>View all notes</translation>
    </message>
</context>
<context>
    <name>NoteListWidget</name>
    <message>
        <source>error</source>
        <translation>error</translation>
    </message>
    <message>
        <source>unknown error.</source>
        <translation>unknown error.</translation>
    </message>
    <message>
        <source>Delete Note</source>
        <translation>Delete note</translation>
    </message>
</context>
<context>
    <name>NoteSearchWidget</name>
    <message>
        <source>Note search</source>
        <translation>Search notes</translation>
    </message>
    <message>
        <source>Search the word.</source>
        <translation>Enter a word to search for.</translation>
    </message>
    <message>
        <source>Noti</source>
        <translation>Notifications</translation>
    </message>
    <message>
        <source>One character searches are not supported.</source>
        <translation>Search again by entering at least two characters.</translation>
    </message>
    <message>
        <source>unknown error.</source>
        <translation>unknown error.</translation>
    </message>
</context>
<context>
    <name>NoteWidget</name>
    <message>
        <source>Backup</source>
        <translation>Back up</translation>
    </message>
    <message>
        <source>Re-send</source>
        <translation>Resend</translation>
    </message>
    <message>
        <source>Forwarding</source>
        <translation>Forward</translation>
    </message>
    <message>
        <source>Do you delete the message?</source>
        <translation>Delete this note?</translation>
    </message>
    <message>
        <source>error</source>
        <translation>error</translation>
    </message>
    <message>
        <source>unknown error.</source>
        <translation>unknown error.</translation>
    </message>
    <message>
        <source>my cloud</source>
        <translation>my cloud</translation>
    </message>
</context>
<context>
    <name>P2P_SessionManager</name>
    <message>
        <source>Unable to listen : %0.</source>
        <translation>Unable to listen: %0.</translation>
    </message>
</context>
<context>
    <name>P2P_SessionRequest</name>
    <message>
        <source>relay server pairing error.</source>
        <translation>Relay server pairing error.</translation>
    </message>
</context>
<context>
    <name>ProfileDlg</name>
    <message>
        <source>Internalphone</source>
        <translation>Internal phone</translation>
    </message>
    <message>
        <source>JobTitle</source>
        <translation>Job title</translation>
    </message>
    <message>
        <source>Supporter Hotline</source>
        <translation>Supporter hotline</translation>
    </message>
    <message>
        <source>Call Hotline</source>
        <translation>Call hotline</translation>
    </message>
    <message>
        <source>Call Mobile</source>
        <translation>Call mobile</translation>
    </message>
</context>
<context>
    <name>ProfileEditWidget</name>
    <message>
        <source>Profile edit</source>
        <translation>Edit profile</translation>
    </message>
    <message>
        <source>Input state message.</source>
        <translation>Enter status message.</translation>
    </message>
    <message>
        <source>Input Business history.</source>
        <translation>Enter your business history.</translation>
    </message>
    <message>
        <source>CompanyPhone</source>
        <translation>Business phone</translation>
    </message>
    <message>
        <source>Internalphone</source>
        <translation>Internal phone</translation>
    </message>
    <message>
        <source>file open error.</source>
        <translation>file open error.</translation>
    </message>
</context>
<context>
    <name>ProfileTeamEditWidget</name>
    <message>
        <source>error</source>
        <translation>error</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>There is new feed.</source>
        <translation>There is a new post.</translation>
    </message>
    <message>
        <source>There is new message.</source>
        <translation>There is a new message.</translation>
    </message>
    <message>
        <source>There is new note.</source>
        <translation>There is a new note.</translation>
    </message>
</context>
<context>
    <name>RankSelectDlg</name>
    <message>
        <source>Add JobTitle/Appointment</source>
        <translation>Add job title/appointment</translation>
    </message>
    <message>
        <source>Add JobTitle/Position</source>
        <translation>Add job title/position</translation>
    </message>
    <message>
        <source>error</source>
        <translation>error</translation>
    </message>
    <message>
        <source>unknown error.</source>
        <translation>unknown error.</translation>
    </message>
    <message>
        <source>JobTitle</source>
        <translation>Job title</translation>
    </message>
</context>
<context>
    <name>RecentFeedWidget</name>
    <message>
        <source>NewsFeed</source>
        <translation>News Feed</translation>
    </message>
</context>
<context>
    <name>SearchRetFeedWidget</name>
    <message>
        <source>Search the word.</source>
        <translation>Enter a word to search for.</translation>
    </message>
    <message>
        <source>Goto Feed</source>
        <translation>Go to feed</translation>
    </message>
</context>
<context>
    <name>SearchRetMsgWidget</name>
    <message>
        <source>Search the word.</source>
        <translation>Enter a word to search for.</translation>
    </message>
    <message>
        <source>Goto Chat</source>
        <translation>Go to chat</translation>
    </message>
</context>
<context>
    <name>SearchWidget</name>
    <message>
        <source>Msgs search</source>
        <translation>Search messages</translation>
    </message>
    <message>
        <source>VORN File Search</source>
        <translation>Search VORN files</translation>
    </message>
    <message>
        <source>Feeds post, #feed number search</source>
        <translation>Search posts, or #number for a post</translation>
    </message>
</context>
<context>
    <name>ShapTagWidget</name>
    <message>
        <source>ShapTagWidget</source>
        <translation>Tags</translation>
    </message>
</context>
<context>
    <name>StorageFileListView</name>
    <message>
        <source>Select a Feedgroup or Chatting room.</source>
        <translation>Select a group feed or a chat room.</translation>
    </message>
    <message>
        <source>There are no files on this chatting room.</source>
        <translation>There are no files in this chat room.</translation>
    </message>
    <message>
        <source>There are no files on this group feed.</source>
        <translation>There are no files in this group feed.</translation>
    </message>
    <message>
        <source>unknown error.</source>
        <translation>unknown error.</translation>
    </message>
</context>
<context>
    <name>StorageFileModel</name>
    <message>
        <source>name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>owner</source>
        <translation>Owner</translation>
    </message>
    <message>
        <source>date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>size</source>
        <translation>Size</translation>
    </message>
</context>
<context>
    <name>StorageFileView</name>
    <message>
        <source>My File Only</source>
        <translation>My files only</translation>
    </message>
    <message>
        <source>All Files</source>
        <translation>All files</translation>
    </message>
    <message>
        <source>Only Media</source>
        <translation>Media only</translation>
    </message>
    <message>
        <source>Only Normal Files</source>
        <translation>Other files only</translation>
    </message>
    <message>
        <source>Sort by Name</source>
        <translation>Sort by name</translation>
    </message>
    <message>
        <source>Sort by Date</source>
        <translation>Sort by date</translation>
    </message>
    <message>
        <source>Ascending Order</source>
        <translation>Ascending order</translation>
    </message>
    <message>
        <source>Descending Order</source>
        <translation>Descending order</translation>
    </message>
    <message>
        <source>GroupFeed</source>
        <translation>Group feed</translation>
    </message>
    <message>
        <source>Search Results</source>
        <translation>Search results</translation>
    </message>
    <message>
        <source>Feed post number was copied.</source>
        <translation>Feed number has been copied.</translation>
    </message>
    <message>
        <source>error</source>
        <translation>error</translation>
    </message>
    <message>
        <source>unknown error.</source>
        <translation>unknown error.</translation>
    </message>
    <message>
        <source>my cloud</source>
        <translation>my cloud</translation>
    </message>
</context>
<context>
    <name>Ui_StorageFileView</name>
    <message>
        <source>StorageFileView</source>
        <translation>Storage files</translation>
    </message>
    <message>
        <source>GroupFeed</source>
        <translation>Group feed</translation>
    </message>
    <message>
        <source>Cloud Link</source>
        <translation>Cloud link</translation>
    </message>
</context>
</TS>
