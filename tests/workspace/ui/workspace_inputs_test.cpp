/*
 * Creates both groups of input fields under one parent and compares each field with a table of
 * names and placeholders. The fields start empty and hidden, and the password field alone counts
 * as secret, which the key event code can ask about a focused widget.
 */
#include "workspace/ui/workspace_inputs.h"

#include <gtest/gtest.h>

#include <QWidget>

#include "commands/ui/key_event_filter.h"

namespace tovimar {
namespace {

TEST(WorkspaceInputs, SeventeenInputsNamedByFieldWithTheirPlaceholders) {
    QWidget parent;
    WorkspaceInputs inputs;
    make_first_inputs(inputs, &parent);
    make_second_inputs(inputs, &parent);
    // The rows follow the order of creation, because findChildren lists direct children in the
    // order they were added to the parent. A field created at another place shifts the rows after
    // it.
    const std::vector<std::pair<const char*, const char*>> table = {
        {"keymap_filter_input", "Search actions…"},
        {"bulk_rename_input", "{stem}_{i}.{ext}"},
        {"command_input", "(type a command...)"},
        {"picker_filter_input", "Filter openers…"},
        {"trash_filter_input", "Filter"},
        {"tab_rename_input", ""},
        {"spotter_input", "Jump to..."},
        {"host_input", "Host"},
        {"settings_search_input", "Search settings"},
        {"keys_filter_input", "Filter bindings"},
        {"port_input", "22"},
        {"user_input", "User"},
        {"key_path_input", "Key path"},
        {"password_input", "Password"},
        {"remote_path_input", "Remote path"},
        {"sftp_batch_input", "sftp batch: mkdir x; -rm y"},
        {"search_input", "Search file names..."},
    };
    const QList<KitLineEdit*> made = parent.findChildren<KitLineEdit*>();
    ASSERT_EQ(made.size(), 17);
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(made[int(i)]->objectName(), table[i].first);
        EXPECT_EQ(made[int(i)]->placeholderText().toStdString(), table[i].second);
        EXPECT_TRUE(made[int(i)]->text().isEmpty());
        // The parent is never shown, so isVisible would be false for any child; isVisibleTo tells
        // whether the field itself is hidden.
        EXPECT_FALSE(made[int(i)]->isVisibleTo(&parent));
        EXPECT_EQ(is_secret_focus(made[int(i)]), table[i].first == std::string("password_input"))
            << table[i].first;
    }
    EXPECT_EQ(inputs.password_input->echoMode(), QLineEdit::Password);
    EXPECT_EQ(inputs.search_input->objectName(), "search_input");
}

}  // namespace
}  // namespace tovimar
