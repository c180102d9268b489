/*
 * Keeps the installed host in one file-scope pointer; Get returns null until Set.
 */
#include "search/SearchHost.h"

namespace {
SearchHost* g_searchHost = nullptr;
}

SearchHost::~SearchHost() = default;

void SearchHost::Set(SearchHost* host)
{
    g_searchHost = host;
}

SearchHost* SearchHost::Get()
{
    return g_searchHost;
}
