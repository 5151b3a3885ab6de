/*
 * Turns a menu action's id into a pixmap. The id is looked up in a table of drawings, the drawing
 * becomes SVG text, the current icon style is applied to that text, and the result is rendered in
 * the wanted colour and scale. Rendered pixmaps are cached under the styled text, so the lookup
 * and styling run on every call and only the rendering is saved.
 */
#include "kit/menu_icon.h"

#include <QHash>
#include <array>
#include <variant>

#include "kit/stroke_icon_text.h"
#include "ops/icon_style.h"

namespace tovimar {
namespace {

// Drawings the line icons do not have, on the same 24-unit box.
constexpr std::string_view kNewTab =
    "<path d='M3 8h18v11.5a1.5 1.5 0 0 1-1.5 1.5h-15A1.5 1.5 0 0 1 3 19.5z'/>"
    "<path d='M3 8V5.5A1.5 1.5 0 0 1 4.5 4H10l1.5 4'/><path d='M12 11.5v6M9 14.5h6'/>";
constexpr std::string_view kCopyPath =
    "<rect x='9' y='9' width='11' height='11' rx='1.5'/>"
    "<path d='M5 15h-.5A1.5 1.5 0 0 1 3 13.5v-9A1.5 1.5 0 0 1 4.5 3h9A1.5 1.5 0 0 1 15 4.5V5'/>"
    "<path d='M13 17.5l3-6'/>";
// A clipboard with an arrow running from 9.5,16.5 up to its tip at 14.5,11.5.
constexpr std::string_view kPasteShortcut =
    "<path d='M9 4.5H6.5A1.5 1.5 0 0 0 5 6v13.5A1.5 1.5 0 0 0 6.5 21h11a1.5 1.5 0 0 0 1.5-1.5V6"
    "a1.5 1.5 0 0 0-1.5-1.5H15'/><rect x='9' y='3' width='6' height='3' rx='1'/>"
    "<path d='M9.5 16.5l5-5M11 11.5h3.5V15'/>";
constexpr std::string_view kShare =
    "<path d='M4 12v6.5A1.5 1.5 0 0 0 5.5 20h13a1.5 1.5 0 0 0 1.5-1.5V12'/>"
    "<path d='M12 15V3M8 7l4-4 4 4'/>";
constexpr std::string_view kViewMode =
    "<rect x='3' y='4' width='18' height='16' rx='2'/><path d='M3 10h18M9 10v10'/>";
// Three 7-unit squares, with a plus centred at 17.5,17.5 where the fourth would be.
constexpr std::string_view kAddGroup =
    "<rect x='3' y='3' width='7' height='7' rx='1'/><rect x='14' y='3' width='7' height='7' "
    "rx='1'/><rect x='3' y='14' width='7' height='7' rx='1'/><path d='M17.5 14v7M14 17.5h7'/>";
constexpr std::string_view kLayoutClose =
    "<rect x='4' y='4' width='16' height='16' rx='2'/><path d='M9 9l6 6M15 9l-6 6'/>";
constexpr std::string_view kTabTint =
    "<path d='M12 3.5c3 3.6 6 6.9 6 10.5a6 6 0 0 1-12 0c0-3.6 3-6.9 6-10.5z'/>";
constexpr std::string_view kLayout =
    "<rect x='4' y='4' width='16' height='16' rx='2'/><path d='M12 4v16M4 12h8'/>";
// The fallback for ids that nothing else matches.
constexpr std::string_view kBlankPage = "<path d='M6 3h8l4 4v14H6z'/><path d='M14 3v4h4'/>";

// An empty tag: the folder's text comes from a function, so the variant needs only a marker for
// it.
struct FolderOutline {};
using Drawing = std::variant<StrokeIcon, std::string_view, FolderOutline>;

// One drawing shared by up to four ids; slots not filled in are empty views. A fifth id does not
// compile until the array is widened.
struct Row {
    std::array<std::string_view, 4> ids;
    Drawing drawing;
};

// Gives a complete SVG document for each of the three kinds. The string constants above are only
// inner elements, so they are wrapped here.
std::string text_of(const Drawing& drawing) {
    if (const auto* icon = std::get_if<StrokeIcon>(&drawing)) return stroke_icon_text(*icon);
    if (std::holds_alternative<FolderOutline>(drawing)) return folder_svg_text(2);
    return stroke_icon_document(std::get<std::string_view>(drawing));
}

// Finds an id by a linear search, then by prefix, and ends with a blank page, so every id gets
// some drawing.
Drawing drawing_of(std::string_view id) {
    using enum StrokeIcon;
    // Compared in order, the first row holding the id decides.
    static constexpr Row rows[] = {
        {{"open"}, open_external},
        {{"open-with", "open-new-window"}, four_squares},
        {{"open-new-tab"}, kNewTab},
        {{"open-in-terminal"}, terminal},
        {{"open-file-location"}, FolderOutline{}},
        {{"open-opposite"}, panel_right},
        {{"run-as-admin"}, run_as_admin},
        {{"cut"}, scissors},
        {{"copy"}, two_sheets},
        {{"copy-as-path", "copy-path"}, kCopyPath},
        {{"paste"}, clipboard},
        {{"paste-shortcut"}, kPasteShortcut},
        {{"delete", "delete-permanent"}, trash},
        {{"rename", "tab-rename"}, pencil},
        {{"new-folder"}, new_folder},
        {{"new-text", "new-file"}, document},
        {{"new-shortcut", "create-shortcut"}, chain_link},
        {{"new-zip", "extract-all", "compress", "extract"}, archive_box},
        {{"refresh"}, refresh},
        {{"properties"}, sliders},
        {{"previous-versions"}, history},
        {{"open-system-menu"}, dots},
        {{"send-to-places", "send-to-apps", "send-to", "share"}, kShare},
        {{"move-to", "move"}, move_arrow},
        {{"pin-quick-access", "pin-start"}, pin},
        {{"view-mode"}, kViewMode},
        {{"sort-by"}, sort_lines},
        {{"group-by"}, folder_tree},
        {{"manage-disk"}, hard_drive},
        {{"add-group", "new-group"}, kAddGroup},
        {{"layout-add-left"}, pane_add_left},
        {{"layout-add-right"}, pane_add_right},
        {{"layout-add-up"}, pane_add_up},
        {{"layout-add-down"}, pane_add_down},
        {{"layout-close"}, kLayoutClose},
        {{"layout-equalize"}, equalize},
        {{"layout-toggle-left"}, panel_left},
        {{"layout-toggle-right"}, panel_right},
        {{"layout-tree"}, folder_tree},
        {{"edit"}, pencil},
        {{"preview"}, eye},
        {{"undo"}, undo},
        {{"redo"}, redo},
        {{"tab-pin", "tab-unpin"}, pin},
        {{"tab-close", "clear-color"}, cross},
        {{"tab-tint"}, kTabTint},
    };
    for (const Row& row : rows) {
        for (std::string_view key : row.ids) {
            // Empty slots are skipped, or an empty id would match the padding of the first row and
            // get the "open" icon.
            if (!key.empty() && key == id) return row.drawing;
        }
    }
    // Tested after the table so that it catches only layout ids without a row: "layout-close" has
    // its own drawing, while "layout-other" would land here.
    if (id.starts_with("layout-")) return kLayout;
    return kBlankPage;
}

}  // namespace

std::string menu_icon_svg(std::string_view action_id) {
    return styled_svg_text(text_of(drawing_of(action_id)));
}

// The static cache has no lock and pixmaps belong to the GUI thread, so call this from there only.
QPixmap menu_icon(std::string_view action_id, const QColor& color, qreal device_ratio) {
    static QHash<QString, QPixmap> cache;
    const std::string text = menu_icon_svg(action_id);
    // All that affects the pixels is in the key. HexArgb includes the alpha, which keeps a
    // translucent colour apart from its opaque twin, and the ratio separates screens of different
    // scale.
    const QString key = QString::fromStdString(text) + color.name(QColor::HexArgb) +
                        QString::number(device_ratio);
    if (const auto found = cache.constFind(key); found != cache.constEnd()) return *found;
    QPixmap pixmap = render_icon_text(text, kMenuIconPx, color, device_ratio);
    // Checked before inserting, so the cache peaks at 513 entries; the next miss empties it and
    // starts again with one. Pixmaps already handed out survive, as QPixmap shares its data by
    // reference count.
    if (cache.size() > 512) cache.clear();  // each style change leaves a set behind
    cache.insert(key, pixmap);
    return pixmap;
}

}  // namespace tovimar
