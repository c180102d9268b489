#pragma once

// The local service on the hosts the program is built with (auth and dispatcher 29811, edge 29812,
// event 29813, file 29814, web 29815), for the benchmarks that run the real program, and the
// edition settings file in the state folder that makes the program trust the service's CA. The
// caller holds the fixed-port lock.

#include "localservice/LocalService.h"
#include "support/FixedPortLock.h"

#include <QtCore/QSettings>

// The settings file's path; empty when the ports are taken (the service's error string tells).
inline QString StartOnFixedHosts(LocalService& service, const QString& stateDir, const QString& dataSet = QString())
{
    LocalService::Options options;
    options.dataSetPath = dataSet;
    options.dispatcherOnAuth = true;
    options.stateDir = stateDir;
    const QList<QPair<LocalService::Role, quint16>> ports{{LocalService::Role::Auth, 29811},
                                                          {LocalService::Role::Edge, 29812},
                                                          {LocalService::Role::Event, 29813},
                                                          {LocalService::Role::File, 29814},
                                                          {LocalService::Role::Web, FixedPortLock::kWebPort}};
    for (const auto& port : ports)
        options.ports.insert(port.first, port.second);
    if (!service.Start(options))
        return QString();
    const QString settings = stateDir + QStringLiteral("/holvik-edition.ini");
    QSettings edition(settings, QSettings::IniFormat);
    edition.setValue(QStringLiteral("Edition/ExtraCaFile"), service.CaCertificatePath());
    return settings;
}
