/*
 * Keeps the registered host in a file-level pointer; Set replaces it, Get returns it or null.
 */
#include "transfer/P2P_TransferHost.h"

namespace {
P2P_TransferHost* g_host = nullptr;
}  // namespace

P2P_TransferHost::~P2P_TransferHost() = default;

void P2P_TransferHost::Set(P2P_TransferHost* host)
{
    g_host = host;
}

P2P_TransferHost* P2P_TransferHost::Get()
{
    return g_host;
}
