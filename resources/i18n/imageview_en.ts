<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>ImageViewer</name>
    <message>
        <source>Zoom In</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copy to clipboard</translation>
    </message>
    <message>
        <source>fit</source>
        <translation>Fit to screen</translation>
    </message>
    <message>
        <source>FileView</source>
        <translation>Files</translation>
    </message>
    <message>
        <source>ImageViewerCaption</source>
        <translation>View image</translation>
    </message>
    <message>
        <source>Image was copied.</source>
        <translation>Image copied.</translation>
    </message>
    <message>
        <source>Please play in a separate player after you save the file.</source>
        <translation>To watch, please play in a separate player after you save the file.</translation>
    </message>
    <message>
        <source>FitScaled</source>
        <translation>Fit to screen</translation>
    </message>
    <message>
        <source>OriginalScaled</source>
        <translation>Original size</translation>
    </message>
</context>
<context>
    <name>ServerImageViewer</name>
    <message>
        <source>FileDownload</source>
        <translation>File download</translation>
    </message>
    <message>
        <source>File download is fail. Please try again.</source>
        <translation>Failed to download file.
Please retry.</translation>
    </message>
    <message>
        <source>You can not save due to insufficient %0 space.</source>
        <translation>You cannot save due to insufficient %0 space.</translation>
    </message>
    <message>
        <source>error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>my cloud</source>
        <translation>My Cloud</translation>
    </message>
    <message>
        <source>unknown error.</source>
        <translation>Unknown error occurred.</translation>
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
        <source>The original file has expired and cannot be loaded.</source>
        <translation>The original file has expired and cannot be loaded.</translation>
    </message>
</context>
<context>
    <name>FileDownloadDlg</name>
    <message>
        <source>OpenFolder</source>
        <translation>Open folder</translation>
    </message>
    <message>
        <source>FileOpen</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>complete</source>
        <translation>Complete</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>FileDownload</source>
        <translation>File download</translation>
    </message>
    <message>
        <source>File Open is fail. Please try again.</source>
        <translation>Failed to open the file.
Please try again.</translation>
    </message>
    <message>
        <source>File download is fail. Please try again.</source>
        <translation>Failed to download file.
Please retry.</translation>
    </message>
    <message>
        <source>File download is fail. This authorization may be missing or its contents will be deleted.</source>
        <translation>Failed to download file.
You do not have permission or the file is deleted.</translation>
    </message>
</context>
</TS>
