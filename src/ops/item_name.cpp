#include "ops/item_name.h"

#include <cerrno>

#include "ops/op_texts.h"

namespace tovimar {

bool is_valid_item_name(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

Status check_path_bytes(std::string_view path) {
    if (path.find('\0') != std::string_view::npos) return Error{invalid_name_text(path), EINVAL};
    return {};
}

Status check_target_path(std::string_view path) {
    // The raw last component: a trailing "/" leaves it empty, so an empty typed name is caught.
    const auto slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (Status bytes = check_path_bytes(path); !bytes) return bytes;
    if (!is_valid_item_name(name)) return Error{invalid_name_text(name), EINVAL};
    return {};
}

}  // namespace tovimar
