/*
 * Walks a caller's numbered candidate paths until one can be created, checking each name and
 * making its missing parents before the exclusive create. The error code decides what happens
 * next: EEXIST means the name is taken and leads to the next candidate, while another code ends
 * the search. Both makers therefore have to hand the system's code on along with the readable
 * text.
 */
#include "ops/fresh_item.h"

#include <sys/stat.h>

#include <cerrno>

#include "ops/item_name.h"
#include "ops/op_texts.h"
#include "ops/run_file_op.h"
#include "platform/fs.h"
#include "platform/paths.h"

namespace tovimar {

namespace {

// Far beyond any real folder; only a file system that calls every name taken gets here.
constexpr uint64_t kMaxTries = 1'000'000;

// The missing folders between `base` and the item; `base` itself is never made.
Status make_parents(const std::string& base, const std::string& path) {
    const auto parent = PathRules::parent(path);
    if (!parent || PathRules::key(*parent) == PathRules::key(base)) return {};
    // Checked before create_dirs, which would otherwise bring a vanished base back along with the
    // folders below it. When the item sits directly in the base, this point is not reached and the
    // create itself reports the missing folder.
    if (!is_folder_on_disk(base)) {
        const Error error = os_error(ENOENT, "create folder", base);
        return Error{op_error_text(error, base), error.code};
    }
    if (Status made = create_dirs(*parent); !made) {
        return Error{op_error_text(made.error(), *parent), made.error().code};
    }
    return {};
}

Status make_folder(const std::string& path) {
    if (::mkdir(path.c_str(), 0777) != 0) {
        const Error error = os_error(errno, "create folder", path);
        return Error{op_error_text(error, path), error.code};
    }
    return {};
}

Status make_file(const std::string& path) {
    FileOpOutcome made = run_file_op_blocking(file_ops::CreateFile{path});
    if (!made.result) return made.result.error();
    return {};
}

}  // namespace

Result<std::string> create_fresh_item(FreshItemKind kind, const std::string& base,
                                      const std::function<std::string(uint64_t)>& candidate) {
    Error last{};
    for (uint64_t i = 0; i < kMaxTries; ++i) {
        std::string path = candidate(i);
        if (Status name = check_target_path(path); !name) return name.error();
        if (Status parents = make_parents(base, path); !parents) return parents.error();
        const Status made = kind == FreshItemKind::folder ? make_folder(path) : make_file(path);
        if (made) return path;
        if (made.error().code != EEXIST) return made.error();
        last = made.error();
    }
    return last;
}

}  // namespace tovimar
