/*
 * Turns JSON text into values and values into typed fields, reporting problems as Error results.
 * Parsing first scans the raw bytes, then runs the library parser with a callback that notices
 * repeated keys. The json_as specializations each check the stored type before converting, and the
 * integer ones share one range check. JsonObjectReader builds on them to read a record field by
 * field, keeping the first problem until the caller asks for it.
 */
#include "data/json_strict.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <set>
#include <vector>

namespace tovimar {
namespace {

const char* type_name(const Json& value) { return value.type_name(); }

Error wrong_type(const char* wanted, const Json& value) {
    return Error{std::string("expected ") + wanted + ", found " + type_name(value)};
}

template <typename Int>
Result<Int> integer_as(const Json& value) {
    // Tested first because the library also calls an unsigned number an integer. Reading 2^63 or
    // more as int64_t in the branch below would give a wrong value.
    if (value.is_number_unsigned()) {
        const auto v = value.get<uint64_t>();
        if (v > static_cast<uint64_t>(std::numeric_limits<Int>::max())) {
            return Error{"integer out of range"};
        }
        return static_cast<Int>(v);
    }
    if (value.is_number_integer()) {
        const auto v = value.get<int64_t>();
        if constexpr (std::is_unsigned_v<Int>) {
            // The sign is checked before the cast, since -1 cast to uint64_t would become a huge
            // positive number.
            if (v < 0) return Error{"integer out of range"};
            if (static_cast<uint64_t>(v) > std::numeric_limits<Int>::max()) {
                return Error{"integer out of range"};
            }
        } else {
            if (v < std::numeric_limits<Int>::min() || v > std::numeric_limits<Int>::max()) {
                return Error{"integer out of range"};
            }
        }
        return static_cast<Int>(v);
    }
    return wrong_type("integer", value);
}

}  // namespace

// Checked before parsing, because the parser reads a NUL as the end of the text and every later
// copy or dump of the value recurses once per level.
std::optional<Error> json_text_problem(std::string_view text) {
    size_t depth = 0;
    bool in_string = false;
    bool escaped = false;
    for (const char c : text) {
        if (c == '\0') return Error{"NUL byte in the text"};
        if (in_string) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                in_string = false;
            }
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) {
                return Error{"nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"};
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::nullopt;
}

Result<Json> parse_json_strict(std::string_view text) {
    if (std::optional<Error> problem = json_text_problem(text)) return *problem;
    // One key set per object still open, innermost last. The same key in two sibling or nested
    // objects is therefore no duplicate.
    std::vector<std::set<std::string>> open_objects;
    std::string duplicate;
    auto watch = [&](int, Json::parse_event_t event, Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
                open_objects.emplace_back();
                break;
            case Json::parse_event_t::object_end:
                if (!open_objects.empty()) open_objects.pop_back();
                break;
            case Json::parse_event_t::key:
                // insert reports false for a key already in the innermost set. Only the first such
                // key is kept for the message, and parsing goes on to the end.
                if (!open_objects.empty() &&
                    !open_objects.back().insert(parsed.get<std::string>()).second &&
                    duplicate.empty()) {
                    duplicate = parsed.get<std::string>();
                }
                break;
            default:
                break;
        }
        return true;
    };
    // Syntax errors and broken UTF-8 arrive as library exceptions and leave as an Error. A syntax
    // error wins over a repeated key, which is looked at only after a complete parse.
    try {
        Json value = Json::parse(text.begin(), text.end(), watch);
        if (!duplicate.empty()) return Error{"key \"" + duplicate + "\" given twice"};
        return value;
    } catch (const Json::exception& e) {
        return Error{e.what()};
    }
}

std::string dump_json_pretty(const Json& value) {
    return value.dump(2, ' ', false, Json::error_handler_t::replace);
}

// Widening 0.1f directly would store about 0.10000000149. Here to_chars writes the shortest text,
// "0.1", and strtod reads that as the double nearest to 0.1. One byte of the buffer is held back
// for the terminator strtod needs.
Json json_float(float value) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text - 1, value);
    *written.ptr = '\0';
    return std::strtod(text, nullptr);
}

template <>
Result<bool> json_as<bool>(const Json& value) {
    if (!value.is_boolean()) return wrong_type("boolean", value);
    return value.get<bool>();
}
template <>
Result<std::string> json_as<std::string>(const Json& value) {
    if (!value.is_string()) return wrong_type("string", value);
    // The length is measured through a reference, so an over-long text is refused before it is
    // copied.
    if (value.get_ref<const std::string&>().size() > kMaxJsonTextBytes) {
        return Error{"text longer than " + std::to_string(kMaxJsonTextBytes) + " bytes"};
    }
    return value.get<std::string>();
}

template <>
Result<int64_t> json_as<int64_t>(const Json& value) {
    return integer_as<int64_t>(value);
}
template <>
Result<int32_t> json_as<int32_t>(const Json& value) {
    return integer_as<int32_t>(value);
}
template <>
Result<uint64_t> json_as<uint64_t>(const Json& value) {
    return integer_as<uint64_t>(value);
}
template <>
Result<uint32_t> json_as<uint32_t>(const Json& value) {
    return integer_as<uint32_t>(value);
}
template <>
Result<uint16_t> json_as<uint16_t>(const Json& value) {
    return integer_as<uint16_t>(value);
}
template <>
Result<uint8_t> json_as<uint8_t>(const Json& value) {
    return integer_as<uint8_t>(value);
}
template <>
Result<double> json_as<double>(const Json& value) {
    if (!value.is_number()) return wrong_type("number", value);
    return value.get<double>();
}
template <>
Result<float> json_as<float>(const Json& value) {
    if (!value.is_number()) return wrong_type("number", value);
    // Out of range would become infinity, which JSON writes as null and cannot read back.
    const double number = value.get<double>();
    if (std::fabs(number) > std::numeric_limits<float>::max()) return Error{"number out of range"};
    return static_cast<float>(number);
}
template <>
Result<Json> json_as<Json>(const Json& value) {
    return value;
}

// Keeps a pointer to value, which must outlive the reader. For a non-object the pointer stays
// null, so find returns null for every key and the type error recorded here remains the reported
// one.
JsonObjectReader::JsonObjectReader(const Json& value, std::string where)
    : where_(std::move(where)) {
    if (value.is_object()) {
        object_ = &value;
    } else {
        fail(std::string("expected object, found ") + value.type_name());
    }
}

const Json* JsonObjectReader::find(std::string_view key) const {
    if (!object_) return nullptr;
    const auto found = object_->find(std::string(key));
    return found == object_->end() ? nullptr : &*found;
}

void JsonObjectReader::limit_text(std::string_view key, const std::string& text,
                                  size_t max_bytes) {
    if (text.size() > max_bytes) {
        fail("\"" + std::string(key) + "\": text longer than " + std::to_string(max_bytes) +
             " bytes");
    }
}

// Later messages are dropped, so callers can read all fields in a row and check ok() once. With
// where_ "menu item" the result reads: menu item: missing key "id".
void JsonObjectReader::fail(const std::string& message) {
    if (error_.empty()) error_ = where_.empty() ? message : where_ + ": " + message;
}

}  // namespace tovimar
