#pragma once

#include <memory>

class QMainWindow;

namespace tovimar {

// The program's main window.
std::unique_ptr<QMainWindow> make_main_window();

}  // namespace tovimar
