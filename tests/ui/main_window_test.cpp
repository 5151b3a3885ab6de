#include "app/ui/main_window.h"

#include <QMainWindow>
#include <gtest/gtest.h>

namespace tovimar {
namespace {

TEST(MainWindow, IsTitledTovimar) {
    auto window = make_main_window();
    EXPECT_EQ(window->windowTitle(), "Tovimar");
}

}  // namespace
}  // namespace tovimar
