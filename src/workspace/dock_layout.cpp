#include "workspace/dock_layout.h"

#include "data/data_paths.h"
#include "platform/fs.h"
#include "platform/paths.h"

namespace tovimar {
namespace {

constexpr std::string_view kLayoutFileName = "docks-step1.json";

std::string_view placement_word(DockPlacement placement) {
    switch (placement) {
        case DockPlacement::left:
            return "left";
        case DockPlacement::bottom:
            return "bottom";
        case DockPlacement::right:
            return "right";
    }
    return "left";
}

Json dock_json(const DockState& dock, DockPlacement placement) {
    Json panel = Json::object();
    panel["panel_name"] = dock.panel_name;
    Json out = Json::object();
    out["panel"] = std::move(panel);
    out["placement"] = placement_word(placement);
    out["size"] = json_float(dock.size);
    out["open"] = dock.open;
    return out;
}

}  // namespace

std::optional<DockState>& DockLayout::dock(DockPlacement placement) {
    switch (placement) {
        case DockPlacement::left:
            return left;
        case DockPlacement::bottom:
            return bottom;
        case DockPlacement::right:
            return right;
    }
    return left;
}

const std::optional<DockState>& DockLayout::dock(DockPlacement placement) const {
    return const_cast<DockLayout*>(this)->dock(placement);
}

bool DockLayout::is_open(DockPlacement placement) const {
    const std::optional<DockState>& d = dock(placement);
    return d && d->open;
}

DockLayout initial_dock_layout() {
    DockLayout layout;
    layout.version = kDockLayoutVersion;
    layout.center = "center-shell";
    layout.left = DockState{"left-dock", kLeftDockStartWidth, true, true};
    layout.right = DockState{"preview", kRightDockStartWidth, true, true};
    if (layout.is_open(DockPlacement::right)) toggle_dock(layout, DockPlacement::right);
    return layout;
}

void toggle_dock(DockLayout& layout, DockPlacement placement) {
    std::optional<DockState>& d = layout.dock(placement);
    if (!d) return;
    d->open = d->collapsible ? !d->open : true;
}

void toggle_bottom_dock(DockLayout& layout) {
    if (layout.is_open(DockPlacement::bottom)) {
        layout.bottom.reset();
    } else if (layout.bottom) {
        toggle_dock(layout, DockPlacement::bottom);
    } else {
        layout.bottom = DockState{"bottom-dock", kBottomDockHeight, true, true};
    }
}

void close_right_dock(DockLayout& layout) {
    if (layout.is_open(DockPlacement::right)) toggle_dock(layout, DockPlacement::right);
}

Json dock_layout_json(const DockLayout& layout) {
    Json out = Json::object();
    out["version"] = layout.version ? Json(*layout.version) : Json(nullptr);
    Json center = Json::object();
    center["panel_name"] = layout.center;
    out["center"] = std::move(center);
    if (layout.left) out["left_dock"] = dock_json(*layout.left, DockPlacement::left);
    if (layout.right) out["right_dock"] = dock_json(*layout.right, DockPlacement::right);
    if (layout.bottom) out["bottom_dock"] = dock_json(*layout.bottom, DockPlacement::bottom);
    return out;
}

void write_dock_layout_file(const DockLayout& layout) {
    const std::optional<std::string> folder = exe_dir();
    std::string path(kLayoutFileName);
    if (folder) {
        if (!create_dirs(*folder)) return;
        path = PathRules::join(*folder, kLayoutFileName);
    }
    (void)atomic_write(path, dump_json_pretty(dock_layout_json(layout)));
}

}  // namespace tovimar
