#include "edition/CustomData.h"

CustomData::~CustomData() = default;
