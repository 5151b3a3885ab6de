/*
 * Creates one folder entry of the requested kind, with the tag as its content or link target so
 * that entries of the same kind can be told apart.
 */
#include "support/entry_kinds.h"

#include <filesystem>

namespace tovimar::testing {

void make_entry(const TempDir& dir, const std::string& name, EntryKind kind,
                const std::string& tag) {
    switch (kind) {
        case EntryKind::File:
            dir.write(name, tag);
            break;
        case EntryKind::Folder:
            dir.write(name + "/inside.txt", tag);
            break;
        case EntryKind::EmptyFolder:
            std::filesystem::create_directories(dir / name);
            break;
        case EntryKind::Link:
            // The target is relative and is not created here, so a check that follows the link
            // finds nothing unless the test adds it.
            std::filesystem::create_symlink("elsewhere-" + tag, dir / name);
            break;
        case EntryKind::Missing:
            break;
    }
}

}  // namespace tovimar::testing
