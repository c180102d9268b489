#include "org/OrgHost.h"

OrgHost::~OrgHost() = default;
