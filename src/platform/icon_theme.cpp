/*
 * Finds icon files by name and size in freedesktop icon themes and suggests icon names for a path.
 * A theme is read once: its index.theme gives the folders and their sizes, and a scan of those
 * folders builds a table from icon name to candidate files. A lookup walks the chosen theme, its
 * parents, hicolor and last the pixmaps folder, and stops at the first hit. Loaded themes and
 * answers, misses included, are cached for the resolver's lifetime under one mutex, so icons
 * installed later are not noticed by an existing resolver.
 */
#include "platform/icon_theme.h"

#include <dirent.h>
#include <sys/stat.h>

#include <QFile>
#include <QMimeDatabase>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>

#include "platform/fs.h"
#include "platform/split_text.h"
#include "platform/xdg_apps.h"
#include "platform/xdg_base_dirs.h"

namespace tovimar {
namespace {

// The order is the preference: the position serves as a rank when candidates are sorted, and the
// pixmaps fallback tries them in turn.
constexpr const char* kExtensions[] = {".png", ".svg", ".xpm"};

enum class SizeType { fixed, scalable, threshold };

// The size rules of one theme folder. The defaults apply when index.theme leaves a key out, so a
// folder without a Type has a tolerance of 2 around its size.
struct ThemeDir {
    int size = 0;
    int scale = 1;
    int min_size = 0;
    int max_size = 0;
    int threshold = 2;
    SizeType type = SizeType::threshold;

    // Tells whether the folder serves the size directly. Folders for scaled displays never match
    // and can only be picked by distance. A threshold folder of size 48 with tolerance 2 accepts
    // 46 to 50.
    bool matches(int wanted) const {
        if (scale != 1) return false;
        switch (type) {
            case SizeType::fixed:
                return size == wanted;
            case SizeType::scalable:
                return min_size <= wanted && wanted <= max_size;
            case SizeType::threshold:
                return size - threshold <= wanted && wanted <= size + threshold;
        }
        return false;
    }

    // Measures how far the folder is from the wanted size in real pixels, hence the scale factor.
    // A fixed folder of size 32 and scale 2 is |64 - 48| = 16 away from 48, and a scalable one
    // from 16 to 256 is 44 away from 300.
    int distance(int wanted) const {
        const auto below_above = [&](int low, int high) {
            if (wanted < low * scale) return low * scale - wanted;
            if (wanted > high * scale) return wanted - high * scale;
            return 0;
        };
        switch (type) {
            case SizeType::fixed:
                return std::abs(size * scale - wanted);
            case SizeType::scalable:
                return below_above(min_size, max_size);
            case SizeType::threshold:
                return below_above(size - threshold, size + threshold);
        }
        return 0;
    }
};

// One file that provides an icon. The three numbers form its sort key: the folder's place in
// index.theme, then the base folder, then the extension.
struct Candidate {
    size_t dir = 0;  // index into Theme::dirs
    size_t base = 0;
    int extension = 0;
    std::string path;
};

struct Theme {
    std::vector<std::string> parents;
    std::vector<ThemeDir> dirs;
    std::map<std::string, std::vector<Candidate>, std::less<>> icons;  // by icon name
};

using IniGroups = std::map<std::string, std::map<std::string, std::string>>;

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

// Comments, lines without "=" and keys before the first group are skipped. A group that appears
// twice is merged, and a repeated key keeps its last value.
IniGroups parse_ini(std::string_view text) {
    IniGroups groups;
    std::map<std::string, std::string>* current = nullptr;
    for (std::string_view line : split_nonempty(text, '\n')) {
        line = trimmed(line);
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[' && line.back() == ']') {
            // The pointer stays valid as more groups are added, because std::map does not move its
            // elements.
            current = &groups[std::string(line.substr(1, line.size() - 2))];
            continue;
        }
        const size_t equals = line.find('=');
        if (current == nullptr || equals == std::string_view::npos) continue;
        (*current)[std::string(trimmed(line.substr(0, equals)))] =
            std::string(trimmed(line.substr(equals + 1)));
    }
    return groups;
}

int number_or(const std::map<std::string, std::string>& group, const char* key, int fallback) {
    const auto found = group.find(key);
    if (found == group.end()) return fallback;
    char* end = nullptr;
    const long value = std::strtol(found->second.c_str(), &end, 10);
    // strtol leaves end at the start when it finds no digits, so "abc" gives the fallback while
    // "48px" gives 48.
    return end == found->second.c_str() ? fallback : static_cast<int>(value);
}

ThemeDir theme_dir_of(const std::map<std::string, std::string>& group) {
    ThemeDir dir;
    dir.size = number_or(group, "Size", 0);
    dir.scale = number_or(group, "Scale", 1);
    // Size is read before these because it is their default. Without MinSize and MaxSize, a
    // scalable folder matches just its own size.
    dir.min_size = number_or(group, "MinSize", dir.size);
    dir.max_size = number_or(group, "MaxSize", dir.size);
    dir.threshold = number_or(group, "Threshold", 2);
    const auto type = group.find("Type");
    if (type != group.end()) {
        if (type->second == "Fixed") dir.type = SizeType::fixed;
        if (type->second == "Scalable") dir.type = SizeType::scalable;
    }
    return dir;
}

bool is_file(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int extension_rank(std::string_view file_name) {
    for (int i = 0; i < 3; ++i) {
        const std::string_view ext = kExtensions[i];
        // The strict comparison refuses a file named only ".png", which would give an empty icon
        // name.
        if (file_name.size() > ext.size() &&
            file_name.substr(file_name.size() - ext.size()) == ext) {
            return i;
        }
    }
    return -1;
}

void scan_icons(Theme& theme, size_t dir_index, size_t base_index, const std::string& folder) {
    DIR* stream = ::opendir(folder.c_str());
    if (stream == nullptr) return;
    while (const dirent* entry = ::readdir(stream)) {
        const std::string_view file_name = entry->d_name;
        const int rank = extension_rank(file_name);
        if (rank < 0) continue;
        // The three known extensions are each four characters long, dot included.
        const std::string name(file_name.substr(0, file_name.size() - 4));
        theme.icons[name].push_back({dir_index, base_index, rank, folder + "/" + entry->d_name});
    }
    ::closedir(stream);
}

// The theme's folders in every base folder, or none when no base folder holds its index.theme.
std::optional<Theme> load_theme(const std::string& name, const std::vector<std::string>& bases) {
    std::optional<IniGroups> index;
    for (const std::string& base : bases) {
        // The first base folder with a readable index.theme describes the theme, and those in
        // later bases are not merged in. An index above 1 MiB counts as unreadable.
        if (Result<std::string> text =
                read_whole_file(base + "/" + name + "/index.theme", 1u << 20)) {
            index = parse_ini(text.value());
            break;
        }
    }
    if (!index) return std::nullopt;
    // A missing group is created empty here, so such a theme loads with no parents and no icons
    // instead of failing.
    const auto& header = (*index)["Icon Theme"];
    Theme theme;
    if (const auto parents = header.find("Inherits"); parents != header.end()) {
        for (std::string_view parent : split_nonempty(parents->second, ',')) {
            theme.parents.emplace_back(trimmed(parent));
        }
    }
    std::vector<std::string> subdirs;
    for (const char* key : {"Directories", "ScaledDirectories"}) {
        if (const auto list = header.find(key); list != header.end()) {
            for (std::string_view dir : split_nonempty(list->second, ',')) {
                subdirs.emplace_back(trimmed(dir));
            }
        }
    }
    for (const std::string& subdir : subdirs) {
        const auto group = index->find(subdir);
        // A listed folder without a group of its own has no known size and is left out. The
        // candidates' index therefore counts the kept folders in dirs, not the entries of the
        // list.
        if (group == index->end()) continue;
        theme.dirs.push_back(theme_dir_of(group->second));
        // The folder is scanned in each base, so files in a user's base add to the theme installed
        // system-wide.
        for (size_t b = 0; b < bases.size(); ++b) {
            scan_icons(theme, theme.dirs.size() - 1, b, bases[b] + "/" + name + "/" + subdir);
        }
    }
    for (auto& [icon, candidates] : theme.icons) {
        // lookup takes the first match, so this order decides between equals: earlier listed
        // folders win, then earlier bases, then .png before .svg before .xpm.
        std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
            return std::tie(a.dir, a.base, a.extension) < std::tie(b.dir, b.base, b.extension);
        });
    }
    return theme;
}

bool theme_installed(const std::string& name, const std::vector<std::string>& bases) {
    return std::any_of(bases.begin(), bases.end(), [&](const std::string& base) {
        return is_file(base + "/" + name + "/index.theme");
    });
}

}  // namespace

// The order is the precedence: the user's own folders come before the system's, so a user's copy
// of an icon wins.
std::vector<std::string> default_icon_base_dirs() {
    std::vector<std::string> bases;
    if (const auto data_home = xdg_data_home()) bases.push_back(*data_home + "/icons");
    if (const auto home = home_dir()) bases.push_back(*home + "/.icons");
    for (const std::string& dir : xdg_data_dirs()) bases.push_back(dir + "/icons");
    return bases;
}

// The state behind the resolver. The theme, bases and pixmaps stay fixed after construction, while
// the two maps grow during lookups. The methods below take no lock themselves and rely on find()
// holding the mutex.
struct IconThemeResolver::Impl {
    std::string theme;
    std::vector<std::string> bases;
    std::string pixmaps;
    std::mutex mutex;
    std::map<std::string, std::optional<Theme>, std::less<>> themes;  // loaded on first use
    // Keyed by name and size. An empty value records that the search found nothing, so it is not
    // repeated.
    std::map<std::pair<std::string, int>, std::optional<std::string>> found;

    const Theme* theme_named(const std::string& name) {
        auto it = themes.find(name);
        // A theme that cannot be loaded is stored as empty, so the disk is not searched for it
        // again. The returned pointer stays valid while in_chain loads parents, because std::map
        // keeps its elements in place.
        if (it == themes.end()) it = themes.emplace(name, load_theme(name, bases)).first;
        return it->second ? &*it->second : nullptr;
    }

    // The first pass takes a folder that serves the size directly; only when there is none does
    // the second pick the nearest.
    std::optional<std::string> lookup(const Theme& theme, const std::string& name, int size) {
        const auto icon = theme.icons.find(name);
        if (icon == theme.icons.end()) return std::nullopt;
        for (const Candidate& candidate : icon->second) {
            if (theme.dirs[candidate.dir].matches(size)) return candidate.path;
        }
        const Candidate* closest = nullptr;
        int best = 0;
        for (const Candidate& candidate : icon->second) {
            const int distance = theme.dirs[candidate.dir].distance(size);
            // The strict comparison keeps the earlier candidate on a tie: for 40, fixed folders of
            // 32 and 48 are both 8 away, and the one listed first wins.
            if (closest == nullptr || distance < best) {
                closest = &candidate;
                best = distance;
            }
        }
        // Not null, because a name enters the table together with its first candidate.
        return closest->path;
    }

    std::optional<std::string> in_chain(const std::string& theme_name, const std::string& name,
                                        int size, std::set<std::string>& visited) {
        // Parents may name each other in a circle or share an ancestor; a theme already seen is
        // not searched again, which ends the recursion.
        if (!visited.insert(theme_name).second) return std::nullopt;
        const Theme* theme = theme_named(theme_name);
        if (theme == nullptr) return std::nullopt;
        // A theme answers with its nearest size before its parents are asked, so a poor fit in the
        // child beats an exact fit in a parent. Parents are then searched depth first in their
        // listed order.
        if (auto path = lookup(*theme, name, size)) return path;
        for (const std::string& parent : theme->parents) {
            if (auto path = in_chain(parent, name, size, visited)) return path;
        }
        return std::nullopt;
    }

    std::optional<std::string> resolve(const std::string& name, int size) {
        std::set<std::string> visited;
        if (auto path = in_chain(theme, name, size, visited)) return path;
        // Searched even when no theme inherits it. The visited set is shared with the first walk,
        // so if that walk already went through hicolor this returns at once.
        if (auto path = in_chain("hicolor", name, size, visited)) return path;
        for (const char* ext : kExtensions) {
            // These files belong to no theme and carry no size, so the wanted size plays no part.
            const std::string path = pixmaps + "/" + name + ext;
            if (is_file(path)) return path;
        }
        return std::nullopt;
    }
};

IconThemeResolver::IconThemeResolver(const std::string& theme, std::vector<std::string> base_dirs,
                                     std::string pixmaps_dir)
    : impl_(std::make_unique<Impl>()) {
    impl_->bases = std::move(base_dirs);
    impl_->pixmaps = std::move(pixmaps_dir);
    // The requested theme is used if a base folder holds its index, else Adwaita. If neither is
    // installed, the resolver starts from hicolor, with no check that it exists.
    for (const std::string& candidate : {theme, std::string("Adwaita")}) {
        if (!candidate.empty() && theme_installed(candidate, impl_->bases)) {
            impl_->theme = candidate;
            break;
        }
    }
    if (impl_->theme.empty()) impl_->theme = "hicolor";
}

IconThemeResolver::~IconThemeResolver() = default;

const std::string& IconThemeResolver::theme() const { return impl_->theme; }

std::optional<std::string> IconThemeResolver::find(std::string_view name, int size) const {
    if (name.empty() || size <= 0) return std::nullopt;
    // An absolute path, as a desktop entry may give for its icon, is checked on each call and
    // skips both the size and the cache.
    if (name.front() == '/') {
        const std::string path(name);
        return is_file(path) ? std::optional(path) : std::nullopt;
    }
    // Icon names are plain words; a "/" or "." part could reach outside the theme folders.
    if (name.find('/') != std::string_view::npos || name == "." || name == "..") {
        return std::nullopt;
    }
    // Held through the whole search, disk reads included, so two threads do not load the same
    // theme twice; the others wait meanwhile.
    std::lock_guard lock(impl_->mutex);
    const std::pair<std::string, int> key{std::string(name), size};
    if (const auto known = impl_->found.find(key); known != impl_->found.end())
        return known->second;
    std::optional<std::string> path = impl_->resolve(key.first, size);
    impl_->found.emplace(key, path);
    return path;
}

std::optional<std::string> IconThemeResolver::find_first(const std::vector<std::string>& names,
                                                         int size) const {
    // The order of names outweighs the theme: the first name found even in hicolor or pixmaps
    // beats a later name that the chosen theme has.
    for (const std::string& name : names) {
        if (auto path = find(name, size)) return path;
    }
    return std::nullopt;
}

// Lists icon names from the most specific to the most general, fit for find_first. Anything but a
// folder ends up with "text-x-generic" in its list, so it is never empty.
std::vector<std::string> icon_names_for_path(const std::string& path, bool is_dir) {
    if (is_dir) return {"folder"};
    struct stat st {};
    const bool regular = ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    // Only a regular file's content is ever read: a FIFO or device could block the reader.
    const QMimeDatabase database;
    // Matching by extension looks at the name alone, so missing paths and special files still get
    // a type.
    const QMimeType type = database.mimeTypeForFile(
        QFile::decodeName(path.c_str()),
        regular ? QMimeDatabase::MatchDefault : QMimeDatabase::MatchExtension);
    std::vector<std::string> names;
    // The launcher's own icon goes first. If the file is too large, cannot be parsed or names no
    // icon, the type's icons below are used alone.
    if (regular && path.ends_with(".desktop")) {
        const Result<std::string> text = read_whole_file(path, 1u << 20);
        const std::optional<DesktopEntry> entry = text ? parse_desktop_file(*text) : std::nullopt;
        if (entry && !entry->icon.empty()) names.push_back(entry->icon);
    }
    for (const QString& name : {type.iconName(), type.genericIconName()}) {
        const std::string text = name.toStdString();
        // The specific and generic names can be equal, or repeat the launcher's icon, and a repeat
        // would only cost a second lookup.
        if (!text.empty() && std::find(names.begin(), names.end(), text) == names.end()) {
            names.push_back(text);
        }
    }
    if (std::find(names.begin(), names.end(), "text-x-generic") == names.end()) {
        names.push_back("text-x-generic");
    }
    return names;
}

}  // namespace tovimar
