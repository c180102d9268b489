/*
 * Picks HOLVIKAPI_EXPORT: export when building the library, import for its users.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(HOLVIKAPI_LIBRARY)
#define HOLVIKAPI_EXPORT Q_DECL_EXPORT
#else
#define HOLVIKAPI_EXPORT Q_DECL_IMPORT
#endif
