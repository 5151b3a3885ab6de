#pragma once
// Every command module's handler rows in one list: the controller installs them into the action
// dispatcher, and tests run them on a workspace without a window. A module adds its
// `<module>_handler_rows()` to the list in the .cpp.

#include "commands/state_handlers.h"

namespace tovimar {

StateHandlerRows workspace_handler_rows();

}  // namespace tovimar
