#include "customer/PiroTalkSoap.h"

#include "app/EditionConfig.h"
#include "base/Log.h"
#include "customer/PiroTalkConfig.h"

// The one copy of the namespace table of the directory service.
#include "HOLVIKSoap.nsmap"

#include <QtCore/QFile>

#include <openssl/ssl.h>

#include <atomic>
#include <cstring>
#include <utility>

namespace {

const int kTimeoutSeconds = 60;
const char kVersion[] = "HOLVIK MESSENGER SERVER";
std::atomic<int> g_timeoutSeconds{kTimeoutSeconds};

// The data element of a result, or "" when the call failed or brought none.
template <class Result>
QString DataText(int status, const Result* result)
{
    if (status != SOAP_OK || !result || !result->__any)
        return QString();
    return QString::fromUtf8(result->__any);
}

}  // namespace

PiroTalkSoap::PiroTalkSoap()
{
    if (!soap)
        return;
    const QByteArray caFile = QFile::encodeName(EditionConfig::GetInstance()->GetExtraCaFile());
    const unsigned short flags = SOAP_SSL_REQUIRE_SERVER_AUTHENTICATION | SOAP_TLSv1_2 | SOAP_TLSv1_3;
    if (soap_ssl_client_context(soap, flags, nullptr, nullptr, caFile.isEmpty() ? nullptr : caFile.constData(),
                                nullptr, nullptr)
            != SOAP_OK
        || !soap->ctx || SSL_CTX_set_default_verify_paths(soap->ctx) != 1) {
        WriteLog(1, "PiroTalkSoap::PiroTalkSoap", "soap_ssl_client_contexnt failed");
    } else {
        tlsReady_ = true;
    }
    soap_set_imode(soap, SOAP_C_UTFSTRING);
    soap_set_omode(soap, SOAP_C_UTFSTRING);
    const int seconds = g_timeoutSeconds.load();
    soap->recv_timeout = seconds;
    soap->send_timeout = seconds;
    soap->connect_timeout = seconds;
    soap->accept_timeout = seconds;
    // The generated table with the directory's URI of the settings: requests are written in it and
    // answers are read against it.
    namespace_ = PiroTalkConfig::Current().directoryNamespace.toStdString();
    for (const Namespace* entry = ::namespaces; entry->id; ++entry) {
        namespaces_.push_back(*entry);
        if (std::strcmp(entry->id, "ns1") == 0) {
            namespaces_.back().ns = namespace_.c_str();
            namespaces_.back().in = nullptr;
        }
    }
    namespaces_.push_back(Namespace{nullptr, nullptr, nullptr, nullptr});
    soap_set_namespaces(soap, namespaces_.data());
}

std::string PiroTalkSoap::Action(const char* operation) const
{
    return namespace_ + operation;
}

std::string PiroTalkSoap::Endpoint()
{
    return (QStringLiteral("https://") + PiroTalkConfig::Current().organizationHost
            + QStringLiteral("/service/holvik.asmx"))
        .toStdString();
}

void PiroTalkSoap::SetTimeoutForTest(int seconds)
{
    g_timeoutSeconds = seconds > 0 ? seconds : kTimeoutSeconds;
}

QString PiroTalkSoap::GetAllUserProfileXml()
{
    return Query("PiroTalkSoap::GetAllUserProfileXml", [this](std::string& version, const char* endpoint) {
        _ns1__Get_USCOREHOLVIK_USCOREOrganization_USCORELive request;
        request.ver = &version;
        _ns1__Get_USCOREHOLVIK_USCOREOrganization_USCORELiveResponse response;
        const std::string action = Action("Get_HOLVIK_Organization_Live");
        const int status = Get_USCOREHOLVIK_USCOREOrganization_USCORELive(endpoint, action.c_str(), &request, response);
        return std::make_pair(status, DataText(status, response.Get_USCOREHOLVIK_USCOREOrganization_USCORELiveResult));
    });
}

QString PiroTalkSoap::GetUserProfileXml(const QString& id)
{
    return Query("PiroTalkSoap::GetUserProfileXml", [this, &id](std::string& version, const char* endpoint) {
        std::string member = id.toStdString();
        _ns1__Get_USCOREHOLVIK_USCOREMember request;
        request.ver = &version;
        request.ID = &member;
        _ns1__Get_USCOREHOLVIK_USCOREMemberResponse response;
        const std::string action = Action("Get_HOLVIK_Member");
        const int status = Get_USCOREHOLVIK_USCOREMember(endpoint, action.c_str(), &request, response);
        return std::make_pair(status, DataText(status, response.Get_USCOREHOLVIK_USCOREMemberResult));
    });
}

QString PiroTalkSoap::Query(const char* tag, const std::function<std::pair<int, QString>(std::string&, const char*)>& call)
{
    if (!tlsReady_) {
        WriteLog(2, tag, "soap ret [%d]", SOAP_SSL_ERROR);
        return QString();
    }
    std::string version(kVersion);
    const std::string endpoint = Endpoint();
    const std::pair<int, QString> answer = call(version, endpoint.c_str());
    WriteLog(2, tag, "soap ret [%d]", answer.first);
    // The text is a copy: the context's data can go.
    destroy();
    return answer.second;
}
