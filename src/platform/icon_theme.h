#pragma once
// Icon files of the freedesktop icon themes: a theme's index.theme folders matched by size, its
// parent themes, "hicolor" and /usr/share/pixmaps last. Safe to use from several threads.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovimar {

// Where themes live: $XDG_DATA_HOME/icons, $HOME/.icons, each $XDG_DATA_DIRS/icons.
std::vector<std::string> default_icon_base_dirs();

class IconThemeResolver {
public:
    // `theme` when it is installed in `base_dirs`, else "Adwaita", else "hicolor" alone.
    explicit IconThemeResolver(const std::string& theme,
                               std::vector<std::string> base_dirs = default_icon_base_dirs(),
                               std::string pixmaps_dir = "/usr/share/pixmaps");
    ~IconThemeResolver();
    IconThemeResolver(const IconThemeResolver&) = delete;
    IconThemeResolver& operator=(const IconThemeResolver&) = delete;

    // The theme the lookups start from.
    const std::string& theme() const;

    // The file of `name` (png, svg or xpm) at `size` pixels: an exact size match in the theme
    // chain first, else the closest size; an absolute path to an existing file is taken as is.
    std::optional<std::string> find(std::string_view name, int size) const;

    // The first of `names` that `find` knows.
    std::optional<std::string> find_first(const std::vector<std::string>& names, int size) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The icon names for an item, best first: "folder" for a folder; for a file the Icon= of a
// desktop entry, its MIME type's icon name, its generic icon name, then "text-x-generic". An existing file is typed by its name, and
// by its content only when the name tells nothing; a missing one by its name alone.
std::vector<std::string> icon_names_for_path(const std::string& path, bool is_dir);

}  // namespace tovimar
