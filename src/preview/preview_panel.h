#pragma once
// The right dock's preview panel as a model: the pane and item it follows, the pin, its mode and
// the step counters the page toolbar moves. The view resolves the target afresh on every draw,
// so the preview follows the active pane's cursor without an event of its own.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>

#include "pane/mid_column_panel.h"
#include "pane/pane_selection.h"
#include "preview/preview_fetch.h"

namespace tovimar {

class CenterShell;
struct DiskUsageState;

enum class PreviewMode : uint8_t { Preview = 0, ParentFolder = 1, DiskUsage = 2 };

struct PreviewNothing {
    bool operator==(const PreviewNothing&) const = default;
};
struct PreviewFolder {
    std::string path;
    bool operator==(const PreviewFolder&) const = default;
};
struct PreviewFile {
    std::string display;
    std::string path;  // a local file: for archive and remote items the cached copy
    bool operator==(const PreviewFile&) const = default;
};
struct PreviewNotice {
    std::string title;
    std::string body;
    bool operator==(const PreviewNotice&) const = default;
};
using PreviewTarget = std::variant<PreviewNothing, PreviewFolder, PreviewFile, PreviewNotice>;

struct DetailsDrag {
    float start_y = 0.0f;
    float start_height = 0.0f;
};

inline constexpr float kDetailsHeightStart = 170.0f;
inline constexpr float kDetailsHeightMin = 64.0f;
inline constexpr float kDetailsHeightMax = 560.0f;

struct PreviewPanel {
    std::string note;                     // of the last page or frame render
    std::optional<std::string> step_key;  // the item whose step counters are current
    std::optional<std::string> pinned_path;
    std::shared_ptr<PaneSelection> pane_selection;
    std::weak_ptr<CenterShell> center;
    std::weak_ptr<MidColumnPanel> left_slot_pane;
    std::weak_ptr<MidColumnPanel> right_slot_pane;
    PreviewFetches archive_fetches;  // "archive-preview" jobs by `archive_extract_key`
    PreviewFetches remote_fetches;   // "remote-preview" jobs by cache folder and remote path
    std::optional<DetailsDrag> details_drag;
    float details_height = kDetailsHeightStart;
    uint32_t page = 1;
    uint32_t page_count = 1;
    uint32_t frame_secs = 1;
    uint32_t text_page = 1;
    uint32_t text_page_count = 1;
    std::shared_ptr<DiskUsageState> disk_usage;  // made on first use (preview/disk_usage.h)
    PreviewMode mode = PreviewMode::Preview;
    bool docked = false;  // a view shows the panel in the right dock
};

// The pane the panel follows: the centre's pane under the active id, else the right slot pane
// for "mid-right" and the left one otherwise.
std::shared_ptr<MidColumnPanel> preview_target_pane(const PreviewPanel& panel);

// The pinned path, else the followed pane's cursor path (none while the centre lives but has no
// pane under the active id). The header and the details table show it.
std::optional<std::string> preview_target_path(const PreviewPanel& panel);

// What the body shows for the followed pane's cursor entry; the pin does not change it. A local
// path is made canonical when the file system can. An archive entry or remote file not yet in
// the temporary cache starts its copy there (once per key) and shows a notice meanwhile.
PreviewTarget preview_location_notice(PreviewPanel& panel);

// Takes the results of finished copies; true when the panel should be drawn again.
bool poll_preview_panel_fetches(PreviewPanel& panel);

// Resets the step counters when `key` names another item than the current one; the PDF page count
// comes from the estimate in the first 8 MiB of `path`.
void reset_pdf_preview(PreviewPanel& panel, const std::string& key, const std::string& path);

// The two halves of that reset, so that the view reads the file on a worker: the counters (page
// count 1 until the estimate arrives; true when they were reset) and the estimate itself.
bool reset_preview_steps(PreviewPanel& panel, const std::string& key);
uint32_t estimated_pdf_page_count(const std::string& path);

// Moves every step counter one step (page, text page, video time by 5 s).
void preview_step_forward(PreviewPanel& panel);
void preview_step_back(PreviewPanel& panel);

// True when the mode changed; switching to disk usage opens its root.
bool set_preview_mode(PreviewPanel& panel, PreviewMode mode);

// The pin button: pins the current item, or unpins.
void toggle_preview_pin(PreviewPanel& panel);

// The details resizer: a press starts the drag; a move sets the height (moving up makes it
// taller), kept between 64 and 560; a release ends it.
void begin_details_drag(PreviewPanel& panel, float y);
bool drag_details_to(PreviewPanel& panel, float y);
void end_details_drag(PreviewPanel& panel);

}  // namespace tovimar
