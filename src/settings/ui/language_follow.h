#pragma once
// A new interface language shows at once: at the refresh after the language changed, the texts,
// tooltips and placeholders of every widget and action built earlier, in every window, are turned
// into the new language, and so are the texts self-painted widgets keep (`TurnsTexts`); views that
// draw their texts on each refresh take it by themselves.

#include <cstdint>

namespace tovimar {

class StoryWorkspace;

void follow_language_changes(StoryWorkspace& workspace);

// The kit's locale (dates, dialogs) for the translation column.
void apply_kit_locale(uint8_t column);

}  // namespace tovimar
