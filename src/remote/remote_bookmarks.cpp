#include "remote/remote_bookmarks.h"

#include <algorithm>

#include "data/data_paths.h"
#include "platform/fs.h"
#include "platform/paths.h"

namespace tovimar {
namespace {

const char* const bookmarks_file = "remote-bookmarks.json";
const char* const last_remote_file = "last-remote.json";

const Json* member(const Json& object, const char* key) {
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

std::optional<std::string> string_member(const Json& object, const char* key) {
    const Json* value = member(object, key);
    if (!value || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

std::optional<Json> read_data_json(const char* name) {
    Result<std::string> text = read_whole_file(data_file_path(name));
    if (!text) return std::nullopt;
    Result<Json> parsed = parse_json_strict(*text);
    if (!parsed) return std::nullopt;
    return std::move(parsed).value();
}

Status write_data_json(const char* name, const Json& value) {
    const std::string path = data_file_path(name);
    if (Status made = create_dirs(PathRules::parent(path).value_or(".")); !made) return made;
    return atomic_write(path, dump_json_pretty(value) + "\n");
}

}  // namespace

uint16_t stored_remote_port(const Json* value) {
    if (value && value->is_number_unsigned()) {
        return static_cast<uint16_t>(value->get<uint64_t>() & 0xffff);
    }
    if (value && value->is_number_integer() && value->get<int64_t>() >= 0) {
        return static_cast<uint16_t>(value->get<int64_t>() & 0xffff);
    }
    return 22;
}

std::optional<RemoteBookmark> parse_remote_bookmark(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    std::optional<std::string> label = string_member(value, "label");
    std::optional<std::string> host = string_member(value, "host");
    std::optional<std::string> user = string_member(value, "user");
    if (!label || !host || !user) return std::nullopt;
    RemoteBookmark bookmark;
    bookmark.label = std::move(*label);
    bookmark.host = std::move(*host);
    bookmark.user = std::move(*user);
    bookmark.port = stored_remote_port(member(value, "port"));
    bookmark.key_path = string_member(value, "key_path").value_or("");
    bookmark.remote_path = string_member(value, "remote_path").value_or(".");
    return bookmark;
}

std::vector<RemoteBookmark> load_remote_bookmarks() {
    std::vector<RemoteBookmark> bookmarks;
    const std::optional<Json> list = read_data_json(bookmarks_file);
    if (!list || !list->is_array()) return bookmarks;
    for (const Json& element : *list) {
        if (auto bookmark = parse_remote_bookmark(element)) bookmarks.push_back(std::move(*bookmark));
    }
    return bookmarks;
}

Status save_remote_bookmarks(const std::vector<RemoteBookmark>& bookmarks) {
    Json list = Json::array();
    for (const RemoteBookmark& b : bookmarks) {
        Json object = Json::object();
        object["label"] = b.label;
        object["host"] = b.host;
        object["port"] = b.port;
        object["user"] = b.user;
        object["key_path"] = b.key_path;
        object["remote_path"] = b.remote_path;
        list.push_back(std::move(object));
    }
    return write_data_json(bookmarks_file, list);
}

std::vector<RemoteBookmark> with_remote_bookmark(std::vector<RemoteBookmark> bookmarks,
                                                 const RemoteTarget& form) {
    RemoteBookmark added;
    added.label = form.host.empty() ? "bookmark"
                                    : form.user + "@" + form.host + ":" + form.remote_path;
    added.host = form.host;
    added.port = form.port;
    added.user = form.user;
    added.key_path = form.key_path;
    added.remote_path = form.remote_path;
    std::erase_if(bookmarks, [&](const RemoteBookmark& b) {
        return b.host == added.host && b.user == added.user && b.remote_path == added.remote_path;
    });
    bookmarks.insert(bookmarks.begin(), std::move(added));
    if (bookmarks.size() > remote_bookmark_limit) bookmarks.resize(remote_bookmark_limit);
    return bookmarks;
}

std::optional<RemoteTarget> load_last_remote() {
    const std::optional<Json> object = read_data_json(last_remote_file);
    if (!object || !object->is_object()) return std::nullopt;
    std::optional<std::string> host = string_member(*object, "host");
    std::optional<std::string> user = string_member(*object, "user");
    if (!host || !user || host->empty()) return std::nullopt;
    RemoteTarget target;
    target.host = std::move(*host);
    target.user = std::move(*user);
    target.port = stored_remote_port(member(*object, "port"));
    target.key_path = string_member(*object, "key_path").value_or("");
    target.remote_path = string_member(*object, "cwd").value_or(".");
    return target;
}

void save_last_remote(const RemoteTarget& target) {
    Json object = Json::object();
    object["host"] = target.host;
    object["port"] = target.port;
    object["user"] = target.user;
    object["key_path"] = target.key_path;
    object["cwd"] = target.remote_path;
    (void)write_data_json(last_remote_file, object);
}

}  // namespace tovimar
