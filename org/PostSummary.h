#pragma once

// The one rule for the tooltip of a post number ("#42" in a body): the text made from a summary
// answer of the library, a plain text that hosts show with CommonUtil::ShowToolTip as it stands.
// Hosts (the chat message list, the long-message window, the feed list, the reply list) each keep
// their own client object, pending mark and cache; this holds only what they share. Texts are translated in the context the host names, so
// each host keeps its own catalogue entries.

#include <QtCore/QString>

struct get_feed_summary_Ret;

namespace PostSummary {

// 403 "You do not have permission.", 404 "the post was deleted.", 0 "#feed author(department) :
// summary" with "..." when cut (name and department empty for an unknown author); empty for
// other results. `keep` tells whether the text stands for the post until another summary comes
// (0 and 404; a refusal asks again next time).
QString Text(const get_feed_summary_Ret& ret, bool* keep, const char* context);

}  // namespace PostSummary
