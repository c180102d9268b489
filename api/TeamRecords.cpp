/*
 * Gives team_userstatus_info's virtual destructor its one defaulted, out-of-line definition.
 */
#include "api/TeamRecords.h"

team_userstatus_info::~team_userstatus_info() = default;
