/*
 * Gives note_info's virtual destructor its defaulted out-of-line definition.
 */
#include "api/NoteRecords.h"

note_info::~note_info() = default;
