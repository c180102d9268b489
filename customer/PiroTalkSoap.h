#pragma once

#include "soapHOLVIKSoapProxy.h"

#include <QtCore/QString>

#include <functional>
#include <string>
#include <utility>
#include <vector>

// The organisation directory's web-service client for one query on one thread: TLS that
// verifies the server (system CAs plus the edition's extra CA file, host name checked), UTF-8
// text, 60 s time-outs, the directory's namespace URI from the settings. Each query returns the answer's data element as XML text, or "" when the
// call failed in any way (no TLS context, transport, fault, no result, no data).
class PiroTalkSoap : public HOLVIKSoapProxy
{
public:
    PiroTalkSoap();

    QString GetAllUserProfileXml();
    QString GetUserProfileXml(const QString& id);

    // The organisation server's endpoint: "https://<host>/service/holvik.asmx".
    static std::string Endpoint();
    // Connect, send and receive time-out in seconds; 0 restores the 60 s.
    static void SetTimeoutForTest(int seconds);

private:
    // Runs one call (given the version text and the endpoint; giving its status and data text),
    // logs its status and releases the call's data.
    QString Query(const char* tag, const std::function<std::pair<int, QString>(std::string&, const char*)>& call);

    // The operation's action: the namespace URI and its name.
    std::string Action(const char* operation) const;

    // A context that could not be set up sends nothing.
    bool tlsReady_ = false;
    // The namespace table in use: the generated one with the directory's URI from the settings.
    std::string namespace_;
    std::vector<Namespace> namespaces_;
};
