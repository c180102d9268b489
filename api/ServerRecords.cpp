/*
 * Out-of-line defaulted destructors for the three exported server result records.
 */
#include "api/ServerRecords.h"

get_server_Ret::~get_server_Ret() = default;
get_edge_base_Ret::~get_edge_base_Ret() = default;
get_event_base_Ret::~get_event_base_Ret() = default;
