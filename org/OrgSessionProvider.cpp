#include "org/OrgSessionProvider.h"

OrgSessionProvider::~OrgSessionProvider() = default;
