#pragma once
// A row of a pane's list of path components (the path bar's completions): the last component
// of the path, a folder's followed by "/" in the text colour, a file's in the muted colour.
// The row never takes the keyboard, so the path input keeps it.

#include <QString>
#include <functional>
#include <string>

class QWidget;

namespace tovimar {

inline constexpr int path_component_row_height = 22;

// The row named `id`; a left-button press runs `pressed`. `rem` is the base text size in px.
QWidget* path_component_row(const QString& id, const std::string& path, bool is_dir, int rem,
                            std::function<void()> pressed, QWidget* parent = nullptr);

}  // namespace tovimar
