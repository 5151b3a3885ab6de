/*
 * Finds the user's named folders through the XDG user-dirs file, and the temporary folder through
 * the environment. Each lookup reads the file afresh, takes the value of the folder's key, expands
 * a leading $HOME and returns the path only when a directory exists there. The English name under
 * the home directory is used when the file gives no value.
 */
#include "platform/known_folders.h"

#include <sys/stat.h>

#include <cstdlib>

#include "platform/fs.h"
#include "platform/paths.h"
#include "platform/xdg_base_dirs.h"

namespace tovimar {
namespace {

struct FolderNames {
    const char* key;
    const char* english;
};

FolderNames names_of(KnownFolder folder) {
    switch (folder) {
        case KnownFolder::Desktop:
            return {"XDG_DESKTOP_DIR", "Desktop"};
        case KnownFolder::Downloads:
            return {"XDG_DOWNLOAD_DIR", "Downloads"};
        case KnownFolder::Documents:
            return {"XDG_DOCUMENTS_DIR", "Documents"};
        case KnownFolder::Pictures:
            return {"XDG_PICTURES_DIR", "Pictures"};
        case KnownFolder::Music:
            return {"XDG_MUSIC_DIR", "Music"};
    }
    return {"", ""};
}

// The quoted value of `KEY="…"`, backslash escapes undone; none when the file lacks the key.
std::optional<std::string> user_dirs_value(const std::string& text, const std::string& key) {
    std::optional<std::string> found;
    size_t start = 0;
    while (start < text.size()) {
        const auto newline = text.find('\n', start);
        const auto end = newline == std::string::npos ? text.size() : newline;
        std::string_view line = std::string_view(text).substr(start, end - start);
        // For a last line without a newline this becomes size + 1, which ends the loop.
        start = end + 1;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        if (line.substr(0, key.size()) != key) continue;
        line.remove_prefix(key.size());
        // The key test above compares only a prefix, so this also rejects longer keys, as well as
        // spaces around the equals sign.
        if (line.substr(0, 2) != "=\"") continue;
        line.remove_prefix(2);
        std::string value;
        bool closed = false;
        for (size_t i = 0; i < line.size(); ++i) {
            // The escaped character is copied unseen, so \" adds a quote to the value instead of
            // closing it.
            if (line[i] == '\\' && i + 1 < line.size()) {
                value.push_back(line[++i]);
            } else if (line[i] == '"') {
                closed = true;
                break;
            } else {
                value.push_back(line[i]);
            }
        }
        // A line without its closing quote is ignored and leaves an earlier value in place.
        if (closed) found = std::move(value);  // a later line overrides, as in a shell
    }
    return found;
}

bool is_folder(const std::string& path) {
    // stat follows links, so a link to a directory counts as a folder.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::optional<std::string> known_folder(KnownFolder folder) {
    const auto names = names_of(folder);
    const auto home = home_dir();
    std::optional<std::string> value;
    if (const auto config = xdg_config_home()) {
        if (auto text = read_whole_file(PathRules::join(*config, "user-dirs.dirs"), 1u << 20)) {
            value = user_dirs_value(*text, names.key);
        }
    }
    std::optional<std::string> path;
    // Only a missing value falls back to the English name; a relative path in the file gives none.
    // With home /home/u, "$HOME/Bilder" loses its first 6 characters and becomes /home/u/Bilder.
    if (!value) {
        if (home) path = PathRules::join(*home, names.english);
    } else if (*value == "$HOME") {
        path = home;
    } else if (value->rfind("$HOME/", 0) == 0) {
        if (home) path = PathRules::join(*home, value->substr(6));
    } else if (PathRules::is_absolute(*value)) {
        path = *value;
    }
    if (!path || !is_folder(*path)) return std::nullopt;
    return PathRules::key(*path);
}

std::optional<std::string> desktop_dir() { return known_folder(KnownFolder::Desktop); }

std::optional<std::string> downloads_dir() { return known_folder(KnownFolder::Downloads); }

std::string temp_dir() {
    const char* value = std::getenv("TMPDIR");
    // Unlike the known folders, the path is not checked for existence.
    if (value && PathRules::is_absolute(value)) return value;
    return "/tmp";
}

}  // namespace tovimar
