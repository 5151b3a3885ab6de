#pragma once
// What a pane lists, how it shows it, and the width its view last measured.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "remote/remote_target.h"

namespace tovimar {

struct LocalFolderSource {
    bool operator==(const LocalFolderSource&) const = default;
};
struct RemoteFolderSource {
    RemoteTarget target;
    bool operator==(const RemoteFolderSource&) const = default;
};
struct ArchiveFolderSource {
    std::string archive;  // the archive file
    std::string inner;    // folder inside it, "" at its root
    bool operator==(const ArchiveFolderSource&) const = default;
};
struct SearchResultsSource {
    std::string query;
    std::optional<std::string> scope;
    bool operator==(const SearchResultsSource&) const = default;
};

// The rows of a remote folder, an archive folder and a search are pane fields, not part of this.
using PaneSource =
    std::variant<LocalFolderSource, RemoteFolderSource, ArchiveFolderSource, SearchResultsSource>;

inline bool is_local_source(const PaneSource& source) {
    return std::holds_alternative<LocalFolderSource>(source);
}

enum class PaneViewMode : uint8_t { details = 0, file_tree = 1, grid = 2 };

// The pane's laid-out width in pixels as its view last measured it; 0 until measured.
struct PaneWidth {
    float pixels = 0.0f;
};

}  // namespace tovimar
