/*
 * Gives the result base its virtual destructor out of line, defined once here.
 */
#include "api/ApiTypes.h"

common_Ret::~common_Ret() = default;
