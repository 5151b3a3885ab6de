/*
 * Finds a ready thumbnail in the shared cache or has an installed program make one. A lookup
 * hashes the file's URI into the cache file name and accepts a PNG only when the texts inside it
 * carry the same URI and modification time. Making one goes through the `.thumbnailer` entries in
 * folder order and runs the first usable one that handles the type or an ancestor of it. The exact
 * spelling of the URI matters throughout: it is hashed, compared and passed to programs that ask
 * for %u.
 */
#include "platform/thumbnails.h"

#include <dirent.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <QMimeDatabase>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <vector>

#include "platform/fs.h"
#include "platform/process.h"
#include "platform/split_text.h"
#include "platform/xdg_base_dirs.h"

namespace tovimar {
namespace {

// Two lowercase digits per byte, so the 16 bytes of an MD5 digest give a 32-character name.
std::string md5_hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out += digits[digest[i] >> 4];
        out += digits[digest[i] & 0xF];
    }
    return out;
}

// The caller must have checked that four bytes lie at `at`. The cast to an unsigned byte keeps
// values above 0x7F from being sign-extended into the sum; 00 00 01 02 gives 258.
uint32_t big_endian_u32(std::string_view bytes, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

// The tEXt keywords and values of a PNG (writers put them before or after the image data).
std::map<std::string, std::string> png_texts(std::string_view png) {
    std::map<std::string, std::string> texts;
    if (png.size() < 8 || png.substr(0, 8) != std::string_view("\x89PNG\r\n\x1a\n", 8))
        return texts;
    // The chunks start right after the 8-byte signature, each made of a length, a type, the data
    // and a checksum that is not verified here.
    size_t at = 8;
    while (at + 8 <= png.size()) {
        const uint32_t length = big_endian_u32(png, at);
        const std::string_view type = png.substr(at + 4, 4);
        // The loop condition leaves at least 8 bytes from `at` on, so the subtraction cannot wrap,
        // and a length that reaches past the end of the data stops the walk.
        if (length > png.size() - at - 8 || type == "IEND") break;
        if (type == "tEXt") {
            const std::string_view data = png.substr(at + 8, length);
            const size_t nul = data.find('\0');
            if (nul != std::string_view::npos) {
                // emplace keeps the first value when a keyword occurs twice.
                texts.emplace(std::string(data.substr(0, nul)), std::string(data.substr(nul + 1)));
            }
        }
        // The 12 bytes are length, type and checksum, 4 each: a first chunk at 8 with 13 data
        // bytes puts the next one at 33. Widening to size_t first keeps a huge length from
        // wrapping in 32 bits.
        at += size_t{length} + 12;
    }
    return texts;
}

struct Thumbnailer {
    std::string try_exec;
    std::string exec;
    std::vector<std::string> mime_types;
};

// Gives nothing for a file that cannot be read or has no Exec, so a caller can rely on `exec`
// being filled; an empty `try_exec` means there is no check to make.
std::optional<Thumbnailer> read_thumbnailer(const std::string& file) {
    const Result<std::string> text = read_whole_file(file, 64u << 10);
    if (!text) return std::nullopt;
    Thumbnailer entry;
    bool inside = false;
    for (std::string_view line : split_nonempty(text.value(), '\n')) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            // Keys count only while this group is open, so those of another group in the same file
            // are not mixed in.
            inside = line == "[Thumbnailer Entry]";
            continue;
        }
        const size_t equals = line.find('=');
        if (!inside || equals == std::string_view::npos) continue;
        const std::string_view key = line.substr(0, equals);
        const std::string_view value = line.substr(equals + 1);
        if (key == "TryExec") entry.try_exec = value;
        if (key == "Exec") entry.exec = value;
        if (key == "MimeType") {
            for (std::string_view type : split_nonempty(value, ';'))
                entry.mime_types.emplace_back(type);
        }
    }
    if (entry.exec.empty()) return std::nullopt;
    return entry;
}

// The user's folder comes before the system ones and names are sorted within each folder. This
// order is the priority, because run_thumbnailer takes the first entry that fits.
std::vector<Thumbnailer> installed_thumbnailers() {
    std::vector<std::string> dirs;
    if (const auto data_home = xdg_data_home()) dirs.push_back(*data_home + "/thumbnailers");
    for (const std::string& dir : xdg_data_dirs()) dirs.push_back(dir + "/thumbnailers");
    std::vector<Thumbnailer> found;
    for (const std::string& dir : dirs) {
        DIR* stream = ::opendir(dir.c_str());
        if (stream == nullptr) continue;
        std::vector<std::string> names;
        while (const dirent* entry = ::readdir(stream)) {
            const std::string_view name = entry->d_name;
            // The suffix is 12 characters long; asking for more leaves out a file named just
            // ".thumbnailer".
            if (name.size() > 12 && name.substr(name.size() - 12) == ".thumbnailer") {
                names.emplace_back(name);
            }
        }
        ::closedir(stream);
        // readdir promises no order, and without the sort the chosen program could differ from one
        // machine to the next.
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            if (auto entry = read_thumbnailer(dir + "/" + name)) found.push_back(std::move(*entry));
        }
    }
    return found;
}

// Exec split at blanks (thumbnailer lines hold no quoting) with its field codes filled.
std::vector<std::string> thumbnailer_argv(const std::string& exec, const std::string& path,
                                          const std::string& output, int size) {
    // The line is split before the codes are filled, so a path with blanks stays one argument.
    std::vector<std::string> argv;
    for (std::string_view word : split_nonempty(exec, ' ')) {
        std::string arg;
        for (size_t i = 0; i < word.size(); ++i) {
            // A percent sign that ends its word has no code after it and is kept as a plain
            // character.
            if (word[i] != '%' || i + 1 == word.size()) {
                arg += word[i];
                continue;
            }
            switch (word[++i]) {
                case 'i':
                    arg += path;
                    break;
                case 'u':
                    arg += thumbnail_file_uri(path);
                    break;
                case 'o':
                    arg += output;
                    break;
                case 's':
                    arg += std::to_string(size);
                    break;
                case '%':
                    arg += '%';
                    break;
                default:
                    break;
            }
        }
        argv.push_back(std::move(arg));
    }
    return argv;
}

// A value with a slash is tested as a path, a bare name is looked up on PATH, and an empty one
// passes.
bool try_exec_installed(const std::string& try_exec) {
    if (try_exec.empty()) return true;
    if (try_exec.find('/') != std::string::npos) return ::access(try_exec.c_str(), X_OK) == 0;
    return find_on_path(try_exec).has_value();
}

}  // namespace

std::string thumbnail_file_uri(std::string_view absolute_path) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const char c : absolute_path) {
        const auto byte = static_cast<unsigned char>(c);
        // isalnum depends on the locale; the 0x80 test keeps the bytes of non-ASCII letters
        // escaped under every locale.
        if (std::isalnum(byte) != 0 && byte < 0x80) {
            // strchr also finds the terminating NUL of the list, hence the separate test for it.
            uri += c;
        } else if (std::strchr("!$&'()*+,-./:=@_~", c) != nullptr && c != '\0') {
            uri += c;
        } else {
            uri += '%';
            // The bytes C3 A9 become "%C3%A9". Lowercase digits would change the hash and miss the
            // cached file.
            uri += digits[byte >> 4];
            uri += digits[byte & 0xF];
        }
    }
    return uri;
}

std::optional<std::string> shared_thumbnail_file(const std::string& absolute_path, int64_t mtime) {
    const std::optional<std::string> cache = xdg_cache_home();
    if (!cache) return std::nullopt;
    const std::string uri = thumbnail_file_uri(absolute_path);
    const std::string name = md5_hex(uri) + ".png";
    for (const char* folder : {"xx-large", "x-large", "large"}) {
        const std::string file = *cache + "/thumbnails/" + folder + "/" + name;
        const Result<std::string> png = read_whole_file(file, 32u << 20);
        if (!png) continue;
        const std::map<std::string, std::string> texts = png_texts(png.value());
        const auto found_uri = texts.find("Thumb::URI");
        const auto found_mtime = texts.find("Thumb::MTime");
        // The time is compared as decimal text, so a value with a fraction does not match. A stale
        // or foreign PNG in one size only moves the search on to the next size.
        if (found_uri != texts.end() && found_uri->second == uri && found_mtime != texts.end() &&
            found_mtime->second == std::to_string(mtime)) {
            return file;
        }
    }
    return std::nullopt;
}

bool run_thumbnailer(const std::string& absolute_path, const std::string& mime_type, int size,
                     const std::string& output, std::chrono::milliseconds budget) {
    // The list is used as a set: an entry that names an ancestor type and comes earlier wins over
    // a later one that names the exact type.
    std::vector<std::string> types{mime_type};
    const QMimeDatabase database;
    for (const QString& parent :
         database.mimeTypeForName(QString::fromStdString(mime_type)).allAncestors()) {
        types.push_back(parent.toStdString());
    }
    for (const Thumbnailer& entry : installed_thumbnailers()) {
        const bool handles = std::any_of(types.begin(), types.end(), [&](const std::string& t) {
            return std::find(entry.mime_types.begin(), entry.mime_types.end(), t) !=
                   entry.mime_types.end();
        });
        if (!handles || !try_exec_installed(entry.try_exec)) continue;
        ProcessSpec spec;
        spec.argv = thumbnailer_argv(entry.exec, absolute_path, output, size);
        spec.new_session = true;
        RunOptions options;
        options.discard_output = true;
        options.timeout = budget;
        const Result<ProcessOutput> ran = run_process(spec, options);
        // The first entry that fits decides the result; when its run fails, no other is tried. The
        // file is looked for as well, since a program can exit with 0 and write nothing.
        return ran && !ran.value().timed_out && ran.value().exit_code == 0 &&
               path_exists_no_follow(output);
    }
    return false;
}

}  // namespace tovimar
