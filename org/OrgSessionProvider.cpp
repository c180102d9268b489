#include "org/OrgSessionProvider.h"

OrgSessionProvider::~OrgSessionProvider() = default;

void OrgSessionProvider::ShowFeedDetail(quint64, quint64, int) {}

void OrgSessionProvider::ShowSharedFiles(quint64, quint64, quint64, const QString&) {}
