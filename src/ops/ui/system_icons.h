#pragma once
// The UI's part of the system icons: the icon theme the desktop names, a decoder of icon files
// that is safe on the icon worker, and the service's start and end with the application.

#include <optional>
#include <string>

#include "ops/shell_icon_cache.h"

class QCoreApplication;

namespace tovimar {

// The pixels of an icon file (png, svg, xpm) fitted into `size` × `size`; none when it cannot be
// decoded. Uses QImage only, so any thread may call it.
std::optional<IconImage> decode_icon_file(const std::string& file, uint32_t size);

// Installs the program's icon service (theme of the desktop, disk cache in Data); its worker
// stops when the application is about to quit.
void start_system_icons(QCoreApplication& app);

}  // namespace tovimar
