/*
 * Turns a pane's folder size state into display text; a null pane skips the computing test and
 * formats zero bytes.
 */
#include "view/model/folder_group.h"

#include "data/text_format.h"
#include "data/translation.h"
#include "pane/folder_size.h"

namespace tovimar {

std::string folder_group_value(const MidColumnPanel* pane) {
    if (pane && folder_size_computing(*pane)) return tr("computing");
    return format_size(pane ? pane->work.folder_bytes : 0);
}

}  // namespace tovimar
