// holvik-localservice: the local stand-in for the hosted service, as a program.
//
//   holvik-localservice [--data FILE] [--state-dir DIR] [--plain] [--auth-port N] [--edge-port N]
//                       [--event-port N] [--file-port N] [--web-port N] [--relay-port N]
//                       [--telephony-port N] [--log-bodies]
//   holvik-localservice --generate-org FILE [--org-users N] [--org-departments N] [--org-feedgroups]
//
// Writes DIR/ca.pem (the test CA that signs the service's certificate) and DIR/holvik-edition.ini
// naming it, so that the program started with HOLVIK_EDITION_SETTINGS=DIR/holvik-edition.ini
// trusts the service. Prints one line per request and stops on SIGINT or SIGTERM. The relay of
// direct transfers listens on --relay-port (29816 by default).
// --generate-org writes a large generated organisation (50,000 users and 5,000 departments by
// default) as a data set to FILE and ends; --data FILE then serves it. With --org-feedgroups it
// also holds 50 teams of 40 feed groups, 100 of them the account's favourites, and a group of
// 5,000 members.

#include "localservice/FeedGroupGenerator.h"
#include "localservice/LocalService.h"
#include "localservice/OrgGenerator.h"
#include "localservice/RelayService.h"
#include "localservice/TelephonyPeer.h"

#include <QtCore/QCommandLineParser>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>

#include <csignal>
#include <cstdio>
#include <mutex>

#include <pthread.h>

namespace {

// Print is also handed to the service as its request log, so it may run on several threads. The
// lock keeps each line whole.
std::mutex g_outputMutex;

void Print(const QString& line)
{
    std::lock_guard<std::mutex> lock(g_outputMutex);
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    // Flushed at once so each line shows up immediately when output is piped.
    std::fflush(stdout);
}

bool WriteEditionSettings(const QString& path, const QString& caFile)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any old file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QByteArray text = "[Edition]\n";
    // Without a CA path the file holds only the section header.
    if (!caFile.isEmpty())
        text += "ExtraCaFile=" + caFile.toUtf8() + "\n";
    file.write(text);
    return file.commit();
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("holvik-localservice"));

    struct PortOption
    {
        LocalService::Role role;
        const char* name;
        quint16 port;
    };
    // Defaults 29811 to 29815 for the five roles. The relay has 29816 as its own option.
    const PortOption portOptions[] = {{LocalService::Role::Auth, "auth-port", 29811},
                                      {LocalService::Role::Edge, "edge-port", 29812},
                                      {LocalService::Role::Event, "event-port", 29813},
                                      {LocalService::Role::File, "file-port", 29814},
                                      {LocalService::Role::Web, "web-port", 29815}};

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Local stand-in for the Holvik service on loopback."));
    parser.addHelpOption();
    QCommandLineOption dataOption(QStringLiteral("data"), QStringLiteral("JSON data set."),
                                  QStringLiteral("file"), LocalService::SampleDataSetPath());
    QCommandLineOption stateOption(QStringLiteral("state-dir"),
                                   QStringLiteral("Folder for ca.pem and holvik-edition.ini."),
                                   QStringLiteral("dir"), QStringLiteral("localservice-state"));
    QCommandLineOption plainOption(QStringLiteral("plain"), QStringLiteral("Plain HTTP, no TLS."));
    QCommandLineOption generateOption(QStringLiteral("generate-org"),
                                      QStringLiteral("Write a generated organisation to the file and end."),
                                      QStringLiteral("file"));
    QCommandLineOption usersOption(QStringLiteral("org-users"), QStringLiteral("Users of --generate-org."),
                                   QStringLiteral("count"), QStringLiteral("50000"));
    QCommandLineOption departmentsOption(QStringLiteral("org-departments"),
                                         QStringLiteral("Departments of --generate-org."), QStringLiteral("count"),
                                         QStringLiteral("5000"));
    parser.addOption(dataOption);
    parser.addOption(stateOption);
    parser.addOption(plainOption);
    parser.addOption(generateOption);
    parser.addOption(usersOption);
    parser.addOption(departmentsOption);
    QCommandLineOption feedGroupsOption(QStringLiteral("org-feedgroups"),
                                        QStringLiteral("With --generate-org: 50 teams of 40 feed groups, 100 favourites "
                                                       "and a group of 5,000 members."));
    parser.addOption(feedGroupsOption);
    QCommandLineOption relayOption(QStringLiteral("relay-port"),
                                   QStringLiteral("Port of the relay of direct transfers (0: any)."),
                                   QStringLiteral("port"), QStringLiteral("29816"));
    parser.addOption(relayOption);
    // The default -1 means no telephony peer is started, and 0 means any port.
    QCommandLineOption telephonyOption(QStringLiteral("telephony-port"),
                                       QStringLiteral("Port of the organisation-sync edition's telephony server "
                                                      "(0: any; -1: none)."),
                                       QStringLiteral("port"), QStringLiteral("-1"));
    parser.addOption(telephonyOption);
    QCommandLineOption bodiesOption(QStringLiteral("log-bodies"),
                                    QStringLiteral("Print JSON request bodies up to 4 KiB after their request line."));
    parser.addOption(bodiesOption);
    QList<QCommandLineOption> portCommandOptions;
    // Stored in a list so the value loop below can read each port option back by the same index as
    // portOptions.
    for (const PortOption& option : portOptions) {
        portCommandOptions.append(QCommandLineOption(
            QLatin1String(option.name),
            QStringLiteral("Port of the %1 server (0: any).")
                .arg(LocalService::RoleName(option.role)),
            QStringLiteral("port"), QString::number(option.port)));
        parser.addOption(portCommandOptions.last());
    }
    // Shows help and exits on --help, and also exits on unknown options.
    parser.process(app);

    // --generate-org writes the file and exits before any server starts, so the port options are
    // ignored in this mode.
    if (parser.isSet(generateOption)) {
        const QString path = parser.value(generateOption);
        // Counts that do not parse become 0 through toInt.
        QJsonObject data = OrgGenerator::Make(parser.value(usersOption).toInt(), parser.value(departmentsOption).toInt());
        if (parser.isSet(feedGroupsOption))
            FeedGroupGenerator::Add(data, OrgGenerator::kFirstUser, 50, 40, 5000, 100);
        if (!OrgGenerator::Write(path, data)) {
            Print(QStringLiteral("holvik-localservice: cannot write %1").arg(path));
            return 1;
        }
        Print(QStringLiteral("organisation written: %1 (sign in as %2 / %3)")
                  .arg(path, QLatin1String(OrgGenerator::kLoginId), QLatin1String(OrgGenerator::kPassword)));
        return 0;
    }

    LocalService::Options options;
    options.tls = !parser.isSet(plainOption);
    // Made absolute now, so a later change of working directory does not move the data set or the
    // state folder.
    options.dataSetPath = QFileInfo(parser.value(dataOption)).absoluteFilePath();
    options.dispatcherOnAuth = true;
    options.stateDir = QFileInfo(parser.value(stateOption)).absoluteFilePath();
    options.requestLog = Print;
    options.logBodies = parser.isSet(bodiesOption);
    // Not range-checked here. A value that does not parse becomes 0, which means any port.
    options.telephonyPort = parser.value(telephonyOption).toInt();
    for (int i = 0; i < portCommandOptions.size(); ++i) {
        bool ok = false;
        // toUInt rejects negative and non-numeric text. For example, --auth-port 70000 parses but
        // exceeds 65535, so the program prints "bad port: 70000" and exits with 2.
        const uint port = parser.value(portCommandOptions.at(i)).toUInt(&ok);
        if (!ok || port > 65535) {
            Print(QStringLiteral("bad port: %1").arg(parser.value(portCommandOptions.at(i))));
            return 2;
        }
        options.ports.insert(portOptions[i].role, static_cast<quint16>(port));
    }

    bool relayPortRead = false;
    // Checked the same way as the role ports, with the same exit code 2.
    const uint relayPort = parser.value(relayOption).toUInt(&relayPortRead);
    if (!relayPortRead || relayPort > 65535) {
        Print(QStringLiteral("bad port: %1").arg(parser.value(relayOption)));
        return 2;
    }
    options.relayPort = int(relayPort);

    // The service's threads inherit this mask, so only the wait below receives the signals.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Blocked before the service starts its threads. Otherwise a thread that left the signals
    // unblocked could take SIGINT with its default action and end the process before the orderly
    // Stop below.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    LocalService service;
    // Start failures end the program with 1, as write failures do. Bad ports end it with 2.
    if (!service.Start(options)) {
        Print(QStringLiteral("holvik-localservice: %1").arg(service.ErrorString()));
        return 1;
    }
    // Written after Start, because the file records the CA path the started service reports.
    const QString settingsPath = QDir(options.stateDir).absoluteFilePath(
        QStringLiteral("holvik-edition.ini"));
    if (!WriteEditionSettings(settingsPath, service.CaCertificatePath())) {
        Print(QStringLiteral("holvik-localservice: cannot write %1").arg(settingsPath));
        return 1;
    }
    for (const LocalService::Role role : LocalService::AllRoles())
        Print(QStringLiteral("%1 server: %2").arg(LocalService::RoleName(role), service.BaseUrl(role)));
    // The relay and telephony peers may be absent, so their lines are printed only when they
    // exist.
    if (service.Relay())
        Print(QStringLiteral("relay: localhost:%1").arg(service.Relay()->Port()));
    if (service.Telephony())
        Print(QStringLiteral("telephony: 127.0.0.1:%1").arg(service.Telephony()->Port()));
    if (options.tls)
        Print(QStringLiteral("CA certificate: %1").arg(service.CaCertificatePath()));
    Print(QStringLiteral("edition settings: %1").arg(settingsPath));
    Print(QStringLiteral("listening"));

    int received = 0;
    // Blocks the main thread until SIGINT or SIGTERM. The application's event loop is never run
    // here; the service works on its own threads meanwhile.
    sigwait(&stopSignals, &received);
    Print(QStringLiteral("stopping (signal %1)").arg(received));
    // Stops the service before returning, then exits with 0.
    service.Stop();
    return 0;
}
