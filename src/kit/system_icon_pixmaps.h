#pragma once
// System icons of paths and applications for views that are not panes: taken from the icon
// service's memory without waiting (its worker is asked for what is missing) with the generic
// drawing meanwhile; such a view repaints once the worker has answered. UI thread only.

#include <QPixmap>
#include <functional>
#include <optional>
#include <string>

#include "ops/shell_icon_cache.h"

class QObject;

namespace tovimar {

inline constexpr int kIconPollMs = 160;

// The image fitted into `px` × `px`.
QPixmap icon_image_pixmap(const IconImage& image, int px);

// The path's type icon from the installed icon service, else the folder or generic file drawing.
QPixmap system_path_icon(const std::string& path, bool is_dir, int px);

// The icon an application names (Icon=), once the icon service has it; none before that and
// when there is no service.
std::optional<QPixmap> application_icon(const std::string& icon_name, int px);

// Runs `changed` 160 ms after the icon worker made icons ready (one run for a burst), while
// `owner` lives.
void on_system_icons_ready(QObject* owner, std::function<void()> changed);

}  // namespace tovimar
