/*
 * Builds the workspace's text inputs from two tables, each row naming the field to fill, the
 * input's objectName, its placeholder and how it echoes. One loop creates each input as a hidden
 * child of `parent` and stores it in its field, so a new input needs a field in WorkspaceInputs
 * and a row here.
 */
#include "workspace/ui/workspace_inputs.h"

#include <initializer_list>

#include "data/translation.h"

namespace tovimar {
namespace {

struct InputRow {
    QPointer<KitLineEdit> WorkspaceInputs::*field;
    const char* name;
    const char* placeholder;  // "" for none
    // This field and the next have defaults, so a three-value row is translated and echoes
    // plainly; a row that sets `echo` must spell out `translated` before it.
    bool translated = true;
    KitLineEdit::Echo echo = KitLineEdit::Echo::plain;
};

void make_inputs(WorkspaceInputs& inputs, QWidget* parent, std::initializer_list<InputRow> rows) {
    for (const InputRow& row : rows) {
        // The rename pattern, the port number and the empty text are used as written, without a
        // lookup in the translations.
        const std::string placeholder = row.translated ? tr(row.placeholder) : row.placeholder;
        auto* input =
            new KitLineEdit(row.name, QString::fromStdString(placeholder), row.echo, parent);
        // A child that is not hidden explicitly would appear together with its parent.
        input->hide();
        inputs.*row.field = input;
    }
}

}  // namespace

void make_first_inputs(WorkspaceInputs& inputs, QWidget* parent) {
    using W = WorkspaceInputs;
    make_inputs(inputs, parent,
                {
                    {&W::keymap_filter_input, "keymap_filter_input", "Search actions…"},
                    {&W::bulk_rename_input, "bulk_rename_input", "{stem}_{i}.{ext}", false},
                    {&W::command_input, "command_input", "(type a command...)"},
                    {&W::picker_filter_input, "picker_filter_input", "Filter openers…"},
                });
}

void make_second_inputs(WorkspaceInputs& inputs, QWidget* parent) {
    using W = WorkspaceInputs;
    make_inputs(
        inputs, parent,
        {
            {&W::trash_filter_input, "trash_filter_input", "Filter"},
            {&W::tab_rename_input, "tab_rename_input", "", false},
            {&W::spotter_input, "spotter_input", "Jump to..."},
            {&W::host_input, "host_input", "Host"},
            {&W::settings_search_input, "settings_search_input", "Search settings"},
            {&W::keys_filter_input, "keys_filter_input", "Filter bindings"},
            {&W::port_input, "port_input", "22", false},
            {&W::user_input, "user_input", "User"},
            {&W::key_path_input, "key_path_input", "Key path"},
            {&W::password_input, "password_input", "Password", true, KitLineEdit::Echo::secret},
            {&W::remote_path_input, "remote_path_input", "Remote path"},
            {&W::sftp_batch_input, "sftp_batch_input", "sftp batch: mkdir x; -rm y"},
            {&W::search_input, "search_input", "Search file names..."},
        });
}

}  // namespace tovimar
