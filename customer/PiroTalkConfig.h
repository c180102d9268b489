#pragma once

#include <QtCore/QString>

// Where the organisation-sync edition finds its customer's servers: the directory web service
// (host or host:port, reached over https), the telephony server's link (host and port) and its
// call page (a base address, plain http on the customer's network), and the namespace URI of the
// directory's messages (the build's value unless the settings name another). Read from the group
// "PiroTalk" of the edition settings file; tests install their own. Any thread may read it.
struct PiroTalkConfig
{
    QString organizationHost = QStringLiteral("org.pirotalk.example");
    QString telephonyHost = QStringLiteral("tel.pirotalk.example");
    int telephonyPort = 8080;
    QString callPageBase = QStringLiteral("http://tel.pirotalk.example");
    QString directoryNamespace = BuildNamespace();

    // The namespace URI the program was built with.
    static QString BuildNamespace();
    static PiroTalkConfig Current();
    static void InstallForTest(const PiroTalkConfig& config);
};
