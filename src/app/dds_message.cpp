/*
 * Converts between events and their JSON text, makes relative paths absolute and sends a message
 * as one datagram. Formatting is strict about its input, while parsing fills in defaults for
 * members that are absent or of another type.
 */
#include "app/dds_message.h"

#include <nlohmann/json.hpp>

#include "platform/instance_bus.h"

namespace tovimar {

Result<std::string> format_dds_datagram(const DdsEvent& event) {
    // dump() throws on bytes that are not UTF-8; the catch turns that into an ordinary error.
    try {
        return "{\"kind\":" + nlohmann::json(event.kind).dump() +
               ",\"path\":" + nlohmann::json(event.path).dump() + "}";
    } catch (const nlohmann::json::exception&) {
        return Error{"message is not valid UTF-8"};
    }
}

std::optional<DdsEvent> parse_dds_message(std::string_view text) {
    // The false turns exceptions off, so bad text comes back as a discarded value.
    const nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    if (value.is_discarded()) return std::nullopt;
    DdsEvent event{"ping", ""};
    // Valid JSON that is no object, such as 5 or [], keeps the default event: kind "ping", empty
    // path.
    if (value.is_object()) {
        if (const auto kind = value.find("kind"); kind != value.end() && kind->is_string()) {
            event.kind = kind->get<std::string>();
        }
        if (const auto path = value.find("path"); path != value.end() && path->is_string()) {
            event.path = path->get<std::string>();
        }
    }
    return event;
}

std::string absolute_bus_path(const std::string& path, const std::string& working_folder) {
    if (path.empty() || path.front() == '/' || path.find("://") != std::string::npos ||
        working_folder.empty()) {
        return path;
    }
    std::string out = working_folder;
    // "/home/u" and "a" give "/home/u/a"; the folder "/" gives "/a", not "//a". Parts like ".."
    // are not resolved.
    if (out.back() != '/') out.push_back('/');
    return out + path;
}

Status send_dds_message(const std::string& kind, const std::string& path) {
    const Result<std::string> datagram = format_dds_datagram({kind, path});
    if (!datagram) return datagram.error();
    return send_bus_datagram(*datagram);
}

}  // namespace tovimar
