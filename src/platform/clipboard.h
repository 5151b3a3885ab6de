#pragma once
// The system clipboard as a file list. Implemented in the UI target; call it on the UI thread
// only (workers post to it).

#include <string>
#include <vector>

#include "platform/result.h"

namespace tovimar {

// Puts `paths` (absolute) on the clipboard for other file managers: a uri-list, the GNOME and KDE
// copy/cut marks and the plain paths. An empty list fails with "no path".
Status set_clipboard_files(const std::vector<std::string>& paths, bool cut);

}  // namespace tovimar
