#pragma once
// Folders inside an archive as location texts ("archive://{archive}!/{inner}"), their inner
// paths, and which file names are archives. Pure text rules; nothing is read.

#include <optional>
#include <string>
#include <string_view>

namespace tovimar {

struct ArchiveLocation {
    std::string archive;  // the archive file
    std::string inner;    // no leading or trailing "/"; "" at the archive's root
    bool operator==(const ArchiveLocation&) const = default;
};

// Splits "archive://{archive}!{inner}" (trimmed) at the first "!"; without a "!" the whole rest
// is the archive and the inner path is the root. None for any other form or an empty archive.
std::optional<ArchiveLocation> parse_archive_url(std::string_view location);

// The inner path of the parent folder ("" for a top-level folder); none at the archive root.
std::optional<std::string> archive_inner_parent(std::string_view inner);

// "{inner}/{name}", or the name alone at the root.
std::string archive_child_path(std::string_view inner, std::string_view name);

// zip, 7z, rar, tar, tgz, tbz2, txz, gz, bz2, xz and zst, in any ASCII case.
bool is_archive_extension(std::string_view extension);

}  // namespace tovimar
