#pragma once
// The list picker: a titled list of rows to choose one from, shared by "Open with" (rows for the
// opener rules that serve the target, then the system default), the application picker (every
// application, by name) and the recent-folders jump (rows are folders, no target).

#include <optional>
#include <string>
#include <vector>

#include "data/yazi_config.h"

namespace tovimar {

struct ListPicker {
    std::vector<std::string> labels;    // the rows, in order
    std::string title;
    std::optional<std::string> target;  // the file being opened; none for a jump picker
    std::vector<OpenerRule> rules;      // behind the first rows when there is a target
    std::vector<std::string> applications;  // desktop-file ids behind the rows of an application picker
    bool operator==(const ListPicker&) const = default;
};

}  // namespace tovimar
