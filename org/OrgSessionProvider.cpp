#include "org/OrgSessionProvider.h"

OrgSessionProvider::~OrgSessionProvider() = default;

void OrgSessionProvider::ShowFeedDetail(quint64, quint64, int) {}
