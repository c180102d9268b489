#include "api/ApiQueuedCall.h"

ApiQueuedCall::~ApiQueuedCall() = default;
