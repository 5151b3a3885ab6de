#pragma once
// The workspace's seventeen text inputs, made at construction and kept for the window's life;
// each overlay or form puts its input into its own layout when it opens. Their objectNames are
// the field names; `password_input` echoes dots, so the key log masks what is typed there.

#include <QPointer>

#include "kit/kit_line_edit.h"

class QWidget;

namespace tovimar {

struct WorkspaceInputs {
    QPointer<KitLineEdit> keymap_filter_input;
    QPointer<KitLineEdit> bulk_rename_input;
    QPointer<KitLineEdit> command_input;
    QPointer<KitLineEdit> picker_filter_input;
    QPointer<KitLineEdit> trash_filter_input;
    QPointer<KitLineEdit> tab_rename_input;
    QPointer<KitLineEdit> spotter_input;
    QPointer<KitLineEdit> host_input;
    QPointer<KitLineEdit> settings_search_input;
    QPointer<KitLineEdit> keys_filter_input;
    QPointer<KitLineEdit> port_input;
    QPointer<KitLineEdit> user_input;
    QPointer<KitLineEdit> key_path_input;
    QPointer<KitLineEdit> password_input;
    QPointer<KitLineEdit> remote_path_input;
    QPointer<KitLineEdit> sftp_batch_input;
    QPointer<KitLineEdit> search_input;
};

// The first four inputs (keymap filter to picker filter), hidden children of `parent`.
void make_first_inputs(WorkspaceInputs& inputs, QWidget* parent);
// The other thirteen (trash filter to search).
void make_second_inputs(WorkspaceInputs& inputs, QWidget* parent);

}  // namespace tovimar
