#include "pane/pane_entry.h"

#include "data/unicode_case.h"

namespace tovimar {

PaneEntry make_pane_entry(std::string name, std::string path, uint64_t size, bool is_dir) {
    PaneEntry entry;
    entry.name_lower = to_lower_unicode(name);
    entry.hidden = name.starts_with('.');
    entry.name = std::move(name);
    entry.path = std::move(path);
    entry.size = size;
    entry.is_dir = is_dir;
    return entry;
}

}  // namespace tovimar
