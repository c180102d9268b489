#pragma once

// Which links of chat and post content may open, and how: only after a click, only web pages. An http or
// https address opens as it is; a "www." address opens as "http://" followed by its text; every
// other scheme ("file:", "ftp:", custom schemes) and anything without a host opens nothing.
// Pages open through the desktop shell.

#include <QtCore/QUrl>

class ChatLinkPolicy
{
public:
    // The page a clicked link opens; an invalid URL when it opens nothing.
    static QUrl Target(const QUrl& link);
    // Opens the link's target; false when the policy refuses it or no handler took it.
    static bool Open(const QUrl& link);
    static bool Open(const QString& link);
};
