/*
 * Keeps the installed host in one global pointer; Set replaces it, Get returns it.
 */
#include "note/NoteHost.h"

namespace {
NoteHost* g_noteHost = nullptr;
}

NoteHost::~NoteHost() = default;

void NoteHost::Set(NoteHost* host)
{
    g_noteHost = host;
}

NoteHost* NoteHost::Get()
{
    return g_noteHost;
}

quint64 NoteHost::MyUserIndex()
{
    return g_noteHost ? g_noteHost->GetMyUserIndex() : 0;
}
