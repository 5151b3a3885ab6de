#pragma once
// The figures of one task row (bottom dock and Activity popover): its percentage, the colour of
// its bar and the icon of its kind word.

#include <cstdint>
#include <string_view>

#include "ops/background_tasks.h"
#include "settings/app_palette.h"

namespace tovimar {

// done × 100 ÷ total capped at 100; 0 when total is 0.
uint64_t task_row_percent(const BackgroundTask& task);

// Danger for a failed task, else accent.
PaletteToken task_bar_fill(const BackgroundTask& task);

enum class TaskKindIcon { archive, trash, move, generic };

// By the kind word, letter case and blanks aside: "extract" and "compress" an archive, "delete",
// "permanent_delete", "empty_recycle" and "empty recycle bin" the trash, "move" the move icon,
// anything else the generic one.
TaskKindIcon task_kind_icon(std::string_view kind_word);

}  // namespace tovimar
