/*
 * Assembles a row's kind from its base word or extension, then mode and owner, then creation time;
 * the later parts join only when the line mode asks for them and their text is not empty.
 */
#include "pane/kind_text.h"

#include <optional>

#include "data/text_format.h"
#include "data/translation.h"
#include "data/utf8.h"
#include "ops/file_owner.h"
#include "ops/line_mode.h"
#include "platform/paths.h"

namespace tovimar {
namespace {

std::string base_kind(const PaneEntry& entry) {
    // Link tests come before the folder test because a link to a folder also has is_dir set and
    // would read "Folder".
    if (entry.link == LinkKind::broken) return tr("broken link");
    if (entry.link == LinkKind::to_folder) return tr("link");
    if (entry.is_dir) return tr("Folder");
    const std::optional<std::string> ext =
        PathRules::extension(PathRules::last_component(entry.path()));
    // An extension that is not valid UTF-8 falls through to "File".
    if (ext && !ext->empty() && is_valid_utf8(*ext)) return *ext;
    return tr("File");
}

}  // namespace

std::string kind_text(const PaneEntry& entry, std::string_view line_mode) {
    std::string text = base_kind(entry);
    if (linemode_shows_permissions(line_mode)) {
        const std::string attributes =
            mode_and_owner(entry.mode, entry.uid, linemode_shows_owner(line_mode));
        if (!attributes.empty()) text += ' ' + attributes;
    }
    if ((line_mode == "btime" || line_mode == "all") && entry.created) {
        const std::string created = format_filetime_local(entry.created);
        if (!created.empty()) text += " b:" + created;
    }
    return text;
}

}  // namespace tovimar
