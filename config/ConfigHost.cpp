/*
 * Holds the installed host in a QPointer, so Get returns null once the host object is destroyed,
 * even without a call to Set(nullptr).
 */
#include "config/ConfigHost.h"

#include <QtCore/QPointer>

namespace {

QPointer<ConfigHost> installed;

}  // namespace

ConfigHost::~ConfigHost() = default;

void ConfigHost::Set(ConfigHost* host)
{
    installed = host;
}

ConfigHost* ConfigHost::Get()
{
    return installed.data();
}
