#pragma once
// Renaming an entry in place, also the naming of a freshly created item: the pane holds the
// edited name; the view shows it over the row with the part before the extension marked.

#include <string>
#include <string_view>

#include "pane/mid_column_panel.h"

namespace tovimar {

// The name of a path for renaming and the part of it the input marks: folders have no extension,
// nor has a name whose only "." is its first or last character.
struct RenameName {
    std::string name;
    std::optional<std::string> extension;
};
RenameName rename_name_of(const std::string& path, bool is_dir);

// Opens the rename of `path` (its folder flag read from the disk); the entry becomes the only
// selection and the cursor.
void begin_inline_rename(MidColumnPanel& pane, const std::string& path);

// Renames to the trimmed text without ever replacing an item. An empty or unchanged name, or an
// archive pane, cancels; a taken or refused name, or a failing rename, keeps the rename open.
void commit_inline_rename(MidColumnPanel& pane);

void cancel_inline_rename(MidColumnPanel& pane);

// A key the input did not handle: "\b" erases (all of the text while the whole name is marked for
// replacement), printable characters replace the marked name or are appended.
void type_into_inline_rename(MidColumnPanel& pane, std::string_view key);

// After an item was created in the pane: its rename opens, the pane re-reads its listing and
// scrolls to its row.
void rename_new_entry(MidColumnPanel& pane, const std::string& path);

}  // namespace tovimar
