/*
 * Keeps remote connections in two JSON files: a list of bookmarks and the last target used.
 * Loading goes through a size check, a strict parse and caps on text fields, and the load
 * functions turn a failure into an empty result; saving builds the JSON afresh and replaces the
 * file. with_remote_bookmark only edits a list in memory, so its result must go to
 * save_remote_bookmarks to last.
 */
#include "remote/remote_bookmarks.h"

#include <algorithm>

#include "data/data_paths.h"
#include "platform/fs.h"
#include "platform/paths.h"

namespace tovimar {
namespace {

const char* const bookmarks_file = "remote-bookmarks.json";
const char* const last_remote_file = "last-remote.json";

// The pointer refers into the object and lives no longer than it; null when the key is absent.
const Json* member(const Json& object, const char* key) {
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

std::optional<std::string> string_member(const Json& object, const char* key) {
    const Json* value = member(object, key);
    if (!value || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

// The first text field of `object` longer than its cap, as "\"{key}\": …".
std::optional<Error> overlong_field(const Json& object) {
    static constexpr std::pair<const char*, size_t> kCaps[] = {
        {"label", kMaxRecordTitleBytes},      {"host", kMaxRecordTitleBytes},
        {"user", kMaxRecordTitleBytes},       {"key_path", kMaxRecordPathBytes},
        {"remote_path", kMaxRecordPathBytes}, {"cwd", kMaxRecordPathBytes}};
    if (!object.is_object()) return std::nullopt;
    // Sizes are in bytes, and a value that is not a string passes here.
    for (const auto& [key, cap] : kCaps) {
        const Json* value = member(object, key);
        if (value && value->is_string() && value->get_ref<const std::string&>().size() > cap) {
            return Error{"\"" + std::string(key) + "\": text longer than " + std::to_string(cap) +
                         " bytes"};
        }
    }
    return std::nullopt;
}

Result<Json> parse_remote_record(std::string_view text) {
    if (text.size() > kMaxRemoteRecordBytes) {
        return Error{"file longer than " + std::to_string(kMaxRemoteRecordBytes) + " bytes"};
    }
    return parse_json_strict(text);
}

std::optional<Json> read_data_json(const char* name) {
    // The extra byte lets the check in parse_remote_record tell a file exactly at the limit from a
    // longer one.
    Result<std::string> text = read_whole_file(data_file_path(name), kMaxRemoteRecordBytes + 1);
    if (!text) return std::nullopt;
    Result<Json> parsed = parse_remote_record(*text);
    if (!parsed) return std::nullopt;
    return std::move(parsed).value();
}

// The connection fields both files share; none unless "host" and "user" are strings. The
// folder is read from `folder_key` ("." when missing).
std::optional<RemoteTarget> read_connection(const Json& object, const char* folder_key) {
    if (!object.is_object()) return std::nullopt;
    std::optional<std::string> host = string_member(object, "host");
    std::optional<std::string> user = string_member(object, "user");
    if (!host || !user) return std::nullopt;
    RemoteTarget target;
    target.host = std::move(*host);
    target.user = std::move(*user);
    target.port = stored_remote_port(member(object, "port"));
    target.key_path = string_member(object, "key_path").value_or("");
    target.remote_path = string_member(object, folder_key).value_or(".");
    return target;
}

// "host", "port", "user" and "key_path", in the order both files keep them.
void put_connection(Json& object, const std::string& host, uint16_t port, const std::string& user,
                    const std::string& key_path) {
    object["host"] = host;
    object["port"] = port;
    object["user"] = user;
    object["key_path"] = key_path;
}

Status write_data_json(const char* name, const Json& value) {
    const std::string path = data_file_path(name);
    // The directory may not exist at a first save, so it is made before the write.
    if (Status made = create_dirs(PathRules::parent(path).value_or(".")); !made) return made;
    return atomic_write(path, dump_json_pretty(value) + "\n");
}

}  // namespace

// Keeps the low 16 bits of a non-negative integer, so 70000 becomes 70000 - 65536 = 4464. A
// missing value, a negative number, a fraction or a string gives 22.
uint16_t stored_remote_port(const Json* value) {
    if (value && value->is_number_unsigned()) {
        return static_cast<uint16_t>(value->get<uint64_t>() & 0xffff);
    }
    if (value && value->is_number_integer() && value->get<int64_t>() >= 0) {
        return static_cast<uint16_t>(value->get<int64_t>() & 0xffff);
    }
    return 22;
}

// Needs "label" to be a string as well as "host" and "user", though each may be empty.
std::optional<RemoteBookmark> parse_remote_bookmark(const Json& value) {
    std::optional<RemoteTarget> connection = read_connection(value, "remote_path");
    std::optional<std::string> label =
        connection ? string_member(value, "label") : std::optional<std::string>();
    if (!label) return std::nullopt;
    return RemoteBookmark{std::move(*label),
                          std::move(connection->host),
                          connection->port,
                          std::move(connection->user),
                          std::move(connection->key_path),
                          std::move(connection->remote_path)};
}

std::string remote_bookmarks_path() { return data_file_path(bookmarks_file); }

// Bad elements are treated in two ways: an overlong field fails the whole list, while an element
// lacking a required string is skipped. JSON that parses but is not an array gives an empty list,
// not an error.
Result<std::vector<RemoteBookmark>> parse_remote_bookmarks(std::string_view text) {
    Result<Json> list = parse_remote_record(text);
    if (!list) return list.error();
    std::vector<RemoteBookmark> bookmarks;
    if (!list->is_array()) return bookmarks;
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& element = (*list)[i];
        // Tested before the element is parsed, so an overlong field counts even in one that would
        // be skipped. The message starts with the index, "[2]: " for the third element.
        if (std::optional<Error> overlong = overlong_field(element)) {
            return Error{"[" + std::to_string(i) + "]: " + overlong->message};
        }
        if (auto bookmark = parse_remote_bookmark(element))
            bookmarks.push_back(std::move(*bookmark));
    }
    return bookmarks;
}

// An empty result can mean an empty list, a file that could not be read or one that was rejected;
// the caller cannot tell which.
std::vector<RemoteBookmark> load_remote_bookmarks() {
    Result<std::string> text = read_whole_file(remote_bookmarks_path(), kMaxRemoteRecordBytes + 1);
    if (!text) return {};
    Result<std::vector<RemoteBookmark>> bookmarks = parse_remote_bookmarks(*text);
    if (!bookmarks) return {};
    return std::move(bookmarks).value();
}

Status save_remote_bookmarks(const std::vector<RemoteBookmark>& bookmarks) {
    Json list = Json::array();
    for (const RemoteBookmark& b : bookmarks) {
        Json object = Json::object();
        object["label"] = b.label;
        put_connection(object, b.host, b.port, b.user, b.key_path);
        object["remote_path"] = b.remote_path;
        list.push_back(std::move(object));
    }
    return write_data_json(bookmarks_file, list);
}

std::vector<RemoteBookmark> with_remote_bookmark(std::vector<RemoteBookmark> bookmarks,
                                                 const RemoteTarget& form) {
    RemoteBookmark added;
    // User "dev", host "box" and folder "/srv" give "dev@box:/srv".
    added.label =
        form.host.empty() ? "bookmark" : form.user + "@" + form.host + ":" + form.remote_path;
    added.host = form.host;
    added.port = form.port;
    added.user = form.user;
    added.key_path = form.key_path;
    added.remote_path = form.remote_path;
    // Port, key path and label are not compared, so saving the same folder with a new port
    // replaces the old entry. This must precede the insert, which moves from the record still read
    // here.
    std::erase_if(bookmarks, [&](const RemoteBookmark& b) {
        return b.host == added.host && b.user == added.user && b.remote_path == added.remote_path;
    });
    bookmarks.insert(bookmarks.begin(), std::move(added));
    // New entries go to the front, so the cut drops those at the end.
    if (bookmarks.size() > remote_bookmark_limit) bookmarks.resize(remote_bookmark_limit);
    return bookmarks;
}

std::optional<RemoteTarget> load_last_remote() {
    const std::optional<Json> object = read_data_json(last_remote_file);
    if (!object) return std::nullopt;
    if (overlong_field(*object)) return std::nullopt;
    std::optional<RemoteTarget> target = read_connection(*object, "cwd");
    // An empty host is refused here, although a bookmark may have one.
    if (!target || target->host.empty()) return std::nullopt;
    return target;
}

// The folder is stored under "cwd", the key load_last_remote reads. A failed write is not reported
// to the caller.
void save_last_remote(const RemoteTarget& target) {
    Json object = Json::object();
    put_connection(object, target.host, target.port, target.user, target.key_path);
    object["cwd"] = target.remote_path;
    (void)write_data_json(last_remote_file, object);
}

}  // namespace tovimar
