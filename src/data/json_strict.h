#pragma once
// JSON as Tovimar stores it: read strictly (a key given twice at any depth, text after the value,
// broken UTF-8 or a value of the wrong type makes a file unreadable) and written pretty with
// two-space indentation and keys in the order the record gives them.

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace tovimar {

using Json = nlohmann::ordered_json;

// Limits no person reaches by hand; beyond them a record is unreadable, never a crash or a stall.
inline constexpr size_t kMaxJsonDepth = 256;
inline constexpr size_t kMaxJsonTextBytes = 64 * 1024;  // any text value
inline constexpr size_t kMaxRecordTitleBytes = 4096;    // tab titles, labels, names
inline constexpr size_t kMaxRecordPathBytes = 8192;     // a path, or a location with its host

// A NUL anywhere (the parser would stop there silently) or nesting deeper than kMaxJsonDepth;
// checked before any parse of a record.
std::optional<Error> json_text_problem(std::string_view text);

// Also unreadable: a NUL anywhere (the parser would stop there silently) and nesting deeper
// than kMaxJsonDepth.
Result<Json> parse_json_strict(std::string_view text);

// Two-space pretty text; invalid UTF-8 in strings is replaced, never thrown.
std::string dump_json_pretty(const Json& value);

// A 32-bit float as its shortest round-trip decimal (0.1f stores as 0.1, 14.0f as 14.0).
Json json_float(float value);

// Typed reads of one value. Integers pass for floats; nothing else converts.
template <typename T>
Result<T> json_as(const Json& value);

namespace detail {
template <typename T>
struct JsonRead {
    static Result<T> read(const Json& value) { return json_as<T>(value); }
};
template <typename T>
struct JsonRead<std::vector<T>> {
    static Result<std::vector<T>> read(const Json& value) {
        if (!value.is_array())
            return Error{std::string("expected array, found ") + value.type_name()};
        std::vector<T> out;
        out.reserve(value.size());
        for (size_t i = 0; i < value.size(); ++i) {
            Result<T> element = JsonRead<T>::read(value[i]);
            if (!element) return Error{"[" + std::to_string(i) + "]: " + element.error().message};
            out.push_back(std::move(element).value());
        }
        return out;
    }
};
template <typename T>
struct JsonRead<std::map<std::string, T>> {
    static Result<std::map<std::string, T>> read(const Json& value) {
        if (!value.is_object()) {
            return Error{std::string("expected object, found ") + value.type_name()};
        }
        std::map<std::string, T> out;
        for (const auto& [key, field] : value.items()) {
            Result<T> element = JsonRead<T>::read(field);
            if (!element) return Error{"\"" + key + "\": " + element.error().message};
            out.emplace(key, std::move(element).value());
        }
        return out;
    }
};
}  // namespace detail

// json_as, also for lists (JSON arrays) and text-keyed maps (JSON objects) of readable values.
template <typename T>
Result<T> json_read(const Json& value) {
    return detail::JsonRead<T>::read(value);
}

// Reads the fields of one object, remembering the first problem. Missing optional fields keep
// the value they had; a missing required field or a wrong type is an error.
class JsonObjectReader {
public:
    JsonObjectReader(const Json& value, std::string where);

    template <typename T>
    void optional(std::string_view key, T& out) {
        if (const Json* field = find(key)) take(key, *field, out);
    }
    // null reads as none.
    template <typename T>
    void optional(std::string_view key, std::optional<T>& out) {
        const Json* field = find(key);
        if (!field) return;
        if (field->is_null()) {
            out.reset();
            return;
        }
        T value{};
        if (take(key, *field, value)) out = std::move(value);
    }
    template <typename T>
    void required(std::string_view key, T& out) {
        if (const Json* field = find(key)) {
            take(key, *field, out);
        } else {
            fail("missing key \"" + std::string(key) + "\"");
        }
    }

    // A text already read under `key` that is longer than `max_bytes` fails the object.
    void limit_text(std::string_view key, const std::string& text, size_t max_bytes);

    const Json* find(std::string_view key) const;
    void fail(const std::string& message);
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

private:
    template <typename T>
    bool take(std::string_view key, const Json& field, T& out) {
        Result<T> read = json_read<T>(field);
        if (!read) {
            fail("\"" + std::string(key) + "\": " + read.error().message);
            return false;
        }
        out = std::move(read).value();
        return true;
    }

    const Json* object_ = nullptr;
    std::string where_;
    std::string error_;
};

}  // namespace tovimar
