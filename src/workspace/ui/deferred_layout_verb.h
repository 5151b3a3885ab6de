#pragma once
// Menus raise layout verbs from inside their own update; the verb runs on the next turn of the
// event loop, after the menu has closed.

#include <string>

namespace tovimar {

class StoryWorkspace;

void defer_layout_verb(StoryWorkspace& workspace, std::string verb);

}  // namespace tovimar
