/*
 * Checks both paths before touching the disk, then makes the target's parent folders and copies,
 * rewording failures of those two steps while keeping their error codes.
 */
#include "ops/copy_tree.h"

#include "ops/item_name.h"
#include "ops/op_texts.h"
#include "platform/copy_engine.h"
#include "platform/fs.h"
#include "platform/paths.h"

namespace tovimar {

Status copy_tree(const std::string& from, const std::string& to) {
    if (Status bytes = check_path_bytes(from); !bytes) return bytes;
    if (Status bytes = check_path_bytes(to); !bytes) return bytes;
    if (const auto parent = PathRules::parent(to)) {
        // Nothing here removes these folders again if the copy fails.
        if (Status made = create_dirs(*parent); !made) {
            return Error{op_error_text(made.error(), *parent), made.error().code};
        }
    }
    // No earlier check looks for a taken `to`; refusing it is left to this call.
    const CopyResult copied = copy_path_no_replace(from, to);
    if (!copied.ok()) return Error{op_error_text(copied.error(), to), copied.error().code};
    return {};
}

}  // namespace tovimar
