<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>AttachFileView</name>
    <message>
        <source>Noti</source>
        <translation>Notice</translation>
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
        <translation>Unknown error occurred.</translation>
    </message>
    <message>
        <source>%0 item selected</source>
        <translation>%0 selected</translation>
    </message>
    <message>
        <source>Are you sure you want to permanently delete the file?                                                         
(No recovery after deletion)                                                         

When deleting a file being shared                                                         
Other users will not be able to see the file.</source>
        <translation>Are you sure you want to permanently delete the file?
(It cannot be recovered.)

If the file is shared,
other users will no longer see it.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Manage attached files</source>
        <translation>Manage attached files</translation>
    </message>
    <message>
        <source>Manage attached files search result</source>
        <translation>Attached files: search results</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>Remaining capacity</source>
        <translation>Remaining capacity</translation>
    </message>
    <message>
        <source>There is no selected item.</source>
        <translation>There is no selected item.</translation>
    </message>
    <message>
        <source>Trash</source>
        <translation>Trash</translation>
    </message>
    <message>
        <source>Used capacity</source>
        <translation>Used capacity</translation>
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
        <translation>Yes</translation>
    </message>
    <message>
        <source>no</source>
        <translation>No</translation>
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
        <translation>Image transfer</translation>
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
        <translation>Error</translation>
    </message>
    <message>
        <source>unknown error.</source>
        <translation>Unknown error occurred.</translation>
    </message>
    <message>
        <source>notice</source>
        <translation>Notice</translation>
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
        <translation>Your storage is full: you cannot upload files.</translation>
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
        <translation>Capture the screen</translation>
    </message>
    <message>
        <source>A link to a file can not be uploaded: %0</source>
        <translation>A link to a file cannot be uploaded: %0</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Cannot send because contents is too much.</source>
        <translation>The contents are too long to send.</translation>
    </message>
    <message>
        <source>Cloud attach button</source>
        <translation>Attach from cloud</translation>
    </message>
    <message>
        <source>Compulsory notification</source>
        <translation>Compulsory notification</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>File attach button</source>
        <translation>Attach a file</translation>
    </message>
    <message>
        <source>Folders can not be added.</source>
        <translation>Folders cannot be added.</translation>
    </message>
    <message>
        <source>If you change the team to post will remove the applied tags and attached cloud files.Do you want to continue?</source>
        <translation>Changing the team removes the applied tags and the attached cloud files. Do you want to continue?</translation>
    </message>
    <message>
        <source>It has been canceled.</source>
        <translation>It has been canceled.</translation>
    </message>
    <message>
        <source>Leave a message for colleagues in %0!</source>
        <translation>Leave a message for colleagues in %0!</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>Open VORN folder</source>
        <translation>Open VORN folder</translation>
    </message>
    <message>
        <source>Please clean up the space and try uploading the file again.</source>
        <translation>Please free up some storage and upload the file again.</translation>
    </message>
    <message>
        <source>Please input contents.</source>
        <translation>Please input contents.</translation>
    </message>
    <message>
        <source>Please note that attachments from group feeds older than 3 years (36 months) will be deleted.</source>
        <translation>Please note that attachments from group feeds older than 3 years (36 months) will be deleted.</translation>
    </message>
    <message>
        <source>Please select feed group.</source>
        <translation>Please select a group feed.</translation>
    </message>
    <message>
        <source>Please try and clean up the capacity of the file and upload it again.</source>
        <translation>Please free up some storage and upload the file again.</translation>
    </message>
    <message>
        <source>Post</source>
        <translation>Post</translation>
    </message>
    <message>
        <source>Select group.</source>
        <translation>Select a group.</translation>
    </message>
    <message>
        <source>VornDefaultPath</source>
        <translation>VORN\공용업무함</translation>
    </message>
    <message>
        <source>You can upload up to %0 per file.</source>
        <translation>You can upload up to %0 per file.</translation>
    </message>
    <message>
        <source>You do not have permission.</source>
        <translation>You do not have permission.</translation>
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
    <message>
        <source>share</source>
        <translation>Shared</translation>
    </message>
</context>
<context>
    <name>BackupNoteDlg</name>
    <message>
        <source>Backup Note</source>
        <translation>Back up note</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Number</translation>
    </message>
</context>
<context>
    <name>ChattingDlg</name>
    <message>
        <source>image transfer</source>
        <translation>Image transfer</translation>
    </message>
    <message>
        <source>FileUpload</source>
        <translation>Upload</translation>
    </message>
    <message>
        <source>You can not upload capacity is insufficient.</source>
        <translation>Your storage is full: you cannot upload files.</translation>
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
        <translation> is not logged in on a PC.</translation>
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
        <translation>Clipboard image</translation>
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
        <translation>My Cloud</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>Do you want to send the clipboard image?</source>
        <translation>Do you want to send the clipboard image?</translation>
    </message>
    <message>
        <source>Failed to save the image.</source>
        <translation>Failed to save the image.</translation>
    </message>
    <message>
        <source>Folders can not be added.</source>
        <translation>Folders cannot be added.</translation>
    </message>
    <message>
        <source>My capacity is exceeded could not upload files.                                    
Please clean up the space and try uploading the file again.                                    
Attempts to transfer large files.</source>
        <translation>Your storage is full: the files could not be uploaded.
Please free up some storage and upload the files again.
Trying a direct transfer.</translation>
    </message>
    <message>
        <source>My capacity is exceeded could not upload files.                                        
Please clean up the space and try uploading the file again.                                        
Attempts to transfer large files.</source>
        <translation>Your storage is full: the files could not be uploaded.
Please free up some storage and upload the files again.
Trying a direct transfer.</translation>
    </message>
    <message>
        <source>Other files are already transferred.</source>
        <translation>Other files are already being transferred.</translation>
    </message>
    <message>
        <source>Please try and clean up the capacity of the file and upload it again.</source>
        <translation>Please free up some storage and upload the file again.</translation>
    </message>
    <message>
        <source>Send these files to this room?</source>
        <translation>Send these files to this room?</translation>
    </message>
    <message>
        <source>The absence information of %0 is %1.</source>
        <translation>%0 is away: %1.</translation>
    </message>
    <message>
        <source>The person who took over the task was %0.</source>
        <translation>Their tasks have been taken over by %0.</translation>
    </message>
    <message>
        <source>You can upload up to %0 per file.</source>
        <translation>You can upload up to %0 per file.</translation>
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
        <translation>Cancel</translation>
    </message>
    <message>
        <source>unknown error.</source>
        <translation>Unknown error occurred.</translation>
    </message>
    <message>
        <source>Feed post number was copied.</source>
        <translation>The post number has been copied.</translation>
    </message>
    <message>
        <source>Are you sure you want to permanently delete posts?</source>
        <translation>Are you sure you want to permanently delete this post?</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>If you turn off the watch state will delete all notifications in this article. Are you sure you want to release?</source>
        <translation>Stop watching? This will also delete any related watch notifications. Are you sure you want to stop watching the post?</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>Yes, Don't show again</source>
        <translation>Yes, don't show this again</translation>
    </message>
    <message>
        <source>You do not have permission.</source>
        <translation>You do not have permission.</translation>
    </message>
</context>
<context>
    <name>DetailReplyInput</name>
    <message>
        <source>Screen Capture button</source>
        <translation>Capture the screen</translation>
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
        <translation>Image transfer</translation>
    </message>
    <message>
        <source>error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>unknown error.</source>
        <translation>Unknown error occurred.</translation>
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
        <translation>Your storage is full: you cannot upload files.</translation>
    </message>
    <message>
        <source>notice</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>Write fail. Please try again.</source>
        <translation>Posting failed. Please try again.</translation>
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
        <source>Cloud attach button</source>
        <translation>Attach from cloud</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>Do you want to cancel your comment?</source>
        <translation>Do you want to cancel your comment?</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>File attach button</source>
        <translation>Attach a file</translation>
    </message>
    <message>
        <source>Folders can not be added.</source>
        <translation>Folders cannot be added.</translation>
    </message>
    <message>
        <source>It has been canceled.</source>
        <translation>It has been canceled.</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>Register</source>
        <translation>Post</translation>
    </message>
    <message>
        <source>Replace the file?</source>
        <translation>Replace the file?</translation>
    </message>
    <message>
        <source>The original file has expired and cannot be loaded.</source>
        <translation>The original file has expired and cannot be loaded.</translation>
    </message>
    <message>
        <source>VORN folder path</source>
        <translation>VORN folder path</translation>
    </message>
    <message>
        <source>VornDefaultPath</source>
        <translation>VORN\공용업무함</translation>
    </message>
    <message>
        <source>You do not have permission.</source>
        <translation>You do not have permission.</translation>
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
        <translation>Yes</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Cancel</translation>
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
        <source>the post was deleted.</source>
        <translation>The post has been deleted.</translation>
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
        <translation>Error</translation>
    </message>
    <message>
        <source>unknown error.</source>
        <translation>Unknown error occurred.</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Edit push</source>
        <translation>Push settings</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>If you watch feed,
we will send you watch notification each time someone posts in this group feed.
Each post is settable so that you can choose not to receive the notification selectively.</source>
        <translation>If you watch this group feed,
you get a watch notification each time someone posts in it.
You can turn the notification off for each post.</translation>
    </message>
    <message>
        <source>Notify</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>Notify setting success.</source>
        <translation>Notification settings saved.</translation>
    </message>
    <message>
        <source>Push notifications for comments</source>
        <translation>Push notifications for comments</translation>
    </message>
    <message>
        <source>Push notifications for posts</source>
        <translation>Push notifications for posts</translation>
    </message>
    <message>
        <source>Watch posts in this group feed.</source>
        <translation>Watch posts in this group feed.</translation>
    </message>
    <message>
        <source>You do not have permission.</source>
        <translation>You do not have permission.</translation>
    </message>
</context>
<context>
    <name>FGConfigAutoJoinPage</name>
    <message>
        <source>JobTitle/Appointment</source>
        <translation>Job title/appointment</translation>
    </message>
    <message>
        <source>JobTitle/Position</source>
        <translation>Job title/position</translation>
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
        <translation>Error</translation>
    </message>
    <message>
        <source>unknown error.</source>
        <translation>Unknown error occurred.</translation>
    </message>
    <message>
        <source>%0 piece</source>
        <translation>%0</translation>
    </message>
    <message>
        <source>JobTitle</source>
        <translation>Job title</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>All</source>
        <translation>All</translation>
    </message>
    <message>
        <source>An error occurred while communicating with the server.</source>
        <translation>An error occurred while communicating with the server.</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Appointment</source>
        <translation>Appointment</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Config setting success.</source>
        <translation>Applied.</translation>
    </message>
    <message>
        <source>Division</source>
        <translation>Division</translation>
    </message>
    <message>
        <source>Failed to load auto invite settings.</source>
        <translation>Failed to load auto invite settings.</translation>
    </message>
    <message>
        <source>No item selected. please try again.</source>
        <translation>No item selected. Please try again.</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>Notify</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Set this group feed as an auto-invite group feed.</source>
        <translation>Set this group feed as an auto-invite group feed.</translation>
    </message>
    <message>
        <source>The setup failed. Please check your selection.</source>
        <translation>The setup failed. Please check your selection.</translation>
    </message>
    <message>
        <source>Too many users in group.</source>
        <translation>Too many group members.</translation>
    </message>
    <message>
        <source>When you set up an auto-invite, colleagues who meet the criteria you set are automatically invited to this group feed.</source>
        <translation>When you set up an auto-invite, colleagues who meet the criteria you set are automatically invited to this group feed.</translation>
    </message>
    <message>
        <source>You can not invite more than %0 people.</source>
        <translation>You cannot invite more than %0 people.</translation>
    </message>
    <message>
        <source>You do not have permission.</source>
        <translation>You do not have permission.</translation>
    </message>
</context>
<context>
    <name>FGConfigChangeNamePage</name>
    <message>
        <source>Please enter a groupfeed name.</source>
        <translation>Please enter a group feed name.</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>Notice</translation>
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
        <translation>Error</translation>
    </message>
    <message>
        <source>unknown error.</source>
        <translation>Unknown error occurred.</translation>
    </message>
    <message>
        <source>Admin only delete</source>
        <translation>Admin only delete</translation>
    </message>
    <message>
        <source>Admin only invite</source>
        <translation>Admin only invite</translation>
    </message>
    <message>
        <source>Admin only write</source>
        <translation>Admin only write</translation>
    </message>
    <message>
        <source>All members delete</source>
        <translation>All members delete</translation>
    </message>
    <message>
        <source>All members invite</source>
        <translation>All members invite</translation>
    </message>
    <message>
        <source>All members write</source>
        <translation>All members write</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Collectively applied to members.</source>
        <translation>Applied to all members.</translation>
    </message>
    <message>
        <source>Config setting success.</source>
        <translation>Applied.</translation>
    </message>
    <message>
        <source>Fixed groups</source>
        <translation>Fixed groups</translation>
    </message>
    <message>
        <source>Functional-Unit Settings</source>
        <translation>Functional unit settings</translation>
    </message>
    <message>
        <source>Groupfeed that are set will appear in Functional-Unit list.
Only administrator can manage
deleting posts and exit of this groupfeed.</source>
        <translation>This group feed will appear in the functional unit list.
Only admins can delete its posts
or leave this group feed.</translation>
    </message>
    <message>
        <source>Groupfeed that are set will appear in fixed groupfeed list.
Only administrator can manage
deleting posts and exit of this groupfeed.</source>
        <translation>This group feed will appear in the fixed group feed list.
Only admins can delete its posts
or leave this group feed.</translation>
    </message>
    <message>
        <source>Notify</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>Push notifications for comments</source>
        <translation>Push notifications for comments</translation>
    </message>
    <message>
        <source>Push notifications for posts</source>
        <translation>Push notifications for posts</translation>
    </message>
    <message>
        <source>Set presets for members.
If you watch feed, we will send you watch notification each time someone posts in this group feed.
Each post is settable so that you can choose not to receive the notification selectively.</source>
        <translation>Set the defaults for the members.
Members who watch this group feed get a watch notification each time someone posts in it.
They can turn the notification off for each post.</translation>
    </message>
    <message>
        <source>Set this group feed to Functional-Unit.</source>
        <translation>Make this group feed a functional unit.</translation>
    </message>
    <message>
        <source>Set this group feed to fixed.</source>
        <translation>Make this group feed fixed.</translation>
    </message>
    <message>
        <source>Setting an initial value to the members.</source>
        <translation>Set the initial values for the members.</translation>
    </message>
    <message>
        <source>Watch posts in this group feed.</source>
        <translation>Watch posts in this group feed.</translation>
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
    <message>
        <source>Notice</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>Only administrator is able to use
exit of Functional-Unit groupfeed.</source>
        <translation>Only admins can leave
a functional unit group feed.</translation>
    </message>
    <message>
        <source>Only administrator is able to use
exit of fixed groupfeed.</source>
        <translation>Only admins can leave
a fixed group feed.</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Question</translation>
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
    <message>
        <source>%0 people read</source>
        <translation>%0 people read</translation>
    </message>
    <message>
        <source>%0 people unread</source>
        <translation>%0 people have not read</translation>
    </message>
    <message>
        <source>Are you sure you want to permanently delete this comment?</source>
        <translation>Are you sure you want to permanently delete this comment?</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>It failed to save it to %0.</source>
        <translation>Failed to save to %0.</translation>
    </message>
    <message>
        <source>It was saved to %0.</source>
        <translation>It was saved to %0.</translation>
    </message>
    <message>
        <source>Members</source>
        <translation>Members</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>Please enter your search term</source>
        <translation>Please enter a search term.</translation>
    </message>
    <message>
        <source>Save to cloud</source>
        <translation>Save to cloud</translation>
    </message>
    <message>
        <source>The original file has expired and cannot be loaded.</source>
        <translation>The original file has expired and cannot be loaded.</translation>
    </message>
    <message>
        <source>There is a work in progress. Do you want to continue?</source>
        <translation>There is a work in progress. Do you want to continue?</translation>
    </message>
</context>
<context>
    <name>FeedFileListItemDelegate</name>
    <message>
        <source>Select All</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source> (Deleted file)</source>
        <translation> (Deleted file)</translation>
    </message>
    <message>
        <source>Save to cloud</source>
        <translation>Save to cloud</translation>
    </message>
    <message>
        <source>Save to pc</source>
        <translation>Save to PC</translation>
    </message>
</context>
<context>
    <name>FeedGroupNameDlg</name>
    <message>
        <source>Please enter a groupfeed name.</source>
        <translation>Please enter a group feed name.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Create a group</source>
        <translation>Create a group</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Invite</source>
        <translation>Invite</translation>
    </message>
    <message>
        <source>Member</source>
        <translation>Member</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>Unknown error has occurred.</source>
        <translation>Unknown error has occurred.</translation>
    </message>
    <message>
        <source>You can not invite more than %0 people.</source>
        <translation>You cannot invite more than %0 people.</translation>
    </message>
</context>
<context>
    <name>FeedInformListItemDelegate</name>
    <message>
        <source>You are automatically invited to groupfeed %0.</source>
        <translation>You were automatically invited to group feed %0.</translation>
    </message>
    <message>
        <source>%0 banish you in %1.</source>
        <translation>%0 removed you from group feed %1.</translation>
    </message>
    <message>
        <source>%0 more</source>
        <translation>%0 more</translation>
    </message>
    <message>
        <source>%0 release the manager in %1.</source>
        <translation>%0 removed you as an admin of group feed %1.</translation>
    </message>
    <message>
        <source>%0 replied to %1's comment.</source>
        <translation>%0 replied to %1's comment.</translation>
    </message>
    <message>
        <source>%0 replied to your comment.</source>
        <translation>%0 replied to your comment.</translation>
    </message>
    <message>
        <source>%0 tagged you in post.</source>
        <translation>%0 tagged you in a post.</translation>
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
    <message>
        <source>%0 Support</source>
        <translation>%0 Support</translation>
    </message>
    <message>
        <source>Create a feed group</source>
        <translation>Create a group feed</translation>
    </message>
    <message>
        <source>Create a feed group,</source>
        <translation>Create a group feed,</translation>
    </message>
    <message>
        <source>Like 0</source>
        <translation>Like 0</translation>
    </message>
    <message>
        <source>Please share your thoughts with like and comment.</source>
        <translation>and share your thoughts with likes and comments.</translation>
    </message>
    <message>
        <source>Share a video, image and file containing the job description,</source>
        <translation>Share videos, images and files about your work,</translation>
    </message>
    <message>
        <source>Show more</source>
        <translation>See more</translation>
    </message>
    <message>
        <source>Take advantage of the variety the job.</source>
        <translation>and make the most of your work.</translation>
    </message>
    <message>
        <source>You have created a %0 team.</source>
        <translation>You have created the %0 team.</translation>
    </message>
</context>
<context>
    <name>FileDownloadDlg</name>
    <message>
        <source>Save Attachment</source>
        <translation>Save attachment</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>File download has been canceled.</source>
        <translation>File download has been canceled.</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>The original file has expired and cannot be loaded.</source>
        <translation>The original file has expired and cannot be loaded.</translation>
    </message>
    <message>
        <source>The original file is deleted or unavailable.</source>
        <translation>The original file is deleted or unavailable.</translation>
    </message>
    <message>
        <source>This file can run programs on your computer. Open it anyway?</source>
        <translation>This file can run programs on your computer. Open it anyway?</translation>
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
    <message>
        <source>AM %0:</source>
        <translation>AM %0:</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>PM %0:</source>
        <translation>PM %0:</translation>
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
    <message>
        <source>Notice</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>Rotate</translation>
    </message>
    <message>
        <source>Save to cloud</source>
        <translation>Save to cloud</translation>
    </message>
    <message>
        <source>Save to pc</source>
        <translation>Save to PC</translation>
    </message>
    <message>
        <source>The original file has expired and cannot be loaded.</source>
        <translation>The original file has expired and cannot be loaded.</translation>
    </message>
    <message>
        <source>The original file is deleted or unavailable.</source>
        <translation>The original file is deleted or unavailable.</translation>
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
    <message>
        <source>Colleagues</source>
        <translation>Colleagues</translation>
    </message>
    <message>
        <source>Quick chat</source>
        <translation>Quick chat</translation>
    </message>
    <message>
        <source>Show appointment</source>
        <translation>Show appointment</translation>
    </message>
    <message>
        <source>Show job and status</source>
        <translation>Show job and status</translation>
    </message>
    <message>
        <source>Show position</source>
        <translation>Show position</translation>
    </message>
    <message>
        <source>The exit room</source>
        <translation>Rooms you left</translation>
    </message>
    <message>
        <source>View chat rooms you left</source>
        <translation>View chat rooms you left</translation>
    </message>
</context>
<context>
    <name>MCPageFile</name>
    <message>
        <source>Download Path</source>
        <translation>Download path</translation>
    </message>
    <message>
        <source>Download to specified download path</source>
        <translation>Download to specified download path</translation>
    </message>
    <message>
        <source>Specify download path for each download</source>
        <translation>Specify download path for each download</translation>
    </message>
</context>
<context>
    <name>MCPageGeneral</name>
    <message>
        <source>AutoPlay</source>
        <translation>Auto start</translation>
    </message>
    <message>
        <source>Automatically Log In at service start up</source>
        <translation>Log in automatically at start-up</translation>
    </message>
    <message>
        <source>AutoPlay at Windows start up</source>
        <translation>Start when you log in</translation>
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
        <translation>Automatic login</translation>
    </message>
    <message>
        <source>1 min</source>
        <translation>1 min</translation>
    </message>
    <message>
        <source>10 min</source>
        <translation>10 min</translation>
    </message>
    <message>
        <source>3 min</source>
        <translation>3 min</translation>
    </message>
    <message>
        <source>5 min</source>
        <translation>5 min</translation>
    </message>
    <message>
        <source>For your privacy, please use only your personal PC, not a public PC.</source>
        <translation>For your privacy, please use only your personal PC, not a public PC.</translation>
    </message>
    <message>
        <source>Keep last layout</source>
        <translation>Keep last layout</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>Quick window</source>
        <translation>Quick window</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>Text size</source>
        <translation>Text size</translation>
    </message>
</context>
<context>
    <name>MCPageGroup</name>
    <message>
        <source>Group feed Notifications</source>
        <translation>Group feed notifications</translation>
    </message>
    <message>
        <source>Exclude groups that have not been notified from recent posts</source>
        <translation>Leave groups with notifications off out of recent posts</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>Notice</translation>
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
    <message>
        <source>Action</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>Animation</source>
        <translation>Animation</translation>
    </message>
    <message>
        <source>Chat notification</source>
        <translation>Chat notification</translation>
    </message>
    <message>
        <source>Mobile notification</source>
        <translation>Mobile notification</translation>
    </message>
    <message>
        <source>Note notification</source>
        <translation>Note notification</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>Receive</source>
        <translation>Receive</translation>
    </message>
    <message>
        <source>Receive notification from PC when switching state.</source>
        <translation>Receive notification from PC when switching state.</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Sound</translation>
    </message>
    <message>
        <source>Sound on</source>
        <translation>Sound on</translation>
    </message>
    <message>
        <source>View</source>
        <translation>View</translation>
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
        <translation>Cancel</translation>
    </message>
    <message>
        <source>my cloud</source>
        <translation>My Cloud</translation>
    </message>
    <message>
        <source>error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>unknown error.</source>
        <translation>Unknown error occurred.</translation>
    </message>
    <message>
        <source>open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>%0 item selected</source>
        <translation>%0 selected</translation>
    </message>
    <message>
        <source>stash</source>
        <translation>Stash</translation>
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
        <translation>Yes</translation>
    </message>
    <message>
        <source>no</source>
        <translation>No</translation>
    </message>
    <message>
        <source>There is no selected Team. Please try again.</source>
        <translation>There is no selected team. Please try again.</translation>
    </message>
    <message>
        <source>%0users</source>
        <translation>%0 users</translation>
    </message>
    <message>
        <source>Failed to open vorn folder.
In Preferences Please check the path.</source>
        <translation>Failed to open VORN folder.
Please check the path in preferences.</translation>
    </message>
    <message>
        <source>image transfer</source>
        <translation>Image transfer</translation>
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
        <translation>Your storage is full: you cannot upload files.</translation>
    </message>
    <message>
        <source>Post fail. Please try again.</source>
        <translation>Posting failed. Please try again.</translation>
    </message>
    <message>
        <source>Screen Capture button</source>
        <translation>Capture the screen</translation>
    </message>
    <message>
        <source>Reserve Date</source>
        <translation>Reservation date</translation>
    </message>
    <message>
        <source>Reserve Send</source>
        <translation>Send at set time</translation>
    </message>
    <message>
        <source>%0 others</source>
        <translation>%0 other people</translation>
    </message>
    <message>
        <source>0 users</source>
        <translation>0 users</translation>
    </message>
    <message>
        <source>Are you sure you want to cancel making note?</source>
        <translation>Are you sure you want to cancel this note?</translation>
    </message>
    <message>
        <source>Are you sure you want to cancel your reservation?</source>
        <translation>Are you sure you want to cancel your reservation?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Clear style</source>
        <translation>Clear style</translation>
    </message>
    <message>
        <source>Cloud attach button</source>
        <translation>Attach from cloud</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>Contents:</source>
        <translation>Contents:</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>File attach button</source>
        <translation>Attach a file</translation>
    </message>
    <message>
        <source>Files cannot be added while the note is being sent.</source>
        <translation>Files cannot be added while the note is being sent.</translation>
    </message>
    <message>
        <source>Folders can not be added.</source>
        <translation>Folders cannot be added.</translation>
    </message>
    <message>
        <source>If you change the team to post will remove the applied tags and attached cloud files.Do you want to continue?</source>
        <translation>Changing the team removes the applied tags and the attached cloud files. Do you want to continue?</translation>
    </message>
    <message>
        <source>It has been canceled.</source>
        <translation>It has been canceled.</translation>
    </message>
    <message>
        <source>Leave a note for your colleagues!</source>
        <translation>Leave a note for your colleagues!</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>Notify</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>Open VORN folder</source>
        <translation>Open VORN folder</translation>
    </message>
    <message>
        <source>Please enter a recipient.</source>
        <translation>Please enter a recipient.</translation>
    </message>
    <message>
        <source>Please enter a subject.</source>
        <translation>Please enter a subject.</translation>
    </message>
    <message>
        <source>Please input contents.</source>
        <translation>Please input contents.</translation>
    </message>
    <message>
        <source>Please select a team.</source>
        <translation>Please select a team.</translation>
    </message>
    <message>
        <source>Please set the reservation time to a time later than the current time.</source>
        <translation>Please set the reservation time to a time later than the current time.</translation>
    </message>
    <message>
        <source>Press [+]button to enter recipients.</source>
        <translation>Press the [+] button to add recipients.</translation>
    </message>
    <message>
        <source>Recipients</source>
        <translation>Recipients</translation>
    </message>
    <message>
        <source>Recipients:</source>
        <translation>Recipients:</translation>
    </message>
    <message>
        <source>Reservation</source>
        <translation>Reservation</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>Sender:</source>
        <translation>Sender:</translation>
    </message>
    <message>
        <source>Sent date:</source>
        <translation>Sent date:</translation>
    </message>
    <message>
        <source>Stopped or deleted users will not receive messages. Would you like to send a message except those users?</source>
        <translation>Suspended or deleted users will not receive the note. Send it to the other recipients?</translation>
    </message>
    <message>
        <source>The maximum number of recipients is %0.</source>
        <translation>The maximum number of recipients is %0.</translation>
    </message>
    <message>
        <source>Title:</source>
        <translation>Title:</translation>
    </message>
    <message>
        <source>Too many recipients.</source>
        <translation>Too many recipients.</translation>
    </message>
    <message>
        <source>VornDefaultPath</source>
        <translation>VORN\공용업무함</translation>
    </message>
    <message>
        <source>You cannot send a message because the recipient is a stopped or deleted user.</source>
        <translation>The note cannot be sent: the recipient is a suspended or deleted user.</translation>
    </message>
    <message>
        <source>You do not have permission.</source>
        <translation>You do not have permission.</translation>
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
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Inbox</source>
        <translation>Inbox</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Sent</source>
        <translation>Sent</translation>
    </message>
    <message>
        <source>There are no notes.</source>
        <translation>There are no notes.</translation>
    </message>
    <message>
        <source>There are no unread notes.</source>
        <translation>There are no unread notes.</translation>
    </message>
    <message>
        <source>There is no reservation note.</source>
        <translation>There are no reserved notes.</translation>
    </message>
    <message>
        <source>View only booking notes</source>
        <translation>View only reserved notes</translation>
    </message>
    <message>
        <source>View only unread notes</source>
        <translation>View only unread notes</translation>
    </message>
</context>
<context>
    <name>NoteListWidget</name>
    <message>
        <source>error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>unknown error.</source>
        <translation>Unknown error occurred.</translation>
    </message>
    <message>
        <source>Delete Note</source>
        <translation>Delete note</translation>
    </message>
    <message>
        <source>Are you sure you want to delete a note?</source>
        <translation>Are you sure you want to delete this note?</translation>
    </message>
    <message>
        <source>Are you sure you want to delete all notes?</source>
        <translation>Are you sure you want to delete all notes?</translation>
    </message>
    <message>
        <source>Are you sure you want to delete all the notes you read?</source>
        <translation>Are you sure you want to delete all the notes you read?</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the reservation note? If you delete it, your reservation will be cancelled.</source>
        <translation>Are you sure you want to delete the reserved note? Deleting it cancels the reservation.</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Delete all notes</source>
        <translation>Delete all notes</translation>
    </message>
    <message>
        <source>Delete current note</source>
        <translation>Delete current note</translation>
    </message>
    <message>
        <source>Delete only booking notes</source>
        <translation>Delete only reserved notes</translation>
    </message>
    <message>
        <source>Delete only read notes</source>
        <translation>Delete only read notes</translation>
    </message>
    <message>
        <source>Recipients</source>
        <translation>Recipients</translation>
    </message>
    <message>
        <source>Sender</source>
        <translation>Sender</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Title</translation>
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
        <translation>Notice</translation>
    </message>
    <message>
        <source>One character searches are not supported.</source>
        <translation>Search again by entering at least two characters.</translation>
    </message>
    <message>
        <source>unknown error.</source>
        <translation>Unknown error occurred.</translation>
    </message>
    <message>
        <source>Inbox</source>
        <translation>Inbox</translation>
    </message>
    <message>
        <source>No results were found.</source>
        <translation>No results.</translation>
    </message>
    <message>
        <source>Sent</source>
        <translation>Sent</translation>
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
        <translation>Error</translation>
    </message>
    <message>
        <source>unknown error.</source>
        <translation>Unknown error occurred.</translation>
    </message>
    <message>
        <source>my cloud</source>
        <translation>My Cloud</translation>
    </message>
    <message>
        <source>%0 read</source>
        <translation>%0 read</translation>
    </message>
    <message>
        <source>An error occurred while communicating with the server.</source>
        <translation>An error occurred while communicating with the server.</translation>
    </message>
    <message>
        <source>Are you sure you want to cancel your reservation?</source>
        <translation>Are you sure you want to cancel your reservation?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Cancel </source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Cancel reservation</source>
        <translation>Cancel reservation</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>Complete</translation>
    </message>
    <message>
        <source>Delete note</source>
        <translation>Delete note</translation>
    </message>
    <message>
        <source>Failure</source>
        <translation>Failure</translation>
    </message>
    <message>
        <source>It failed to save it to %0.</source>
        <translation>Failed to save to %0.</translation>
    </message>
    <message>
        <source>It was saved to %0.</source>
        <translation>It was saved to %0.</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>People who read</source>
        <translation>People who read</translation>
    </message>
    <message>
        <source>Recipients</source>
        <translation>Recipients</translation>
    </message>
    <message>
        <source>Reply</source>
        <translation>Reply</translation>
    </message>
    <message>
        <source>Reply all</source>
        <translation>Reply all</translation>
    </message>
    <message>
        <source>Reservation</source>
        <translation>Reservation</translation>
    </message>
    <message>
        <source>Save to cloud</source>
        <translation>Save to cloud</translation>
    </message>
    <message>
        <source>This note cannot be confirmed.</source>
        <translation>This note cannot be confirmed.</translation>
    </message>
    <message>
        <source>You can not save due to insufficient %0 space.</source>
        <translation>You cannot save due to insufficient %0 space.</translation>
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
        <source>→ Go</source>
        <translation>→ Go</translation>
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
    <message>
        <source>Error</source>
        <translation>Error</translation>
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
    <message>
        <source>%1month %2day</source>
        <translation>%1month %2day</translation>
    </message>
    <message>
        <source>Absence</source>
        <translation>Absence</translation>
    </message>
    <message>
        <source>Appointment</source>
        <translation>Appointment</translation>
    </message>
    <message>
        <source>Attendance</source>
        <translation>Attendance</translation>
    </message>
    <message>
        <source>Business consignee</source>
        <translation>Business consignee</translation>
    </message>
    <message>
        <source>Copied to clipboard.</source>
        <translation>Copied to clipboard.</translation>
    </message>
    <message>
        <source>Department</source>
        <translation>Department</translation>
    </message>
    <message>
        <source>Dormant user</source>
        <translation>Dormant user</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>Email</translation>
    </message>
    <message>
        <source>Hotline</source>
        <translation>Hotline</translation>
    </message>
    <message>
        <source>Job and status</source>
        <translation>Job and status</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Loading...</translation>
    </message>
    <message>
        <source>Main business</source>
        <translation>Main business</translation>
    </message>
    <message>
        <source>Memo</source>
        <translation>Memo</translation>
    </message>
    <message>
        <source>Mobile phone</source>
        <translation>Mobile phone</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>OP in charge</source>
        <translation>OP in charge</translation>
    </message>
    <message>
        <source>Person in charge</source>
        <translation>Person in charge</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Status message</source>
        <translation>Status message</translation>
    </message>
    <message>
        <source>Supporter</source>
        <translation>Supporter</translation>
    </message>
    <message>
        <source>Supporter rank</source>
        <translation>Supporter rank</translation>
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
        <translation>The file could not be opened.</translation>
    </message>
    <message>
        <source>Attendance</source>
        <translation>Attendance</translation>
    </message>
    <message>
        <source>Birthday</source>
        <translation>Birthday</translation>
    </message>
    <message>
        <source>Birthday/Holiday</source>
        <translation>Birthday/celebration day</translation>
    </message>
    <message>
        <source>Business consignee</source>
        <translation>Business consignee</translation>
    </message>
    <message>
        <source>Business history</source>
        <translation>Business history</translation>
    </message>
    <message>
        <source>Default profile</source>
        <translation>Default profile</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>Email</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Job and status</source>
        <translation>Job and status</translation>
    </message>
    <message>
        <source>Main business</source>
        <translation>Main business</translation>
    </message>
    <message>
        <source>Memo</source>
        <translation>Memo</translation>
    </message>
    <message>
        <source>Mobile phone</source>
        <translation>Mobile phone</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>No status</source>
        <translation>No status</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>Please complete your %0.</source>
        <translation>Please complete your %0.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Status message</source>
        <translation>Status message</translation>
    </message>
    <message>
        <source>Team profile</source>
        <translation>Team profile</translation>
    </message>
    <message>
        <source>Unknown error has occurred.</source>
        <translation>Unknown error has occurred.</translation>
    </message>
    <message>
        <source>Work phone</source>
        <translation>Work phone</translation>
    </message>
    <message>
        <source>Write your memo.</source>
        <translation>Write your memo.</translation>
    </message>
    <message>
        <source>day</source>
        <translation>day</translation>
    </message>
    <message>
        <source>month</source>
        <translation>month</translation>
    </message>
    <message>
        <source>year</source>
        <translation>year</translation>
    </message>
</context>
<context>
    <name>ProfileTeamEditWidget</name>
    <message>
        <source>error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>%1month %2day</source>
        <translation>%1month %2day</translation>
    </message>
    <message>
        <source>Birthday</source>
        <translation>Birthday</translation>
    </message>
    <message>
        <source>Birthday/Holiday</source>
        <translation>Birthday/celebration day</translation>
    </message>
    <message>
        <source>Department</source>
        <translation>Department</translation>
    </message>
    <message>
        <source>Duty</source>
        <translation>Duty</translation>
    </message>
    <message>
        <source>Edit profile</source>
        <translation>Edit profile</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>Email</translation>
    </message>
    <message>
        <source>Intern</source>
        <translation>Intern</translation>
    </message>
    <message>
        <source>Main business</source>
        <translation>Main business</translation>
    </message>
    <message>
        <source>Mobile phone</source>
        <translation>Mobile phone</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>Rank</source>
        <translation>Rank</translation>
    </message>
    <message>
        <source>Reset this team's profile to the default profile?</source>
        <translation>Reset this team's profile to the default profile?</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Status message</source>
        <translation>Status message</translation>
    </message>
    <message>
        <source>Work phone</source>
        <translation>Work phone</translation>
    </message>
    <message>
        <source>file open error.</source>
        <translation>The file could not be opened.</translation>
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
    <message>
        <source>Approval</source>
        <translation>Approval</translation>
    </message>
    <message>
        <source>Chatbot</source>
        <translation>Chatbot</translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>Groupware</source>
        <translation>Groupware</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Notices</source>
        <translation>Notices</translation>
    </message>
    <message>
        <source>Qorv Talk</source>
        <translation>Qorv Talk</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>[%0]</source>
        <translation>[%0]</translation>
    </message>
    <message>
        <source>[%0] </source>
        <translation>[%0] </translation>
    </message>
    <message>
        <source>file</source>
        <translation>file</translation>
    </message>
    <message>
        <source>image</source>
        <translation>image</translation>
    </message>
    <message>
        <source>video</source>
        <translation>video</translation>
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
        <translation>Error</translation>
    </message>
    <message>
        <source>unknown error.</source>
        <translation>Unknown error occurred.</translation>
    </message>
    <message>
        <source>JobTitle</source>
        <translation>Job title</translation>
    </message>
    <message>
        <source>%0 item selected</source>
        <translation>%0 selected</translation>
    </message>
    <message>
        <source>An error occurred while communicating with the server.</source>
        <translation>An error occurred while communicating with the server.</translation>
    </message>
    <message>
        <source>Appointment</source>
        <translation>Appointment</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>No item selected. please try again.</source>
        <translation>No item selected. Please try again.</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Select</translation>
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
        <translation>Go to post</translation>
    </message>
    <message>
        <source>No results were found.</source>
        <translation>No results.</translation>
    </message>
    <message>
        <source>This feed doesn't exist.</source>
        <translation>This post doesn't exist.</translation>
    </message>
    <message>
        <source>This feed isn't from group feeds you joined.</source>
        <translation>This post is not in a group feed you joined.</translation>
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
    <message>
        <source>No results were found.</source>
        <translation>No results.</translation>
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
    <message>
        <source>Groups</source>
        <translation>Groups</translation>
    </message>
    <message>
        <source>Messages</source>
        <translation>Messages</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Search</translation>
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
        <translation>Unknown error occurred.</translation>
    </message>
    <message>
        <source>No results were found.</source>
        <translation>No results.</translation>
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
        <translation>The post number has been copied.</translation>
    </message>
    <message>
        <source>error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>unknown error.</source>
        <translation>Unknown error occurred.</translation>
    </message>
    <message>
        <source>my cloud</source>
        <translation>My Cloud</translation>
    </message>
    <message>
        <source>%0 : </source>
        <translation>%0: </translation>
    </message>
    <message>
        <source>%0 item selected</source>
        <translation>%0 selected</translation>
    </message>
    <message>
        <source>Change view mode</source>
        <translation>Change view mode</translation>
    </message>
    <message>
        <source>Chat</source>
        <translation>Chat</translation>
    </message>
    <message>
        <source>Cloud Link</source>
        <translation>Cloud link</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>It failed to save it to %0.</source>
        <translation>Failed to save to %0.</translation>
    </message>
    <message>
        <source>It was saved to %0.</source>
        <translation>It was saved to %0.</translation>
    </message>
    <message>
        <source>It was saved to %0. 
(Expired files have been excluded)</source>
        <translation>It was saved to %0.
(Expired files were left out.)</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Location</translation>
    </message>
    <message>
        <source>Manage attached files</source>
        <translation>Manage attached files</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Open VORN folder</source>
        <translation>Open VORN folder</translation>
    </message>
    <message>
        <source>Save to cloud</source>
        <translation>Save to cloud</translation>
    </message>
    <message>
        <source>The original file has expired and cannot be loaded.</source>
        <translation>The original file has expired and cannot be loaded.</translation>
    </message>
    <message>
        <source>There is no selected item.</source>
        <translation>There is no selected item.</translation>
    </message>
    <message>
        <source>You can not save due to insufficient %0 space.</source>
        <translation>You cannot save due to insufficient %0 space.</translation>
    </message>
    <message>
        <source>You can select multiple files by holding down the Ctrl key.</source>
        <translation>You can select multiple files by holding down the Ctrl key.</translation>
    </message>
</context>
<context>
    <name>ApiLaneExchange</name>
    <message>
        <source>Error transferring %1 - server replied: %2</source>
        <translation>Error transferring %1 - server replied: %2</translation>
    </message>
    <message>
        <source>Protocol "%1" is unknown</source>
        <translation>Protocol "%1" is unknown</translation>
    </message>
    <message>
        <source>The answer is not HTTP</source>
        <translation>The answer is not HTTP</translation>
    </message>
    <message>
        <source>The answer is too long</source>
        <translation>The answer is too long</translation>
    </message>
    <message>
        <source>The answer's chunks are not acceptable</source>
        <translation>The answer's chunks are not acceptable</translation>
    </message>
    <message>
        <source>The answer's headers are too long</source>
        <translation>The answer's headers are too long</translation>
    </message>
    <message>
        <source>The answer's length is not acceptable</source>
        <translation>The answer's length is not acceptable</translation>
    </message>
    <message>
        <source>The connection cannot be taken over</source>
        <translation>The connection cannot be taken over</translation>
    </message>
    <message>
        <source>The file to download into cannot be written</source>
        <translation>The file to download into cannot be written</translation>
    </message>
    <message>
        <source>The file to upload cannot be read</source>
        <translation>The file to upload cannot be read</translation>
    </message>
</context>
<context>
    <name>ApiLaneReply</name>
    <message>
        <source>Operation canceled</source>
        <translation>Operation canceled</translation>
    </message>
</context>
<context>
    <name>ApiTlsChannel</name>
    <message>
        <source>TLS cannot be set up: %1</source>
        <translation>TLS cannot be set up: %1</translation>
    </message>
    <message>
        <source>TLS handshake failed: %1</source>
        <translation>TLS handshake failed: %1</translation>
    </message>
    <message>
        <source>The connection failed while receiving: %1</source>
        <translation>The connection failed while receiving: %1</translation>
    </message>
    <message>
        <source>The connection failed while sending: %1</source>
        <translation>The connection failed while sending: %1</translation>
    </message>
    <message>
        <source>the connection was closed</source>
        <translation>the connection was closed</translation>
    </message>
</context>
<context>
    <name>AttachFileListView</name>
    <message>
        <source>No results were found.</source>
        <translation>No results.</translation>
    </message>
</context>
<context>
    <name>BalloonFeedGroupGuide</name>
    <message>
        <source>Create feed group of topics,</source>
        <translation>Make a group feed per topic,</translation>
    </message>
    <message>
        <source>See more</source>
        <translation>See more</translation>
    </message>
    <message>
        <source>talk with members.</source>
        <translation>and talk with its members.</translation>
    </message>
</context>
<context>
    <name>CustomData_Pirotalk</name>
    <message>
        <source>Dial failed.</source>
        <translation>Dial failed.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>DetailReplyItemWidget</name>
    <message>
        <source>Cancel reply</source>
        <translation>Cancel reply</translation>
    </message>
    <message>
        <source>Like</source>
        <translation>Like</translation>
    </message>
    <message>
        <source>Reply</source>
        <translation>Reply</translation>
    </message>
    <message>
        <source>See more</source>
        <translation>See more</translation>
    </message>
    <message>
        <source>This comment has been deleted.</source>
        <translation>This comment has been deleted.</translation>
    </message>
</context>
<context>
    <name>FeedFileList</name>
    <message>
        <source> (Deleted file)</source>
        <translation> (Deleted file)</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Save to cloud</source>
        <translation>Save to cloud</translation>
    </message>
    <message>
        <source>Save to pc</source>
        <translation>Save to PC</translation>
    </message>
    <message>
        <source>The original file is deleted or unavailable.</source>
        <translation>The original file is deleted or unavailable.</translation>
    </message>
    <message>
        <source>There is no selected item.</source>
        <translation>There is no selected item.</translation>
    </message>
</context>
<context>
    <name>FeedGroupListItemDelegate</name>
    <message>
        <source>Edit order</source>
        <translation>Edit order</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>Favorites</translation>
    </message>
    <message>
        <source>Fixed groups</source>
        <translation>Fixed groups</translation>
    </message>
    <message>
        <source>No feed group.</source>
        <translation>No group feeds.</translation>
    </message>
    <message>
        <source>[Functional-Unit]</source>
        <translation>[Functional unit]</translation>
    </message>
</context>
<context>
    <name>FeedGroupsAlertItemWidget</name>
    <message>
        <source>Comment</source>
        <translation>Comment</translation>
    </message>
    <message>
        <source>New post</source>
        <translation>New post</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>On</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Watch feed</source>
        <translation>Watch feed</translation>
    </message>
</context>
<context>
    <name>FeedImageViewer</name>
    <message>
        <source>Feed</source>
        <translation>Feed</translation>
    </message>
</context>
<context>
    <name>MainConfigDlg</name>
    <message>
        <source>File</source>
        <translation>File</translation>
    </message>
    <message>
        <source>General</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Groups</source>
        <translation>Groups</translation>
    </message>
    <message>
        <source>Messages</source>
        <translation>Messages</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Notifications</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
</context>
<context>
    <name>NoteListItemDelegate</name>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>Complete</translation>
    </message>
    <message>
        <source>Failure</source>
        <translation>Failure</translation>
    </message>
    <message>
        <source>Reservation</source>
        <translation>Reservation</translation>
    </message>
</context>
<context>
    <name>NoteSearchListItemDelegate</name>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>Complete</translation>
    </message>
    <message>
        <source>Failure</source>
        <translation>Failure</translation>
    </message>
    <message>
        <source>Reservation</source>
        <translation>Reservation</translation>
    </message>
</context>
<context>
    <name>ProfileImageViewer</name>
    <message>
        <source>Profile</source>
        <translation>Profile</translation>
    </message>
</context>
<context>
    <name>SearchRetPane</name>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Noti</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>One character searches are not supported.</source>
        <translation>Search again by entering at least two characters.</translation>
    </message>
    <message>
        <source>unknown error.</source>
        <translation>Unknown error occurred.</translation>
    </message>
</context>
<context>
    <name>ShapTagListItemDelegate</name>
    <message>
        <source>If you select a team
You can use the tagging feature.</source>
        <translation>Select a team to use tags.</translation>
    </message>
</context>
</TS>
