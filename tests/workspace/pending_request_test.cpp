/*
 * Checks how a request text is sorted into its kind, with unknown or empty texts dropped.
 */
#include "workspace/pending_request.h"

#include <gtest/gtest.h>

namespace tovimar {
namespace {

// Prefixes match in any case. "trash:" accepts text after the colon, whereas "remote:" has to
// stand alone, so "remote:x" is dropped.
TEST(PendingRequest, Kinds) {
    using K = PendingRequestKind;
    struct Case {
        const char* text;
        K kind;
    };
    for (const Case& c : {
             Case{"trash:", K::recycle_bin},
             Case{"Trash:x", K::recycle_bin},
             Case{"TRASH:", K::recycle_bin},
             Case{"REMOTE:", K::remote_form},
             Case{"remote:x", K::dropped},
             Case{"savedsearch:", K::saved_search},
             Case{"QuickLook:", K::quick_look},
             Case{"dock:right", K::close_right_dock},
             Case{"dock:left", K::dropped},
             Case{"sftp://u@h:2222/p", K::remote_location},
             Case{"SSH://h", K::remote_location},
             Case{"", K::dropped},
             Case{"/home", K::dropped},
         }) {
        // Names the text in a failure, as the cases share one assertion.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(classify_pending_request(c.text), c.kind);
    }
}

}  // namespace
}  // namespace tovimar
