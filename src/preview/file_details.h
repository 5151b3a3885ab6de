#pragma once
// The facts the details table shows about one item, and its rows in order.

#include <optional>
#include <string>
#include <vector>

#include "ops/archive_listing.h"
#include "preview/image_size_sniff.h"
#include "remote/remote_target.h"

namespace tovimar {

struct FileDetails {
    std::string path;
    std::string type;
    std::string size;
    std::string location;
    std::string modified;
    std::optional<std::string> created;
    std::optional<std::string> link_target;
    std::string attributes;  // may be empty
    std::optional<ImageSize> image_size;
    bool is_folder = false;
    bool operator==(const FileDetails&) const = default;
};

// The details of a local item, remembered for the last path asked (process-wide, locked): the
// same path text again returns the remembered record, even when the file changed meanwhile.
FileDetails local_file_details(const std::string& path);

// The details of an entry of a remote folder; `row` is the listed row with its path, if any.
FileDetails remote_file_details(const RemoteTarget& location, const std::string& entry_path,
                                bool entry_is_folder, const RemoteEntry* row);

// The details of an entry of an archive; `row` is the listed row with its inner path, if any.
FileDetails archive_file_details(const std::string& archive, const std::string& inner_path,
                                 bool entry_is_folder, const ArchiveListingRow* row);

struct DetailsRow {
    std::string label;  // translated
    std::string value;
    bool operator==(const DetailsRow&) const = default;
};

// Path, Type, Size, Location, Modified, then Created, Dimensions, Attributes and Link target when
// they have a value.
std::vector<DetailsRow> details_rows(const FileDetails& details);

}  // namespace tovimar
