#pragma once
// Items of each kind, made in a temp folder for tables of file-operation cases.

#include <string>

#include "support/temp_dir.h"

namespace tovimar::testing {

enum class EntryKind { File, Folder, EmptyFolder, Link, Missing };

// Makes `name` in `dir` as `kind`, marked with `tag`: a file holding it, a folder holding
// "inside.txt" with it, or a link to "elsewhere-<tag>". Missing makes nothing.
void make_entry(const TempDir& dir, const std::string& name, EntryKind kind,
                const std::string& tag);

}  // namespace tovimar::testing
