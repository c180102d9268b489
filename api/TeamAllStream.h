#pragma once

// The whole organisation's reply body (get_team_all) read straight from its bytes into the records,
// without a JSON document in between: a big company's body is tens of megabytes, and its document
// costs several times that in small allocations.
//
// Read gives exactly what OrgJson::ParseTeamAll gives from the parsed document. Where it could not
// be sure of that, it gives up and returns false, and the caller reads the document instead: a body
// that is not well-formed JSON, a top-level "error", a key the readers use that stands twice in one
// object, a department whose "users" follow its "department" in the nested layout, text that is not
// valid UTF-8 or holds raw control characters, nesting deeper than a few hundred levels.

#include "api/HolvikapiGlobal.h"

#include <QtCore/QByteArray>

struct get_team_all_Ret;

namespace TeamAllStream
{
// Fills index, name, time, departments and users of `ret` for the layout that ret.arg.version
// names; false (ret's lists then untouched) when the document reader must do it.
HOLVIKAPI_EXPORT bool Read(const QByteArray& body, get_team_all_Ret& ret);
}  // namespace TeamAllStream
