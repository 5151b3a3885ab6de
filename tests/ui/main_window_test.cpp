/*
 * Builds the main window through its factory and checks the title it carries.
 */
#include "app/ui/main_window.h"

#include <gtest/gtest.h>

#include <QMainWindow>

namespace tovimar {
namespace {

TEST(MainWindow, IsTitledTovimar) {
    auto window = make_main_window();
    EXPECT_EQ(window->windowTitle(), "Tovimar");
}

}  // namespace
}  // namespace tovimar
