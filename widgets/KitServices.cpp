/*
 * Holds the single process-wide KitServices, built on the first Get call.
 */
#include "widgets/KitServices.h"

KitServices& KitServices::Get()
{
    static KitServices services;
    return services;
}
