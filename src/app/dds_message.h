#pragma once
// One instance-bus message and its datagram form {"kind":K,"path":P}.

#include <optional>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace tovimar {

struct DdsEvent {
    std::string kind;
    std::string path;  // may be empty
    bool operator==(const DdsEvent&) const = default;
};

// {"kind":K,"path":P} with both JSON-encoded and no blanks; fails on text that is not UTF-8.
Result<std::string> format_dds_datagram(const DdsEvent& event);

// Any JSON text: kind is the member "kind" when a string, else "ping"; path is the member "path"
// when a string, else empty. None for text that is not JSON.
std::optional<DdsEvent> parse_dds_message(std::string_view text);

// A path given relative is taken against the sender's `working_folder`, byte for byte; empty
// paths, absolute ones and locations with a scheme ("sftp://…") stay as they are.
std::string absolute_bus_path(const std::string& path, const std::string& working_folder);

// Sends (kind, path) to every bus port. Fails when no socket could be bound or the text is not
// UTF-8; succeeds whether or not anyone listens.
Status send_dds_message(const std::string& kind, const std::string& path);

}  // namespace tovimar
