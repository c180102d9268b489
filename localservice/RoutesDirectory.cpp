#include "localservice/LocalService.h"
#include "localservice/Routes.h"
#include "localservice/TelephonyPeer.h"

#include <QtCore/QXmlStreamReader>

// A customer's organisation directory web service (directory role): POST "/service/holvik.asmx"
// with a SOAP envelope (1.2 or 1.1). The body's first element in the service namespace names the
// operation: "Get_HOLVIK_Organization_Live" answers every row of the data set's "directory"
// array, "Get_HOLVIK_Member" the rows whose "ID" equals the request's "ID"; any other gets a
// Sender fault. The answer's result holds an xsd:schema element and then one "NewDataSet" whose
// rows are "Table" or "Table1" elements (a row's "table" value) with one child per other key.
// Tests script other answers (faults, SOAP 1.1, nil, headers, ...) with whole envelopes. The
// service namespace is the data set's "directory_namespace", the build's value when it has none.
namespace {

using Request = LocalService::Request;
using Response = LocalService::Response;

#ifndef HOLVIK_DIRECTORY_NAMESPACE
#define HOLVIK_DIRECTORY_NAMESPACE "http://tempuri.org/"
#endif

const char kSoap12[] = "http://www.w3.org/2003/05/soap-envelope";

QByteArray Escaped(const QString& text)
{
    return text.toHtmlEscaped().toUtf8();
}

QByteArray Envelope(const QByteArray& body)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"") + kSoap12
           + "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"
             "<soap:Body>" + body + "</soap:Body></soap:Envelope>";
}

Response Soap(const QByteArray& envelope, int status = 200)
{
    return Response::Text(envelope, status, "application/soap+xml; charset=utf-8");
}

Response Fault(const QByteArray& reason)
{
    return Soap(Envelope("<soap:Fault><soap:Code><soap:Value>soap:Sender</soap:Value></soap:Code>"
                         "<soap:Reason><soap:Text xml:lang=\"en\">" + reason + "</soap:Text></soap:Reason></soap:Fault>"),
                500);
}

QByteArray DataSet(const QJsonArray& rows)
{
    QByteArray data = "<xs:schema id=\"NewDataSet\" xmlns=\"\" xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
                      "<xs:element name=\"NewDataSet\"/></xs:schema><NewDataSet xmlns=\"\">";
    for (const QJsonValue& value : rows) {
        const QJsonObject row = value.toObject();
        const QByteArray table = row.value(QStringLiteral("table")).toString(QStringLiteral("Table")).toUtf8();
        data += "<" + table + ">";
        for (auto field = row.begin(); field != row.end(); ++field) {
            if (field.key() == QLatin1String("table"))
                continue;
            const QByteArray name = field.key().toUtf8();
            data += "<" + name + ">" + Escaped(field.value().toString()) + "</" + name + ">";
        }
        data += "</" + table + ">";
    }
    return data + "</NewDataSet>";
}

QString DirectoryNamespace(ServiceState& state)
{
    const QString configured = state.Data().value(QStringLiteral("directory_namespace")).toString();
    return configured.isEmpty() ? QStringLiteral(HOLVIK_DIRECTORY_NAMESPACE) : configured;
}

// The operation (the body's first element in the service namespace) and its "ID", if any.
bool ReadCall(const QByteArray& envelope, const QString& serviceNamespace, QString* operation, QString* id)
{
    QXmlStreamReader reader(envelope);
    bool inBody = false;
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Envelope"))
            continue;
        if (reader.name() == QLatin1String("Body")) {
            inBody = true;
            continue;
        }
        if (!inBody) {
            reader.skipCurrentElement();
            continue;
        }
        if (reader.namespaceUri() != serviceNamespace)
            return false;
        *operation = reader.name().toString();
        while (reader.readNextStartElement()) {
            if (reader.name() == QLatin1String("ID"))
                *id = reader.readElementText();
            else
                reader.skipCurrentElement();
        }
        return !reader.hasError();
    }
    return false;
}

}  // namespace

void RegisterDirectoryRoutes(LocalService& service)
{
    service.Route(LocalService::Role::Directory, "POST", QStringLiteral("/service/holvik.asmx"),
                  [](const Request& request, ServiceState& state) {
                      QString operation;
                      QString id;
                      const QString serviceNamespace = DirectoryNamespace(state);
                      if (!ReadCall(request.body, serviceNamespace, &operation, &id))
                          return Fault("Unreadable request");
                      const QJsonArray all = state.Array(QStringLiteral("directory"));
                      QJsonArray rows;
                      if (operation == QLatin1String("Get_HOLVIK_Organization_Live")) {
                          rows = all;
                      } else if (operation == QLatin1String("Get_HOLVIK_Member")) {
                          for (const QJsonValue& row : all) {
                              if (row.toObject().value(QStringLiteral("ID")).toString() == id)
                                  rows.append(row);
                          }
                      } else {
                          return Fault("Unknown operation");
                      }
                      const QByteArray name = operation.toUtf8();
                      return Soap(Envelope("<" + name + "Response xmlns=\"" + Escaped(serviceNamespace) + "\"><" + name + "Result>"
                                           + DataSet(rows) + "</" + name + "Result></" + name + "Response>"));
                  });
    service.Route(LocalService::Role::Web, "GET", QStringLiteral("/makecall\\.asmx/CallRun"), [](const Request&, ServiceState&) {
        return Response::Text("<?xml version=\"1.0\" encoding=\"utf-8\"?><string xmlns=\"http://tempuri.org/\">OK</string>", 200,
                              "text/xml; charset=utf-8");
    });
    service.Route(LocalService::Role::Web, "POST", QStringLiteral("/telephony/(push|close)"), [](const Request& request, ServiceState&) {
        TelephonyPeer* peer = request.service->Telephony();
        if (!peer)
            return Response::Error(404, "no_telephony");
        if (request.captures.value(0) == QLatin1String("close")) {
            peer->CloseLinks();
            return Response::Json(QJsonObject{{QStringLiteral("closed"), true}});
        }
        return Response::Json(QJsonObject{{QStringLiteral("links"), peer->Push(request.body)}});
    });
}
