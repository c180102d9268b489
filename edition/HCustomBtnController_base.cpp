#include "edition/HCustomBtnController_base.h"

HCustomBtnController_base::HCustomBtnController_base() = default;

HCustomBtnController_base::~HCustomBtnController_base() = default;
