#pragma once
// Renames that never replace what is already at the target.

#include <string>

#include "platform/result.h"

namespace tovimar {

// Moves `from` to `to` on the same file system. A taken `to` fails with code EEXIST; another file
// system fails with EXDEV (the caller may copy instead). Where the kernel refuses the no-replace
// flag, files are hard-linked then unlinked, and folders first reserve `to` with mkdir and are
// then renamed onto that empty folder.
Status rename_no_replace(const std::string& from, const std::string& to);

// Swaps the items at `a` and `b` (same file system, both present) in one step, so neither name is
// ever missing. Fails with EINVAL or ENOSYS where the kernel or file system cannot swap; callers
// then rename aside instead. Honours the test seam below.
Status exchange_paths(const std::string& a, const std::string& b);

// Test seam: while set, the no-replace flag counts as refused, so the fallbacks run.
void force_rename_flag_refused_for_tests(bool refused);

}  // namespace tovimar
