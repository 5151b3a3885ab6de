/*
 * Changes the font settings of a running workspace window and reads the font back from a pane's
 * column header. The expected values come from file_list_font, so the test checks that the pane
 * applies the whole result, not how it is computed.
 */
#include <gtest/gtest.h>

#include "data/font_families.h"
#include "view/ui/workspace_window.h"

namespace tovimar {
namespace {

using PaneListFont = testing::WorkspaceWindowTest;

TEST_F(PaneListFont, ThePaneTakesTheWholeFileListFont) {
    // The same family for the list and the interface: the interface family becomes the fallback.
    workspace->update([](WorkspaceState& s) {
        s.current_settings.font_cjk_enabled = true;
        s.current_settings.font_cjk = "Noto Sans CJK SC";
        s.current_settings.font_custom_enabled = true;
        s.current_settings.font_custom = "Noto Sans CJK SC";
    });
    settle();
    const FileListFont expected = file_list_font(workspace->state().current_settings);
    // The index into fallbacks below needs this to hold; exactly one fallback is expected when
    // both families are the same.
    ASSERT_EQ(expected.fallbacks.size(), 1u);
    QWidget* header = find("cols-mid-left");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->font().families(),
              QStringList({"Noto Sans CJK SC", QString::fromStdString(expected.fallbacks[0])}));
    EXPECT_EQ(header->font().weight(), QFont::Weight(expected.weight));
    EXPECT_FALSE(header->font().italic());
}

}  // namespace
}  // namespace tovimar
