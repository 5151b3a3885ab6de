/*
 * Checks how a drag inside a pane is handed to the system's native drag: when the items are taken,
 * what is logged, and which text formats carry them. The drag tests press, move the pointer, then
 * call promote_drag_out, which empties the pane's drag once it succeeds. The fixture opens the
 * application log for each test, so that the tests can read back the lines written.
 */
#include "pane/drag_out.h"

#include <gtest/gtest.h>

#include "data/app_log.h"
#include "support/temp_data_dir.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

using testing::read_text;

class DragOut : public ::testing::Test {
protected:
    void SetUp() override {
        reset_app_log_for_tests();
        open_app_log();
    }
    void TearDown() override { reset_app_log_for_tests(); }
    std::string log() const { return read_text(app_log_path().value_or("")); }

    // A drag of two items from "mid-left", moved `far` px from its press at (100, 100).
    PaneSelection drag(float far) {
        PaneSelection model;
        model.begin_drag_press({{"/a/one.txt", false}, {"/b/two", true}}, "mid-left", {100, 100});
        model.drag_pointer_move(100 + far, 100, {});
        return model;
    }
    // The button state comes first, then the pointer's x and y, then the window's width and
    // height. An x of -3 lies just left of the window.
    static constexpr DragOutMove outside{true, -3, 50, 800, 600};

    // Built before SetUp and destroyed after TearDown, so it exists for as long as the log is
    // open.
    testing::TempDataDir data;
};

TEST_F(DragOut, OnlyAMovingDragLeavingWithTheButtonHeldIsTakenOnce) {
    PaneSelection never_moved = drag(5);  // a press that never moved 6 px
    EXPECT_TRUE(promote_drag_out(never_moved, outside).empty());
    EXPECT_TRUE(never_moved.drag_source_pane);

    PaneSelection idle;
    EXPECT_TRUE(promote_drag_out(idle, outside).empty());

    PaneSelection model = drag(10);
    // In an 800 by 600 window, 799 and 599 are the last positions inside; x = 800 below already
    // counts as outside.
    EXPECT_TRUE(promote_drag_out(model, {true, 799, 599, 800, 600}).empty()) << "inside";
    EXPECT_TRUE(promote_drag_out(model, {false, 900, 50, 800, 600}).empty()) << "button up";
    // A refused move must leave the drag running, because the same model is promoted next.
    EXPECT_TRUE(model.dragging);
    EXPECT_EQ(log().find("promoted"), std::string::npos);

    EXPECT_EQ(promote_drag_out(model, {true, 800, 50, 800, 600}),
              (std::vector<PaneItemRef>{{"/a/one.txt", false}, {"/b/two", true}}));
    EXPECT_FALSE(model.drag_source_pane) << "taking the items ends the drag";
    EXPECT_TRUE(promote_drag_out(model, outside).empty()) << "a second move takes nothing";
    const std::string text = log();
    const std::string line = "[drag] promoted 2 item(s) to native drag";
    const size_t at = text.find(line);
    ASSERT_NE(at, std::string::npos) << text;
    EXPECT_EQ(text.find(line, at + 1), std::string::npos) << text;
}

TEST_F(DragOut, OutcomesAreLogged) {
    log_drag_out_result(2);
    log_drag_out_result(0);
    log_drag_out_result(Error{"no drag items"});
    const std::string text = log();
    EXPECT_NE(text.find("[drag] external drop effect=2\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[drag] external drop effect=0\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[drag] external drag failed: no drag items\r\n"), std::string::npos) << text;
}

TEST(DragOutFormats, OddNamesFromTwoFoldersTravelAsOneCopyList) {
    const std::string odd = std::string("/x/caf\xE9 100%.txt");  // Latin-1 byte, not UTF-8
    const auto formats = drag_out_formats({{"/a b/c d", true}, {odd, false}});
    ASSERT_TRUE(formats);
    // Paths are encoded byte by byte: a space becomes %20, the byte E9 becomes %E9 and a literal
    // percent sign %25, while slashes stay. This list ends every line with CRLF; the next format
    // starts with the verb "copy" and has no line end after the last item.
    EXPECT_EQ(formats->at("text/uri-list"), "file:///a%20b/c%20d\r\nfile:///x/caf%E9%20100%25.txt\r\n");
    EXPECT_EQ(formats->at("x-special/gnome-copied-files"),
              "copy\nfile:///a%20b/c%20d\nfile:///x/caf%E9%20100%25.txt");
    // Plain text carries the raw bytes of each path, with no encoding.
    EXPECT_EQ(formats->at("text/plain"), "/a b/c d\n" + odd);
    EXPECT_EQ(drag_out_formats({}).error().message, "no drag items");
}

}  // namespace
}  // namespace tovimar
